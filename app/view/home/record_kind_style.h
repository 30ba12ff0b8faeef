#pragma once

#include "model/use_case_type.h"

#include <QColor>
#include <QString>

#include <optional>

// How the home page offers a record kind (none: all kinds) in its filter,
// search field, empty state and "Create New" dialog. One colour per kind
// wherever it is offered.
struct RecordKindStyle {
    QString filterLabel;   // "Patients", ...; "All Items"
    QString createLabel;   // "Patient", ...; empty for all kinds
    QColor color;
    QString icon;          // resource path
    QString searchHint;
    QString emptyTitle;
    QString emptySubtitle;

    static RecordKindStyle of(const std::optional<UseCaseType> &kind);
};
