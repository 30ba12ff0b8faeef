#pragma once

#include "model/use_case_type.h"
#include "view/home/home_dialog_box.h"

#include <functional>

class CreateOptionTile;
class QAbstractButton;

// "Create New": asks which kind of record to create. A tile closes the
// dialog and then hands its kind to the page; Cancel only closes.
class CreateNewDialog : public HomeDialogBox {
    Q_OBJECT
public:
    CreateNewDialog(std::function<void(UseCaseType)> onChoice, QWidget *parent = nullptr);

    // In index order: Patient, Event, Research, Spreadsheet.
    QList<CreateOptionTile *> tiles() const { return m_tiles; }
    QAbstractButton *cancelButton() const { return m_cancel; }

private:
    QList<CreateOptionTile *> m_tiles;
    QAbstractButton *m_cancel;
};
