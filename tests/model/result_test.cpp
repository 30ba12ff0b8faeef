/*
 * Checks that a Result holds either a value or a std::exception_ptr: a success reports isSuccess,
 * has no error and yields its value from valueOrThrow, while an error rethrows the stored
 * exception with its dynamic type.
 */
#include "services/api/result.h"

#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>

namespace {

// A plain struct, not derived from std::exception, shows that an object of any type comes back
// from the rethrow.
struct Refusal {
    int status;
};

TEST(ResultTest, SuccessGivesItsValue)
{
    Result<QString> result = QStringLiteral("body");
    EXPECT_TRUE(isSuccess(result));
    EXPECT_FALSE(errorOf(result));
    EXPECT_EQ(valueOrThrow(std::move(result)), QStringLiteral("body"));
}

TEST(ResultTest, ErrorRethrowsTheVeryObjectOfAnyType)
{
    Result<QString> result = std::make_exception_ptr(Refusal{403});
    EXPECT_FALSE(isSuccess(result));
    ASSERT_TRUE(errorOf(result));
    try {
        valueOrThrow(std::move(result));
        FAIL() << "an Error must rethrow";
    } catch (const Refusal &refusal) {
        EXPECT_EQ(refusal.status, 403);
    }

    // A caught exception kept as an Error keeps its dynamic type.
    Result<int> caught = 0;
    try {
        throw std::out_of_range("index");
    } catch (...) {
        // current_exception inside the catch-all captures the std::out_of_range itself, not a copy
        // sliced to a base.
        caught = std::current_exception();
    }
    EXPECT_THROW(valueOrThrow(std::move(caught)), std::out_of_range);
}

} // namespace
