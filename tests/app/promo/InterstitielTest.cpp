#include "app/promo/Interstitiel.h"

#include <chrono>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "host/net/Reachability.h"
#include "host/services/UrlOpener.h"
#include "host/system/ThreadStart.h"
#include "tests/app/ui/OverlayTestSupport.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"

using app::promo::Interstitiel;
using app::promo::InterstitielEnvironment;
using overlaytest::near;
using testsupport::HttpReply;

namespace {

class RecordingDelegate : public app::promo::InterstitielDelegate {
public:
    void interstitielDidLoad(Interstitiel* interstitiel) override
    {
        loaded.push_back(interstitiel);
        // Whether every picture of the view was already a texture when the view was made.
        bool made = true;
        for (const auto* image : {interstitiel->adButton()->backgroundImage().get(),
                                  interstitiel->imgValidate()->image().get(),
                                  interstitiel->closeButton()->backgroundImage().get()})
            made = made && image && image->hasTexture();
        texturesMadeAhead.push_back(made);
    }
    std::vector<Interstitiel*> loaded;
    std::vector<bool> texturesMadeAhead;
};

// libcurl's loader for this machine's addresses, noting every URL asked of it; a URL of any other
// host is noted and refused without a request, so that nothing a test does leaves the machine.
// (The tests name other servers by address: a name would be looked up.)
class RecordingLoader : public host::UrlLoader {
public:
    host::UrlResult load(const std::string& url, const host::UrlRequestLimits& limits,
                         const std::atomic<bool>* cancelled) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asked.push_back(url);
        }
        const std::string hostName = host::urlHost(url);
        if (hostName != "127.0.0.1" && hostName != "localhost") {
            host::UrlResult refused;
            refused.error = "not a host of this machine";
            return refused;
        }
        return m_curl->load(url, limits, cancelled);
    }
    std::vector<std::string> asked() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_asked;
    }

private:
    std::shared_ptr<host::UrlLoader> m_curl = host::makeCurlUrlLoader();
    mutable std::mutex m_mutex; // guards m_asked
    std::vector<std::string> m_asked;
};

