#include "widgets/drop_down_combo_box.h"

#include "widgets/drop_down_list_layer.h"

#include <algorithm>

namespace {
// More rows scroll.
constexpr int mostRowsShown = 5;
} // namespace

DropDownComboBox::~DropDownComboBox()
{
    // An open list must not outlive the box it reports to.
    hidePopup();
}

void DropDownComboBox::showPopup()
{
    if (m_layer)
        return;
    QStringList titles;
    for (int i = 0; i < count(); ++i)
        titles << itemText(i);
    const int panelHeight = DropDownListLayer::panelHeightFor(std::min(count(), mostRowsShown));
    DropDownListLayer *layer =
        DropDownListLayer::openUnder(this, QRectF(rect()), panelHeight, titles, DropDownListLayer::Options{});
    if (!layer)
        return;
    connect(layer, &DropDownListLayer::picked, this, &DropDownComboBox::choose);
    connect(layer, &DropDownListLayer::dismissed, this, &DropDownComboBox::closeList);
    m_layer = layer;
}

void DropDownComboBox::hidePopup()
{
    if (!m_layer)
        return;
    m_layer->release(this);
    m_layer = nullptr;
}

void DropDownComboBox::closeList()
{
    // Before the list goes, so the focus never lands on nothing.
    if (m_layer)
        setFocus(Qt::PopupFocusReason);
    hidePopup();
}

void DropDownComboBox::choose(int index)
{
    closeList();
    setCurrentIndex(index);
    emit activated(index);
    emit textActivated(itemText(index));
}
