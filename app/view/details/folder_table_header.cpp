#include "view/details/folder_table_header.h"

#include "view/details/kit/modern_checkbox.h"
#include "view/details/kit/table_header_text.h"
#include "view/details/modern_folder_card.h"

#include <QHBoxLayout>

FolderTableHeader::FolderTableHeader(QWidget *parent)
    : QWidget(parent)
{
    const KitStyle &style = KitStyle::folders();
    // The titles stand over the rows' columns.
    const int inset = ModernFolderCard::sideRoom + ModernFolderCard::padding;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(inset, 8, inset, 8);
    row->setSpacing(0);

    m_box = new ModernCheckbox(style, this);
    auto *slot = new QWidget(this);
    slot->setFixedWidth(ModernFolderCard::checkboxSlot);
    auto *slotLayout = new QHBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->addWidget(m_box, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(slot);
    row->addWidget(new TableHeaderText(style, QStringLiteral("Name"), this), 3);
    row->addWidget(new TableHeaderText(style, QStringLiteral("Registration Date"), this), 1);
    auto *actions = new TableHeaderText(style, QStringLiteral("Actions"), this);
    actions->setFixedWidth(ModernFolderCard::actionsWidth);
    actions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(actions);

    connect(m_box, &ModernCheckbox::changed, this, &FolderTableHeader::selectAllTapped);
}

void FolderTableHeader::setState(Qt::CheckState state)
{
    m_box->setValue(state == Qt::Checked);
    m_box->setPartial(state == Qt::PartiallyChecked);
}
