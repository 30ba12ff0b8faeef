/*
 * Fades a widget in by putting a zero-opacity effect on it and animating that effect's opacity to
 * one; the animation is parented to the page and deletes itself when it stops.
 */
#include "view/details/page_fade_in.h"

#include "framework/curves.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

void fadeInPage(QWidget *page, int durationMs)
{
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0);
    page->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", page);
    fade->setDuration(durationMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(Curves::easeInOut());
    // setGraphicsEffect(nullptr) also deletes the effect. Because the connection uses the page as
    // context, Qt drops it if the page dies first.
    QObject::connect(fade, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}
