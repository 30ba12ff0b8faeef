#include "support/qstring_printer.h"
#include "support/test_window.h"

#include "framework/page_route.h"
#include "view/init_screen/account_text_field.h"
#include "widgets/custom_textfield.h"
#include "widgets/outlined_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    CustomTextfield *place(const CustomTextfield::Options &options)
    {
        auto *field = new CustomTextfield(options);
        place(field);
        return field;
    }

    void place(QWidget *field)
    {
        auto *screen = new QWidget;
        auto *layout = new QVBoxLayout(screen);
        other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addStretch();
        (void)w.navigator->push(new PageRoute(screen));
        QCoreApplication::processEvents();
    }

    TestWindow w;
    QLineEdit *other = nullptr;
};

TEST_F(TextFieldTest, FocusDarkensTheBorderAndGrowsTheBoxAndBlurReverts)
{
    CustomTextfield::Options options;
    options.hint = QStringLiteral("Name");
    CustomTextfield *field = place(options);
    EXPECT_EQ(field->scale(), 1.0);
    EXPECT_EQ(field->currentBorderWidth(), 1.5);
    EXPECT_EQ(field->currentBorderColor(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(field->height(), 58) << "a 56 px box with room to grow by 2 %";

    field->editor()->setFocus();
    EXPECT_TRUE(field->isFocused());
    QTRY_COMPARE(field->scale(), 1.02);
    EXPECT_EQ(field->currentBorderWidth(), 2.0);
    EXPECT_EQ(field->currentBorderColor(), QColor(0x04, 0x12, 0x27));

    other->setFocus();
    EXPECT_FALSE(field->isFocused());
    QTRY_COMPARE(field->scale(), 1.0);
    EXPECT_EQ(field->currentBorderWidth(), 1.5);
    EXPECT_EQ(field->currentBorderColor(), QColor(0xE0, 0xE0, 0xE0));
}

TEST_F(TextFieldTest, EveryEditHandsTheWholeTextToTheCaller)
{
    QStringList seen;
    CustomTextfield::Options options;
    options.onChanged = [&seen](const QString &text) { seen << text; };
    CustomTextfield *field = place(options);
    QTest::keyClicks(field->editor(), QStringLiteral("Ann"));
    EXPECT_EQ(seen, QStringList({"A", "An", "Ann"}));
    EXPECT_EQ(field->text(), "Ann");
}

TEST_F(TextFieldTest, ReturnEndsEditingAndCallsNothingElse)
{
    int changes = 0;
    CustomTextfield::Options options;
    options.onChanged = [&changes](const QString &) { ++changes; };
    CustomTextfield *field = place(options);
    field->editor()->setFocus();
    QTest::keyClick(field->editor(), Qt::Key_Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(changes, 0);
}

TEST_F(TextFieldTest, AnObscuredFieldIsOneLineWhateverItsLimit)
{
    CustomTextfield::Options options;
    options.obscured = true;
    options.lineLimit = 3;
    CustomTextfield *field = place(options);
    EXPECT_FALSE(field->isMultiline());
    auto *line = qobject_cast<QLineEdit *>(field->editor());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->echoMode(), QLineEdit::Password);
    EXPECT_EQ(field->innerVerticalPadding(), 0);
}

TEST_F(TextFieldTest, AMultiLineFieldIgnoresTheHeightPadsItsTextAndGrowsUpToItsLimit)
{
    CustomTextfield::Options options;
    options.lineLimit = 2;
    options.height = 200;
    CustomTextfield *field = place(options);
    ASSERT_TRUE(field->isMultiline());
    EXPECT_EQ(field->innerVerticalPadding(), 16);
    auto *edit = qobject_cast<QPlainTextEdit *>(field->editor());
    ASSERT_NE(edit, nullptr);
    const int lineSpacing = QFontMetrics(edit->font()).lineSpacing();
    const int oneLine = field->height();
    EXPECT_LT(oneLine, 200);
    EXPECT_GE(oneLine, lineSpacing + 32);

    edit->setPlainText(QStringLiteral("first\nsecond"));
    QTRY_VERIFY(field->height() > oneLine);
    const int twoLines = field->height();
    edit->setPlainText(QStringLiteral("first\nsecond\nthird\nfourth"));
    QCoreApplication::processEvents();
    EXPECT_EQ(field->height(), twoLines) << "no taller than the line limit";
}

// Where a press lands in the field's box.
struct BoxPress {
    const char *name;
    // Across the box: 0 its left edge, 1 its right edge; or, when negative,
    // over the middle of the text.
    qreal across;
    // Down the box: 0 its top edge, 1 its bottom edge.
    qreal down;
};

const BoxPress boxPresses[] = {
    {"top edge over the text", -1, 0.02},  {"bottom edge over the text", -1, 0.98},
    {"left padding", 0.005, 0.5},          {"right padding", 0.995, 0.5},
    {"top left corner", 0.03, 0.05},       {"bottom right corner", 0.97, 0.95},
};

// The point of `press` in `boxRect`, the box as drawn; `textMiddle` is the x
// of the text's middle in the same coordinates.
QPoint pressPoint(const QRectF &boxRect, const BoxPress &press, int textMiddle)
{
    const qreal x = press.across < 0 ? textMiddle : boxRect.left() + press.across * boxRect.width();
    return QPoint(qRound(x), qRound(boxRect.top() + press.down * (boxRect.height() - 1)));
}

// A one-line input of the forms: the widget the page holds, the widget its
// box is drawn on, that box in its coordinates once laid out, and the line
// edit inset in it.
struct LineInput {
    QWidget *field;
    QWidget *box;
    QRectF boxRect;
    QLineEdit *line;
};

struct LineInputKind {
    const char *name;
    std::function<LineInput()> make;
};

void PrintTo(const LineInputKind &kind, std::ostream *os)
{
    *os << kind.name;
}

LineInput formField(bool obscured)
{
    auto *field = new CustomTextfield(CustomTextfield::Options{.hint = QStringLiteral("Name"), .obscured = obscured});
    return {field, field, QRectF(), qobject_cast<QLineEdit *>(field->editor())};
}

class LineInputPressTest : public TextFieldTest, public ::testing::WithParamInterface<LineInputKind> {};

// A press beside the text line, anywhere in the box, does what a press on
// the line at the same x does: the input takes the focus with the cursor
// there, and what is typed next goes in.
TEST_P(LineInputPressTest, APressAnywhereInTheBoxPlacesTheCursorAsAPressOnTheTextLine)
{
    LineInput input = GetParam().make();
    place(input.field);
    // The box as laid out.
    if (auto *field = qobject_cast<CustomTextfield *>(input.field))
        input.boxRect = OutlinedBox::restingRect(QRectF(field->rect()));
    else
        input.boxRect = QRectF(input.box->rect());
    QLineEdit *line = input.line;
    ASSERT_NE(line, nullptr);
    const QString text = QStringLiteral("Hello wonderful world");
    for (const BoxPress &press : boxPresses) {
        SCOPED_TRACE(press.name);
        line->setText(text);
        other->setFocus();
        ASSERT_FALSE(line->hasFocus());
        const int textMiddle =
            line->mapTo(input.box, QPoint(QFontMetrics(line->font()).horizontalAdvance(text) / 2, 0)).x();
        const QPoint at = pressPoint(input.boxRect, press, textMiddle);
        ASSERT_NE(input.box->childAt(at), line) << "the press lies beside the line edit";
        const QPoint onLine(std::clamp(line->mapFrom(input.box, at).x(), 0, line->width() - 1), line->height() / 2);
        const int expected = line->cursorPositionAt(onLine);

        w.click(input.box->mapTo(&w.window, at));

        EXPECT_TRUE(line->hasFocus());
        EXPECT_EQ(line->cursorPosition(), expected);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_X);
        EXPECT_EQ(line->text(), QString(text).insert(expected, QLatin1Char('x')));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , LineInputPressTest,
    ::testing::Values(LineInputKind{"FormField", [] { return formField(false); }},
                      LineInputKind{"ObscuredFormField", [] { return formField(true); }},
                      LineInputKind{"AccountField",
                                    [] {
                                        auto *field = new AccountTextField(QStringLiteral("Enter your email"),
                                                                           QStringLiteral("mail"),
                                                                           AccountTextField::Kind::Email);
                                        QWidget *box = field->lineEdit()->parentWidget();
                                        return LineInput{field, box, QRectF(), field->lineEdit()};
                                    }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextFieldTest, APressInTheMultiLineBoxPaddingPlacesTheCursorOnTheNearestLine)
{
    CustomTextfield::Options options;
    options.lineLimit = 3;
    CustomTextfield *field = place(options);
    auto *edit = qobject_cast<QPlainTextEdit *>(field->editor());
    ASSERT_NE(edit, nullptr);
    const QString text = QStringLiteral("first line of text\nsecond line of text");
    for (const BoxPress &press : boxPresses) {
        SCOPED_TRACE(press.name);
        edit->setPlainText(text);
        QCoreApplication::processEvents();
        other->setFocus();
        ASSERT_FALSE(field->isFocused());
        QWidget *viewport = edit->viewport();
        const int textMiddle =
            viewport->mapTo(field, QPoint(QFontMetrics(edit->font()).horizontalAdvance(text.section('\n', 0, 0)) / 2, 0))
                .x();
        const QPoint at = pressPoint(OutlinedBox::restingRect(QRectF(field->rect())), press, textMiddle);
        ASSERT_FALSE(viewport->rect().contains(viewport->mapFrom(field, at))) << "the press lies beside the text";
        const QPoint inViewport = viewport->mapFrom(field, at);
        const QPoint nearest(std::clamp(inViewport.x(), 0, viewport->width() - 1),
                             std::clamp(inViewport.y(), 0, viewport->height() - 1));
        const int expected = edit->cursorForPosition(nearest).position();

        w.click(field->mapTo(&w.window, at));

        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->textCursor().position(), expected);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_X);
        EXPECT_EQ(field->text(), QString(text).insert(expected, QLatin1Char('x')));
    }
}

} // namespace
