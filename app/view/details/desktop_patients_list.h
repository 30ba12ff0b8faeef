#pragma once

#include "widgets/records/record_list.h"

#include <QCoroTask>
#include <QWidget>

class LoadingWidget;
class NoPageFound;
class QLineEdit;
class QStackedWidget;
class RecordGridView;
class RecordListLoader;

// Page 2, the older record list: every record of the doctor in a grid of
// three columns under a search field that also finds a record by its age
// and sex. A card opens the record's folders, edits the record in the
// patient dialog or deletes it; the list reloads after every dialog.
class DesktopPatientsList : public QWidget {
    Q_OBJECT
public:
    enum class Content { loading, grid, empty, failed };

    static constexpr int columns = 3;
    static constexpr int spacing = 50;
    // The space kept free at the page's right edge.
    static constexpr int rightMargin = 290;

    explicit DesktopPatientsList(QWidget *parent = nullptr);
    ~DesktopPatientsList() override;

    // Reloads the record list; never fails (a failure is shown).
    QCoro::Task<> patientsList();
    void search(const QString &text);

    const RecordList &recordList() const;
    QList<const ListPatientsResponseDatum *> shownRecords() const;
    Content content() const;
    bool isReloading() const;

    // Parts, for checks and pictures.
    QLineEdit *searchField() const { return m_search; }
    RecordGridView *grid() const { return m_grid; }
    NoPageFound *emptyState() const { return m_empty; }
    NoPageFound *failureState() const { return m_failed; }

signals:
    // A reload has ended (loaded or failed) and the page shows its outcome.
    void recordsLoaded();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshContent();
    void fitCards();
    void openRecord(const ListPatientsResponseDatum &record);
    void addPatientsDialog(const ListPatientsResponseDatum &record);
    void deletePatientsDialog(const ListPatientsResponseDatum &record);

    RecordListLoader *m_records;

    QWidget *m_column;
    QLineEdit *m_search;
    QStackedWidget *m_stack;
    LoadingWidget *m_loading;
    RecordGridView *m_grid;
    NoPageFound *m_empty;
    NoPageFound *m_failed;
};