// The whole flow against a feed server on 127.0.0.1, with the settings store in a file of a
// temporary folder and the bundle images made by the test.
class InterstitielTest : public overlaytest::OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QUORVEL_REQUIRE_MACHINE(server.listening(), "a loopback interface to listen on");
        // A 400 x 200 pixel picture, green with a white top row; the bundle's check mark (20 x 10)
        // and close button (16 x 16).
        picture = overlaytest::pngBytes(400, 200, {0, 200, 0, 255}, {255, 255, 255, 255});
        HttpReply image;
        image.contentType = "image/png";
        image.body = picture;
        server.route("/pic.png", image);
        folder.write("validate.png", overlaytest::pngBytes(20, 10, {0, 0, 255, 255}, {0, 0, 255, 255}));
        folder.write("close.png", overlaytest::pngBytes(16, 16, {255, 0, 0, 255}, {255, 0, 0, 255}));
        reopenStore();
        serverUrl = server.url("");
    }

    void TearDown() override
    {
        interstitiel.reset();
        OverlayTest::TearDown();
    }

    // A new store on the same file: what the next launch reads.
    void reopenStore() { store = std::make_shared<host::UserDefaultsStore>(folder.str() + "/UserDefaults.plist"); }

    InterstitielEnvironment environment()
    {
        InterstitielEnvironment e;
        e.reachability = std::make_shared<host::FixedReachability>(reachable);
        e.loader = loader;
        e.store = store;
        e.opener = opener;
        e.tablet = tablet;
        e.serverUrl = serverUrl;
        e.storeLinkHost = "store.example";
        e.resourceFolder = folder.str();
        e.feedLimits.totalTimeoutSeconds = 2;
        e.feedLimits.maxBytes = size_t(1) << 20;
        e.pictureLimits.totalTimeoutSeconds = 2;
        e.pictureLimits.maxBytes = size_t(1) << 20;
        return e;
    }

    void serveFeed(const std::string& text, const std::string& path = Interstitiel::kPhoneFeedPath)
    {
        HttpReply reply;
        reply.body = text;
        server.route(path, reply);
    }
    std::string entry(const std::string& id, const std::string& repeat, const std::string& link,
                      const std::string& image = "/pic.png", const std::string& appName = "promoted",
                      const std::string& itunesId = "")
    {
        return "Id:" + id + ";Repeat:" + repeat + ";Link:" + link + ";Itunesid:" + itunesId +
               ";Image:" + (image.rfind("/", 0) == 0 ? server.url(image) : image) + ";Appname:" + appName + ";\n";
    }

    // One launch: a new interstitial over the overlay, frames until its background work is done
    // (however slowly a loaded machine runs its worker) and its view is made (a few frames after
    // the hand-over, or never), then the half-second fade.
    void launch()
    {
        interstitiel.reset();
        delegate.loaded.clear();
        interstitiel = Interstitiel::create({0, 0, float(kWidth), float(kHeight)}, environment());
        ASSERT_NE(interstitiel, nullptr);
        interstitiel->setDelegate(&delegate);
        overlay->addSubview(interstitiel);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!interstitiel->backgroundWorkDone() && std::chrono::steady_clock::now() < deadline) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(interstitiel->backgroundWorkDone());
        for (int i = 0; i < 60 && !interstitiel->generalView(); i++)
            frames(1);
        frames(31);
        frame.clear();
    }

    std::vector<std::string> recordKeys() const
    {
        std::vector<std::string> keys;
        reopenedValues([&](const std::string& key) { keys.push_back(key); });
        return keys;
    }
    template <typename F>
    void reopenedValues(F each) const
    {
        host::UserDefaultsStore file(folder.str() + "/UserDefaults.plist");
        for (const char* key : {"ad_one", "ad_two", "ad_zero", "ad_known", "ad_good", "ad_last"}) {
            if (file.contains(key))
                each(key);
        }
    }
    std::string storedDisplay(const std::string& key) const
    {
        host::UserDefaultsStore file(folder.str() + "/UserDefaults.plist");
        auto record = file.dictionaryForKey(key);
        return record ? (*record)["Display"] : std::string("(none)");
    }

    testsupport::LoopbackHttpServer server;
    std::shared_ptr<RecordingLoader> loader = std::make_shared<RecordingLoader>();
    testsupport::TempDir folder;
    std::string picture;
    std::shared_ptr<host::UserDefaultsStore> store;
    std::shared_ptr<host::RecordingUrlOpener> opener =
        std::make_shared<host::RecordingUrlOpener>(std::vector<std::string>{"http", "https", "installedgame"});
    host::NetworkStatus reachable = host::NetworkStatus::reachableViaWiFi;
    bool tablet = false;
    std::string serverUrl;
    RecordingDelegate delegate;
    std::shared_ptr<Interstitiel> interstitiel;
};

