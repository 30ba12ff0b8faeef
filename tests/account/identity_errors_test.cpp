/*
 * Checks the static functions that turn an identity-service refusal into screen text for sign-in,
 * sign-up and password reset. There is one parameterised case per code: the test builds the
 * exception from the case's code and message and compares the result with the expected text. Known
 * codes map to fixed text, and matching is case-sensitive. A code a flow does not know gives the
 * service message unchanged. The sign-up flow does not take over sign-in codes.
 */
#include "services/auth/firebase_rest_auth_exception.h"
#include "support/qstring_printer.h"
#include "view/init_screen/password_reset_flow.h"
#include "view/init_screen/sign_in_flow.h"
#include "view/init_screen/sign_up_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using Mapping = std::function<QString(const FirebaseRestAuthException &)>;

// name is both the printed case and the generated test name, so each must be unique and made of
// letters, digits or underscores only.
struct CodeCase {
    const char *name;
    Mapping mapping;
    QString code;
    QString message;
    QString shown;
};

// Lets failures print the case name instead of the struct's raw bytes.
void PrintTo(const CodeCase &c, std::ostream *out)
{
    *out << c.name;
}

class IdentityErrorText : public ::testing::TestWithParam<CodeCase> {};

TEST_P(IdentityErrorText, ComesFromTheCodeOrIsTheServiceMessage)
{
    const CodeCase &c = GetParam();
    EXPECT_EQ(c.mapping(FirebaseRestAuthException(c.code, c.message)), c.shown);
}

// The functions are called with the exception alone, so they are static, and their addresses
// convert to std::function directly.
const Mapping signIn = &SignInFlow::identityErrorText;
const Mapping signUp = &SignUpFlow::identityErrorText;
const Mapping reset = &PasswordResetFlow::errorText;
const QString incorrect = QStringLiteral("Incorrect email or password.");
const QString notConfigured = QStringLiteral("App not configured. Please reinstall.");
const QString apiKeyMessage = QStringLiteral("Firebase API key not configured for this platform.");

// NO_API_KEY cases carry a different message, showing the code picks the text. UNKNOWN_ERROR shows
// its message "Firebase request failed". A reset with an empty message and an unknown code gets
// the generic text.
INSTANTIATE_TEST_SUITE_P(
    Codes, IdentityErrorText,
    ::testing::Values(
        CodeCase{"SignInEmailNotFound", signIn, "EMAIL_NOT_FOUND", "EMAIL_NOT_FOUND",
                 "No account found for that email."},
        CodeCase{"SignInInvalidPassword", signIn, "INVALID_PASSWORD", "INVALID_PASSWORD", incorrect},
        CodeCase{"SignInInvalidCredentials", signIn, "INVALID_LOGIN_CREDENTIALS", "INVALID_LOGIN_CREDENTIALS",
                 incorrect},
        CodeCase{"SignInUserDisabled", signIn, "USER_DISABLED", "USER_DISABLED", "This account has been disabled."},
        CodeCase{"SignInNoApiKey", signIn, "NO_API_KEY", apiKeyMessage, notConfigured},
        CodeCase{"SignInOtherCode", signIn, "TOO_MANY_ATTEMPTS_TRY_LATER : Try again later.",
                 "TOO_MANY_ATTEMPTS_TRY_LATER : Try again later.", "TOO_MANY_ATTEMPTS_TRY_LATER : Try again later."},
        CodeCase{"SignInCaseMatters", signIn, "email_not_found", "email_not_found", "email_not_found"},
        CodeCase{"SignInNoServiceMessage", signIn, "UNKNOWN_ERROR", "Firebase request failed",
                 "Firebase request failed"},
        CodeCase{"SignUpEmailExists", signUp, "EMAIL_EXISTS", "EMAIL_EXISTS",
                 "An account with that email already exists."},
        CodeCase{"SignUpWeakPassword", signUp, "WEAK_PASSWORD", "WEAK_PASSWORD",
                 "Password is too weak. Use at least 8 characters."},
        CodeCase{"SignUpInvalidEmail", signUp, "INVALID_EMAIL", "INVALID_EMAIL", "Please enter a valid email address."},
        CodeCase{"SignUpNoApiKey", signUp, "NO_API_KEY", apiKeyMessage, notConfigured},
        CodeCase{"SignUpOtherCode", signUp, "OPERATION_NOT_ALLOWED", "OPERATION_NOT_ALLOWED", "OPERATION_NOT_ALLOWED"},
        CodeCase{"SignUpSignInCodeIsNotMapped", signUp, "INVALID_PASSWORD", "INVALID_PASSWORD", "INVALID_PASSWORD"},
        CodeCase{"ResetUnknownAddress", reset, "EMAIL_NOT_FOUND", "EMAIL_NOT_FOUND",
                 "No account found with this email address."},
        CodeCase{"ResetOtherCode", reset, "RESET_PASSWORD_EXCEED_LIMIT", "RESET_PASSWORD_EXCEED_LIMIT",
                 "RESET_PASSWORD_EXCEED_LIMIT"},
        CodeCase{"ResetNoMessage", reset, "SOMETHING", "", "Something went wrong. Please try again."}),
    [](const ::testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });

} // namespace
