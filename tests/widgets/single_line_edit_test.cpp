/*
 * Runs one parameterized test over four texts. It checks that SingleLineEdit drops line feeds and
 * carriage returns whether the text arrives by constructor, by setText or by a paste from the
 * system clipboard.
 */
#include "widgets/single_line_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// given is the text put in; kept is what text() must return afterwards.
struct LineBreakCase {
    const char *name;
    QString given;
    QString kept;
};

class SingleLineEditText : public ::testing::TestWithParam<LineBreakCase> {};

// Whether set, typed over or pasted, a text keeps no line break.
TEST_P(SingleLineEditText, DropsLineBreaks)
{
    SingleLineEdit set;
    set.setText(GetParam().given);
    EXPECT_EQ(set.text(), GetParam().kept);
    EXPECT_EQ(SingleLineEdit(GetParam().given).text(), GetParam().kept);

    // The paste lands between < and > with the cursor at 1, which shows it was inserted in place
    // rather than replacing the text.
    SingleLineEdit pasted(QStringLiteral("<>"));
    pasted.setCursorPosition(1);
    QSignalSpy edited(&pasted, &QLineEdit::textEdited);
    QSignalSpy changed(&pasted, &QLineEdit::textChanged);
    QApplication::clipboard()->setText(GetParam().given);
    pasted.paste();
    EXPECT_EQ(pasted.text(), QLatin1Char('<') + GetParam().kept + QLatin1Char('>'));
    // The cursor stays after what was pasted.
    EXPECT_EQ(pasted.cursorPosition(), 1 + GetParam().kept.size());
    // Whoever listens never sees a break, not even for a moment.
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited.at(0).at(0).toString(), pasted.text());
    for (const QList<QVariant> &signal : std::as_const(changed))
        EXPECT_EQ(signal.at(0).toString(), pasted.text());
}

// Each case's name field becomes its test name. The trailing \r\n and the lone \r at both ends
// check that breaks at the ends are dropped too.
INSTANTIATE_TEST_SUITE_P(Texts, SingleLineEditText,
                         ::testing::Values(LineBreakCase{"Plain", "a, b", "a, b"},
                                           LineBreakCase{"LineFeed", "l1\nl2", "l1l2"},
                                           LineBreakCase{"CarriageReturnLineFeed", "l1\r\nl2\r\n", "l1l2"},
                                           LineBreakCase{"LoneCarriageReturn", "\ra\r", "a"}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