TEST_F(InterstitielTest, AGoodFeedShowsThePictureLaidOutOverTheGameAndCountsIt)
{
    serveFeed(entry("one", "3", server.url("/app")));
    launch();
    ASSERT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(delegate.loaded[0], interstitiel.get());
    // The pictures became textures over the frames before the view was made, not in the frame
    // that first draws it.
    EXPECT_TRUE(delegate.texturesMadeAhead[0]);
    EXPECT_TRUE(interstitiel->openAd());
    EXPECT_EQ(server.requests()[0], std::string(Interstitiel::kPhoneFeedPath) + "?app=zun&orientation=portrait");
    EXPECT_EQ(storedDisplay("ad_one"), "1");

    // 200 x 100 points fitted into 320 x 240 with 12 points of margin: 308 x 154, centred.
    const app::ui::OverlayRect picture = interstitiel->adButton()->frame();
    EXPECT_FLOAT_EQ(picture.x, 6);
    EXPECT_FLOAT_EQ(picture.y, 43);
    EXPECT_FLOAT_EQ(picture.width, 308);
    EXPECT_FLOAT_EQ(picture.height, 154);
    const app::ui::OverlayRect check = interstitiel->imgValidate()->frame();
    EXPECT_FLOAT_EQ(check.x, 289);
    EXPECT_FLOAT_EQ(check.y, 182);
    EXPECT_FALSE(interstitiel->imgValidate()->isHidden());
    const app::ui::OverlayRect close = interstitiel->closeButton()->frame();
    EXPECT_FLOAT_EQ(close.x, 11);
    EXPECT_FLOAT_EQ(close.y, 176);

    // On screen after the fade: the picture (its top row white), the check mark, the close
    // button, and the backdrop at 0.8 over the game's black.
    EXPECT_FLOAT_EQ(interstitiel->generalView()->alpha(), 1.0f);
    EXPECT_TRUE(near(pixel(160, 120), {0, 200, 0, 255}));
    EXPECT_GT(pixel(160, 43)[0], 150); // the white top row, filtered
    EXPECT_TRUE(near(pixel(295, 186), {0, 0, 255, 255}));
    EXPECT_TRUE(near(pixel(15, 180), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(160, 20), {0, 0, 0, 255}));

    // The interstitial is modal: a tap on the backdrop beside the picture stays with it and does
    // nothing; the picture opens the link; close fades out, and the game takes taps again.
    game->forget();
    tap(0, 160, 10);
    EXPECT_TRUE(game->began.empty());
    EXPECT_EQ(interstitiel->superview(), &overlay->rootView());
    EXPECT_TRUE(opener->opened().empty());
    tap(0, 160, 120);
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{server.url("/app")}));
    EXPECT_TRUE(game->began.empty());
    tap(0, 15, 180);
    EXPECT_EQ(interstitiel->superview(), &overlay->rootView());
    frames(31);
    EXPECT_EQ(interstitiel->superview(), nullptr);
    tap(0, 160, 10);
    EXPECT_EQ(game->began.size(), 1u);
}

TEST_F(InterstitielTest, TabletsAskForTheirFeedAndKeepThePicturesSize)
{
    tablet = true;
    serveFeed(entry("one", "3", server.url("/app"), "/pic.png", "promoted", "12345"), Interstitiel::kTabletFeedPath);
    launch();
    ASSERT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(server.requests()[0], std::string(Interstitiel::kTabletFeedPath) + "?app=zun&orientation=portrait");
    const app::ui::OverlayRect picture = interstitiel->adButton()->frame();
    EXPECT_FLOAT_EQ(picture.x, 60);
    EXPECT_FLOAT_EQ(picture.y, 70);
    EXPECT_FLOAT_EQ(picture.width, 200);
    EXPECT_FLOAT_EQ(picture.height, 100);
    // A store id: no product sheet here, the link opens.
    interstitiel->openAdAction();
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{server.url("/app")}));
}

TEST_F(InterstitielTest, RepeatCountsAcrossLaunches)
{
    serveFeed(entry("zero", "0", server.url("/z")) + entry("one", "3", server.url("/a")) +
              entry("two", "1", server.url("/b")));
    const char* expected[][2] = {{"ad_zero", "1"}, {"ad_one", "1"}, {"ad_one", "2"}, {"ad_one", "3"},
                                 {"ad_two", "1"}};
    for (auto& [key, display] : expected) {
        SCOPED_TRACE(std::string(key) + " " + display);
        reopenStore();
        launch();
        ASSERT_EQ(delegate.loaded.size(), 1u);
        EXPECT_EQ("ad_" + interstitiel->adDico().at("Id"), key);
        EXPECT_EQ(interstitiel->adDico().at("Display"), display);
        EXPECT_EQ(storedDisplay(key), display);
    }
    // Everything shown as often as it may be: nothing more.
    reopenStore();
    launch();
    EXPECT_TRUE(delegate.loaded.empty());
    EXPECT_FALSE(interstitiel->openAd());
    EXPECT_EQ(storedDisplay("ad_one"), "3");
}

