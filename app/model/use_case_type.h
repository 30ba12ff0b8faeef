#pragma once

#include <QString>

#include <array>
#include <optional>

// The four kinds of record, in index order.
enum class UseCaseType { doctor, personalPhotos, research, excel };

// The value's name as records store it: "doctor", "personalPhotos", ...
QString useCaseName(UseCaseType type);
// "UseCaseType." followed by the name.
QString useCaseText(UseCaseType type);
// The first kind whose name equals `useCase` exactly, if any.
std::optional<UseCaseType> useCaseFromName(const QString &useCase);

inline constexpr std::array<UseCaseType, 4> allUseCaseTypes{
    UseCaseType::doctor, UseCaseType::personalPhotos, UseCaseType::research, UseCaseType::excel};

// The title and description under which a record card presents a kind.
struct UseCaseConfig {
    UseCaseType type;
    QString title;
    QString description;

    // An event is "personalPhotos" exactly or "personal_photos" in any case;
    // research and spreadsheets match their names in any case; any other
    // text, or none, is a patient.
    static UseCaseConfig fromString(const std::optional<QString> &useCase);
};
