#pragma once

class QScrollArea;

namespace FocusScroll {

// Makes `area` a plain holder of controls: it takes no focus itself, so Tab
// passes it by, and it scrolls to whichever of its controls takes the focus,
// however the focus comes (Tab from a control outside it, a dialog's own
// Tab order), so the focus ring is never out of sight.
void holdControls(QScrollArea *area);

} // namespace FocusScroll
