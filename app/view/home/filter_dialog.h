#pragma once

#include "model/use_case_type.h"
#include "view/home/home_dialog_box.h"

#include <functional>
#include <optional>

class FilterOptionRow;

// "Filter by Type": All Items and the four kinds, the current one marked. A
// choice hands the kind (none: all) to the page and closes the dialog.
class FilterDialog : public HomeDialogBox {
    Q_OBJECT
public:
    using Choice = std::function<void(std::optional<UseCaseType>)>;

    FilterDialog(const std::optional<UseCaseType> &current, Choice onChoice, QWidget *parent = nullptr);

    // All Items first, then the kinds in index order.
    QList<FilterOptionRow *> options() const { return m_options; }

private:
    QList<FilterOptionRow *> m_options;
};
