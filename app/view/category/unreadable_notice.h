#pragma once

#include <QString>
#include <QStringList>

// The line that tells the doctor how many entries of an answer could not be
// read (each failure's text goes to the developer log); empty for none.
QString unreadableNotice(const QStringList &unreadable, const QString &one, const QString &many);
