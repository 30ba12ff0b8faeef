/*
 * Latches cancellation once and notifies watchers through the cancelled signal.
 */
#include "platform/firebase/transfer_cancel_token.h"

void TransferCancelToken::cancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    emit cancelled();
}
