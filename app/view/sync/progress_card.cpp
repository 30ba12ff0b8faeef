/*
 * Shows sync progress as a count, a rounded bar and the name of the current file. setProgress is
 * the single entry point: it rewrites the count, works out the fraction the bar paints, and hides
 * the file line when the name is empty.
 */
#include "view/sync/progress_card.h"

#include "view/sync/small_spinner.h"
#include "widgets/elided_label.h"
#include "widgets/panel_style.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

class ProgressCard::Bar : public QWidget {
public:
    Bar()
    {
        setFixedHeight(8);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    void setFraction(qreal fraction)
    {
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal r = height() / 2.0;
        QPainterPath track;
        track.addRoundedRect(QRectF(rect()), r, r);
        painter.fillPath(track, PanelStyle::tint);
        // Nothing is filled at zero, so only the track shows before any file is done.
        if (m_fraction <= 0)
            return;
        QPainterPath filled;
        // The filled part is never narrower than the bar is high, so even a tiny fraction draws a
        // whole rounded cap. At width 400 and fraction 0.01 it is 8 px, not 4.
        filled.addRoundedRect(QRectF(0, 0, qMax<qreal>(height(), width() * m_fraction), height()), r, r);
        painter.fillPath(filled, PanelStyle::dark);
    }

private:
    qreal m_fraction = 0;
};

ProgressCard::ProgressCard(QWidget *parent)
    : RoundedPanel(parent)
    , m_count(makePlainLabel(QString(), 14, 600, PanelStyle::ink, nullptr))
    , m_bar(new Bar)
    , m_file(new ElidedLabel(1, 13, 400, PanelStyle::grey))
{
    auto *top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new SmallSpinner(18, PanelStyle::dark));
    top->addWidget(makePlainLabel(QStringLiteral("Syncing files..."), 15, 600, PanelStyle::ink, nullptr), 1);
    top->addWidget(m_count);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 18, 20, 18);
    column->setSpacing(12);
    column->addLayout(top);
    column->addWidget(m_bar);
    column->addWidget(m_file);
    // Starts at "0 / 0" with an empty bar and the file line hidden.
    setProgress(0, 0, QString());
}

void ProgressCard::setProgress(int done, int total, const QString &fileName)
{
    m_count->setText(QStringLiteral("%1 / %2").arg(done).arg(total));
    // A total below 1 gives 0 instead of dividing by zero. Otherwise the ratio is clamped to 0–1,
    // so 3 of 12 gives 0.25 and 15 of 12 gives 1.
    m_fraction = total < 1 ? 0 : qBound<qreal>(0, qreal(done) / total, 1);
    m_bar->setFraction(m_fraction);
    m_file->setText(fileName);
    m_file->setVisible(!fileName.isEmpty());
}

QString ProgressCard::countText() const
{
    return m_count->text();
}

QString ProgressCard::fileName() const
{
    return m_file->text();
}
