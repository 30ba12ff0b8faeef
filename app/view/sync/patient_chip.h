#pragma once

#include <QAbstractButton>

// A patient folder the phone offers, in the Wi-Fi tab: a folder icon, or a
// check mark while its name is selected, the name and "<n> files" under it.
// A selected chip has a dark border. A tap toggles its name.
class PatientChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int maxWidth = 240;

    PatientChip(const QString &name, qint64 fileCount, QWidget *parent = nullptr);

    // Kept apart from the button's text: a name from the phone is never
    // read as a keyboard mnemonic.
    const QString &name() const { return m_name; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QString filesText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    qint64 m_fileCount;
    bool m_selected = false;
};
