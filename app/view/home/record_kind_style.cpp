/*
 * Maps a record kind, or no kind, to the labels, colour, icon resource and empty-state texts the
 * home page shows for it. Each call builds and returns a fresh value from fixed texts.
 */
#include "view/home/record_kind_style.h"

RecordKindStyle RecordKindStyle::of(const std::optional<UseCaseType> &kind)
{
    // No kind is the "all kinds" filter; its createLabel is an empty QString, since no single kind
    // can be created from it.
    if (!kind)
        return {QStringLiteral("All Items"), QString(), QColor(0x9C, 0x27, 0xB0), QStringLiteral(":/home/icons/grid.svg"),
                QStringLiteral("Search All"), QStringLiteral("No Items Found"),
                QStringLiteral("Click the Add button to create a new item")};
    switch (*kind) {
    // doctor breaks out of the switch and reaches the Patients style after it.
    case UseCaseType::doctor:
        break;
    case UseCaseType::personalPhotos:
        return {QStringLiteral("Events"), QStringLiteral("Event"), QColor(0x4C, 0xAF, 0x50),
                QStringLiteral(":/home/icons/photo_library.svg"), QStringLiteral("Search Events"),
                QStringLiteral("No Events Found"), QStringLiteral("Click Add to create a new Event")};
    case UseCaseType::research:
        return {QStringLiteral("Research"), QStringLiteral("Research"), QColor(0xFF, 0x98, 0x00),
                QStringLiteral(":/home/icons/science.svg"), QStringLiteral("Search Research"),
                QStringLiteral("No Research Found"), QStringLiteral("Click Add to create new Research")};
    case UseCaseType::excel:
        return {QStringLiteral("Spreadsheets"), QStringLiteral("Spreadsheet"), QColor(0x00, 0x96, 0x88),
                QStringLiteral(":/home/icons/table.svg"), QStringLiteral("Search Spreadsheets"),
                QStringLiteral("No Spreadsheets Found"), QStringLiteral("Click Add to create a new Spreadsheet")};
    }
    // Reached by doctor and by any value not named in the switch; e.g.
    // of(UseCaseType::doctor).filterLabel is "Patients" and its colour is 0x2196F3.
    return {QStringLiteral("Patients"), QStringLiteral("Patient"), QColor(0x21, 0x96, 0xF3),
            QStringLiteral(":/home/icons/medical.svg"), QStringLiteral("Search Patients"),
            QStringLiteral("No Patients Found"), QStringLiteral("Click Add to add a new Patient")};
}
