/*
 * Supplies the disease dialog's texts and its send. With a disease given, it edits that disease by
 * its id; otherwise it adds a new one under the doctor id read from preferences. Either way, only
 * the answer's meta goes back to the base dialog, whose busy state, messages and closing follow
 * from it.
 */
#include "widgets/catalogue/desktop_add_diseases.h"

#include "platform/preferences.h"
#include "services/api/network_repository.h"
#include "widgets/scoped_service.h"

namespace {

CatalogueNameDialog::Texts textsFor(bool editing)
{
    CatalogueNameDialog::Texts texts;
    texts.title = editing ? QStringLiteral("Update Diseases") : QStringLiteral("Add Diseases");
    texts.confirm = editing ? QStringLiteral("Update") : QStringLiteral("Add");
    texts.hint = QStringLiteral("Enter Diseases Name");
    texts.emptyWhileTyping = QStringLiteral("Please enter Disease Name");
    // Confirming an empty name shows the same message as clearing the field while typing.
    texts.emptyOnConfirm = texts.emptyWhileTyping;
    texts.failure = QStringLiteral("The disease could not be saved. Please try again.");
    texts.sendLog = QStringLiteral("Hit Update Disease API");
    return texts;
}

} // namespace

DesktopAddDiseases::DesktopAddDiseases(std::optional<Disease> disease, QWidget *parent)
    : CatalogueNameDialog(textsFor(disease.has_value()), disease ? disease->title.value_or(QString()) : QString(), 10,
                          parent)
    , m_disease(std::move(disease))
{
}

QCoro::Task<Meta> DesktopAddDiseases::send(QString name)
{
    // The choice between edit and add is fixed by whether a disease was given at construction.
    if (m_disease)
        co_return co_await editDiseaseMethod(std::move(name));
    co_return co_await addDiseaseMethod(std::move(name));
}

QCoro::Task<Meta> DesktopAddDiseases::addDiseaseMethod(QString name)
{
    AddDiseasesRequest request;
    request.doctor_id = readDoctorId();
    request.title = std::move(name);
    const AddDiseasesResponse response = co_await scopedService<NetworkRepository>().addDiseasesAPI(request);
    co_return response.meta;
}

QCoro::Task<Meta> DesktopAddDiseases::editDiseaseMethod(QString name)
{
    EditDiseasesRequest request;
    // Reached only when m_disease holds a value, since send checks it first.
    request.disease_id = m_disease->id;
    request.title = std::move(name);
    const EditDiseasesResponse response = co_await scopedService<NetworkRepository>().editDiseasesAPI(request);
    co_return response.meta;
}
