#pragma once

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;
struct KitStyle;

// Asks `title` about `name` in a ModernDeleteDialog (a tap on the scrim
// closes it) and, once confirmed, opens the dialog `makeDeleting` makes,
// which does the deletion. That dialog's result; nothing when the question
// was declined or `page` or its navigator has gone.
QCoro::Task<std::optional<QVariant>> confirmThenDelete(QWidget *page, const KitStyle &kit, QString title, QString name,
                                                       std::function<QWidget *()> makeDeleting);
