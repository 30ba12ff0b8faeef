/*
 * Both toasts go through one helper that fills a ToastContent with the title, the message, the
 * colour at 90% opacity, a corner radius and dark text, then presents it in the window of context.
 */
#include "widgets/show_msg.h"

#include "utils/colors.h"
#include "widgets/toast.h"

namespace {

void presentToast(const QString &title, const QString &message, const QColor &fill, qreal radius,
                  const QWidget *context)
{
    ToastContent content;
    content.title = title;
    content.message = message;
    content.fill = withOpacity(fill, 0.9);
    content.radius = radius;
    content.textColor = QColor(0x04, 0x12, 0x27);
    // A long message (a failure that names a file) is shown whole.
    content.wrapMessage = true;
    Toast::present(content, context);
}

} // namespace

void showMsg(const QString &message, const QWidget *context)
{
    // The success toast has rounder corners (36) than the error toast (20).
    presentToast(QStringLiteral("   Successful"), QStringLiteral("    ") + message, QColor(0x4B, 0xB5, 0x43), 36,
                 context);
}

void showErrorMsg(const QString &message, const QWidget *context)
{
    presentToast(QStringLiteral("   Error"), QStringLiteral("   ") + message, QColor(0xFF, 0x94, 0x94), 20, context);
}
