/*
 * Turns a failure into a sentence for the doctor to read.
 */
#include "utils/failure_sentence.h"

#include "platform/http/http_error.h"
#include "utils/app_exception.h"

QString failureSentence(const std::exception_ptr &failure, const QString &fallback)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const AppException &error) {
        return error.text();
    } catch (const HttpError &error) {
        // A status of 0 is taken to mean no answer came back at all.
        if (error.status() == 0)
            return QStringLiteral("The server could not be reached. Check the connection and try again.");
        return QStringLiteral("The server answered with an error. Please try again later.");
    } catch (...) {
    }
    // Reached by a null failure and by any failure of another type.
    return fallback;
}
