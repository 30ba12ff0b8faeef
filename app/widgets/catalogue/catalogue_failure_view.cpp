/*
 * Builds a centred column: a bold title, a muted reason label that starts empty and is filled by
 * setReason(), and a fixed-size navy Retry button whose click is re-emitted as retryRequested().
 * Stretches above and below keep the block vertically centred in whatever space it gets.
 */
#include "widgets/catalogue/catalogue_failure_view.h"

#include "widgets/catalogue/catalogue_style.h"
#include "widgets/text_montserrat.h"

#include <QPushButton>
#include <QVBoxLayout>

CatalogueFailureView::CatalogueFailureView(const QString &title, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(10);
    column->addStretch();
    TextMontserrat::Style titleStyle;
    titleStyle.size = 18;
    titleStyle.weight = 600;
    titleStyle.color = CatalogueStyle::ink;
    titleStyle.alignment = Qt::AlignHCenter;
    column->addWidget(new TextMontserrat(title, titleStyle, this));
    TextMontserrat::Style reasonStyle;
    reasonStyle.size = 14;
    reasonStyle.color = CatalogueStyle::muted;
    reasonStyle.alignment = Qt::AlignHCenter;
    // The reason stays empty until setReason(), which the list page calls when a load fails.
    m_reason = new TextMontserrat(QString(), reasonStyle, this);
    column->addWidget(m_reason);
    column->addSpacing(8);
    auto *retry = new QPushButton(QStringLiteral("Retry"), this);
    retry->setCursor(Qt::PointingHandCursor);
    retry->setFixedSize(120, 40);
    // The background comes from CatalogueStyle::navy through its #rrggbb name.
    retry->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; font-size: 14px; font-weight: 600;"
                                        " border: none; border-radius: 8px; }")
                             .arg(CatalogueStyle::navy.name()));
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch();
    m_retry = retry;
    connect(retry, &QPushButton::clicked, this, &CatalogueFailureView::retryRequested);
}

void CatalogueFailureView::setReason(const QString &reason)
{
    m_reason->setText(reason);
}

QString CatalogueFailureView::reason() const
{
    return m_reason->text();
}
