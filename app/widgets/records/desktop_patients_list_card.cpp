/*
 * Paints one record as a card from a RecordCardModel and sends taps and menu choices to the
 * actions it was given. cardLayout works out every rect, font and line once and keeps the result
 * in m_layout until invalidateLayout runs, which setPatient and resizeEvent both call; paintEvent
 * and the check getters read that cache. Sizes come from one of two fixed Metrics rows, picked by
 * the body width. Pictures come from the shared AvatarLoader, whose finished signal every card
 * hears and filters by URL. Hover runs a 0-to-1 animation that blends the border colour and
 * cross-fades two shadows.
 */
#include "widgets/records/desktop_patients_list_card.h"

#include "model/response/list_patients_response_datum.h"
#include "utils/colors.h"
#include "widgets/card_shadow.h"
#include "widgets/elided_lines.h"
#include "widgets/focus_ring.h"
#include "widgets/records/avatar_loader.h"
#include "widgets/records/card_menu.h"
#include "widgets/tinted_pixmap.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

// menuTile holds the same colour that is written as #F1F5F9 into the menu button's style sheet and
// focus ring.
const QColor navy(0x04, 0x12, 0x27);
const QColor subtitleGrey(0x64, 0x74, 0x8B);
const QColor chipText(0x33, 0x41, 0x55);
const QColor chipIcon(0x64, 0x74, 0x8B);
const QColor chipFill(0xF8, 0xFA, 0xFC);
const QColor chipBorder(0xE2, 0xE8, 0xF0);
const QColor hintGrey(0x94, 0xA3, 0xB8);
const QColor borderRest(0xDB, 0xE3, 0xEC);
const QColor borderHover(0xCF, 0xD7, 0xE2);
const QColor menuTile(0xF1, 0xF5, 0xF9);

// bodyRadius rounds the shadows and the border alike. hoverMs is the length of each hover fade, in
// both directions.
constexpr qreal bodyRadius = 24;
constexpr qreal borderWidth = 1.4;
constexpr int hoverMs = 160;
// The menu tile is square: this side sets the button's fixed size and also the Layout rect the
// button is moved to.
constexpr int menuTileSide = 40;
constexpr int badgeGap = 10;
constexpr int wrapGap = 6;
constexpr int chipGap = 8;
constexpr int chipIconGap = 6;
constexpr qreal shadowOffsetY = 6;

// Copies base so the widget's font family stays; only the pixel size and weight change, and the
// letter spacing changes only when it is not zero.
QFont pixelFont(const QFont &base, int px, QFont::Weight weight, qreal letterSpacing = 0)
{
    QFont f = base;
    f.setPixelSize(px);
    f.setWeight(weight);
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

// Returns a fractional advance, so widths added up in the layout do not lose a pixel to rounding
// at each step.
qreal textWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

} // namespace

// Holds every pixel size that differs between normal and narrow cards; the field order must match
// the rows in metrics(). titleLines and subtitleLines cap how many lines elidedLines may return.
// titleCut is taken off the body width to cap the title width.
struct DesktopPatientsListCard::Metrics {
    int pad;
    int avatar;
    int avatarRadius;
    int avatarGap;
    int titlePx;
    int titleLines;
    int titleCut;
    int subtitlePx;
    int subtitleLines;
    int badgePx;
    int chipIconPx;
    int chipPx;
};

namespace {
// Row indexes into the sizes table in metrics().
constexpr int normalIndex = 0;
constexpr int narrowIndex = 1;
} // namespace

// Holds everything paintEvent needs, worked out once for each size and record. Rects are in widget
// coordinates. The text origins mark the top of the first line, and the ascent is added when
// painting.
struct DesktopPatientsListCard::Layout {
    QRect body;
    QRect avatar;
    QFont titleFont;
    QStringList titleLines;
    QPointF titleOrigin;
    qreal titleLineHeight = 0;
    QFont badgeFont;
    QRectF badge;
    QFont subtitleFont;
    QStringList subtitleLines;
    QPointF subtitleOrigin;
    qreal subtitleLineHeight = 0;
    QFont chipFont;
    struct Chip {
        QRectF box;
        QString icon;
        QString text;
    };
    QList<Chip> chips;
    QFont hintFont;
    QRectF hint;
    QRect menuTile;
};

