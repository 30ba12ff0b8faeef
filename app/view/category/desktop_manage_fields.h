#pragma once

#include "model/response/category_data.h"
#include "model/response/category_field.h"
#include "model/response/list_patients_response.h"
#include "widgets/catalogue/catalogue_list_page.h"

#include <QList>

#include <optional>

class NoPageFound;
class QAbstractButton;
class UploadButton;

// Page 51, the fields of one category, listed and filtered as the
// categories page lists its own. It also exports the category's patients
// into the Downloads folder: they are loaded once when the page starts
// (dialogs reload the fields only), and "Import Data" writes the workbook.
// A press while an export runs does nothing; a press that cannot export
// yet (patients still loading or not loaded, none at all, no Downloads
// folder) says why. "Add Filed" opens the field dialog in its add mode.
class DesktopManageFields : public CatalogueListPage {
    Q_OBJECT
public:
    explicit DesktopManageFields(CategoryData category, QWidget *parent = nullptr);

    void reload() override;
    // The field loader.
    QCoro::Task<> listDiseases();
    QCoro::Task<> listPatientOfCategory();
    void initDownloadsDirectoryState();
    QCoro::Task<> importIntoExcel();

    const CategoryData &category() const { return m_category; }
    const std::optional<QString> &downloadsDirectory() const { return m_downloads; }
    bool isExporting() const { return m_exporting; }
    bool hasPatients() const { return m_patients.has_value(); }

    QAbstractButton *backButton() const { return m_back; }
    UploadButton *importButton() const { return m_import; }
    UploadButton *addFieldButton() const { return m_addField; }
    NoPageFound *emptyState() const { return m_empty; }

signals:
    // An export has ended, written or not.
    void exportFinished();

protected:
    void editEntry(int entry) override;
    void deleteEntry(int entry) override;

private:
    enum class PatientsLoad { running, loaded, failed };

    // Without `data`: the dialog's add mode.
    void addCategoryFieldDialog(const std::optional<CategoryField> &data = std::nullopt);
    void deleteCategoryFieldDialog(const CategoryField &field);
    // Why an export cannot start now; empty when it can.
    QString exportBlocker() const;

    CategoryData m_category;
    QList<CategoryField> m_fields;
    std::optional<ListPatientsResponse> m_patients;
    PatientsLoad m_patientsLoad = PatientsLoad::running;
    std::optional<QString> m_downloads;
    bool m_exporting = false;

    QAbstractButton *m_back;
    UploadButton *m_import;
    UploadButton *m_addField;
    NoPageFound *m_empty;
};
