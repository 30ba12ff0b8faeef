#pragma once

#include <QString>

// The two name functions of the rename dialog.
class FileNames {
public:
    // The text after the last "."; the whole name when it has none.
    static QString findExtension(const QString &name);
    // The name without every "." followed by its extension ("scan.pdf.pdf"
    // gives "scan"); a name without "." comes back unchanged.
    static QString removeExtension(const QString &name);
};
