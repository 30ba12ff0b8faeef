/*
 * Labels a folder's age with the shared wording, dated as d/M/yyyy.
 */
#include "model/storage/folder_item.h"

#include "model/storage/age_text.h"

QString FolderItem::formattedDate(const QDateTime &now) const
{
    return ageText(modified, now, QStringLiteral("d/M/yyyy"));
}
