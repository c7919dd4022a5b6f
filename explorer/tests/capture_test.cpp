// The output capture: what a call writes comes back whole, byte for byte,
// call after call, also once the temporary file has started again, and
// standard output works as before afterwards.
#include "capture.h"
#include "test_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

TEST(Capture, GivesEachCallItsOwnBytes)
{
    EXPECT_EQ(printed([] {}), "");
    EXPECT_EQ(printed([] { std::printf("a\n%d", 5); }), "a\n5");
    std::string bytes;
    for (int b = 1; b < 256; b++)
        bytes += static_cast<char>(b);
    EXPECT_EQ(printed([&] { std::fwrite(bytes.data(), 1, bytes.size(), stdout); }), bytes);
    // Three calls of 600 KB each: the file starts again on the way.
    for (const char c : {'x', 'y', 'z'}) {
        const std::string big(600000, c);
        EXPECT_EQ(printed([&] { std::fputs(big.c_str(), stdout); }), big);
    }
    EXPECT_EQ(captured([] { std::printf("after\n"); }), "after\n");
}

// A capture inside another redirection of standard output gives that one
// back when it ends.
TEST(Capture, PutsBackTheDescriptorItFound)
{
    const std::string outer = captured([] {
        std::printf("before ");
        EXPECT_EQ(printed([] { std::printf("inner"); }), "inner");
        std::printf("after");
    });
    EXPECT_EQ(outer, "before after");
}

} // namespace
