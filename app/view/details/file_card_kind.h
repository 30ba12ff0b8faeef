#pragma once

#include <QColor>
#include <QString>

#include <optional>

// How a row of the folder files page shows a file by its name: the kind
// tile (icon and colour) chosen by the extension, whether the file may have
// a picture preview, and its size text. The extension is the lower-cased
// text from the last "." on, the dot included; a name without a dot, or
// whose only dot is its first character, has none. (The local files page
// reads kinds by a rule of its own.)
class FileCardKind {
public:
    enum class Kind { pdf, document, spreadsheet, slides, archive, audio, video, picture, generic };

    static QString extensionOf(const QString &name);
    static Kind of(const QString &name);
    // The picture extensions and two more (.webp, .bmp) that still show the
    // generic tile when they have no preview.
    static bool _isImageFile(const QString &name);
    static QColor _fileColor(Kind kind);
    // The resource path of the kind's icon.
    static QString _fileIcon(Kind kind);
    // "1023 B", "1.0 KB", "1024.0 KB", "1.00 MB"; no larger unit. Nothing
    // counts as 0 B.
    static QString _fileSize(std::optional<qint64> bytes);
};
