/*
 * The category field dialog's texts and its one server call, which renames an existing field. When
 * no field was given, sendRefusal returns a message in place of a request. The rename sends the
 * field's id with the new name and hands back the response's meta.
 */
#include "view/category/add_category_field_pop_up.h"

#include "services/api/network_repository.h"
#include "widgets/scoped_service.h"

namespace {

CatalogueNameDialog::Texts fieldTexts(bool editing)
{
    CatalogueNameDialog::Texts texts;
    // Only the title and the confirm button depend on the mode. The hint and the messages are the
    // same for adding and renaming.
    texts.title = editing ? QStringLiteral("Update Category Field") : QStringLiteral("Add Category Field");
    texts.confirm = editing ? QStringLiteral("Update") : QStringLiteral("Add");
    texts.hint = QStringLiteral("Enter Field Name");
    texts.emptyWhileTyping = QStringLiteral("Please enter Field Name");
    texts.emptyOnConfirm = QStringLiteral("Please enter field title");
    texts.failure = QStringLiteral("The field could not be saved. Please try again.");
    return texts;
}

} // namespace

AddCategoryFieldPopUp::AddCategoryFieldPopUp(std::optional<CategoryField> data, QWidget *parent)
    : CatalogueNameDialog(fieldTexts(data.has_value()), data ? data->title.value_or(QString()) : QString(), 0, parent)
    , m_data(std::move(data))
{
    setNavyWhenNarrow(true);
}

std::optional<QString> AddCategoryFieldPopUp::sendRefusal() const
{
    // Returns no refusal while editing, so the base goes on to send. In the add mode it always
    // returns the message.
    if (isEditing())
        return std::nullopt;
    return QStringLiteral("Fields cannot be added: the server offers no call for it.");
}

QCoro::Task<Meta> AddCategoryFieldPopUp::send(QString name)
{
    co_return co_await editCategoryFieldMethod(std::move(name));
}

QCoro::Task<Meta> AddCategoryFieldPopUp::editCategoryFieldMethod(QString name)
{
    // Only a rename reaches the server (sendRefusal).
    EditCategoryFieldRequestBody request;
    request.category_field_id = m_data->id;
    request.title = std::move(name);
    const NullResponseBody response = co_await scopedService<NetworkRepository>().editCategoryFieldAPI(request);
    // Only the meta is returned; the base dialog judges success from it.
    co_return response.meta;
}
