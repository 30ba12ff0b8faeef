/*
 * Paints each disease row as a rounded card with a shadow. The card holds an initial square, the
 * title over a fixed subtitle, the created and updated dates, and edit and delete buttons, and
 * each row has its own hover fade. paint and actionRect both take their geometry from columns(),
 * so the drawn buttons sit where actionRect says they are. followHover installs an event filter on
 * the viewport that tracks the hovered row. hoverRow then runs fades kept in m_fades, a map from
 * row to animation, and paint reads each fade's current value through hoverProgress. Fades are
 * dropped on a model reset, and a fade that ends at rest is removed.
 */
#include "view/manage_diseases/disease_row_delegate.h"

#include "widgets/card_shadow.h"
#include "widgets/catalogue/catalogue_list_model.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int sidePadding = 20;
// Tenths of the inner width for the title, created and updated columns. The fourth column takes
// whatever is left, rounding losses included.
constexpr int shares[] = {4, 2, 2, 2};
constexpr int avatarSize = 40;
constexpr int buttonGap = 8;
constexpr qreal cardRadius = 14;

// The card's shadow at rest and under the pointer: blur, opacity, offset.
struct ShadowLook {
    qreal blur;
    qreal opacity;
    qreal offsetY;
};
constexpr ShadowLook restShadow{6, 0.04, 2};
constexpr ShadowLook hoverShadow{10, 0.10, 4};

// Straight-line blend: progress 0 gives from, progress 1 gives to.
qreal between(qreal from, qreal to, qreal progress)
{
    return from + (to - from) * progress;
}

QColor blend(const QColor &from, const QColor &to, qreal progress)
{
    // Only red, green and blue are blended; the result is always opaque.
    return QColor::fromRgbF(float(between(from.redF(), to.redF(), progress)),
                            float(between(from.greenF(), to.greenF(), progress)),
                            float(between(from.blueF(), to.blueF(), progress)));
}

void drawButton(QPainter *painter, const QRect &box, const QString &icon, bool destructive, bool enabled)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter->fillPath(shape, destructive ? CatalogueStyle::redTint : CatalogueStyle::tint);
    if (destructive) {
        painter->setPen(QPen(CatalogueStyle::redLine, 1));
        painter->drawPath(shape);
    }
    QColor color = destructive ? CatalogueStyle::red : CatalogueStyle::navy;
    // A disabled button keeps its shape and fill, and only its icon fades.
    if (!enabled)
        color.setAlphaF(0.35f);
    const int size = DiseaseRowDelegate::iconSize;
    // Centred in the box, then moved one pixel right and down.
    const QRect iconBox(box.center().x() - size / 2 + 1, box.center().y() - size / 2 + 1, size, size);
    // Tinting at the device's pixel ratio keeps the icon sharp on high-density screens; with no
    // device the ratio is 1.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(iconBox, tintedPixmap(CatalogueStyle::icon(icon), color, size, ratio));
}

} // namespace

DiseaseRowDelegate::DiseaseRowDelegate(QObject *parent)
    : CatalogueRowDelegate(QStringLiteral("Edit disease"), QStringLiteral("Delete disease"), parent)
{
}

QList<QRect> DiseaseRowDelegate::columns(const QRect &row)
{
    const QRect inner(row.left() + sidePadding, row.top(), row.width() - 2 * sidePadding, row.height());
    QList<QRect> columns;
    int x = inner.left();
    for (int i = 0; i < 4; ++i) {
        // For a 601-wide row, the inner width is 561 starting at x 20. The first three columns get
        // 224, 112 and 112. The last gets 581 − 468 = 113, so the row is filled exactly.
        const int width = i == 3 ? inner.right() + 1 - x : inner.width() * shares[i] / 10;
        columns.append(QRect(x, inner.top(), width, inner.height()));
        x += width;
    }
    return columns;
}

QRect DiseaseRowDelegate::actionRect(const QRect &row, Action action) const
{
    // Built from rowHeight, not the given height, so the buttons' place does not depend on
    // option.rect's height.
    const QRect column = columns(QRect(row.left(), row.top(), row.width(), rowHeight)).at(3);
    const int top = row.top() + (rowHeight - buttonSize) / 2;
    // Delete sits flush with the column's right edge, and edit one button and one gap to its left.
    const int right = column.right() + 1 - (action == Action::remove ? 0 : buttonSize + buttonGap);
    return QRect(right - buttonSize, top, buttonSize, buttonSize);
}

void DiseaseRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The card is rowHeight tall from the row's top, whatever height the option rect has.
    const QRect row(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight);
    const qreal hover = hoverProgress(index.row());
    const QRectF box = QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5);
    // Blur, opacity and offset follow the hover progress. Halfway through, for example, the blur
    // is 8, the opacity 0.07 and the offset 3.
    CardShadow::paint(*painter, box, cardRadius, qRound(between(restShadow.blur, hoverShadow.blur, hover)),
                      between(restShadow.opacity, hoverShadow.opacity, hover),
                      between(restShadow.offsetY, hoverShadow.offsetY, hover));
    QPainterPath card;
    card.addRoundedRect(box, cardRadius, cardRadius);
    painter->fillPath(card, blend(Qt::white, CatalogueStyle::rowHovered, hover));
    painter->setPen(QPen(blend(CatalogueStyle::line, CatalogueStyle::lineHovered, hover), 1));
    painter->drawPath(card);

    const QList<QRect> column = columns(row);
    const QRect avatar(column.at(0).left(), row.top() + (rowHeight - avatarSize) / 2, avatarSize, avatarSize);
    QPainterPath square;
    square.addRoundedRect(QRectF(avatar), 10, 10);
    painter->fillPath(square, CatalogueStyle::tint);
    painter->setPen(CatalogueStyle::navy);
    painter->setFont(TextMontserrat::montserrat(16, 700));
    painter->drawText(avatar, Qt::AlignCenter, index.data(CatalogueListModel::InitialRole).toString());

    // Text starts 14 right of the avatar and stops 12 short of the first column's right edge, and
    // the title is elided to fit that width.
    const int textLeft = avatar.right() + 1 + 14;
    const int textWidth = column.at(0).right() - textLeft - 12;
    painter->setPen(CatalogueStyle::ink);
    painter->setFont(TextMontserrat::montserrat(15, 600));
    const QString title = index.data(CatalogueListModel::TitleRole).toString();
    painter->drawText(QRect(textLeft, row.top() + 14, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(title, Qt::ElideRight, textWidth));
    painter->setPen(CatalogueStyle::muted);
    painter->setFont(TextMontserrat::montserrat(12, 400));
    painter->drawText(QRect(textLeft, row.top() + 38, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Disease entry"));

    painter->setPen(CatalogueStyle::ink);
    painter->setFont(TextMontserrat::montserrat(14, 500));
    painter->drawText(column.at(1), Qt::AlignLeft | Qt::AlignVCenter, index.data(CatalogueListModel::CreatedRole).toString());
    painter->drawText(column.at(2), Qt::AlignLeft | Qt::AlignVCenter, index.data(CatalogueListModel::UpdatedRole).toString());

    drawButton(painter, actionRect(option.rect, Action::edit), QStringLiteral("edit"), false, true);
    // Delete is drawn faded when isDeletable says no; edit is always drawn at full strength.
    drawButton(painter, actionRect(option.rect, Action::remove), QStringLiteral("delete"), true, isDeletable(index));
    painter->restore();
}

void DiseaseRowDelegate::followHover(QAbstractItemView *view)
{
    m_view = view;
    view->viewport()->installEventFilter(this);
    // The rows are new after a reload: no fade belongs to them.
    connect(view->model(), &QAbstractItemModel::modelReset, this, &DiseaseRowDelegate::dropFades);
}

qreal DiseaseRowDelegate::hoverProgress(int row) const
{
    const QVariantAnimation *fade = m_fades.value(row);
    // A row without a fade is at rest, progress 0.
    return fade ? fade->currentValue().toReal() : 0.0;
}

bool DiseaseRowDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other object go to the base filter unchanged.
    if (!m_view || watched != m_view->viewport())
        return CatalogueRowDelegate::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::HoverEnter: {
        // Off every row indexAt gives an invalid index, whose row is -1. That counts as no hover.
        const QPoint at = event->type() == QEvent::MouseMove ? static_cast<QMouseEvent *>(event)->position().toPoint()
                                                             : static_cast<QHoverEvent *>(event)->position().toPoint();
        hoverRow(m_view->indexAt(at).row());
        break;
    }
    case QEvent::Leave:
    case QEvent::HoverLeave:
        hoverRow(-1);
        break;
    default:
        break;
    }
    // The view goes on with every event.
    return false;
}

void DiseaseRowDelegate::hoverRow(int row)
{
    // Moves within the same row start nothing, so a running fade is not restarted on each mouse
    // move.
    if (row == m_hoveredRow)
        return;
    const int left = m_hoveredRow;
    m_hoveredRow = row;
    if (left >= 0)
        runFade(left, false);
    if (row >= 0)
        runFade(row, true);
}

void DiseaseRowDelegate::runFade(int row, bool towardsHover)
{
    QVariantAnimation *fade = m_fades.value(row);
    // The start is read before stop, so a reversed fade runs on from where it was, for example
    // from 0.6 back to 0.
    const qreal from = fade ? fade->currentValue().toReal() : 0.0;
    if (!fade) {
        // Owned by the delegate, and kept in m_fades until it ends at rest or the model resets.
        fade = new QVariantAnimation(this);
        fade->setDuration(hoverMs);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        connect(fade, &QVariantAnimation::valueChanged, this, &DiseaseRowDelegate::repaintRows);
        // A row back at rest needs no fade.
        connect(fade, &QVariantAnimation::finished, this, [this, row, fade] {
            // Removes only a fade that ended at rest and still belongs to this row in the map.
            if (fade->endValue().toReal() == 0.0 && m_fades.value(row) == fade) {
                m_fades.remove(row);
                // deleteLater, because this runs inside the animation's own finished signal.
                fade->deleteLater();
            }
            repaintRows();
        });
        m_fades.insert(row, fade);
    }
    fade->stop();
    // Midway, the change runs on from where it stands.
    fade->setStartValue(from);
    fade->setEndValue(towardsHover ? 1.0 : 0.0);
    fade->start();
}

void DiseaseRowDelegate::dropFades()
{
    // Deleted at once, because after a reset the row numbers may stand for other diseases.
    qDeleteAll(m_fades);
    m_fades.clear();
    // With -1, the next move over any row starts a fresh fade.
    m_hoveredRow = -1;
    repaintRows();
}

void DiseaseRowDelegate::repaintRows()
{
    // A shadow reaches beyond its row: the whole viewport is drawn again.
    if (m_view)
        m_view->viewport()->update();
}

QSize DiseaseRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // No width of its own: the list makes every row as wide as its viewport
    // at each width, where a width taken once would stay when the list narrows.
    return QSize(0, rowHeight);
}
