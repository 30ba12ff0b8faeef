#pragma once

#include <QIcon>
#include <QWidget>

struct KitStyle;
class HoverIconButton;
class ModernButton;
class QLabel;

// The head of a record page: the back button, a small line telling what is
// shown ("Patient Folder") above its name, and the page's main button
// ("New Folder").
class FolderPageHeader : public QWidget {
    Q_OBJECT
public:
    FolderPageHeader(const KitStyle &style, const QString &kind, const QIcon &actionIcon, const QString &actionLabel,
                     QWidget *parent = nullptr);

    void setRecordName(const QString &name);
    QString recordName() const { return m_name; }

    HoverIconButton *backButton() const { return m_back; }
    ModernButton *actionButton() const { return m_action; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elideName();

    QString m_name;
    HoverIconButton *m_back;
    QLabel *m_nameLabel;
    ModernButton *m_action;
};
