#include <clocale>

#include <gtest/gtest.h>

// LeakSanitizer follows the dynamic thread-local storage of every thread through glibc's
// __tls_get_addr; with this glibc and some memory layouts of the program (the GL driver's
// threads hold such storage) its scan crashes ("Tracer caught signal 11") after the tests have
// passed. Leaks are still found without it. Only read by AddressSanitizer builds.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

int main(int argc, char** argv)
{
    // Numbers are parsed and printed in the C locale everywhere; make sure the tests see that too.
    std::setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
