/*
 * Builds the success and error toasts from one shared look: white text on a coloured 360 px box
 * with a 12 px radius, an icon from the resources, and a message that wraps.
 */
#include "widgets/toast_notification.h"

#include "widgets/toast.h"

namespace {
void showNotification(const QString &title, const QString &description, const QColor &fill, const QString &icon,
                      const QWidget *context)
{
    ToastContent content;
    content.title = title;
    content.message = description;
    content.fill = fill;
    content.radius = 12;
    content.textColor = Qt::white;
    content.width = 360;
    // A height of 0 with wrapping makes the box as tall as its text needs, but at least 64 px.
    content.height = 0;
    content.icon = QIcon(icon);
    content.wrapMessage = true;
    // The toast is not returned; when the window has no overlay layer, no toast appears.
    Toast::present(content, context);
}
} // namespace

void showSuccessToast(const QString &title, const QString &description, const QWidget *context)
{
    showNotification(title, description, QColor(0x2E, 0x9E, 0x4F), QStringLiteral(":/widgets/icons/toast_check.svg"),
                     context);
}

void showErrorToast(const QString &title, const QString &description, const QWidget *context)
{
    showNotification(title, description, QColor(0xD9, 0x3F, 0x3F), QStringLiteral(":/widgets/icons/toast_error.svg"),
                     context);
}
