#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class LocalSelection;
class QWidget;

// What a local page does with its selection and its folder: delete the
// selected entries from the disk after asking, queue copies of them into a
// folder the user chooses, and queue copies of picked files into the
// folder shown. Runs one of them at a time: a press while one runs does
// nothing. A row's own button adds its row to the selection for its
// action, and takes it back out when the action is cancelled.
class LocalBulkActions : public QObject {
    Q_OBJECT
public:
    struct Texts {
        // What the entries are called: "folders", "items".
        QString deleteNoun;
        // What queued downloads are called: "folders", "files".
        QString downloadNoun;
    };

    // `page` shows the dialogs and snack bars; both must outlive this.
    LocalBulkActions(QWidget *page, LocalSelection *selection, Texts texts);

    QCoro::Task<> deleteSelected(QString rowPath = QString());
    QCoro::Task<> downloadSelected(QString rowPath = QString());
    QCoro::Task<> uploadInto(QString folder);

    bool isBusy() const { return m_busy; }

signals:
    // Entries were deleted (or tried): the page lists its folder again.
    void deleted();

private:
    // Adds `rowPath` for its action; true when a cancel must take it back.
    bool addRow(const QString &rowPath);
    void takeBack(bool added, const QString &rowPath);
    // Refuses copies onto their own source with a red snack bar.
    bool refusesOntoThemselves(const QStringList &sources, const QString &destination);

    QPointer<QWidget> m_page;
    LocalSelection *m_selection;
    Texts m_texts;
    bool m_busy = false;
};
