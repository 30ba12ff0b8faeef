#pragma once

#include "view/details/modern_file_card.h"
#include "view/details/painted_row_list_view.h"

class FileListModel;

// The folder files page's list: its rows painted by ModernFileCard, made
// only as they scroll into view. It tells which part of which row the user
// tapped or held.
class FileListView : public PaintedRowListView {
    Q_OBJECT
public:
    explicit FileListView(FileListModel *model, QWidget *parent = nullptr);

    FileListModel *fileModel() const { return m_model; }
    ModernFileCard *card() const { return m_card; }
    // The rows' checkboxes show while selecting.
    void setSelecting(bool selecting);

signals:
    void downloadTapped(int row);
    void renameTapped(int row);
    void deleteTapped(int row);

protected:
    int targetAt(const QRect &item, const QPoint &pos) const override;
    void hover(int row, int target) override;
    QString toolTipOf(int target) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    void emitTap(int row, int target);

    FileListModel *m_model;
    ModernFileCard *m_card;
};
