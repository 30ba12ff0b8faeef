#pragma once

#include "model/response/disease.h"
#include "widgets/catalogue/catalogue_name_dialog.h"

#include <optional>

// Adds a disease to the doctor's library, or renames the one it is given.
// The name goes to the server as typed, blanks and all.
class DesktopAddDiseases : public CatalogueNameDialog {
    Q_OBJECT
public:
    explicit DesktopAddDiseases(std::optional<Disease> disease = std::nullopt, QWidget *parent = nullptr);

    bool isEditing() const { return m_disease.has_value(); }

protected:
    QCoro::Task<Meta> send(QString name) override;

private:
    QCoro::Task<Meta> addDiseaseMethod(QString name);
    QCoro::Task<Meta> editDiseaseMethod(QString name);

    std::optional<Disease> m_disease;
};
