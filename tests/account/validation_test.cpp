/*
 * Checks the static validators of the sign-in and sign-up forms and the email validator, one input
 * at a time. Each case gives an input and the exact message expected, where an empty message means
 * the input passes. Cases are named through caseName, so a failure shows which input broke the
 * rule.
 */
#include "support/qstring_printer.h"
#include "view/init_screen/email_validation.h"
#include "view/init_screen/login_form.h"
#include "view/init_screen/sign_up_form.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One input for a validator and the message it must return.
struct Check {
    const char *name;
    QString text;
    QString message; // empty: passes
};

void PrintTo(const Check &check, std::ostream *out)
{
    *out << check.name;
}

// The case's own name becomes the test name, so it must be unique within its suite and contain
// only letters, digits and underscores.
std::string caseName(const ::testing::TestParamInfo<Check> &info)
{
    return info.param.name;
}

const QString invalidEmail = QStringLiteral("Please enter a valid email");

class EmailCheck : public ::testing::TestWithParam<Check> {};

TEST_P(EmailCheck, GivesTheMessageOfTheFirstRuleThatFails)
{
    // The input is passed as given, with no trimming beforehand.
    EXPECT_EQ(EmailValidation::_validateEmail(GetParam().text), GetParam().message);
}

// From the cases: the last label must have two to four letters, so "info" passes while "clinic"
// and "c" fail. Dots, hyphens, underscores and digits are accepted, and case does not matter.
// Surrounding blanks or a newline, a plus sign, a missing or second at sign, a domain without a
// dot and non-ASCII letters are refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, EmailCheck,
    ::testing::Values(
        Check{"Empty", QString(), QStringLiteral("Email is required")},
        Check{"Plain", QStringLiteral("doc@example.com"), QString()},
        Check{"DotsAndHyphensBeforeTheAt", QStringLiteral("dr.anna-maria@my-clinic.co-op.de"), QString()},
        Check{"UnderscoresAndDigits", QStringLiteral("a_1@b_2.c3"), QString()},
        Check{"FourLetterLastLabel", QStringLiteral("doc@example.info"), QString()},
        Check{"FiveLetterLastLabel", QStringLiteral("doc@example.clinic"), invalidEmail},
        Check{"OneLetterLastLabel", QStringLiteral("doc@example.c"), invalidEmail},
        Check{"LeadingSpace", QStringLiteral(" doc@example.com"), invalidEmail},
        Check{"TrailingSpace", QStringLiteral("doc@example.com "), invalidEmail},
        Check{"TrailingNewline", QStringLiteral("doc@example.com\n"), invalidEmail},
        Check{"PlusSign", QStringLiteral("doc+work@example.com"), invalidEmail},
        Check{"NoAt", QStringLiteral("doc.example.com"), invalidEmail},
        Check{"NoDomainLabel", QStringLiteral("doc@com"), invalidEmail},
        Check{"TwoAts", QStringLiteral("doc@home@example.com"), invalidEmail},
        Check{"NonAsciiLetter", QStringLiteral("jürgen@example.com"), invalidEmail},
        Check{"UpperCase", QStringLiteral("Doc@Example.COM"), QString()}),
    caseName);

class SignInPasswordCheck : public ::testing::TestWithParam<Check> {};

TEST_P(SignInPasswordCheck, NeedsEightCharacters)
{
    // Sign-in checks only presence and length, so any eight characters pass, eight spaces
    // included.
    EXPECT_EQ(LoginForm::_validatePassword(GetParam().text), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Passwords, SignInPasswordCheck,
    ::testing::Values(Check{"Empty", QString(), QStringLiteral("Password is required")},
                      Check{"SevenCharacters", QStringLiteral("abcdefg"),
                            QStringLiteral("Password must be at least 8 characters")},
                      Check{"EightLowerCase", QStringLiteral("abcdefgh"), QString()},
                      Check{"EightSpaces", QStringLiteral("        "), QString()}),
    caseName);

class NameCheck : public ::testing::TestWithParam<Check> {};

TEST_P(NameCheck, LooksAtTheTrimmedName)
{
    // Blanks are trimmed before the length check. " a " therefore counts as one character and
    // fails, while a padded full name passes.
    EXPECT_EQ(SignUpForm::_validateName(GetParam().text), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameCheck,
    ::testing::Values(Check{"Empty", QString(), QStringLiteral("Name is required")},
                      Check{"Blanks", QStringLiteral("   "), QStringLiteral("Name is required")},
                      Check{"OneLetterInBlanks", QStringLiteral(" a "),
                            QStringLiteral("Name must be at least 2 characters")},
                      Check{"TwoLetters", QStringLiteral("Al"), QString()},
                      Check{"FullNameInBlanks", QStringLiteral("  Dr. Anna Keller "), QString()}),
    caseName);

class SignUpPasswordCheck : public ::testing::TestWithParam<Check> {};

TEST_P(SignUpPasswordCheck, NeedsLengthAndMixedCharacters)
{
    // Length is checked before mixing: "Abcde1f" is mixed but has seven characters, so it gets the
    // length message. Spaces count toward the eight.
    EXPECT_EQ(SignUpForm::_validatePassword(GetParam().text), GetParam().message);
}

// One message covers a missing upper case letter, lower case letter or digit. The non-ASCII "Ä"
// case shows that only ASCII capitals count as upper case.
const QString mixedRule = QStringLiteral("Include uppercase, lowercase, and number");

INSTANTIATE_TEST_SUITE_P(
    Passwords, SignUpPasswordCheck,
    ::testing::Values(Check{"Empty", QString(), QStringLiteral("Password is required")},
                      Check{"SevenCharacters", QStringLiteral("Abcde1f"),
                            QStringLiteral("Password must be at least 8 characters")},
                      Check{"EightLowerCase", QStringLiteral("abcdefgh"), mixedRule},
                      Check{"NoDigit", QStringLiteral("Abcdefgh"), mixedRule},
                      Check{"NoUpperCase", QStringLiteral("abcdefg1"), mixedRule},
                      Check{"NonAsciiUpperCaseOnly", QStringLiteral("Äbcdefg1"), mixedRule},
                      Check{"Mixed", QStringLiteral("Abcdefg1"), QString()},
                      Check{"MixedWithSpaces", QStringLiteral("Ab 1    "), QString()}),
    caseName);

TEST(ConfirmationCheck, NeedsTheSamePasswordExactly)
{
    // The first argument is the confirmation. An empty one gets its own message before any
    // comparison, and the comparison is exact, so a case difference or a trailing blank is a
    // mismatch.
    EXPECT_EQ(SignUpForm::_validateConfirmPassword(QString(), QStringLiteral("Abcdefg1")),
              QStringLiteral("Please confirm your password"));
    EXPECT_EQ(SignUpForm::_validateConfirmPassword(QStringLiteral("abcdefg1"), QStringLiteral("Abcdefg1")),
              QStringLiteral("Passwords do not match"));
    EXPECT_EQ(SignUpForm::_validateConfirmPassword(QStringLiteral("Abcdefg1 "), QStringLiteral("Abcdefg1")),
              QStringLiteral("Passwords do not match"));
    EXPECT_EQ(SignUpForm::_validateConfirmPassword(QStringLiteral("Abcdefg1"), QStringLiteral("Abcdefg1")), QString());
}

} // namespace
