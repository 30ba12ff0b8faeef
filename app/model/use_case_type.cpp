/*
 * Maps record kinds to and from their stored names. useCaseName holds the one spelling of each
 * kind; useCaseText and useCaseFromName build on it, the latter scanning allUseCaseTypes in order.
 * UseCaseConfig::fromString reads names more loosely by comparing a lower-cased copy, and falls
 * back to the patient kind.
 */
#include "model/use_case_type.h"

QString useCaseName(UseCaseType type)
{
    switch (type) {
    case UseCaseType::doctor:
        return QStringLiteral("doctor");
    case UseCaseType::personalPhotos:
        return QStringLiteral("personalPhotos");
    case UseCaseType::research:
        return QStringLiteral("research");
    case UseCaseType::excel:
        return QStringLiteral("excel");
    }
    return {};
}

QString useCaseText(UseCaseType type)
{
    return QStringLiteral("UseCaseType.") + useCaseName(type);
}

std::optional<UseCaseType> useCaseFromName(const QString &useCase)
{
    for (const UseCaseType type : allUseCaseTypes) {
        if (useCaseName(type) == useCase)
            return type;
    }
    return std::nullopt;
}

UseCaseConfig UseCaseConfig::fromString(const std::optional<QString> &useCase)
{
    // The dialogs write an event as "personalPhotos"; other clients may write
    // "personal_photos" in any case.
    const QString kind = useCase.value_or(QString()).toLower();
    // The exact test catches "personalPhotos", whose lower-cased form "personalphotos" no other
    // test matches; "PersonalPhotos" falls through to the patient kind.
    if (useCase == useCaseName(UseCaseType::personalPhotos) || kind == QLatin1String("personal_photos"))
        return {UseCaseType::personalPhotos, QStringLiteral("Personal Photos"), QStringLiteral("Organize your photos by events")};
    if (kind == QLatin1String("research"))
        return {UseCaseType::research, QStringLiteral("Research"), QStringLiteral("Manage your research documents")};
    if (kind == QLatin1String("excel"))
        return {UseCaseType::excel, QStringLiteral("Excel"), QStringLiteral("Create and manage spreadsheets")};
    // Reached for no value, an empty text, "doctor" and any unknown name.
    return {UseCaseType::doctor, QStringLiteral("Doctor"), QStringLiteral("Manage patient records")};
}
