#pragma once

#include <stdexcept>

// The secure credential store could not be reached, refused the call or did
// not answer in time. The text carries no details: they may name the key.
class SecretStoreUnavailable : public std::runtime_error {
public:
    SecretStoreUnavailable();
};
