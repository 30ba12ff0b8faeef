#pragma once

#include <QVariantAnimation>
#include <QWidget>

struct KitStyle;
class QLabel;
class SelectionButton;

// The black bar over a record page's table while rows are selected: "<n>
// selected" and the Download, Delete (where the page has it), Select All
// (`deselectLabel` when every row is selected) and Cancel buttons. It
// unfolds over 300 ms when it appears.
class FolderSelectionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int appearMs = 300;
    static constexpr int barHeight = 64;

    FolderSelectionBar(const KitStyle &style, bool withDelete, QString deselectLabel, QWidget *parent = nullptr);

    void setCounts(qsizetype selected, qsizetype listed);
    // Shows the bar, unfolding it when it was hidden; hides it at once.
    void setShown(bool shown);

    QString countText() const;
    SelectionButton *downloadButton() const { return m_download; }
    // Null on a bar without Delete.
    SelectionButton *deleteButton() const { return m_delete; }
    SelectionButton *selectAllButton() const { return m_selectAll; }
    SelectionButton *cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_count;
    QString m_deselectLabel;
    SelectionButton *m_download;
    SelectionButton *m_delete = nullptr;
    SelectionButton *m_selectAll;
    SelectionButton *m_cancel;
    QVariantAnimation m_unfold;
};
