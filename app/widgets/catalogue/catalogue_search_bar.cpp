/*
 * Builds the rounded search bar around a field created elsewhere. The field is reparented into the
 * bar and loses its frame and background, so the bar's painted outline shows through around it,
 * and it gets a focus ring whose radius matches the bar's ends. The bar paints a white pill with a
 * one-pixel border, its radius half its height.
 */
#include "widgets/catalogue/catalogue_search_bar.h"

#include "widgets/catalogue/catalogue_style.h"
#include "widgets/editor_press_forwarder.h"
#include "widgets/focus_ring.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

CatalogueSearchBar::CatalogueSearchBar(QLineEdit *field, const QString &hint, int height, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(height);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 14, 0);
    row->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(tintedPixmap(CatalogueStyle::icon(QStringLiteral("search")), CatalogueStyle::muted, 22,
                                 devicePixelRatioF()));
    row->addWidget(icon);
    // Reparenting makes the bar the field's owner, so the field is deleted together with the bar.
    field->setParent(this);
    field->setFrame(false);
    field->setPlaceholderText(hint);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; font-size: 16px; color: %1; }")
                             .arg(CatalogueStyle::ink.name()));
    row->addWidget(field, 1);
    new EditorPressForwarder(this, field);
    FocusRing::attach(this, height / 2.0, Qt::white, field);
}

void CatalogueSearchBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(CatalogueStyle::line, 1));
    p.setBrush(Qt::white);
    const qreal radius = height() / 2.0;
    // Inset by half a pixel so the one-pixel pen falls on whole pixels instead of being clipped at
    // the widget's edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}
