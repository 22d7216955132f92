/*
 * Checks that store item ids are read from the id query value with percent escapes decoded and
 * only leading ASCII digits kept, and that store-host links and displayed pages go to the URL
 * opener while other schemes open nothing.
 */
#include "app/promo/AdWebViewController.h"

#include <gtest/gtest.h>

#include "host/services/UrlOpener.h"

namespace {

TEST(AdWebViewControllerTest, StoreItemIdsAreReadBoundedly)
{
    struct Case {
        std::string url;
        std::optional<long long> id;
    } cases[] = {
        {"https://itunes.apple.com/app/id?id=123456&mt=8", 123456},
        {"https://store/app?id=%31%32%33&x=1", 123},
        {"https://store/app?id=12ab", 12},
        {"https://store/app?a=b=7", std::nullopt},
        {"https://store/app/id999", std::nullopt},
        {"https://store/app?id=&id=5", std::nullopt},
        {"https://store/app?id=%", std::nullopt},
        {"https://store/app?id=%e2%80%8b5", std::nullopt},
        {"https://store/app?id=99999999999999999999999", std::nullopt},
        {"https://store/app?id=" + std::string(5000, '1'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.substr(0, 80));
        // The first id value decides the result: an empty one yields none even when a later id=5
        // follows. A bad escape, a non-ASCII byte or a value beyond long long also yields none.
        EXPECT_EQ(app::promo::AdWebViewController::storeItemId(c.url), c.id);
    }
}

TEST(AdWebViewControllerTest, PagesAndStoreLinksOpenInTheBrowserAndNothingElseOpens)
{
    auto opener = std::make_shared<host::RecordingUrlOpener>();
    app::promo::AdWebViewController controller(opener, "store.example");
    ASSERT_TRUE(controller.initWithFrame({0, 0, 320, 240}));
    EXPECT_TRUE(controller.shouldStartLoadWithRequest("https://maker.example/page"));
    // A link to the store host given at construction is refused for the web view and handed to the
    // opener instead, so it heads the expected list.
    EXPECT_FALSE(controller.shouldStartLoadWithRequest("https://store.example/app?id=5"));
    controller.setTherequest("https://maker.example/page");
    controller.displaySite();
    controller.setTherequest("javascript:alert(1)");
    controller.displaySite();
    EXPECT_EQ(opener->opened(),
              (std::vector<std::string>{"https://store.example/app?id=5", "https://maker.example/page"}));
}

} // namespace