TEST_F(InterstitielTest, SkippedEntriesAndKnownRecordsWithoutALink)
{
    // Known record without a link: counted and shown without a link test; its picture closes.
    store->setDictionary("ad_known", {{"Id", "known"}, {"Repeat", "5"}, {"Link", ""}, {"Itunesid", ""},
                                      {"Image", server.url("/pic.png")}, {"Display", "1"}});
    serveFeed(entry("nolink", "3", "") + entry("installed", "3", server.url("/i"), "/pic.png", "installedgame") +
              entry("known", "3", ""));
    launch();
    ASSERT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(interstitiel->adDico().at("Id"), "known");
    EXPECT_EQ(storedDisplay("ad_known"), "2");
    EXPECT_TRUE(interstitiel->imgValidate()->isHidden());
    tap(0, 160, 120);
    frames(31);
    EXPECT_EQ(interstitiel->superview(), nullptr);
    EXPECT_TRUE(opener->opened().empty());
    // The installed app was asked about by its scheme; the skipped entries were not stored.
    auto asked = opener->asked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "installedgame://"), asked.end());
    host::UserDefaultsStore file(folder.str() + "/UserDefaults.plist");
    EXPECT_FALSE(file.contains("ad_nolink"));
    EXPECT_FALSE(file.contains("ad_installed"));
}

TEST_F(InterstitielTest, HostileEntriesAreSkippedAndNothingUnsafeIsStoredOrOpened)
{
    std::string hostile = entry(std::string("ctl\x01id"), "3", server.url("/a")) +
                          entry(std::string(65, 'x'), "3", server.url("/a")) +
                          entry("scheme", "3", "javascript:alert(1)") +
                          entry("file", "3", "file:///etc/passwd") +
                          entry("ftpimage", "3", server.url("/a"), "ftp://127.0.0.1/pic.png") +
                          entry("good", "3", server.url("/good"), "/pic.png", "installedgame:x");
    serveFeed(hostile);
    launch();
    ASSERT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(interstitiel->adDico().at("Id"), "good");
    host::UserDefaultsStore file(folder.str() + "/UserDefaults.plist");
    for (const char* key : {"ad_scheme", "ad_file", "ad_ftpimage"}) {
        EXPECT_FALSE(file.contains(key)) << key;
    }
    // "installedgame:x" is no URL scheme, so no installed app: never asked about as "installedgame".
    for (const std::string& asked : opener->asked()) {
        EXPECT_NE(asked, "installedgame://");
    }
    tap(0, 160, 120);
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{server.url("/good")}));
}

