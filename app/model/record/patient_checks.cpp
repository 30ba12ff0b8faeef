/*
 * Checks each patient form field and returns its message, or nothing when it passes. The
 * while-typing checks are looser than the submit ones, which also bound the age from below.
 */
#include "model/record/patient_checks.h"

namespace PatientChecks {

namespace {

constexpr int phoneLength = 10;
constexpr int oldestAge = 100;

} // namespace

int characterCount(const QString &text)
{
    // toUcs4 gives one code point per character, so a surrogate pair counts once where
    // QString::size would count two.
    return int(text.toUcs4().size());
}

std::optional<int> parsedAge(const QString &text)
{
    bool ok = false;
    // Empty, non-numeric or out-of-range text leaves ok false, and no age is given.
    const int age = text.toInt(&ok);
    return ok ? std::optional<int>(age) : std::nullopt;
}

std::optional<QString> nameWhileTyping(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Please enter Patient Name");
    return std::nullopt;
}

std::optional<QString> phoneWhileTyping(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Please enter phone number");
    // Only the length is compared: nine or eleven characters give the message below.
    if (characterCount(text) == phoneLength)
        return std::nullopt;
    return QStringLiteral("Phone number should be 10 digits \nand should not start with 0");
}

std::optional<QString> ageWhileTyping(const QString &text, const std::optional<QString> &current)
{
    if (text.isEmpty())
        return QStringLiteral("Please enter age");
    const std::optional<int> age = parsedAge(text);
    // Text such as "12a" leaves the message the field already shows.
    if (!age)
        return current;
    // 101 is refused, but 100, 0 and negative numbers pass here; the submit check requires 1 or
    // more.
    if (*age > oldestAge)
        return QStringLiteral("Age should be less than 100");
    return std::nullopt;
}

std::optional<QString> nameOnSubmit(const QString &text, const QString &nameProblem)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("Please enter Name");
    // A blank name is caught first, so it gets its own message even when nameProblem is set.
    if (!nameProblem.isEmpty())
        return nameProblem;
    return std::nullopt;
}

std::optional<QString> phoneOnSubmit(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Please enter Phone Number");
    if (characterCount(text) != phoneLength)
        return QStringLiteral("Phone number should be 10 digits");
    return std::nullopt;
}

std::optional<QString> ageOnSubmit(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Please enter Age");
    const std::optional<int> age = parsedAge(text);
    // Ages 1 through 100 pass; 0, 101 and "abc" all give the range message.
    if (!age || *age < 1 || *age > oldestAge)
        return QStringLiteral("Enter a valid age (1\u2013100)");
    return std::nullopt;
}

std::optional<QString> dateOnSubmit(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Please enter Date of Registration");
    return std::nullopt;
}

std::optional<QString> diseaseOnSubmit(bool chosen)
{
    if (!chosen)
        return QStringLiteral("Please select Disease");
    return std::nullopt;
}

std::optional<QString> sexOnSubmit(const std::optional<QString> &sex)
{
    // An absent sex and an empty string are refused alike.
    if (!sex || sex->isEmpty())
        return QStringLiteral("Please select Sex");
    return std::nullopt;
}

} // namespace PatientChecks
