#pragma once

#include <QAbstractButton>

class QVariantAnimation;

// One choice of the duplicate dialog: an icon, a title over a description,
// and a round mark at the right. The chosen tile has a dark border, a pale
// blue fill and a filled mark with a check; the change fades over 180 ms.
class DuplicateModeTile : public QAbstractButton {
    Q_OBJECT
public:
    DuplicateModeTile(const char *iconName, const QString &title, const QString &description,
                      QWidget *parent = nullptr);

    const QString &description() const { return m_description; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    QString m_description;
    QVariantAnimation *m_fade;
    qreal m_chosen = 0; // 0 for the other look, 1 for the chosen one
};
