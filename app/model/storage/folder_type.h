#pragma once

#include <QString>

// What the folder dialog does: create a sub-folder, or recolour or rename one.
enum class FolderType { Create, Update };

// "FolderType.Create" or "FolderType.Update".
QString folderTypeText(FolderType type);
