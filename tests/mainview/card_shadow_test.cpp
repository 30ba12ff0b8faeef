#include "mainview/main_view_fixture.h"

#include "support/wait_bounds.h"
#include "view/main/modern_header.h"
#include "view/main/modern_sidebar.h"
#include "view/main/page_host.h"

#include <QRegion>
#include <QScreen>
#include <QTest>

#include <string>

namespace {

// Counts the window's paint passes; each one paints every region marked
// for repainting since the one before.
class PaintPasses : public QObject {
public:
    explicit PaintPasses(QWidget &window)
    {
        window.installEventFilter(this);
        window.windowHandle()->installEventFilter(this);
    }

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

class CardShadow : public MainViewTest {
protected:
    // What the window shows once every repaint asked for so far is done:
    // its backing store, which keeps every pixel no repaint touched.
    QImage shown(DesktopMainView *view, const QRect &repaint)
    {
        const int before = m_passes.count();
        view->update(repaint);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_passes.count() > before; }, workTimeoutMs));
        QWidget &top = window.window;
        return top.screen()->grabWindow(top.winId()).toImage();
    }

    // The pixels the view paints itself, the shell and the card's shadow,
    // in the window's coordinates.
    static QRegion shellOf(DesktopMainView *view)
    {
        QRegion shell(view->rect());
        for (QWidget *part : {static_cast<QWidget *>(view->sidebar()), static_cast<QWidget *>(view->header()),
                              static_cast<QWidget *>(view->pageHost())})
            shell -= part->geometry();
        return shell.translated(view->mapTo(view->window(), QPoint(0, 0)));
    }

    PaintPasses m_passes{window.window};
};

TEST_F(CardShadow, IsWhereTheCardIsAfterEveryResize)
{
    DesktopMainView *view = showMainView(1280);
    for (const int width : {800, 1100, 1280, 800}) {
        SCOPED_TRACE(width);
        resizeWindow(width);
        ASSERT_TRUE(QTest::qWaitFor([view] { return laidOut(view); }, workTimeoutMs));
        // One pixel of the shell's corner: the pass that paints it paints
        // whatever else the resize marked.
        const QImage afterResize = shown(view, QRect(0, 0, 1, 1));
        const QImage fresh = shown(view, view->rect());
        ASSERT_EQ(afterResize.size(), fresh.size());

        int stale = 0;
        QPoint first;
        for (const QRect &band : shellOf(view)) {
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = band.left(); x <= band.right(); ++x) {
                    if (afterResize.pixel(x, y) != fresh.pixel(x, y) && stale++ == 0)
                        first = QPoint(x, y);
                }
            }
        }
        EXPECT_EQ(stale, 0) << "stale pixels beside the card, the first at " << first.x() << "," << first.y();
    }
}

// The card's rounded corners let the shell and the shadow under them show:
// each corner looks as the view looks there without the card.
TEST_F(CardShadow, ShowsUnderTheCardsCorners)
{
    DesktopMainView *view = showMainView(800);
    window.window.resize(800, 600);
    ASSERT_TRUE(QTest::qWaitFor([view] { return laidOut(view); }, workTimeoutMs));
    PageHost *card = view->pageHost();
    const QRect place(card->mapTo(view->window(), QPoint(0, 0)), card->size());
    const QImage withCard = shown(view, view->rect());
    card->hide();
    const QImage withoutCard = shown(view, view->rect());
    for (const QPoint &corner : {place.topLeft(), place.topRight(), place.bottomLeft(), place.bottomRight()})
        EXPECT_EQ(withCard.pixel(corner), withoutCard.pixel(corner)) << corner.x() << "," << corner.y();
}

} // namespace
