#pragma once

#include <QWidget>

class QAbstractButton;
class TextMontserrat;

// What a catalogue page shows when its list could not be loaded: what
// failed and a "Retry" button.
class CatalogueFailureView : public QWidget {
    Q_OBJECT
public:
    explicit CatalogueFailureView(const QString &title, QWidget *parent = nullptr);

    void setReason(const QString &reason);
    QString reason() const;
    QAbstractButton *retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    TextMontserrat *m_reason;
    QAbstractButton *m_retry;
};
