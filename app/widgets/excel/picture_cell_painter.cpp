/*
 * Paints one picture cell with a QPainter. paint clears the cell to white, picks what to draw from
 * the upload status in the Look, and strokes a frame whose colour and width follow that status.
 * The helpers in the anonymous namespace each draw one state: progress, thumbnail, failure with a
 * retry link, the add-image prompt and the zoom badge. They share the colour constants and a
 * process-wide cache of tinted icons. retryRect is used both by paintFailed to place "Retry" and
 * by the grid to test where a release landed, so the drawn link and the hit area always agree.
 */
#include "widgets/excel/picture_cell_painter.h"

#include "widgets/excel/excel_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>

namespace {

using Status = SheetPictureUploads::Status;

const QColor blue{0x21, 0x96, 0xF3};
const QColor green{0x4C, 0xAF, 0x50};
const QColor red{0xF4, 0x43, 0x36};
const QColor grey{0x9E, 0x9E, 0x9E};
const QColor grey300{0xE0, 0xE0, 0xE0};
// Side of the square thumbnail box, centred in the cell.
constexpr int thumbnailSize = 50;

// Idle and any value outside the three named states fall through to the light grey frame.
QColor borderColour(Status status)
{
    switch (status) {
    case Status::uploading:
        return blue;
    case Status::completed:
        return green;
    case Status::failed:
        return red;
    case Status::idle:
        break;
    }
    return grey300;
}

// Tinted once per look: a grid of picture cells would render the same
// icons for every cell of every paint.
const QPixmap &cachedIcon(const char *name, const QColor &colour, int size, qreal ratio)
{
    // Never cleared: each distinct name, colour, size and ratio is tinted once and kept for the
    // life of the process. Callers must use the returned reference before the next insertion,
    // since an insert may rehash the table.
    static QHash<QString, QPixmap> made;
    // For example, "add_photo" in grey at 24 and ratio 2 gives the key "add_photo/#ff9e9e9e/24/2".
    const QString key = QStringLiteral("%1/%2/%3/%4").arg(QLatin1String(name), colour.name(QColor::HexArgb)).arg(size).arg(ratio);
    auto found = made.find(key);
    if (found == made.end())
        found = made.insert(key, tintedPixmap(ExcelStyle::icon(name), colour, size, ratio));
    return *found;
}

void drawIcon(QPainter *painter, const char *name, const QColor &colour, int size, QPoint topLeft)
{
    // A painter with no device falls back to ratio 1, so the pixmap is built at its logical size.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(topLeft, cachedIcon(name, colour, size, ratio));
}

void drawCentredIcon(QPainter *painter, const char *name, const QColor &colour, int size, QPoint centre)
{
    // Moves the centre to the top-left corner: a 24 icon centred at (100, 40) is drawn from (88,
    // 28).
    drawIcon(painter, name, colour, size, centre - QPoint(size / 2, size / 2));
}

void drawRing(QPainter *painter, const QRectF &box, const QColor &colour, double fraction)
{
    painter->setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
    painter->setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. 90*16 is twelve o'clock and a negative span runs
    // clockwise, so a fraction of 0.25 sweeps 1440, a quarter turn. The 1 px inset keeps the 2 px
    // pen inside the box.
    painter->drawArc(box.adjusted(1, 1, -1, -1), 90 * 16, -int(360 * 16 * fraction));
}

void paintUploading(QPainter *painter, const QRect &cell, double progress)
{
    painter->fillRect(cell, withAlpha(blue, 26));
    // A 4 px band along the bottom edge; bottom() is the last pixel row, so the band runs from
    // bottom()-3 to bottom().
    const QRect track(cell.left(), cell.bottom() - 3, cell.width(), 4);
    painter->fillRect(track, grey300);
    // The filled width is truncated: progress 0.5 of a 180 wide track fills 90.
    painter->fillRect(QRect(track.topLeft(), QSize(int(track.width() * progress), track.height())), blue);
    const QRectF ring(cell.center().x() - 11, cell.top() + 8, 24, 24);
    // A faint full ring serves as the track, then the blue arc shows the progress over it.
    drawRing(painter, ring, withAlpha(blue, 50), 1.0);
    drawRing(painter, ring, blue, progress);
    painter->setFont(TextMontserrat::montserrat(11, 600));
    painter->setPen(blue);
    painter->drawText(QRect(cell.left(), int(ring.bottom()) + 2, cell.width(), 16), Qt::AlignCenter,
                      PictureCellPainter::percentText(progress));
}

// The thumbnail box with what stands in while it loads or when it fails.
void paintThumbnail(QPainter *painter, const QRect &cell, const PictureCellPainter::Look &look, const char *failedIcon,
                    const QColor &failedColour)
{
    // Offsetting by size/2 - 1 matches QRect::center's rounding down: a 180x60 cell at the origin
    // has centre (89, 29), so the box starts at (65, 5).
    const QRect box(cell.center() - QPoint(thumbnailSize / 2 - 1, thumbnailSize / 2 - 1), QSize(thumbnailSize, thumbnailSize));
    switch (look.thumbnailState) {
    case SheetPictureLoader::State::loaded: {
        QPainterPath rounded;
        rounded.addRoundedRect(QRectF(box), 4, 4);
        // The clip is saved and restored so the rounded path does not clip the frame drawn later;
        // the image is scaled to fill the 50x50 box.
        painter->save();
        painter->setClipPath(rounded);
        painter->drawImage(QRectF(box), look.thumbnail);
        painter->restore();
        break;
    }
    case SheetPictureLoader::State::loading:
        // Loading shows a still quarter arc; the cell is redrawn only when something repaints it.
        drawRing(painter, QRectF(box.center().x() - 11, box.center().y() - 11, 24, 24), blue, 0.25);
        break;
    case SheetPictureLoader::State::failed:
        // The icon comes from the caller: a check circle for completed uploads, a broken image for
        // idle cells.
        drawCentredIcon(painter, failedIcon, failedColour, 28, box.center());
        break;
    }
}

void paintFailed(QPainter *painter, const QRect &cell)
{
    drawCentredIcon(painter, "error", red, 24, QPoint(cell.center().x() + 1, cell.top() + 16));
    QFont font = TextMontserrat::montserrat(11, 500);
    painter->setFont(font);
    painter->setPen(red);
    painter->drawText(QRect(cell.left(), cell.top() + 28, cell.width(), 14), Qt::AlignCenter,
                      PictureCellPainter::failedText);
    // The font is copied, so only "Retry" is underlined and the "Failed" label stays plain.
    font.setUnderline(true);
    painter->setFont(font);
    painter->setPen(blue);
    painter->drawText(PictureCellPainter::retryRect(cell), Qt::AlignCenter, PictureCellPainter::retryText);
}

void paintAddImage(QPainter *painter, const QRect &cell)
{
    const QFont font = TextMontserrat::montserrat(12, 400);
    const int textWidth = QFontMetrics(font).horizontalAdvance(PictureCellPainter::addImageText);
    // The icon (24), a 6 px gap and the text are centred as one group: with a text width of 70 and
    // a centre x of 89, the group starts at 39 and the text at 69.
    const int left = cell.center().x() - (24 + 6 + textWidth) / 2;
    drawIcon(painter, "add_photo", grey, 24, QPoint(left, cell.center().y() - 11));
    painter->setFont(font);
    painter->setPen(grey);
    painter->drawText(QRect(left + 30, cell.top(), textWidth + 2, cell.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      PictureCellPainter::addImageText);
}

void paintZoomBadge(QPainter *painter, const QRect &cell)
{
    // A 20x20 badge, 4 px in from the top-right corner.
    const QRect badge(cell.right() - 4 - 20, cell.top() + 4, 20, 20);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 138));
    painter->drawRoundedRect(QRectF(badge), 4, 4);
    drawCentredIcon(painter, "zoom_in", Qt::white, 14, badge.center() + QPoint(1, 1));
}

} // namespace

