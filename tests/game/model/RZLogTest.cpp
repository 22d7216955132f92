/*
 * Checks RZLog's output on standard output: the "[Quorvel] - " prefix, the formatted message and a
 * newline, with nothing on standard error. The message part is cut to 254 characters, and printf
 * directives inside the arguments are printed as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/RZLog.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(RZLogTest, PrintsTheFormattedMessageWithThePrefixOnStandardOutput)
{
    testsupport::LogCapture log;
    RZLog("[RZModelController] load data(%d) for class from file: %s", 1, "data/x.xml");
    EXPECT_EQ(log.out(), "[Quorvel] - [RZModelController] load data(1) for class from file: data/x.xml\n");
    EXPECT_EQ(log.err(), "");
}

TEST(RZLogTest, CutsMessagesAt254Characters)
{
    struct Case {
        size_t length;
        size_t printed;
    };
    // Lengths on both sides of the 254 cut, plus empty and far-over cases; each pair gives the
    // input length and the count of characters expected to be printed.
    const Case cases[] = {{0, 0}, {253, 253}, {254, 254}, {255, 254}, {300, 254}, {5000, 254}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string message;
        for (size_t i = 0; i < c.length; i++)
            message.push_back(static_cast<char>('a' + i % 26));
        testsupport::LogCapture log;
        RZLog("%s", message.c_str());
        EXPECT_EQ(log.out(), "[Quorvel] - " + message.substr(0, c.printed) + "\n");
    }
}

TEST(RZLogTest, PercentSignsInArgumentsAreNotFormatted)
{
    testsupport::LogCapture log;
    RZLog("name: %s - %f", "100%s", 1.5);
    EXPECT_EQ(log.out(), "[Quorvel] - name: 100%s - 1.500000\n");
}

} // namespace
