// Test-side input and output: the whole text of a checked-in file, and what
// a call writes to standard output.
#ifndef TEST_IO_H
#define TEST_IO_H

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// Returns the file's bytes as they are; fails the test when it cannot be read.
inline std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Returns what body writes to standard output.
template <typename Body> std::string captured(Body body)
{
    testing::internal::CaptureStdout();
    body();
    return testing::internal::GetCapturedStdout();
}

#endif
