/*
 * Builds the store failure with a fixed message that never names a key.
 */
#include "platform/secret_store_unavailable.h"

SecretStoreUnavailable::SecretStoreUnavailable()
    : std::runtime_error("The secure credential store is unavailable")
{
}
