#include "view/category/add_category_field_pop_up.h"

#include "services/api/network_repository.h"
#include "view/home/scoped_service.h"

namespace {

CatalogueNameDialog::Texts fieldTexts()
{
    CatalogueNameDialog::Texts texts;
    texts.title = QStringLiteral("Update Category Field");
    texts.confirm = QStringLiteral("Update");
    texts.hint = QStringLiteral("Enter Field Name");
    texts.emptyWhileTyping = QStringLiteral("Please enter Field Name");
    texts.emptyOnConfirm = QStringLiteral("Please enter field title");
    texts.failure = QStringLiteral("The field could not be saved. Please try again.");
    return texts;
}

} // namespace

AddCategoryFieldPopUp::AddCategoryFieldPopUp(CategoryField data, QWidget *parent)
    : CatalogueNameDialog(fieldTexts(), data.title.value_or(QString()), false, 0, parent)
    , m_data(std::move(data))
{
    useNavyWhenNarrow();
}

QCoro::Task<Meta> AddCategoryFieldPopUp::send(QString name)
{
    co_return co_await editCategoryFieldMethod(std::move(name));
}

QCoro::Task<Meta> AddCategoryFieldPopUp::editCategoryFieldMethod(QString name)
{
    EditCategoryFieldRequestBody request;
    request.category_field_id = m_data.id;
    request.title = std::move(name);
    const NullResponseBody response = co_await scopedService<NetworkRepository>().editCategoryFieldAPI(request);
    co_return response.meta;
}
