#include "widgets/show_msg.h"

#include "widgets/toast.h"

namespace {
const QColor toastText(0x04, 0x12, 0x27);

QColor atNinetyPercent(QColor color)
{
    color.setAlphaF(0.9f);
    return color;
}
} // namespace

void showMsg(const QString &message, const QWidget *context)
{
    ToastContent content;
    content.title = QStringLiteral("   Successful");
    content.message = QStringLiteral("    ") + message;
    content.fill = atNinetyPercent(QColor(0x4B, 0xB5, 0x43));
    content.radius = 36;
    content.textColor = toastText;
    Toast::present(content, context);
}

void showErrorMsg(const QString &message, const QWidget *context)
{
    ToastContent content;
    content.title = QStringLiteral("   Error");
    content.message = QStringLiteral("   ") + message;
    content.fill = atNinetyPercent(QColor(0xFF, 0x94, 0x94));
    content.radius = 20;
    content.textColor = toastText;
    Toast::present(content, context);
}
