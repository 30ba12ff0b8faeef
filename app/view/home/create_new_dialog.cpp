/*
 * Builds the "Create New" dialog: a title, a hint line, a two-column grid with one
 * CreateOptionTile per entry of allUseCaseTypes, and a Cancel button. A tile first leaves the
 * route the dialog sits in and only then calls onChoice with its kind. Cancel only leaves the
 * route.
 */
#include "view/home/create_new_dialog.h"

#include "framework/route.h"
#include "view/home/create_option_tile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CreateNewDialog::CreateNewDialog(std::function<void(UseCaseType)> onChoice, QWidget *parent)
    : HomeDialogBox(500, 20, parent)
{
    auto *title = new QLabel(QStringLiteral("Create New"), this);
    title->setStyleSheet(QStringLiteral("color: #041227; font-size: 22px; font-weight: 700;"));
    column()->addWidget(title);
    auto *line = new QLabel(QStringLiteral("Choose what you want to create"), this);
    line->setStyleSheet(QStringLiteral("color: #64748B; font-size: 14px;"));
    column()->addWidget(line);
    column()->addSpacing(8);

    auto *grid = new QGridLayout;
    grid->setSpacing(16);
    // Index i goes to row i / 2, column i % 2, so index 3 lands at row 1, column 1.
    for (int i = 0; i < int(allUseCaseTypes.size()); ++i) {
        const UseCaseType kind = allUseCaseTypes.at(i);
        auto *tile = new CreateOptionTile(RecordKindStyle::of(kind), this);
        // kind and onChoice are captured by value, so each tile keeps its own kind after the loop
        // moves on.
        connect(tile, &CreateOptionTile::clicked, this, [this, kind, onChoice] {
            // When no route encloses the dialog, nothing is left, but the choice is still passed
            // on.
            if (Route *route = Route::of(this))
                route->leave();
            onChoice(kind);
        });
        grid->addWidget(tile, i / 2, i % 2);
        m_tiles.append(tile);
    }
    // Equal stretch keeps both columns the same width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column()->addLayout(grid);

    auto *footer = new QHBoxLayout;
    footer->addStretch();
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setFlat(true);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setStyleSheet(QStringLiteral("QPushButton { color: #64748B; font-size: 14px; font-weight: 600; border: none; padding: 8px 16px; }"));
    // Cancel never calls onChoice.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (Route *route = Route::of(this))
            route->leave();
    });
    footer->addWidget(cancel);
    column()->addLayout(footer);
    m_cancel = cancel;
}
