#include "support/test_window.h"

#include "framework/page_route.h"
#include "widgets/custom_textfield.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class TextFieldTest : public ::testing::Test {
protected:
    CustomTextfield *place(const CustomTextfield::Options &options)
    {
        auto *screen = new QWidget;
        auto *layout = new QVBoxLayout(screen);
        auto *field = new CustomTextfield(options);
        other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        layout->addStretch();
        (void)w.navigator->push(new PageRoute(screen));
        QCoreApplication::processEvents();
        return field;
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

} // namespace
