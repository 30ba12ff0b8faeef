#pragma once

#include <QString>

// The look the record dialogs share.
namespace RecordDialogStyle {

// A transparent scroll area with a thin rounded bar, clear of the frame's
// corners.
inline QString scrollArea()
{
    return QStringLiteral(
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #CBD5E1; border-radius: 3px; min-height: 32px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }");
}

} // namespace RecordDialogStyle
