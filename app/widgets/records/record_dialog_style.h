#pragma once

#include <QString>

// The look the record dialogs share.
namespace RecordDialogStyle {

// A transparent scroll area; its bar is the application's thin one.
inline QString scrollArea()
{
    return QStringLiteral("QScrollArea { background: transparent; }");
}

} // namespace RecordDialogStyle
