#include <clocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Numbers are parsed and printed in the C locale everywhere; make sure the tests see that too.
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
