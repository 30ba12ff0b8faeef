#pragma once

#include "model/use_case_type.h"

#include <QColor>
#include <QString>

#include <optional>

struct ListPatientsResponseDatum;

// What a record card shows of one record, derived from the record alone.
struct RecordCardModel {
    UseCaseConfig kind;
    QString title;
    QString subtitle;
    QString initials;
    QString badge;
    QColor accent;
    QString dateText;
    // Present only when the record has a non-empty phone.
    std::optional<QString> phone;
    // Empty when the record has no picture address.
    QString avatarUrl;

    static RecordCardModel from(const ListPatientsResponseDatum &patient);

    // "NA" for no word; the first letter of a single word; else the first
    // letters of the first and the last word; upper-cased. A letter is a
    // whole grapheme, so a name starting with an emoji keeps it intact.
    static QString _initials(const std::optional<QString> &name);
    static QString _buildSubtitle(const UseCaseConfig &kind, const std::optional<QString> &phone);
    static QString _typeLabel(const UseCaseConfig &kind);
    static QColor accentColor(UseCaseType type);

    // Cards narrower than this use their compact sizes.
    static constexpr int narrowBelow = 280;
    static constexpr bool isNarrow(int availableWidth) { return availableWidth < narrowBelow; }
};
