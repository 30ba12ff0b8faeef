#pragma once

#include <QString>

#include <exception>

// What the doctor reads about a failure; the technical text goes to the
// log. A failure the system raised itself reads as its own text ("Exception:
// ..."); a server that could not be reached or answered with an error status
// gets a sentence of its own; anything else reads `fallback`.
QString failureSentence(const std::exception_ptr &failure, const QString &fallback);
