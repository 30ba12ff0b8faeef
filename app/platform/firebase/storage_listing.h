#pragma once

#include <QStringList>

// One level of a folder in the object store.
struct StorageListing {
    QStringList prefixes;  // full paths of the sub-folders, without a trailing "/"
    QStringList items;     // full paths of the objects
};
