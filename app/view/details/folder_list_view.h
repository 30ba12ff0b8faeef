#pragma once

#include "view/details/modern_folder_card.h"

#include <QListView>
#include <QPoint>
#include <QTimer>

class FolderListModel;

// The folders page's list: its rows painted by ModernFolderCard, made only
// as they scroll into view. It tells which part of which row the user
// tapped or held; a press held for half a second on a row is a long press
// and no tap.
class FolderListView : public QListView {
    Q_OBJECT
public:
    static constexpr int longPressMs = 500;

    explicit FolderListView(FolderListModel *model, QWidget *parent = nullptr);

    FolderListModel *folderModel() const { return m_model; }
    ModernFolderCard *card() const { return m_card; }
    // The rows' checkboxes show while selecting.
    void setSelecting(bool selecting);

signals:
    void tapped(int row);
    void longPressed(int row);
    void checkboxTapped(int row);
    void editTapped(int row);
    void deleteTapped(int row);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Hit {
        int row = -1;
        ModernFolderCard::Target target = ModernFolderCard::Target::none;
    };

    Hit hitAt(const QPoint &pos) const;
    void hoverAt(const QPoint &pos);
    void cancelPress();
    void followLookups(bool pending);

    FolderListModel *m_model;
    ModernFolderCard *m_card;
    QTimer m_longPress;
    Hit m_pressed;
    QPoint m_pressPos;
    bool m_pressConsumed = false;
};
