#pragma once

#include "model/response/disease.h"
#include "widgets/catalogue/catalogue_list_page.h"

#include <QList>

class ActionButton;
class DiseaseEmptyState;
class DiseaseHero;
class DiseaseTableHeader;

// Page 4, the disease library: the doctor's diseases as the server holds
// them, newest first, filtered by title as the doctor types (the query
// without outer blanks, the matches newest first). Rows open the edit and
// delete dialogs; "Add Disease" and the empty library's button the add
// dialog. The counter counts every disease of the last answer.
class DesktopManageDiseases : public CatalogueListPage {
    Q_OBJECT
public:
    explicit DesktopManageDiseases(QWidget *parent = nullptr);

    void reload() override;
    QCoro::Task<> listDiseases();

    DiseaseHero *hero() const { return m_hero; }
    DiseaseTableHeader *tableHeader() const { return m_header; }
    DiseaseEmptyState *emptyState() const { return m_empty; }
    ActionButton *addButton() const { return m_add; }

protected:
    void refreshed() override;
    void editEntry(int entry) override;
    void deleteEntry(int entry) override;

private:
    void desktopAddDiseasesDialog(const std::optional<Disease> &disease);
    void deleteDiseaseDialog(const Disease &disease);

    QList<Disease> m_diseases;
    DiseaseHero *m_hero;
    DiseaseTableHeader *m_header;
    DiseaseEmptyState *m_empty;
    ActionButton *m_add;
};
