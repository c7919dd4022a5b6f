// Unit test of the function Ketterby's main calls.
#include "Ketterby.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(FunctionA, WritesItsLineAndReturnsNullWhateverItIsGiven)
{
    int ignored = 7;
    // cppcheck-suppress constVariable ; function_A takes a pointer to non-const
    void *const args[] = {nullptr, &ignored};
    for (void *arg : args) {
        testing::internal::CaptureStdout();
        void *result = function_A(arg);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Function A Called!!!\n");
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(ignored, 7);
    }
}

} // namespace
