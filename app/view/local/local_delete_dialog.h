#pragma once

#include <QWidget>

class DialogActionButton;
class DialogRoute;

// The question before a local page deletes from the disk: the title ("Delete
// 3 folders?"), "This action cannot be undone.", "Cancel" (answers false)
// and the red "Delete" (answers true). A tap beside the box closes it
// without an answer.
class LocalDeleteDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int boxWidth = 400;

    explicit LocalDeleteDialog(const QString &title, QWidget *parent = nullptr);

    static DialogRoute *route(const QString &title);

    QString title() const { return m_title; }
    DialogActionButton *cancelButton() const { return m_cancel; }
    DialogActionButton *deleteButton() const { return m_delete; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    DialogActionButton *m_cancel;
    DialogActionButton *m_delete;
};
