#pragma once

#include <QtGlobal>

class QWidget;

namespace Responsive {
// Narrow layouts apply below this window width, in logical pixels.
inline constexpr qreal narrowBelow = 850;

// True when a window of this logical width is narrow.
constexpr bool isNarrow(qreal width) { return width < narrowBelow; }

// True when the window of `widget` is narrower than 850 logical pixels.
bool isMobile(const QWidget *widget);
} // namespace Responsive
