/*
 * Draws a checkable tile whose look blends between the unchosen and chosen states through one
 * value, m_chosen, running from 0 to 1. Each toggle restarts a fade from the current blend towards
 * 0 or 1, and each animation step stores the new value and repaints. paintEvent passes every
 * colour, the border width and the check's opacity through that value, so a fade that is only
 * partly done shows in-between colours.
 */
#include "widgets/excel/duplicate_mode_tile.h"

#include "widgets/excel/excel_style.h"
#include "widgets/focus_ring.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int fadeMs = 180;
constexpr int iconBox = 40;
constexpr int mark = 22;
constexpr int tilePadding = 14;

const QColor paleBlue{0xEE, 0xF4, 0xFF};
const QColor lightGrey{0xE0, 0xE0, 0xE0};
const QColor tileBlueGrey{0x60, 0x7D, 0x8B};

// Linear blend of each channel, alpha included: share 0 gives `from`, 1 gives `to`. For example,
// white to paleBlue at 0.5 takes red from 0xFF to 0xEE, giving about 0xF6.
QColor mixed(const QColor &from, const QColor &to, qreal share)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * share,
                            from.greenF() + (to.greenF() - from.greenF()) * share,
                            from.blueF() + (to.blueF() - from.blueF()) * share,
                            from.alphaF() + (to.alphaF() - from.alphaF()) * share);
}

} // namespace

DuplicateModeTile::DuplicateModeTile(const char *iconName, const QString &title, const QString &description,
                                     QWidget *parent)
    : QAbstractButton(parent)
    , m_iconName(QString::fromLatin1(iconName))
    , m_description(description)
    , m_fade(new QVariantAnimation(this))
{
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(title);
    setAccessibleDescription(description);
    m_fade->setDuration(fadeMs);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_chosen = value.toReal();
        update();
    });
    connect(this, &QAbstractButton::toggled, this, [this](bool chosen) {
        // The fade starts from m_chosen rather than from 0 or 1, so a toggle during a running fade
        // turns back smoothly from wherever it has got to.
        m_fade->stop();
        m_fade->setStartValue(m_chosen);
        m_fade->setEndValue(chosen ? 1.0 : 0.0);
        // A hidden tile jumps straight to its end state, so it does not appear half-faded when it
        // is shown later.
        if (isVisible())
            m_fade->start();
        else
            m_chosen = chosen ? 1 : 0;
    });
}

QSize DuplicateModeTile::sizeHint() const
{
    return QSize(452, 76);
}

void DuplicateModeTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal border = 1 + 0.4 * m_chosen;
    p.setPen(QPen(mixed(lightGrey, ExcelStyle::ink, m_chosen), border));
    p.setBrush(mixed(Qt::white, paleBlue, m_chosen));
    // The pen is centred on the path, so insetting by half its width keeps the whole stroke inside
    // the widget; without this, half of the 1 to 1.4 px border would be clipped.
    const qreal inset = border / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 14, 14);

    // Centres the 40 px box vertically: at the hinted height of 76 it sits at y 18, and the 22 px
    // icon sits 9 px inside it.
    const int iconTop = (height() - iconBox) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(mixed(QColor(0xF5, 0xF6, 0xF7), Qt::white, m_chosen));
    p.drawRoundedRect(QRectF(tilePadding, iconTop, iconBox, iconBox), 10, 10);
    const int icon = 22;
    p.drawPixmap(tilePadding + (iconBox - icon) / 2, iconTop + (iconBox - icon) / 2,
                 tintedPixmap(ExcelStyle::icon(m_iconName.toLatin1().constData()), ExcelStyle::ink, icon,
                              devicePixelRatioF()));

    // The text runs between the icon box and the mark. At the hinted width of 452, that is x 66 to
    // 404, which leaves 338 px.
    const int textLeft = tilePadding + iconBox + 12;
    const int textRight = width() - tilePadding - mark - 12;
    p.setPen(ExcelStyle::ink);
    p.setFont(TextMontserrat::montserrat(14, 700));
    p.drawText(QRect(textLeft, 14, textRight - textLeft, 20), Qt::AlignLeft | Qt::AlignVCenter, text());
    p.setPen(tileBlueGrey);
    p.setFont(TextMontserrat::montserrat(12, 400));
    p.drawText(QRect(textLeft, 36, textRight - textLeft, height() - 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               m_description);

    const QRectF circle(width() - tilePadding - mark, (height() - mark) / 2.0, mark, mark);
    p.setPen(QPen(mixed(QColor(0xBD, 0xBD, 0xBD), ExcelStyle::ink, m_chosen), 1.4));
    p.setBrush(mixed(Qt::white, ExcelStyle::ink, m_chosen));
    // The 0.7 inset is half of the 1.4 px pen, so the ring stays inside the mark's square.
    p.drawEllipse(circle.adjusted(0.7, 0.7, -0.7, -0.7));
    // The check only appears once the fade has begun. Its alpha follows m_chosen, so it fades in
    // together with the fill.
    if (m_chosen > 0) {
        QColor white(Qt::white);
        white.setAlphaF(m_chosen);
        p.setPen(QPen(white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath check;
        // The check's points are fractions of `mark`, so its shape scales if the mark size
        // changes.
        check.moveTo(circle.left() + mark * 0.28, circle.top() + mark * 0.52);
        check.lineTo(circle.left() + mark * 0.44, circle.top() + mark * 0.67);
        check.lineTo(circle.left() + mark * 0.73, circle.top() + mark * 0.36);
        p.drawPath(check);
    }
    // The ring is drawn last so it sits on top, and it is given the tile's current fill colour.
    if (hasFocus())
        FocusRing::paint(p, QRectF(rect()), 14, mixed(Qt::white, paleBlue, m_chosen));
}
