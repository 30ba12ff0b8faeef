/*
 * Turns the list of unreadable entries into one user-facing line and logs the text of each
 * failure.
 */
#include "view/category/unreadable_notice.h"

#include "utils/count_text.h"
#include "widgets/catalogue/catalogue_logging.h"

QString unreadableNotice(const QStringList &unreadable, const QString &one, const QString &many)
{
    // Each failure is logged before the empty check, so the log names every entry that was left
    // out.
    for (const QString &failure : unreadable)
        qCDebug(lcCatalogue).noquote() << "Left out of the list:" << failure;
    if (unreadable.isEmpty())
        return QString();
    // The verb follows the count: "is" for exactly one entry, "are" for two or more.
    return countText(unreadable.size(), one, many) + QStringLiteral(" sent by the server could not be read and ") +
           (unreadable.size() == 1 ? QStringLiteral("is") : QStringLiteral("are")) +
           QStringLiteral(" not listed.");
}
