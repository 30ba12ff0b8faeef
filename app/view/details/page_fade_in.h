#pragma once

class QWidget;

// Fades `page` in from transparent over `durationMs`, easing in and out.
// The effect renders the page off screen: it goes once the page is in.
void fadeInPage(QWidget *page, int durationMs);
