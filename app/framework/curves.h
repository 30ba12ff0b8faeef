#pragma once

#include <QEasingCurve>

// The motion curves the screens use.
namespace Curves {
// Cubic (0.25, 0.1) (0.25, 1.0): a quick start that settles gently.
QEasingCurve ease();
// Cubic (0.42, 0) (0.58, 1): slow at both ends.
QEasingCurve easeInOut();
} // namespace Curves
