#pragma once

#include <QWidget>

class HoverIconButton;
class ModernButton;
class QLabel;

// The head of the folders page: the back button, "Patient Folder" above the
// record's name, and "New Folder".
class FolderPageHeader : public QWidget {
    Q_OBJECT
public:
    explicit FolderPageHeader(QWidget *parent = nullptr);

    void setRecordName(const QString &name);
    QString recordName() const { return m_name; }

    HoverIconButton *backButton() const { return m_back; }
    ModernButton *newFolderButton() const { return m_newFolder; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideName();

    QString m_name;
    HoverIconButton *m_back;
    QLabel *m_nameLabel;
    ModernButton *m_newFolder;
};
