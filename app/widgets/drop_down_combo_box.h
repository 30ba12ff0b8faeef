#pragma once

#include <QComboBox>
#include <QPointer>

class DropDownListLayer;

// A combo box whose list opens as the kit's drop-down list in the window's
// top layer, under the box and as wide as it, instead of in a window of the
// platform's own. Choosing a row makes it current and reports activated();
// when the list closes the box has the focus, so Tab goes on from it.
class DropDownComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    ~DropDownComboBox() override;

    void showPopup() override;
    void hidePopup() override;

private:
    void choose(int index);
    // Closes the list the doctor chose from or dismissed.
    void closeList();

    QPointer<DropDownListLayer> m_layer;
};
