#include "host/gl/WindowSystem.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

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

} // namespace
