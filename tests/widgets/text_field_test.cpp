#include "support/qstring_printer.h"
#include "support/test_window.h"

#include "framework/page_route.h"
#include "view/details/desktop_patients_list.h"
#include "view/details/update_file_name.h"
#include "view/init_screen/account_text_field.h"
#include "view/sync/address_field.h"
#include "widgets/catalogue/catalogue_search_bar.h"
#include "widgets/custom_textfield.h"
#include "widgets/drop_down_list_layer.h"
#include "widgets/excel/image_url_dialog.h"
#include "widgets/outlined_box.h"
#include "widgets/records/desktop_add_personal_photos.h"
#include "widgets/search_bar.h"
#include "widgets/single_line_edit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringView>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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

    // Presses at `from` (in the window), moves there to `to` in steps, as
    // a hand does, and releases.
    void drag(QPoint from, QPoint to)
    {
        QWindow *window = w.window.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        constexpr int steps = 8;
        for (int step = 1; step <= steps; ++step)
            QTest::mouseMove(window, from + (to - from) * step / steps);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);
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

// A press-drag-release in the field's box, from one point to another.
struct BoxDrag {
    const char *name;
    BoxPress from;
    BoxPress to;
};

// Each starts beside the text; the pointer crosses the text on its way.
const BoxDrag boxDrags[] = {
    {"from the left padding onto the text", {"left padding", 0.005, 0.5}, {"text", -1, 0.5}},
    {"from the right padding onto the text", {"right padding", 0.995, 0.5}, {"text", -1, 0.5}},
    {"from the top edge across the text to the bottom right corner", {"top edge", -1, 0.02},
     {"bottom right corner", 0.97, 0.95}},
};

// The box of `field` as drawn, in the coordinates of `box`, the widget it is
// drawn on.
QRectF drawnBox(QWidget *field, QWidget *box)
{
    if (auto *formField = qobject_cast<CustomTextfield *>(field))
        return OutlinedBox::restingRect(QRectF(formField->rect()));
    return QRectF(box->rect());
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

// An input whose line edit lies in a box of its own, the box being the
// line edit's parent.
LineInput boxedLine(QWidget *field, QLineEdit *line)
{
    return {field, line->parentWidget(), QRectF(), line};
}

class LineInputPressTest : public TextFieldTest, public ::testing::WithParamInterface<LineInputKind> {
protected:
    // An input of the case, laid out on the page.
    LineInput placed()
    {
        LineInput input = GetParam().make();
        place(input.field);
        input.boxRect = drawnBox(input.field, input.box);
        return input;
    }
};

// A press beside the text line, anywhere in the box, does what a press on
// the line at the same x does: the input takes the focus with the cursor
// there, and what is typed next goes in.
TEST_P(LineInputPressTest, APressAnywhereInTheBoxPlacesTheCursorAsAPressOnTheTextLine)
{
    const LineInput input = placed();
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

// A press-drag-release that starts beside the text line selects what the
// same drag on the line does: from the press's nearest point on the line to
// the release's, the cursor at the release.
TEST_P(LineInputPressTest, ADragFromBesideTheLineSelectsAsADragOnTheTextLine)
{
    const LineInput input = placed();
    QLineEdit *line = input.line;
    ASSERT_NE(line, nullptr);
    const QString text = QStringLiteral("Hello wonderful world");
    line->setText(text);
    const int textMiddle =
        line->mapTo(input.box, QPoint(QFontMetrics(line->font()).horizontalAdvance(text) / 2, 0)).x();
    const auto positionAt = [&](QPoint at) {
        return line->cursorPositionAt(
            QPoint(std::clamp(line->mapFrom(input.box, at).x(), 0, line->width() - 1), line->height() / 2));
    };
    for (const BoxDrag &boxDrag : boxDrags) {
        SCOPED_TRACE(boxDrag.name);
        line->setText(text);
        other->setFocus();
        const QPoint from = pressPoint(input.boxRect, boxDrag.from, textMiddle);
        const QPoint to = pressPoint(input.boxRect, boxDrag.to, textMiddle);
        ASSERT_NE(input.box->childAt(from), line) << "the drag starts beside the line edit";
        const int start = positionAt(from);
        const int end = positionAt(to);
        ASSERT_NE(start, end);

        drag(input.box->mapTo(&w.window, from), input.box->mapTo(&w.window, to));

        EXPECT_TRUE(line->hasFocus());
        EXPECT_EQ(line->selectionStart(), std::min(start, end));
        EXPECT_EQ(line->selectionLength(), std::abs(end - start));
        EXPECT_EQ(line->cursorPosition(), end);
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
                                    }},
                      LineInputKind{"RenameFileField",
                                    [] {
                                        auto *dialog = new UpdateFileName(QStringLiteral("Rename File"),
                                                                          QStringLiteral("/records/Scan.pdf"),
                                                                          QStringLiteral("Scan.pdf"));
                                        return boxedLine(dialog, dialog->nameField());
                                    }},
                      LineInputKind{"SearchBar",
                                    [] {
                                        auto *bar = new SearchBar;
                                        return boxedLine(bar, bar->editor());
                                    }},
                      LineInputKind{"CatalogueSearchBar",
                                    [] {
                                        auto *line = new QLineEdit;
                                        auto *bar = new CatalogueSearchBar(line, QStringLiteral("Search"), 60);
                                        return boxedLine(bar, line);
                                    }},
                      LineInputKind{"PatientsListSearch",
                                    [] {
                                        auto *list = new DesktopPatientsList;
                                        // A page: the field alone on the screen would be cut off.
                                        list->setMinimumHeight(300);
                                        return boxedLine(list, list->searchField());
                                    }}),
    [](const auto &info) { return std::string(info.param.name); });

