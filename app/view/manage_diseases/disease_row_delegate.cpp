#include "view/manage_diseases/disease_row_delegate.h"

#include "view/category/catalogue_list_model.h"
#include "view/category/catalogue_style.h"
#include "widgets/text_montserrat.h"
#include "widgets/tinted_pixmap.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int sidePadding = 20;
constexpr int shares[] = {4, 2, 2, 2};
constexpr int avatarSize = 40;
constexpr int buttonGap = 8;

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
    if (!enabled)
        color.setAlphaF(0.35f);
    const int size = DiseaseRowDelegate::iconSize;
    const QRect iconBox(box.center().x() - size / 2 + 1, box.center().y() - size / 2 + 1, size, size);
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
        const int width = i == 3 ? inner.right() + 1 - x : inner.width() * shares[i] / 10;
        columns.append(QRect(x, inner.top(), width, inner.height()));
        x += width;
    }
    return columns;
}

QRect DiseaseRowDelegate::actionRect(const QRect &row, Action action) const
{
    const QRect column = columns(QRect(row.left(), row.top(), row.width(), rowHeight)).at(3);
    const int top = row.top() + (rowHeight - buttonSize) / 2;
    const int right = column.right() + 1 - (action == Action::remove ? 0 : buttonSize + buttonGap);
    return QRect(right - buttonSize, top, buttonSize, buttonSize);
}

void DiseaseRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row(option.rect.left(), option.rect.top(), option.rect.width(), rowHeight);
    const bool hovered = isHovered(option);
    QPainterPath card;
    card.addRoundedRect(QRectF(row).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter->fillPath(card, hovered ? CatalogueStyle::rowHovered : QColor(Qt::white));
    painter->setPen(QPen(hovered ? CatalogueStyle::lineHovered : CatalogueStyle::line, 1));
    painter->drawPath(card);

    const QList<QRect> column = columns(row);
    const QRect avatar(column.at(0).left(), row.top() + (rowHeight - avatarSize) / 2, avatarSize, avatarSize);
    QPainterPath square;
    square.addRoundedRect(QRectF(avatar), 10, 10);
    painter->fillPath(square, CatalogueStyle::tint);
    painter->setPen(CatalogueStyle::navy);
    painter->setFont(TextMontserrat::montserrat(16, 700));
    painter->drawText(avatar, Qt::AlignCenter, index.data(CatalogueListModel::InitialRole).toString());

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
    drawButton(painter, actionRect(option.rect, Action::remove), QStringLiteral("delete"), true, isDeletable(index));
    painter->restore();
}

QSize DiseaseRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), rowHeight);
}
