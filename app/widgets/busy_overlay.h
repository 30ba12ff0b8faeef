#pragma once

#include <QPointer>
#include <QWidget>

class LoadingWidget;
class QLabel;

// The busy layer of a sync tab (`_buildLoadingOverlay`) or of the folder
// files page: a white veil at 80 % over the whole of it with a 48 px
// progress ring and a text under it (none when the text is empty). While it
// shows, nothing beneath takes input: the covered content is disabled.
class BusyOverlay : public QWidget {
    Q_OBJECT
public:
    BusyOverlay(const QString &text, QWidget *covered, QWidget *tab);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    QString text() const;
    // The veil's opacity, 0.8 unless set.
    void setVeilOpacity(qreal opacity);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> m_covered;
    QLabel *m_text;
    QPointer<LoadingWidget> m_spinner;
    bool m_active = false;
    qreal m_veilOpacity = 0.8;
};