// A line edit showing an icon inside its box, and the widget the page holds.
struct IconInput {
    QWidget *field;
    QLineEdit *line;
};

struct IconInputKind {
    const char *name;
    std::function<IconInput()> make;
};

void PrintTo(const IconInputKind &kind, std::ostream *os)
{
    *os << kind.name;
}

// Where `line` shows its icon, in its coordinates.
QRect iconRect(const QLineEdit *line)
{
    for (QAction *action : line->actions()) {
        for (QObject *shown : action->associatedObjects()) {
            auto *widget = qobject_cast<QWidget *>(shown);
            if (widget && widget != line && widget->isVisible())
                return widget->geometry();
        }
    }
    return QRect();
}

class IconInputPressTest : public TextFieldTest, public ::testing::WithParamInterface<IconInputKind> {};

// The icon is part of the box: a press on it goes to the text as a press
// beside the text does, and so does a drag from it onto the text.
TEST_P(IconInputPressTest, APressOrADragOnTheIconGoesToTheText)
{
    const IconInput input = GetParam().make();
    place(input.field);
    QLineEdit *line = input.line;
    const QString text = QStringLiteral("Hello wonderful world");
    const QRect icon = iconRect(line);
    ASSERT_TRUE(icon.isValid());
    const QPoint onIcon = icon.center();

    line->setText(text);
    other->setFocus();
    const int expected = line->cursorPositionAt(onIcon);
    w.click(line->mapTo(&w.window, onIcon));
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(line->cursorPosition(), expected);
    QTest::keyClick(w.window.windowHandle(), Qt::Key_X);
    EXPECT_EQ(line->text(), QString(text).insert(expected, QLatin1Char('x')));

    line->setText(text);
    other->setFocus();
    const int middle = int(text.size()) / 2;
    QPoint onMiddle(0, line->height() / 2);
    while (onMiddle.x() < line->width() && line->cursorPositionAt(onMiddle) != middle)
        onMiddle.rx()++;
    ASSERT_LT(onMiddle.x(), line->width());
    drag(line->mapTo(&w.window, onIcon), line->mapTo(&w.window, onMiddle));
    EXPECT_TRUE(line->hasFocus());
    EXPECT_EQ(line->selectionStart(), std::min(expected, middle));
    EXPECT_EQ(line->selectionLength(), std::abs(middle - expected));
}

INSTANTIATE_TEST_SUITE_P(, IconInputPressTest,
                         ::testing::Values(IconInputKind{"WifiAddressField",
                                                         [] {
                                                             auto *field = new AddressField;
                                                             return IconInput{field, field};
                                                         }},
                                           IconInputKind{"ImageUrlField",
                                                         [] {
                                                             auto *dialog = new ImageUrlDialog(QString());
                                                             return IconInput{dialog, dialog->field()};
                                                         }},
                                           IconInputKind{"ListSearchField",
                                                         [] {
                                                             auto *list = new DropDownListLayer(
                                                                 QRect(0, 0, 320, 300), {QStringLiteral("Flu")},
                                                                 {.search = QString(), .createLabel = QString()});
                                                             list->setMinimumHeight(300);
                                                             return IconInput{list, list->searchField()};
                                                         }}),
                         [](const auto &info) { return std::string(info.param.name); });

// A multi-line input: the widget the page holds, the widget its box is
// drawn on and the text area.
struct MultiLineInput {
    QWidget *field;
    QWidget *box;
    QPlainTextEdit *edit;
};

struct MultiLineKind {
    const char *name;
    std::function<MultiLineInput()> make;
};

void PrintTo(const MultiLineKind &kind, std::ostream *os)
{
    *os << kind.name;
}

