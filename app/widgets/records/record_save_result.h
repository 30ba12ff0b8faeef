#pragma once

#include <QString>

#include <exception>

// How one save of a record dialog ended.
struct RecordSaveResult {
    enum class Outcome {
        // The server accepted the record; it must never be sent again.
        accepted,
        // The server refused it (meta.success false).
        refused,
        // Another record has the folder the name gives; nothing was written.
        nameTaken,
        // A step failed before the server accepted.
        failed,
    };

    Outcome outcome = Outcome::failed;
    // nameTaken: the refusal. refused and failed: what a folder moved back
    // (or not) means for the record; usually empty.
    QString message;
    // failed: what failed.
    std::exception_ptr failure;
    // accepted: what stayed undone (folder data not written, old files left
    // behind by a move); empty when everything was done.
    QString warning;

    static RecordSaveResult accepted(const QString &warning = QString());
    static RecordSaveResult refused(const QString &message = QString());
    static RecordSaveResult nameTaken(const QString &message);
    static RecordSaveResult failed(std::exception_ptr failure, const QString &message = QString());

    // What a dialog says under its fields after a refusal or a failure:
    // `refusedText` or `failedText` (what failed goes to the log), then on a
    // line of its own what a moved folder means for the record.
    QString problemText(const QString &refusedText, const QString &failedText) const;
};
