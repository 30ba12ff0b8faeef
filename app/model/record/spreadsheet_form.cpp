/*
 * Converts the spreadsheet dialog's column fields to and from the stored column list, and builds
 * the add and edit requests from the form. columnList turns typed fields into id/text entries, and
 * fieldsOf reads a stored list back into fields for an edit. Both requests carry the same name,
 * date, default avatar, folder path built from the new name, and column list.
 */
#include "model/record/spreadsheet_form.h"

#include "model/record/record_avatar.h"
#include "model/use_case_type.h"

nlohmann::ordered_json SpreadsheetForm::columnList(const QStringList &fields)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The id is the field's index before blanks are dropped, so fields "A", "", "B" give entries
    // with ids 0 and 2.
    for (qsizetype position = 0; position < fields.size(); ++position) {
        const QString name = fields.at(position).trimmed();
        if (!name.isEmpty())
            list.push_back({{"id", position}, {"text", name.toStdString()}});
    }
    return list;
}

QStringList SpreadsheetForm::fieldsOf(const std::optional<nlohmann::ordered_json> &categoryData)
{
    QStringList fields;
    if (categoryData && categoryData->is_array()) {
        for (const nlohmann::ordered_json &entry : *categoryData) {
            if (!entry.is_object() || !entry.contains("text"))
                continue;
            const nlohmann::ordered_json &text = entry.at("text");
            // A text that is not a string, such as the number 5, is kept as its JSON dump, so it
            // becomes "5".
            fields.append(text.is_string() ? QString::fromStdString(text.get<std::string>())
                                           : QString::fromStdString(text.dump()));
        }
    }
    // A missing list, a non-array or entries without "text" all end here, so an edit always starts
    // with at least one blank field.
    if (fields.isEmpty())
        fields.append(QString());
    return fields;
}

bool SpreadsheetForm::hasColumnName(const QStringList &fields)
{
    for (const QString &field : fields) {
        if (!field.trimmed().isEmpty())
            return true;
    }
    return false;
}

AddPatientsRequest SpreadsheetForm::addRequest(qint64 doctorId) const
{
    AddPatientsRequest request;
    request.doctor_id = doctorId;
    request.name_of_patient = name.text();
    request.date_of_registration = registrationDate;
    request.useCase = useCaseName(UseCaseType::excel);
    request.avatar_url = RecordAvatar::defaultUrl(avatarService, name.text());
    request.folder_id = name.folderPath(doctorId);
    request.category_data = columnList(columnFields);
    return request;
}

EditPatientsRequest SpreadsheetForm::editRequest(const ListPatientsResponseDatum &record, qint64 doctorId) const
{
    EditPatientsRequest request;
    request.patient_id = record.id;
    request.name_of_patient = name.text();
    request.date_of_registration = registrationDate;
    request.avatar_url = RecordAvatar::defaultUrl(avatarService, name.text());
    request.folder_id = name.folderPath(doctorId);
    request.category_data = columnList(columnFields);
    return request;
}
