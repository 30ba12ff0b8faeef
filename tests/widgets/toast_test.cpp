#include "support/test_window.h"

#include "widgets/show_msg.h"
#include "widgets/toast.h"
#include "widgets/toast_notification.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

QList<Toast *> toastsOf(const OverlayHost *layer)
{
    return layer->findChildren<Toast *>(QString(), Qt::FindDirectChildrenOnly);
}

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_before = Toast::timings();
        Toast::setTimings({40, 400});
    }
    void TearDown() override { Toast::setTimings(m_before); }

    Toast *onlyToast() const
    {
        const QList<Toast *> toasts = toastsOf(w.overlay);
        return toasts.size() == 1 ? toasts.first() : nullptr;
    }

    TestWindow w;

private:
    Toast::Timings m_before;
};

// Notes where a widget stood as it was hidden.
class PlaceWhenHidden : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            place = static_cast<QWidget *>(watched)->geometry();
        return false;
    }

    QRect place;
};

struct MsgCase {
    const char *name;
    std::function<void(const QString &, const QWidget *)> show;
    QString message;
    QString title;
    QString line;
    QColor fill;
    qreal radius;
};

void PrintTo(const MsgCase &c, std::ostream *os)
{
    *os << c.name;
}


class ToastTextTest : public ToastTest, public ::testing::WithParamInterface<MsgCase> {};

TEST_P(ToastTextTest, ShowsItsTitleAndMessageInItsColours)
{
    const MsgCase &c = GetParam();
    c.show(c.message, w.navigator);
    Toast *toast = onlyToast();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->content().title, c.title);
    EXPECT_EQ(toast->content().message, c.line);
    EXPECT_EQ(toast->content().fill, c.fill);
    EXPECT_EQ(toast->content().radius, c.radius);
    EXPECT_EQ(toast->content().textColor, QColor(0x04, 0x12, 0x27));
    EXPECT_TRUE(toast->content().icon.isNull());
    EXPECT_EQ(toast->size(), QSize(300, 60));
}

QColor at90(QColor c)
{
    c.setAlphaF(0.9f);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    , ToastTextTest,
    ::testing::Values(
        MsgCase{"Success", showMsg, "Patient added Successfully", "   Successful", "    Patient added Successfully",
                at90(QColor(0x4B, 0xB5, 0x43)), 36},
        MsgCase{"SuccessEmpty", showMsg, "", "   Successful", "    ", at90(QColor(0x4B, 0xB5, 0x43)), 36},
        MsgCase{"Error", showErrorMsg, "Error saving data: disk full", "   Error", "   Error saving data: disk full",
                at90(QColor(0xFF, 0x94, 0x94)), 20}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ToastTest, SlidesUpToTheBottomCentreAndGoesAfterItsLifetime)
{
    showMsg(QStringLiteral("Saved"), w.navigator);
    const QPointer<Toast> toast = onlyToast();
    ASSERT_TRUE(toast);
    const QRect resting((1000 - 300) / 2, 700 - 16 - 60, 300, 60);
    EXPECT_EQ(toast->restingGeometry(), resting);
    EXPECT_GT(toast->y(), resting.y()) << "it starts below its place";
    // Its slide has ended long before its lifetime does.
    PlaceWhenHidden watcher;
    toast->installEventFilter(&watcher);
    QTRY_VERIFY(!toast);
    EXPECT_EQ(watcher.place, resting);
}

TEST_F(ToastTest, ATapRemovesItAtOnce)
{
    Toast::setTimings({40, 60000});
    showErrorMsg(QStringLiteral("Failed"), w.navigator);
    const QPointer<Toast> toast = onlyToast();
    ASSERT_TRUE(toast);
    QTRY_COMPARE(toast->geometry(), toast->restingGeometry());
    w.click(toast->geometry().center());
    QTRY_VERIFY(!toast);
}

TEST_F(ToastTest, ToastsInQuickSuccessionLieOnTopOfOneAnother)
{
    showMsg(QStringLiteral("one"), w.navigator);
    showErrorMsg(QStringLiteral("two"), w.navigator);
    const QList<Toast *> toasts = toastsOf(w.overlay);
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts.at(0)->restingGeometry(), toasts.at(1)->restingGeometry());
    EXPECT_EQ(w.overlay->children().last(), toasts.at(1)) << "the newer one is on top";
}

TEST_F(ToastTest, TheDefaultsAreASlideOfOneAndAHalfSecondsAndAStayOfThree)
{
    Toast::setTimings({});
    EXPECT_EQ(Toast::timings().slideInMs, 1500);
    EXPECT_EQ(Toast::timings().lifetimeMs, 3000);
}

TEST_F(ToastTest, NotificationToastsCarryAnIconATitleAndADescription)
{
    showSuccessToast(QStringLiteral("Spreadsheet Created"), QStringLiteral("Spreadsheet created successfully"),
                     w.navigator);
    showErrorToast(QStringLiteral("Duplicate Failed"), QStringLiteral("Error duplicating spreadsheet: no folder"),
                   w.navigator);
    const QList<Toast *> toasts = toastsOf(w.overlay);
    ASSERT_EQ(toasts.size(), 2);
    const ToastContent &success = toasts.at(0)->content();
    const ToastContent &failure = toasts.at(1)->content();
    EXPECT_EQ(success.title, "Spreadsheet Created");
    EXPECT_EQ(success.message, "Spreadsheet created successfully");
    EXPECT_EQ(failure.title, "Duplicate Failed");
    EXPECT_EQ(failure.message, "Error duplicating spreadsheet: no folder");
    EXPECT_FALSE(success.icon.pixmap(24).isNull());
    EXPECT_FALSE(failure.icon.pixmap(24).isNull());
    EXPECT_GT(success.fill.green(), success.fill.red());
    EXPECT_GT(failure.fill.red(), failure.fill.green());
    const QRect resting = toasts.at(0)->restingGeometry();
    EXPECT_EQ(resting.left() + resting.width() / 2, 500);
    EXPECT_EQ(resting.bottom() + 1, 700 - 16);
    QTRY_VERIFY(toastsOf(w.overlay).isEmpty());
}

TEST(ToastWithoutLayer, AWindowWithoutTopLayerShowsNothing)
{
    QWidget window;
    auto *child = new QWidget(&window);
    showMsg(QStringLiteral("lost"), child);
    EXPECT_TRUE(window.findChildren<Toast *>().isEmpty());
}

} // namespace
