#pragma once

#include <QColor>
#include <QString>

struct FileItem;

// The kind of an entry of the local files page, which gives its icon and its
// colour: the first that fits, in this order.
enum class LocalEntryKind { folder, pdf, image, video, audio, document, spreadsheet, archive, other };

LocalEntryKind localEntryKind(const FileItem &item);
// The colour of the kind's icon, of its waiting ring and (at 15 %) of the
// tile behind them.
QColor localEntryColor(LocalEntryKind kind);
// The name of the kind's symbol among the pages' icons. A picture's tile
// shows its thumbnail, or the waiting ring while one is made; the image
// symbol stands in when none can be made.
QString localEntryIcon(LocalEntryKind kind);