// The shadow margins are set first, so contentsRect (and with it the body and isNarrow) leaves
// room for the shadow. The menu button and CardMenu are made only when showActions is true;
// otherwise both pointers stay null. setPatient runs after the loader is connected, so a picture
// that is still loading will be caught when it arrives.
DesktopPatientsListCard::DesktopPatientsListCard(const ListPatientsResponseDatum &patient, Action onTap, Action onEdit,
                                                 Action onDelete, bool showActions, QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
    , m_hoverAnimation(new QVariantAnimation(this))
{
    setContentsMargins(shadowMargin, shadowMargin, shadowMargin, shadowMargin);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    m_hoverAnimation->setDuration(hoverMs);
    // Each animation step stores its value in m_hover and repaints; borderColor and both shadows
    // read that value.
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_hover = value.toReal();
        update();
    });
    if (showActions) {
        m_menu = new CardMenu(std::move(onEdit), std::move(onDelete), this);
        m_menuButton = new QToolButton(this);
        m_menuButton->setObjectName(QStringLiteral("recordMenuButton"));
        m_menuButton->setFixedSize(menuTileSide, menuTileSide);
        m_menuButton->setAutoRaise(true);
        m_menuButton->setIcon(QIcon(QStringLiteral(":/home/icons/more_vert.svg")));
        m_menuButton->setIconSize(QSize(20, 20));
        m_menuButton->setStyleSheet(QStringLiteral("QToolButton { background: #F1F5F9; border: none; border-radius: 12px; }"
                                                   "QToolButton:hover { background: #E2E8F0; }"));
        m_menuButton->setToolTip(QStringLiteral("Actions"));
        FocusRing::attach(m_menuButton, 12, QColor(0xF1, 0xF5, 0xF9));
        connect(m_menuButton, &QToolButton::clicked, this, &DesktopPatientsListCard::openMenu);
    }
    // Every card listens to the one shared loader, so onPictureFinished has to drop URLs that are
    // not its own.
    connect(&AvatarLoader::shared(), &AvatarLoader::finished, this, &DesktopPatientsListCard::onPictureFinished);
    setPatient(patient);
}

DesktopPatientsListCard::~DesktopPatientsListCard() = default;

// The old picture is cleared before the new request, so a reused card never shows the previous
// record's picture. The layout is rebuilt because the title, badge and chips all depend on the
// text.
void DesktopPatientsListCard::setPatient(const ListPatientsResponseDatum &patient)
{
    m_model = RecordCardModel::from(patient);
    m_picture = QPixmap();
    invalidateLayout();
    requestPicture();
    update();
}

// Judged on the contents width, which is the body without the shadow margins.
bool DesktopPatientsListCard::isNarrow() const
{
    return RecordCardModel::isNarrow(contentsRect().width());
}

const DesktopPatientsListCard::Metrics &DesktopPatientsListCard::metrics() const
{
    // Row 0 is normal and row 1 is narrow. A normal card has 20 px padding, a 62 px avatar, one
    // title line and two subtitle lines. A narrow card has 16 px padding, a 52 px avatar, two
    // title lines and one subtitle line.
    static const Metrics sizes[] = {
        {20, 62, 22, 16, 20, 1, 140, 13, 2, 11, 15, 12},
        {16, 52, 18, 12, 17, 2, 110, 12, 1, 10, 13, 11},
    };
    return sizes[isNarrow() ? narrowIndex : normalIndex];
}

