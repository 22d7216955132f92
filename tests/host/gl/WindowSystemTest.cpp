#include "host/gl/WindowSystem.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/gl/SDLWindowContext.h"
#include "tests/support/TestSupport.h"

namespace {

// Sets or clears environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    void set(const char* name, const char* value)
    {
        remember(name);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        for (auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void remember(const char* name)
    {
        for (auto& entry : m_saved) {
            if (entry.first == name)
                return;
        }
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST(WindowSystemTest, ADisplayIsSeenOnlyWhereAWindowWouldShow)
{
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool available;
    } cases[] = {
        {nullptr, nullptr, nullptr, false}, {":0", nullptr, nullptr, true},       {nullptr, "wayland-0", nullptr, true},
        {"", "", nullptr, false},           {":0", nullptr, "offscreen", false}, {nullptr, nullptr, "dummy", false},
        {nullptr, nullptr, "kmsdrm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-")
                                        << " " << (c.driver ? c.driver : "-"));
        ScopedEnvironment environment;
        environment.set("DISPLAY", c.display);
        environment.set("WAYLAND_DISPLAY", c.wayland);
        environment.set("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(host::windowSystemAvailable(), c.available);
    }
}


// A display that is named but does not answer: SDL would fall back to an invisible driver, and
// the window context refuses that instead (so that the program runs headless and says why).
TEST(WindowSystemTest, AStaleDisplayGivesNoInvisibleWindow)
{
    // Independent probe: no X server listens on display 97 here.
    if (::access("/tmp/.X11-unix/X97", F_OK) == 0)
        GTEST_SKIP() << "an X server answers on :97";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A child process: the environment, SDL's hints and its video state stay this test's.
        ::setenv("DISPLAY", ":97", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("SDL_VIDEODRIVER");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
        testsupport::LogCapture log;
        std::unique_ptr<host::SDLWindowContext> window = host::SDLWindowContext::create("stale", 64, 64, false);
        bool right = !window && log.err().find("no window system answered (DISPLAY=:97") != std::string::npos;
        ::_exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
