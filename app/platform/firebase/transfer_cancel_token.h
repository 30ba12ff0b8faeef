#pragma once

#include <QObject>

// Lets a caller abort a running transfer. The transfer watches the token; the
// caller keeps it alive for as long as it may want to cancel.
class TransferCancelToken : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Idempotent; emits cancelled() the first time.
    void cancel();
    bool isCancelled() const { return m_cancelled; }

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};
