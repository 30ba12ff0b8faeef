#pragma once

#include "widgets/ink_button.h"

// "Add New": 56 px high, navy and rounded, a plus icon and the label in
// white. Full width stretches it over its row.
class AddNewButton : public InkButton {
    Q_OBJECT
public:
    explicit AddNewButton(std::function<void()> onTap, QWidget *parent = nullptr);

    void setFullWidth(bool fullWidth);
    bool isFullWidth() const { return m_fullWidth; }

private:
    bool m_fullWidth = false;
};
