#pragma once

#include <QString>

#include <optional>

// The checks of the patient form: the messages shown while a field is typed
// in and the ones shown when the form is submitted. A check gives the
// field's message, or nothing when the field passes.
namespace PatientChecks {

// The number of characters of a text, a character outside the basic plane
// counting once.
int characterCount(const QString &text);
// The age the text gives as a whole number ("+5" and " 5" give 5).
std::optional<int> parsedAge(const QString &text);

std::optional<QString> nameWhileTyping(const QString &text);
std::optional<QString> phoneWhileTyping(const QString &text);
// Text that is no whole number keeps the message the field has, which is
// what `current` is.
std::optional<QString> ageWhileTyping(const QString &text, const std::optional<QString> &current);

// `nameProblem` is why the name cannot name a record, empty when it can.
std::optional<QString> nameOnSubmit(const QString &text, const QString &nameProblem);
std::optional<QString> phoneOnSubmit(const QString &text);
std::optional<QString> ageOnSubmit(const QString &text);
std::optional<QString> dateOnSubmit(const QString &text);
std::optional<QString> diseaseOnSubmit(bool chosen);
std::optional<QString> sexOnSubmit(const std::optional<QString> &sex);

} // namespace PatientChecks