// The menu button is a child widget, not painted, so when it exists the layout is rebuilt at once
// to move the button to the new tile. Without a button, the layout waits until it is next needed.
void DesktopPatientsListCard::invalidateLayout()
{
    m_layout.reset();
    if (m_menuButton) {
        const Layout &l = cardLayout();
        m_menuButton->move(l.menuTile.topLeft());
    }
}

// The method is const yet fills the mutable cache on first use, so paintEvent and every getter
// share one computation until it is invalidated.
const DesktopPatientsListCard::Layout &DesktopPatientsListCard::cardLayout() const
{
    if (m_layout)
        return *m_layout;
    m_layout = std::make_unique<Layout>();
    Layout &l = *m_layout;
    const Metrics &m = metrics();
    l.body = contentsRect();
    const QRect inner = l.body.adjusted(m.pad, m.pad, -m.pad, -m.pad);
    l.avatar = QRect(inner.left(), inner.top(), m.avatar, m.avatar);

    // Title and badge wrap together beside the avatar; the subtitle follows.
    const qreal columnLeft = l.avatar.right() + 1 + m.avatarGap;
    // QRect::right is inclusive, hence the +1 above. The column runs to the inner right edge and
    // is clamped at 0 for very thin cards.
    const qreal columnWidth = std::max<qreal>(0, inner.right() + 1 - columnLeft);
    l.titleFont = pixelFont(font(), m.titlePx, QFont::Bold);
    // Example: a 360 px body with normal metrics gives an inner width of 320 and a column of
    // 320-62-16 = 242 px, but 360-140 = 220 is smaller, so titles wrap at 220 px.
    const qreal titleMax = std::max<qreal>(0, std::min<qreal>(columnWidth, l.body.width() - m.titleCut));
    l.titleLines = elidedLines(m_model.title, l.titleFont, titleMax, m.titleLines);
    l.titleLineHeight = QFontMetricsF(l.titleFont).height();
    l.titleOrigin = QPointF(columnLeft, inner.top());
    qreal titleWidth = 0;
    for (const QString &line : std::as_const(l.titleLines))
        titleWidth = std::max(titleWidth, textWidth(l.titleFont, line));
    // Counts at least one line's height even for an empty title, so the badge and subtitle still
    // sit below a title row.
    const qreal titleHeight = l.titleLineHeight * std::max<qsizetype>(1, l.titleLines.size());

    l.badgeFont = pixelFont(font(), m.badgePx, QFont::Bold, 0.3);
    // Adds 12 px of padding on each side of the text and 8 px above and below it.
    const QSizeF badgeSize(textWidth(l.badgeFont, m_model.badge) + 24, QFontMetricsF(l.badgeFont).height() + 16);
    qreal rowBottom;
    // The badge stays on the title's last line when it fits there. Example: a 150 px line plus the
    // 10 px gap plus a 60 px badge is 220 ≤ 242, so it stays inline; otherwise the badge drops
    // below the title by wrapGap.
    if (titleWidth + badgeGap + badgeSize.width() <= columnWidth) {
        const qreal lastLineTop = inner.top() + titleHeight - l.titleLineHeight;
        // Centred on the last line, but never placed above the inner top, which a badge taller
        // than a line would otherwise cross.
        const qreal y = lastLineTop + (l.titleLineHeight - badgeSize.height()) / 2;
        l.badge = QRectF(QPointF(columnLeft + titleWidth + badgeGap, std::max<qreal>(inner.top(), y)), badgeSize);
        rowBottom = std::max(inner.top() + titleHeight, l.badge.bottom());
    } else {
        l.badge = QRectF(QPointF(columnLeft, inner.top() + titleHeight + wrapGap), badgeSize);
        rowBottom = l.badge.bottom();
    }

    l.subtitleFont = pixelFont(font(), m.subtitlePx, QFont::Normal);
    // The line height is 1.5 times the pixel size, not the font's own height; paintEvent centres
    // each line of text inside it.
    l.subtitleLineHeight = m.subtitlePx * 1.5;
    l.subtitleLines = elidedLines(m_model.subtitle, l.subtitleFont, columnWidth, m.subtitleLines);
    l.subtitleOrigin = QPointF(columnLeft, rowBottom + wrapGap);
    // With zero subtitle lines, the column ends at the subtitle origin.
    const qreal columnBottom = l.subtitleOrigin.y() + l.subtitleLineHeight * l.subtitleLines.size();

    // The chips wrap in a row under the avatar row.
    l.chipFont = pixelFont(font(), m.chipPx, QFont::DemiBold);
    // Allows 10 px above and below the taller of the icon and the text.
    const qreal chipHeight = std::max<qreal>(m.chipIconPx, QFontMetricsF(l.chipFont).height()) + 20;
    // The date chip always comes first; the phone chip is added only when the record has a phone.
    QList<std::pair<QString, QString>> chips{{QStringLiteral(":/home/icons/calendar.svg"), m_model.dateText}};
    if (m_model.phone)
        chips.append({QStringLiteral(":/home/icons/phone.svg"), *m_model.phone});
    qreal x = inner.left();
    // The chips start below whichever is lower, the avatar or the text column, with a 12 px gap
    // when narrow and 16 px otherwise.
    qreal y = std::max<qreal>(l.avatar.bottom() + 1, columnBottom) + (isNarrow() ? 12 : 16);
    for (const auto &[icon, text] : chips) {
        // Each chip's text is cut so the chip fits one inner width: 12 px padding at each end,
        // plus the icon and its gap.
        const qreal maxText = std::max<qreal>(0, inner.width() - 24 - m.chipIconPx - chipIconGap);
        const QString shown = QFontMetricsF(l.chipFont).elidedText(text, Qt::ElideRight, maxText);
        const qreal width = 24 + m.chipIconPx + chipIconGap + textWidth(l.chipFont, shown);
        // A chip moves to a new row only when it is not already first in its row, so a lone chip
        // is never pushed down below an empty row.
        if (x > inner.left() && x + width > inner.right() + 1) {
            x = inner.left();
            y += chipHeight + chipGap;
        }
        l.chips.append({QRectF(x, y, width, chipHeight), icon, shown});
        x += width + chipGap;
    }

    // The bottom row: the hint at the left and the menu tile at the right.
    l.hintFont = pixelFont(font(), 12, QFont::Normal);
    // QRect::bottom is inclusive, hence the +1. The bottom row is pinned to the inner bottom,
    // wherever the chips end.
    const int bottom = inner.bottom() + 1;
    l.menuTile = QRect(inner.right() + 1 - menuTileSide, bottom - menuTileSide, menuTileSide, menuTileSide);
    const qreal hintHeight = QFontMetricsF(l.hintFont).height();
    // The hint is centred on the tile's middle and stops 8 px short of the tile.
    l.hint = QRectF(inner.left(), bottom - menuTileSide / 2.0 - hintHeight / 2, inner.width() - menuTileSide - 8, hintHeight);
    return l;
}

