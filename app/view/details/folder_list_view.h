#pragma once

#include "view/details/modern_folder_card.h"
#include "view/details/painted_row_list_view.h"

class FolderListModel;

// The folders page's list: its rows painted by ModernFolderCard, made only
// as they scroll into view. It tells which part of which row the user
// tapped or held.
class FolderListView : public PaintedRowListView {
    Q_OBJECT
public:
    explicit FolderListView(FolderListModel *model, QWidget *parent = nullptr);

    FolderListModel *folderModel() const { return m_model; }
    ModernFolderCard *card() const { return m_card; }
    // The rows' checkboxes show while selecting.
    void setSelecting(bool selecting);

signals:
    void editTapped(int row);
    void deleteTapped(int row);

protected:
    int targetAt(const QRect &item, const QPoint &pos) const override;
    void hover(int row, int target) override;
    QString toolTipOf(int target) const override;

private:
    void emitTap(int row, int target);

    FolderListModel *m_model;
    ModernFolderCard *m_card;
};