namespace PictureCellPainter {

QString percentText(double progress)
{
    // A hair above, so 0.29 * 100 in floating point does not read 28%.
    return QString::number(int(progress * 100 + 1e-6)) + QLatin1Char('%');
}

// A 42x14 strip starting 42 px below the top. For a 180x60 cell at the origin it is (69, 42, 42,
// 14).
QRect retryRect(const QRect &cell)
{
    return QRect(cell.center().x() - 20, cell.top() + 42, 42, 14);
}

void paint(QPainter *painter, const QRect &cell, const Look &look)
{
    // Everything set here, including the render hints, pen and brush, is undone by the restore at
    // the end, so the caller's painter comes back unchanged.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->fillRect(cell, Qt::white);
    const Status status = look.upload.status;
    switch (status) {
    case Status::uploading:
        paintUploading(painter, cell, look.upload.progress);
        break;
    case Status::completed:
        // A completed upload with no text draws only the small tick in the top-right corner.
        if (!look.text.isEmpty())
            paintThumbnail(painter, cell, look, "check_circle", green);
        drawIcon(painter, "check_circle", green, 18, QPoint(cell.right() - 4 - 18, cell.top() + 4));
        break;
    case Status::failed:
        paintFailed(painter, cell);
        break;
    case Status::idle:
        if (look.text.isEmpty()) {
            paintAddImage(painter, cell);
        } else {
            paintThumbnail(painter, cell, look, "broken_image", grey);
            paintZoomBadge(painter, cell);
        }
        break;
    }
    // The frame is drawn last, over the edges of the content; idle cells get 1 px, every other
    // status 2 px.
    const int width = status == Status::idle ? 1 : 2;
    painter->setPen(QPen(borderColour(status), width));
    painter->setBrush(Qt::NoBrush);
    // Insetting by half the pen width keeps the stroke inside the cell: at width 2, each side
    // moves in 1 px.
    painter->drawRect(QRectF(cell).adjusted(width / 2.0, width / 2.0, -width / 2.0, -width / 2.0));
    painter->restore();
}

} // namespace PictureCellPainter
