/*
 * Turns one listed record into the texts, colour and picture address a record card shows. from()
 * fills every field from the record alone. The helpers pick each part: initials from
 * whitespace-split words cut at grapheme boundaries, a subtitle and badge from the record's use
 * case, and an accent colour from its type. Missing or blank values fall back to fixed texts.
 */
#include "widgets/records/record_card_model.h"

#include "model/response/list_patients_response_datum.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace {

bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// Splits on any run of whitespace and drops empty pieces: "  Ann   Lee " gives ["Ann", "Lee"].
QStringList words(const QString &text)
{
    QStringList found;
    QString current;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!current.isEmpty())
                found.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        found.append(current);
    return found;
}

QString firstGrapheme(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    // When no boundary is found, toNextBoundary gives -1 and the first code unit is used instead.
    return end > 0 ? word.left(end) : word.left(1);
}

} // namespace

RecordCardModel RecordCardModel::from(const ListPatientsResponseDatum &patient)
{
    RecordCardModel model;
    model.kind = UseCaseConfig::fromString(patient.useCase);
    // A missing or all-blank name shows as "Untitled record".
    const QString name = patient.name_of_patient.value_or(QString()).trimmed();
    model.title = name.isEmpty() ? QStringLiteral("Untitled record") : name;
    model.subtitle = _buildSubtitle(model.kind, patient.phone_of_patient);
    model.initials = _initials(patient.name_of_patient);
    model.badge = _typeLabel(model.kind);
    model.accent = accentColor(model.kind.type);
    // A missing or empty date shows "No date".
    model.dateText = hasText(patient.date_of_registration) ? *patient.date_of_registration : QStringLiteral("No date");
    if (hasText(patient.phone_of_patient))
        model.phone = *patient.phone_of_patient;
    model.avatarUrl = patient.avatar_url.value_or(QString());
    return model;
}

QString RecordCardModel::_initials(const std::optional<QString> &name)
{
    const QStringList parts = words(name.value_or(QString()).trimmed());
    if (parts.isEmpty())
        return QStringLiteral("NA");
    if (parts.size() == 1)
        return firstGrapheme(parts.first()).toUpper();
    // "mary ann lee" gives "M" + "L" = "ML"; middle words are skipped.
    return (firstGrapheme(parts.first()) + firstGrapheme(parts.last())).toUpper();
}

QString RecordCardModel::_buildSubtitle(const UseCaseConfig &kind, const std::optional<QString> &phone)
{
    // Non-doctor kinds use their configured description as it stands.
    if (kind.type != UseCaseType::doctor)
        return kind.description;
    QString subtitle = QStringLiteral("Patient record");
    if (hasText(phone))
        subtitle += QStringLiteral(" with contact details");
    // With a phone: "Patient record with contact details."; without: "Patient record.".
    return subtitle + QLatin1Char('.');
}

QString RecordCardModel::_typeLabel(const UseCaseConfig &kind)
{
    // Compared in lower case, so "Doctor" matches too; a title with no match is returned in its
    // own case.
    const QString title = kind.title.toLower();
    if (title == QLatin1String("doctor"))
        return QStringLiteral("Patient");
    if (title == QLatin1String("excel"))
        return QStringLiteral("Spreadsheet");
    if (title == QLatin1String("personal photos"))
        return QStringLiteral("Event");
    return kind.title;
}

QColor RecordCardModel::accentColor(UseCaseType type)
{
    switch (type) {
    case UseCaseType::doctor:
        return QColor(0x04, 0x12, 0x27);
    case UseCaseType::personalPhotos:
        return QColor(0x0F, 0x76, 0x6E);
    case UseCaseType::research:
        return QColor(0x7C, 0x2D, 0x12);
    case UseCaseType::excel:
        return QColor(0x16, 0x65, 0x34);
    }
    // Reached only for a value outside the listed enumerators.
    return QColor(0x04, 0x12, 0x27);
}
