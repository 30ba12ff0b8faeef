#pragma once

#include <QString>

#include <optional>

// The names of the rename dialog. The extension is the text after the
// name's last "." (its case kept); a name without a dot, or whose only dot
// is its first character (".gitignore"), has none. The field shows the name
// without it, and the new name is the typed text, trimmed, with the old
// extension put back once: "README" stays "README", "x.pdf.pdf" is offered
// as "x.pdf".
class FileRenameName {
public:
    struct Target {
        QString name;                   // the new name
        std::optional<QString> refusal; // why it may not be stored
    };

    static std::optional<QString> extensionOf(const QString &name);
    // What the field starts with.
    static QString prefill(const QString &name);
    // The new name of `current` after the user typed `typed`. A blank text
    // or a name that is not one plain file name is refused.
    static Target target(const QString &current, const QString &typed);
};