class MultiLineInputPressTest : public TextFieldTest, public ::testing::WithParamInterface<MultiLineKind> {
protected:
    MultiLineInput placed()
    {
        MultiLineInput input = GetParam().make();
        place(input.field);
        return input;
    }

    static constexpr QStringView text = u"first line of text\nsecond line of text";

    // The x of the middle of the first line, in the box's coordinates.
    static int textMiddle(const MultiLineInput &input)
    {
        const QString firstLine = text.toString().section('\n', 0, 0);
        return input.edit->viewport()
            ->mapTo(input.box, QPoint(QFontMetrics(input.edit->font()).horizontalAdvance(firstLine) / 2, 0))
            .x();
    }

    // The cursor position a press at `at` of the box gives on the text: that
    // of its nearest point.
    static int positionAt(const MultiLineInput &input, QPoint at)
    {
        QWidget *viewport = input.edit->viewport();
        const QPoint inViewport = viewport->mapFrom(input.box, at);
        const QPoint nearest(std::clamp(inViewport.x(), 0, viewport->width() - 1),
                             std::clamp(inViewport.y(), 0, viewport->height() - 1));
        return input.edit->cursorForPosition(nearest).position();
    }

    // Sets the text, takes the focus away and gives the box as drawn, once
    // it has grown to the text.
    QRectF reset(const MultiLineInput &input)
    {
        input.edit->setPlainText(text.toString());
        QCoreApplication::processEvents();
        other->setFocus();
        EXPECT_FALSE(input.edit->hasFocus());
        return drawnBox(input.field, input.box);
    }
};

TEST_P(MultiLineInputPressTest, APressInTheBoxPaddingPlacesTheCursorOnTheNearestLine)
{
    const MultiLineInput input = placed();
    ASSERT_NE(input.edit, nullptr);
    for (const BoxPress &press : boxPresses) {
        SCOPED_TRACE(press.name);
        const QRectF boxRect = reset(input);
        QWidget *viewport = input.edit->viewport();
        const QPoint at = pressPoint(boxRect, press, textMiddle(input));
        ASSERT_FALSE(viewport->rect().contains(viewport->mapFrom(input.box, at))) << "the press lies beside the text";
        const int expected = positionAt(input, at);

        w.click(input.box->mapTo(&w.window, at));

        EXPECT_TRUE(input.edit->hasFocus());
        EXPECT_EQ(input.edit->textCursor().position(), expected);
        QTest::keyClick(w.window.windowHandle(), Qt::Key_X);
        EXPECT_EQ(input.edit->toPlainText(), text.toString().insert(expected, QLatin1Char('x')));
    }
}

// As on one line: a drag that starts beside the text selects from the
// press's nearest point to the release's.
TEST_P(MultiLineInputPressTest, ADragFromBesideTheTextSelectsAsADragOnTheText)
{
    const MultiLineInput input = placed();
    ASSERT_NE(input.edit, nullptr);
    for (const BoxDrag &boxDrag : boxDrags) {
        SCOPED_TRACE(boxDrag.name);
        const QRectF boxRect = reset(input);
        QWidget *viewport = input.edit->viewport();
        const QPoint from = pressPoint(boxRect, boxDrag.from, textMiddle(input));
        const QPoint to = pressPoint(boxRect, boxDrag.to, textMiddle(input));
        ASSERT_FALSE(viewport->rect().contains(viewport->mapFrom(input.box, from)))
            << "the drag starts beside the text";
        const int start = positionAt(input, from);
        const int end = positionAt(input, to);
        ASSERT_NE(start, end);

        drag(input.box->mapTo(&w.window, from), input.box->mapTo(&w.window, to));

        EXPECT_TRUE(input.edit->hasFocus());
        const QTextCursor cursor = input.edit->textCursor();
        EXPECT_EQ(cursor.selectionStart(), std::min(start, end));
        EXPECT_EQ(cursor.selectionEnd(), std::max(start, end));
        EXPECT_EQ(cursor.position(), end);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , MultiLineInputPressTest,
    ::testing::Values(MultiLineKind{"FormField",
                                    [] {
                                        auto *field = new CustomTextfield(CustomTextfield::Options{.lineLimit = 3});
                                        return MultiLineInput{field, field,
                                                              qobject_cast<QPlainTextEdit *>(field->editor())};
                                    }},
                      // Its padding is the text area's own frame, around its viewport.
                      MultiLineKind{"EventDescription",
                                    [] {
                                        auto *dialog = new DesktopAddPersonalPhotos;
                                        QPlainTextEdit *edit = dialog->descriptionField();
                                        return MultiLineInput{dialog, edit, edit};
                                    }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
