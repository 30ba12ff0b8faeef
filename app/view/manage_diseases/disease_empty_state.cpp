/*
 * Builds a centred column, between two stretches, of a round icon tile, a title, a line and an
 * outlined button, and swaps their texts through setSearching. The button's single callback reads
 * m_searching when clicked. It emits clearSearchRequested or addRequested according to the last
 * setSearching call.
 */
#include "view/manage_diseases/disease_empty_state.h"

#include "widgets/action_button.h"
#include "widgets/catalogue/catalogue_style.h"
#include "widgets/icon_tile.h"
#include "widgets/text_montserrat.h"

#include <QVBoxLayout>

DiseaseEmptyState::DiseaseEmptyState(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 32, 24, 32);
    column->setSpacing(10);
    column->addStretch();
    IconTile::Look look;
    look.size = 64;
    look.iconSize = 32;
    look.radius = 32;
    look.fill = CatalogueStyle::tint;
    look.iconColor = CatalogueStyle::muted;
    column->addWidget(new IconTile(CatalogueStyle::icon(QStringLiteral("search_off")), look, this), 0, Qt::AlignHCenter);
    column->addSpacing(6);
    TextMontserrat::Style titleStyle;
    titleStyle.size = 18;
    titleStyle.weight = 700;
    titleStyle.color = CatalogueStyle::ink;
    titleStyle.alignment = Qt::AlignHCenter;
    m_title = new TextMontserrat(QString(), titleStyle, this);
    column->addWidget(m_title);
    TextMontserrat::Style lineStyle;
    lineStyle.size = 14;
    lineStyle.color = CatalogueStyle::muted;
    lineStyle.alignment = Qt::AlignHCenter;
    m_line = new TextMontserrat(QString(), lineStyle, this);
    column->addWidget(m_line);
    column->addSpacing(8);
    const ActionButton::Look outlined{.fill = Qt::white, .outline = CatalogueStyle::lineHovered, .text = CatalogueStyle::navy};
    // Made with no text and no icon. The setSearching call at the end of the constructor gives it
    // its first text.
    m_button = new ActionButton(QString(), QIcon(), outlined, [this] {
        if (m_searching)
            emit clearSearchRequested();
        else
            emit addRequested();
    }, this);
    column->addWidget(m_button, 0, Qt::AlignHCenter);
    column->addStretch();
    // Sets the texts for the empty-library case; until this call the title, line and button are
    // blank.
    setSearching(false);
}

void DiseaseEmptyState::setSearching(bool searching)
{
    m_searching = searching;
    m_title->setText(searching ? QStringLiteral("No diseases match your search") : QStringLiteral("No diseases added yet"));
    m_line->setText(searching ? QStringLiteral("Try another keyword or clear the search to see all records.")
                              : QStringLiteral("Start building your disease library by adding your first item."));
    m_button->setText(searching ? QStringLiteral("Clear search") : QStringLiteral("Add disease"));
    // A new text changes the button's preferred width, so the layout is asked to size it again.
    m_button->updateGeometry();
}

QString DiseaseEmptyState::title() const
{
    return m_title->text();
}

QString DiseaseEmptyState::line() const
{
    return m_line->text();
}
