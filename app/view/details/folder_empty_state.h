#pragma once

#include <QWidget>

// What the folders page shows when the record has no sub-folders.
class FolderEmptyState : public QWidget {
    Q_OBJECT
public:
    explicit FolderEmptyState(QWidget *parent = nullptr);
};
