/*
 * Lays a veil widget over a tab. The constructor parents it to the tab, watches the tab's resizes
 * so it keeps covering the tab's whole rect, and starts hidden. setActive() toggles it: it
 * disables the covered widget, adds a spinner while active and deletes it when inactive, then
 * shows the veil and raises it above its siblings. paintEvent fills the whole rect with white at
 * the veil opacity.
 */
#include "widgets/busy_overlay.h"

#include "widgets/loading_widget.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

BusyOverlay::BusyOverlay(const QString &text, QWidget *covered, QWidget *tab)
    : QWidget(tab)
    , m_covered(covered)
    , m_text(makePlainLabel(text, 15, 600, PanelStyle::ink, nullptr))
{
    auto *column = new QVBoxLayout(this);
    column->addStretch(1);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    m_text->setVisible(!text.isEmpty());
    column->addStretch(1);
    tab->installEventFilter(this);
    setGeometry(tab->rect());
    hide();
}

void BusyOverlay::setActive(bool active)
{
    // Repeated calls with the same state return here, so a second activation never adds a second
    // spinner.
    if (active == m_active)
        return;
    m_active = active;
    if (m_covered)
        m_covered->setEnabled(!active);
    // The ring turns only while it is shown.
    if (active) {
        m_spinner = new LoadingWidget;
        // Index 1 lies after the top stretch and before the label, so the ring sits above the
        // text.
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_spinner, 0, Qt::AlignHCenter);
    } else {
        delete m_spinner.data();
    }
    setVisible(active);
    if (active)
        raise();
}

void BusyOverlay::setVeilOpacity(qreal opacity)
{
    m_veilOpacity = opacity;
    update();
}

QString BusyOverlay::text() const
{
    return m_text->text();
}

bool BusyOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BusyOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // With the default opacity of 0.8, the alpha is qRound(204.0) = 204.
    painter.fillRect(rect(), QColor(255, 255, 255, qRound(255 * m_veilOpacity)));
}
