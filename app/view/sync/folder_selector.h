#pragma once

#include "widgets/rounded_panel.h"

#include <QCoroTask>

class ActionButton;
class ElidedLabel;
class IconTile;
class QLabel;

// The destination box of a sync tab: a folder tile, "Selected folder" over
// the path on one line (cut with an ellipsis), or "No folder selected" over
// "Click Browse to select", and "Browse" at the right. Browse asks the
// platform's folder chooser; a press while it is open does nothing.
class FolderSelector : public RoundedPanel {
    Q_OBJECT
public:
    explicit FolderSelector(QWidget *parent = nullptr);

    void setFolder(const QString &path);
    QString label() const;
    QString line() const;
    ActionButton *browseButton() const { return m_browse; }

signals:
    void chosen(const QString &path);

private:
    QCoro::Task<> _browse();

    IconTile *m_tile;
    QLabel *m_label;
    ElidedLabel *m_line;
    ActionButton *m_browse;
    bool m_choosing = false;
};
