/*
 * Chains two dialog routes on the page's navigator: the confirmation first, and then the dialog
 * that does the deleting.
 */
#include "view/details/confirmed_delete.h"

#include "framework/dialog_route.h"
#include "framework/navigator.h"
#include "view/details/kit/modern_delete_dialog.h"

#include <QIcon>
#include <QPointer>

QCoro::Task<std::optional<QVariant>> confirmThenDelete(QWidget *page, const KitStyle &kit, QString title, QString name,
                                                       std::function<QWidget *()> makeDeleting)
{
    Navigator *navigator = Navigator::of(page);
    if (!navigator)
        co_return std::nullopt;
    const QPointer<QWidget> self(page);
    auto *question = new ModernDeleteDialog(kit, title, name, QIcon(QStringLiteral(":/view/details/icons/delete_forever.svg")));
    const QVariant confirmed = co_await navigator->push(new DialogRoute(question, DialogRoute::ScrimTap::Closes));
    // Only an exact true result counts as confirmation; a scrim tap or a cancel gives back
    // something else, and the deletion dialog is then never built.
    if (!self || confirmed != QVariant(true))
        co_return std::nullopt;
    // The navigator is looked up again, because the page may have lost it while the question was
    // open.
    navigator = Navigator::of(page);
    if (!navigator)
        co_return std::nullopt;
    // makeDeleting is called only at this point, so the deletion widget exists only after
    // confirmation; taps on the scrim are ignored while it works.
    co_return co_await navigator->push(new DialogRoute(makeDeleting(), DialogRoute::ScrimTap::Ignored));
}