QStringList DesktopPatientsListCard::titleLines() const
{
    return cardLayout().titleLines;
}

QStringList DesktopPatientsListCard::subtitleLines() const
{
    return cardLayout().subtitleLines;
}

QRect DesktopPatientsListCard::avatarRect() const
{
    return cardLayout().avatar;
}

bool DesktopPatientsListCard::showsPicture() const
{
    return !m_picture.isNull();
}

QColor DesktopPatientsListCard::borderColor() const
{
    return blend(borderRest, borderHover, m_hover);
}

// A 360 by 232 body plus the 16 px shadow margin on each side gives 392 by 264 in all.
QSize DesktopPatientsListCard::sizeHint() const
{
    return QSize(360 + 2 * shadowMargin, 232 + 2 * shadowMargin);
}

// With no URL, the initials stay. A picture the loader already holds is applied at once without
// waiting for a signal; otherwise a load is started and the shared signal delivers the picture
// later.
void DesktopPatientsListCard::requestPicture()
{
    if (m_model.avatarUrl.isEmpty())
        return;
    AvatarLoader &loader = AvatarLoader::shared();
    if (loader.state(m_model.avatarUrl) == AvatarLoader::State::loaded)
        onPictureFinished(m_model.avatarUrl);
    else
        loader.request(m_model.avatarUrl);
}

