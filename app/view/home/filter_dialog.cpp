/*
 * Builds the filter dialog: a heading with a tinted filter icon and a bold title, then one
 * FilterOptionRow per choice. The "all" choice comes first, then each use-case type. Clicking a
 * row hands its kind to the caller's callback and then leaves the current route, when there is
 * one. Rows are kept in m_options in the order they were added.
 */
#include "view/home/filter_dialog.h"

#include "framework/route.h"
#include "view/home/filter_option_row.h"
#include "widgets/tinted_pixmap.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

FilterDialog::FilterDialog(const std::optional<UseCaseType> &current, Choice onChoice, QWidget *parent)
    : HomeDialogBox(400, 20, parent)
{
    auto *heading = new QHBoxLayout;
    heading->setSpacing(10);
    auto *icon = new QLabel(this);
    icon->setPixmap(tintedPixmap(QStringLiteral(":/home/icons/filter.svg"), QColor(0x04, 0x12, 0x27), 24,
                                 devicePixelRatioF()));
    heading->addWidget(icon);
    auto *title = new QLabel(QStringLiteral("Filter by Type"), this);
    title->setStyleSheet(QStringLiteral("color: #041227; font-size: 20px; font-weight: 700;"));
    heading->addWidget(title, 1);
    column()->addLayout(heading);
    column()->addSpacing(8);

    // Starts with std::nullopt, the "no filter" choice, so it is row 0. Then kind == current marks
    // only the row equal to current, and nullopt matches nullopt.
    QList<std::optional<UseCaseType>> kinds{std::nullopt};
    for (const UseCaseType kind : allUseCaseTypes)
        kinds.append(kind);
    for (const std::optional<UseCaseType> &kind : std::as_const(kinds)) {
        auto *option = new FilterOptionRow(RecordKindStyle::of(kind), kind == current, this);
        connect(option, &FilterOptionRow::clicked, this, [this, kind, onChoice] {
            onChoice(kind);
            // When Route::of finds no route, only the callback runs and the dialog stays shown.
            if (Route *route = Route::of(this))
                route->leave();
        });
        column()->addWidget(option);
        m_options.append(option);
    }
}
