#pragma once

#include "platform/file_dialogs.h"

class QFileDialog;

// The pickers as Qt file dialogs (the platform's native ones where Qt has
// them), opened application-modal without a nested event loop.
class QtFileDialogs : public FileDialogs {
public:
    QCoro::Task<std::optional<QString>> openFile(QList<FileTypeGroup> groups) override;
    QCoro::Task<QStringList> openFiles(QList<FileTypeGroup> groups) override;
    QCoro::Task<std::optional<QString>> saveLocation(QString suggestedName) override;
    QCoro::Task<std::optional<QString>> chooseFolder(QString confirmText) override;

    // The name filters QFileDialog takes for `groups`.
    static QStringList nameFilters(const QList<FileTypeGroup> &groups);
};
