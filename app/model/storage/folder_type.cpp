/*
 * Gives the dialog kind's text; a value outside both enumerators gives an empty string.
 */
#include "model/storage/folder_type.h"

QString folderTypeText(FolderType type)
{
    switch (type) {
    case FolderType::Create:
        return QStringLiteral("FolderType.Create");
    case FolderType::Update:
        return QStringLiteral("FolderType.Update");
    }
    return QString();
}
