/*
 * Builds a plain dialog that shows the given title, a fixed notice that the form is not available,
 * and a Close button that takes the dialog's route off the navigator.
 */
#include "view/home/record_dialog_placeholder.h"

#include "framework/route.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RecordDialogPlaceholder::RecordDialogPlaceholder(const QString &title, QWidget *parent)
    : HomeDialogBox(490, 24, parent)
{
    auto *heading = new QLabel(title, this);
    // Plain text keeps a title that looks like markup from being shown as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(QStringLiteral("color: #041227; font-size: 20px; font-weight: 700;"));
    column()->addWidget(heading);
    auto *text = new QLabel(QStringLiteral("This form is not available in this version yet."), this);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #64748B; font-size: 14px;"));
    column()->addWidget(text);
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { background: #041227; color: white; font-size: 13px; border: none;"
                                        " border-radius: 8px; padding: 10px 24px; }"));
    connect(close, &QPushButton::clicked, this, [this] {
        // Route::of can find no route when the dialog is not shown through one; the click then
        // does nothing.
        if (Route *route = Route::of(this))
            route->leave();
    });
    footer->addWidget(close);
    column()->addLayout(footer);
    // Kept only so closeButton() can hand the button out.
    m_close = close;
}
