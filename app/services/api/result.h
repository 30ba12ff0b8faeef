#pragma once

#include <exception>
#include <utility>
#include <variant>

// The outcome of one call below the repository: the value (Success) or the
// exception that was thrown, of any type (Error).
template <typename T>
using Result = std::variant<T, std::exception_ptr>;

template <typename T>
bool isSuccess(const Result<T> &result)
{
    return std::holds_alternative<T>(result);
}

// The exception of an Error; null for a Success.
template <typename T>
std::exception_ptr errorOf(const Result<T> &result)
{
    const std::exception_ptr *error = std::get_if<std::exception_ptr>(&result);
    return error ? *error : std::exception_ptr();
}

// The value of a Success; an Error rethrows the very exception it holds.
template <typename T>
T valueOrThrow(Result<T> &&result)
{
    if (const std::exception_ptr error = errorOf(result))
        std::rethrow_exception(error);
    return std::get<T>(std::move(result));
}
