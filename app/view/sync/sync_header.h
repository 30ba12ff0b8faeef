#pragma once

#include <QWidget>

class ElidedLabel;
class IconTile;
class QLabel;

// The white band above the selected tab: its title in bold and its header
// subtitle, with the tab's icon at the right in the wide form. The compact
// form is denser, lets the subtitle take two lines and shows no icon.
class SyncHeader : public QWidget {
    Q_OBJECT
public:
    explicit SyncHeader(QWidget *parent = nullptr);

    void showTab(int tab);
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);

    QString title() const;
    QString subtitle() const;
    // The subtitle's lines as drawn.
    QStringList subtitleLines() const;
    bool showsIcon() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyLook();
    ElidedLabel *shownSubtitle() const;

    bool m_compact = false;
    QLabel *m_title;
    // One subtitle per form, since the forms differ in size and lines.
    ElidedLabel *m_wideSubtitle;
    ElidedLabel *m_compactSubtitle;
    IconTile *m_icon;
};