void DesktopPatientsListCard::onPictureFinished(const QString &url)
{
    // Drops answers for other cards' URLs, and for a URL this card showed before a later
    // setPatient.
    if (url != m_model.avatarUrl)
        return;
    const QImage picture = AvatarLoader::shared().picture(url);
    if (picture.isNull())
        return; // failed: the initials stay
    // Cropped to fill the square, at the screen's density.
    const qreal dpr = devicePixelRatioF();
    // The side is in device pixels. Example: a 62 px avatar at a 1.5 ratio gives ceil(93) = 93.
    const int side = int(std::ceil(metrics().avatar * dpr));
    // Expanding keeps the aspect ratio and covers the square, and the centred crop trims the
    // longer side. Example: 200x100 at side 62 scales to 124x62, and the crop drops 31 px from
    // each side.
    const QImage scaled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect crop((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
    m_picture = QPixmap::fromImage(scaled.copy(crop));
    // With this ratio set, drawPixmap treats the device-pixel image as the avatar's logical size.
    m_picture.setDevicePixelRatio(dpr);
    update();
}

void DesktopPatientsListCard::paintEvent(QPaintEvent *)
{
    const Layout &l = cardLayout();
    const Metrics &m = metrics();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Shadow: opacity 0.03 -> 0.06 and blur 16 -> 26 px while hovered.
    CardShadow::paint(p, l.body, bodyRadius, 16, 0.03 * (1 - m_hover), shadowOffsetY);
    // Both shadows are painted at every hover value; at 0.5 their opacities are 0.015 and 0.03.
    CardShadow::paint(p, l.body, bodyRadius, 26, 0.06 * m_hover, shadowOffsetY);

    // Inset by half the pen width so the 1.4 px border falls wholly inside the body rect.
    const QRectF body = QRectF(l.body).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    p.setPen(QPen(borderColor(), borderWidth));
    p.setBrush(Qt::white);
    p.drawRoundedRect(body, bodyRadius, bodyRadius);

    paintAvatar(p, l.avatar);

    p.setPen(navy);
    p.setFont(l.titleFont);
    // Text is drawn at its baseline, so the ascent is added to each line's top; line i starts i
    // line heights lower.
    const qreal titleAscent = QFontMetricsF(l.titleFont).ascent();
    for (int i = 0; i < l.titleLines.size(); ++i)
        p.drawText(QPointF(l.titleOrigin.x(), l.titleOrigin.y() + i * l.titleLineHeight + titleAscent), l.titleLines.at(i));

    // The badge is a fully rounded pill tinted with 10 % of the accent. It has no outline because
    // the border colour is transparent.
    paintPill(p, l.badge, withOpacity(m_model.accent, 0.10), Qt::transparent, l.badge.height() / 2);
    p.setPen(m_model.accent);
    p.setFont(l.badgeFont);
    p.drawText(l.badge, Qt::AlignCenter, m_model.badge);

    p.setPen(subtitleGrey);
    p.setFont(l.subtitleFont);
    const QFontMetricsF subtitleMetrics(l.subtitleFont);
    // Centres the font height inside the 1.5x line box, then adds the ascent. Example: 13 px text
    // has a 19.5 px line; if the font height is 16, the text gets 1.75 px above it.
    const qreal subtitleLead = (l.subtitleLineHeight - subtitleMetrics.height()) / 2 + subtitleMetrics.ascent();
    for (int i = 0; i < l.subtitleLines.size(); ++i)
        p.drawText(QPointF(l.subtitleOrigin.x(), l.subtitleOrigin.y() + i * l.subtitleLineHeight + subtitleLead),
                   l.subtitleLines.at(i));

    p.setFont(l.chipFont);
    for (const Layout::Chip &chip : l.chips) {
        paintPill(p, chip.box, chipFill, chipBorder, 14);
        // The icon sits 12 px in from the chip's left edge, centred vertically; the text fills the
        // rest, up to 12 px before the right end.
        const QRectF icon(chip.box.left() + 12, chip.box.center().y() - m.chipIconPx / 2.0, m.chipIconPx, m.chipIconPx);
        p.drawPixmap(icon.topLeft(), tintedPixmap(chip.icon, chipIcon, m.chipIconPx, devicePixelRatioF()));
        p.setPen(chipText);
        p.drawText(QRectF(icon.right() + chipIconGap, chip.box.top(), chip.box.right() - 12 - icon.right() - chipIconGap,
                          chip.box.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, chip.text);
    }

    p.setPen(hintGrey);
    p.setFont(l.hintFont);
    p.drawText(l.hint, Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Tap to open details"));
}

// Always fills the tinted rounded square. A picture is clipped to that shape and drawn over it;
// without a picture, the initials are drawn in the accent colour at 22 px for both metrics.
void DesktopPatientsListCard::paintAvatar(QPainter &p, const QRect &box) const
{
    const Metrics &m = metrics();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box), m.avatarRadius, m.avatarRadius);
    p.fillPath(shape, withOpacity(m_model.accent, 0.12));
    if (!m_picture.isNull()) {
        // save and restore keep the clip from reaching the rest of paintEvent.
        p.save();
        p.setClipPath(shape);
        p.drawPixmap(box, m_picture);
        p.restore();
        return;
    }
    p.setPen(m_model.accent);
    p.setFont(pixelFont(font(), 22, QFont::Bold));
    p.drawText(box, Qt::AlignCenter, m_model.initials);
}

void DesktopPatientsListCard::paintPill(QPainter &p, const QRectF &box, const QColor &fill, const QColor &border,
                                        qreal radius) const
{
    // A fully transparent border colour means no outline at all. The half-pixel inset keeps a 1 px
    // outline on whole pixels.
    p.setPen(border.alpha() == 0 ? QPen(Qt::NoPen) : QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A resize can switch between the normal and narrow metrics and so change the avatar side. The
// picture is cut again from the loader's image; a card still waiting for its picture is left to
// the finished signal.
void DesktopPatientsListCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool hadPicture = !m_picture.isNull();
    invalidateLayout();
    if (hadPicture)
        onPictureFinished(m_model.avatarUrl); // the avatar's size may have changed
}

void DesktopPatientsListCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void DesktopPatientsListCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

// An unchanged state is ignored. Each fade starts from the current m_hover, so leaving halfway
// through a fade turns back from where it was.
void DesktopPatientsListCard::setHovered(bool hovered)
{
    if (m_isHovered == hovered)
        return;
    m_isHovered = hovered;
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(m_hover);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

void DesktopPatientsListCard::mousePressEvent(QMouseEvent *event)
{
    // Only a left press inside the body, not in the shadow margin, arms a tap. The event is
    // accepted either way, so it does not reach the parent.
    m_pressed = event->button() == Qt::LeftButton && cardLayout().body.contains(event->position().toPoint());
    event->accept();
}

void DesktopPatientsListCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap needs both the press and the release inside the body, so moving out before releasing
    // cancels it.
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && cardLayout().body.contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (tapped && m_onTap)
        m_onTap();
}

// Lines the menu's right edge up with the button's right edge and places it 4 px below the button,
// in global coordinates.
void DesktopPatientsListCard::openMenu()
{
    m_menu->popup(m_menuButton->mapToGlobal(QPoint(m_menuButton->width() - m_menu->sizeHint().width(),
                                                   m_menuButton->height() + 4)));
}
