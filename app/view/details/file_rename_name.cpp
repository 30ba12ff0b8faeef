/*
 * Splits a file name at its extension for the rename field and builds the new name from the typed
 * text. It passes that name through the storage name checks and turns a thrown AppException into
 * the refusal message.
 */
#include "view/details/file_rename_name.h"

#include "controller/storage_layout.h"
#include "controller/storage_path_guard.h"
#include "utils/app_exception.h"

namespace {

// The dot before the extension, or -1.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The dot may be neither first nor last: "a." and ".env" have none, and "a.tar.gz" splits
    // before "gz".
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

} // namespace

std::optional<QString> FileRenameName::extensionOf(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    if (dot < 0)
        return std::nullopt;
    return name.mid(dot + 1);
}

QString FileRenameName::prefill(const QString &name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

FileRenameName::Target FileRenameName::target(const QString &current, const QString &typed)
{
    Target target;
    const QString base = typed.trimmed();
    if (base.isEmpty()) {
        target.refusal = QStringLiteral("Please enter File Name");
        return target;
    }
    const std::optional<QString> extension = extensionOf(current);
    // The old extension is added back: renaming "x.pdf" with " y " gives "y.pdf".
    target.name = extension ? base + QLatin1Char('.') + *extension : base;
    // The first check that throws stops the rest; its message becomes the refusal, while the built
    // name is still returned.
    try {
        StoragePathGuard::checkName(target.name);
        StorageLayout::checkDocumentName(target.name);
    } catch (const AppException &refused) {
        target.refusal = refused.message();
    }
    return target;
}