TEST_F(InterstitielTest, BadRepliesShowNothingCountNothingAndOpenNothing)
{
    auto feedTo = [&](const std::string& image) { return entry("one", "3", server.url("/app"), image); };
    struct Case {
        const char* name;
        HttpReply feed;
        HttpReply image;
    };
    auto reply = [](std::string body) {
        HttpReply r;
        r.body = std::move(body);
        return r;
    };
    HttpReply missing;
    missing.status = 404;
    HttpReply garbage;
    garbage.raw = true;
    garbage.body = "\x16\x03\x01 not http at all";
    HttpReply huge = reply(feedTo("/pic.png"));
    huge.generatedBytes = size_t(100) << 20;
    HttpReply slow = reply(feedTo("/pic.png"));
    slow.delayMilliseconds = 60000;
    HttpReply toFtp;
    toFtp.status = 302;
    toFtp.headers = {"Location: ftp://127.0.0.1/feed"};
    HttpReply notAnImage = reply("GIF89a this is no picture");
    HttpReply binaryFeed = reply(std::string("Id:\xff\xfe;Repeat:1;") + feedTo("/pic.png"));

    std::vector<Case> cases = {
        {"feed 404", missing, reply(picture)},
        {"feed garbage", garbage, reply(picture)},
        {"feed huge", huge, reply(picture)},
        {"feed slow", slow, reply(picture)},
        {"feed redirected to ftp", toFtp, reply(picture)},
        {"feed not ASCII", binaryFeed, reply(picture)},
        {"feed without entries", reply("<html>maintenance</html>"), reply(picture)},
        {"empty feed", reply(""), reply(picture)},
        {"picture not an image", reply(feedTo("/pic.png")), notAnImage},
        {"picture 404", reply(feedTo("/pic.png")), missing},
        {"picture redirected to ftp", reply(feedTo("/pic.png")), toFtp},
        {"picture huge", reply(feedTo("/pic.png")), huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.route(Interstitiel::kPhoneFeedPath, c.feed);
        server.route("/pic.png", c.image);
        launch();
        EXPECT_TRUE(delegate.loaded.empty());
        EXPECT_FALSE(interstitiel->openAd());
        EXPECT_EQ(interstitiel->generalView(), nullptr);
        EXPECT_TRUE(recordKeys().empty());
        EXPECT_TRUE(opener->opened().empty());
    }

    // Without a network a server out on the internet is not even asked.
    size_t before = loader->asked().size();
    reachable = host::NetworkStatus::notReachable;
    serverUrl = "http://203.0.113.9:" + std::to_string(server.port());
    server.route(Interstitiel::kPhoneFeedPath, reply(feedTo("/pic.png")));
    server.route("/pic.png", reply(picture));
    launch();
    EXPECT_TRUE(delegate.loaded.empty());
    EXPECT_EQ(loader->asked().size(), before);

    // Once the picture is there, the same promotion shows as first seen.
    reachable = host::NetworkStatus::reachableViaWWAN;
    serverUrl = server.url("");
    launch();
    ASSERT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(storedDisplay("ad_one"), "1");
}

TEST_F(InterstitielTest, TenThousandEntriesAreScannedOffTheMainThread)
{
    std::string feed;
    for (int i = 0; i < 10000; i++)
        feed += "Id:n" + std::to_string(i) + ";Repeat:1;Link:;Itunesid:;Image:http://a/b;Appname:x;";
    feed += entry("last", "1", server.url("/last"));
    ASSERT_LT(feed.size(), size_t(1) << 20);
    serveFeed(feed);
    launch();
    ASSERT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(interstitiel->adDico().at("Id"), "last");
}

TEST_F(InterstitielTest, DamagedRecordsAreReadAgainFromTheFeed)
{
    struct Case {
        const char* name;
        std::function<void(host::UserDefaultsStore&)> damage;
    } cases[] = {
        {"not a dictionary", [](host::UserDefaultsStore& s) { s.setString("ad_one", "garbage"); }},
        {"a number", [](host::UserDefaultsStore& s) { s.setInteger("ad_one", 12); }},
        {"link of another scheme",
         [](host::UserDefaultsStore& s) {
             s.setDictionary("ad_one", {{"Id", "one"}, {"Repeat", "9"}, {"Link", "file:///etc/passwd"},
                                        {"Image", "http://127.0.0.1:1/x.png"}, {"Display", "1"}});
         }},
        {"fields missing", [](host::UserDefaultsStore& s) { s.setDictionary("ad_one", {{"Display", "7"}}); }},
        {"control characters",
         [](host::UserDefaultsStore& s) {
             s.setDictionary("ad_one", {{"Id", "one"}, {"Repeat", "9\n"}, {"Link", ""},
                                        {"Image", "http://127.0.0.1:1/x.png"}, {"Display", "1"}});
         }},
    };
    serveFeed(entry("one", "3", server.url("/app")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reopenStore();
        store->removeValue("ad_one");
        c.damage(*store);
        store->synchronize();
        launch();
        ASSERT_EQ(delegate.loaded.size(), 1u);
        EXPECT_EQ(storedDisplay("ad_one"), "1");
        EXPECT_EQ(interstitiel->adDico().at("Link"), server.url("/app"));
    }
}

TEST_F(InterstitielTest, DestroyingItWhileTheFeedIsSlowEndsTheWorkAndDeliversNothing)
{
    HttpReply slow;
    slow.delayMilliseconds = 60000;
    server.route(Interstitiel::kPhoneFeedPath, slow);
    interstitiel = Interstitiel::create({0, 0, float(kWidth), float(kHeight)}, environment());
    interstitiel->setDelegate(&delegate);
    overlay->addSubview(interstitiel);
    for (int i = 0; i < 500 && server.requestCount() == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Frames go on while the feed hangs.
    frames(10);
    EXPECT_FALSE(interstitiel->backgroundWorkDone());
    interstitiel->removeFromSuperview();
    interstitiel.reset(); // waits for the worker, which the cancel has woken
    frames(5);
    EXPECT_TRUE(delegate.loaded.empty());
    EXPECT_TRUE(recordKeys().empty());
}

// Where reachability sees no network (only the loopback), a server on this machine or the local
// network is asked all the same and shows its promotion; any other is held back without a
// request, and the log says so once for each launch.
TEST_F(InterstitielTest, WithoutANetworkOnlyALocalServerIsAsked)
{
    reachable = host::NetworkStatus::notReachable;
    const std::string port = std::to_string(server.port());
    struct Case {
        std::string server;
        bool asked;
    };
    const Case cases[] = {
        {server.url(""), true},
        {"http://localhost:" + port, true},
        {"http://203.0.113.9:" + port, false},
        {"https://[2001:db8::9]:" + port, false},
    };
    const std::string heldBack = "[Interstitiel] no network is reachable: the cross-promotion server ";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        store->removeValue("ad_one");
        serveFeed(entry("one", "3", server.url("/app")));
        serverUrl = c.server;
        const size_t before = loader->asked().size();
        testsupport::LogCapture log;
        launch();
        const std::vector<std::string> asked = loader->asked();
        const std::string said = log.all();
        if (c.asked) {
            ASSERT_EQ(asked.size(), before + 2) << said;
            EXPECT_EQ(asked[before], c.server + Interstitiel::kPhoneFeedPath + Interstitiel::kFeedQuery);
            EXPECT_EQ(delegate.loaded.size(), 1u);
            EXPECT_EQ(said.find(heldBack), std::string::npos) << said;
        } else {
            EXPECT_EQ(asked.size(), before);
            EXPECT_TRUE(delegate.loaded.empty());
            const size_t first = said.find(heldBack + c.server + " is not asked");
            ASSERT_NE(first, std::string::npos) << said;
            EXPECT_EQ(said.find(heldBack, first + 1), std::string::npos);
        }
    }
}

// Without a server, or with one that is no http or https address, nothing is asked of any server
// and the log says why, once.
// Its background work waits on the network: when the system refuses the thread for it, this
// launch shows no promotion, asks nothing, counts nothing and says so; the next launch is as usual.
TEST_F(InterstitielTest, WithoutABackgroundThreadNoPromotionIsShownThisTime)
{
    serveFeed(entry("one", "3", "http://promoted.example/page"));
    {
        testsupport::LogCapture log;
        host::ThreadStartRefusal refusal;
        launch();
        EXPECT_EQ(refusal.refusedStarts(), 1);
        EXPECT_EQ(testsupport::occurrences(log.err(), "[Threads] the cross-promotion worker could not be started "
                                                      "(Resource temporarily unavailable): no promotion is shown\n"),
                  1u);
    }
    EXPECT_TRUE(delegate.loaded.empty());
    EXPECT_EQ(interstitiel->generalView(), nullptr);
    EXPECT_FALSE(interstitiel->takesTouches());
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(recordKeys().empty());
    // Made once: a second start is refused whether or not the first had its thread.
    EXPECT_FALSE(interstitiel->initWithFrame({0, 0, float(kWidth), float(kHeight)}));
    launch();
    EXPECT_EQ(delegate.loaded.size(), 1u);
    EXPECT_EQ(storedDisplay("ad_one"), "1");
}

TEST_F(InterstitielTest, WithoutAUsableServerNothingIsAskedAndTheLogSaysWhy)
{
    struct Case {
        std::string server;
        const char* line;
    };
    const Case cases[] = {
        {"", "[Interstitiel] no cross-promotion server is set (QUORVEL_PROMO_SERVER): no promotion is asked for"},
        {"ftp://127.0.0.1", "is not an http or https address: no promotion is asked for"},
        {"127.0.0.1:80", "is not an http or https address: no promotion is asked for"},
    };
    serveFeed(entry("one", "3", "http://promoted.example/page"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        serverUrl = c.server;
        testsupport::LogCapture log;
        launch();
        EXPECT_TRUE(delegate.loaded.empty());
        EXPECT_EQ(server.requestCount(), 0u);
        const std::string err = log.all();
        const size_t first = err.find(c.line);
        ASSERT_NE(first, std::string::npos) << err;
        EXPECT_EQ(err.find(c.line, first + 1), std::string::npos);
    }
    // Pointed at the server, the same launch asks for the feed and shows the promotion.
    serverUrl = server.url("");
    launch();
    EXPECT_EQ(delegate.loaded.size(), 1u);
    EXPECT_GT(server.requestCount(), 0u);
}

} // namespace
