#pragma once
// Fixtures and helpers of the runtime's tests, shared by every test under tests/game/player.
//  - PlayerTest: a fresh director driven by a manual clock, the renderer connected, a headless GL
//    view with the game's design resolution (1136 x 640), a clean model controller whose resource
//    root is a temporary folder, a fresh settings controller that is loaded (so it saves) with its
//    store in that folder, and afterwards every runtime singleton dropped. Skipped when no headless
//    GL surface can be made on this machine (probed before anything else runs).
//  - PhysicsWorld: a real Box2D world for object tests that need no screen.
//  - RecordingAdapter / installAdapters: ad-network adapters that record what the ad controller
//    asks of them; RecordingServicesPlatform likewise for the platform services.
//  - Model helpers: set an attribute by name, build screen and button models in memory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/GEGeometry.h"
#include "engine/platform/EAGLView.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"
#include "game/physics/RZBox2D.h"
#include "game/services/RZAdObject.h"
#include "game/services/RZServicesPlatform.h"
#include "tests/support/DirectorFixture.h"
#include "tests/support/TestSupport.h"

namespace ge {
class GEScene;
}
class RZModelObjectButton;
class RZModelScreen;

namespace playertest {

// The model's attribute of that name, of that class; null (with a test failure) when it has none.
template <typename Attribute>
Attribute* attribute(RZModel* model, const std::string& name)
{
    ge::GEArray* attributes = model->attributes();
    for (unsigned int i = 0; attributes && i < attributes->count(); i++) {
        auto* candidate = ge::geDynamicCast<RZPAttribute>(attributes->objectAtIndex(i));
        if (candidate && candidate->name().m_sString == name) {
            auto* typed = ge::geDynamicCast<Attribute>(candidate);
            EXPECT_NE(typed, nullptr) << name << " has another type";
            return typed;
        }
    }
    ADD_FAILURE() << model->classNameText() << " has no attribute " << name;
    return nullptr;
}

// A model of the class made here and known to the model controller (so that references by id find
// it), autoreleased.
template <typename Model>
Model* registeredModel()
{
    auto* model = new Model();
    RZModelController::shared()->addModel(model);
    model->autorelease();
    return model;
}

// Sets an enumeration (key), float (value at time 0), boolean or point attribute by name.
void setEnum(RZModel* model, const std::string& name, const std::string& key);
void setFloat(RZModel* model, const std::string& name, float value);
void setBoolean(RZModel* model, const std::string& name, bool value);
void setPoint(RZModel* model, const std::string& name, const ge::GEPoint& value);

// A registered screen model of that name (autoreleased; the controller keeps it).
RZModelScreen* makeScreenModel(const std::string& name);
// A registered button model of the class ("RZModelObjectButton", "RZModelObjectButtonPowerup",
// ...) with the action key, at the position, appended to the screen's children when one is given.
RZModelObjectButton* makeButtonModel(const std::string& className, const std::string& actionKey,
                                     const ge::GEPoint& position, RZModelScreen* screen = nullptr);

// A real world with gravity (0, -10), stepped by 1/60 s with 6 and 6 iterations.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    b2World* world() const { return m_world.get(); }
    void step();
    // A body of the type with a box fixture of the half extents (metres) at the position (metres).
    b2Body* addBox(b2BodyType type, const b2Vec2& position, float halfWidth, float halfHeight);

private:
    std::unique_ptr<b2World> m_world;
};

// An ad-network adapter that records the controller's calls ("showBanner", ...) and keeps the
// request flags the way the live adapters do.
class RecordingAdapter : public RZAdObject {
public:
    explicit RecordingAdapter(std::string name) : name(std::move(name)) {}

    void initAdNetork() override { calls.push_back("initAdNetork"); }
    void initBanner() override { calls.push_back("initBanner"); }
    void initInterstitial() override { calls.push_back("initInterstitial"); }
    void showBanner() override
    {
        calls.push_back("showBanner");
        bannerRequested = true;
    }
    void hideBanner() override
    {
        calls.push_back("hideBanner");
        bannerRequested = false;
    }
    void showInterstitial() override
    {
        calls.push_back("showInterstitial");
        interstitialRequested = true;
    }
    void hideInterstitial() override
    {
        calls.push_back("hideInterstitial");
        interstitialRequested = false;
    }
    void showRewardedVideo() override { calls.push_back("showRewardedVideo"); }
    bool isBannerVisisble() override { return bannerRequested && bannerVisible; }
    bool isRewardedVideoAvialable() override { return rewardedVideoReady; }

    // How many times the call was recorded.
    int count(const std::string& call) const;

    std::string name;
    std::vector<std::string> calls;
    bool bannerVisible = true;
    bool rewardedVideoReady = false;
};

// One recording adapter per adapter class name, installed as the ad controller's lookup.
class RecordingAdapters {
public:
    RecordingAdapters();
    ~RecordingAdapters();
    // The adapter of the class name ("RZAdIAd", "RZAdAdMob", ...), made on first use.
    RecordingAdapter& operator[](const std::string& adapterName);

private:
    std::vector<std::unique_ptr<RecordingAdapter>> m_adapters;
};

// The platform side of the services, recording every call.
class RecordingServicesPlatform : public RZServicesPlatform {
public:
    bool openUrl(const std::string& url) override;
    bool canOpenUrl(const std::string& url) override;
    void shareTextWithScreenshot(const std::string& text) override;
    void showAlert(const std::string& title, const std::string& message, const std::string& cancel,
                   const std::string& ok, std::function<void(int)> answer) override;
    bool memoryStatistics(double* usedMegabytes, double* freeMegabytes) override;
    bool hasGameServices() override { return gameServices; }
    void authenticateLocalPlayer(std::function<void(bool, const std::string&)> done) override;
    void reportScore(const std::string& leaderboardId, int64_t score,
                     std::function<void(bool, const std::string&)> done) override;
    void showLeaderboard(const std::string& leaderboardId) override;
    void loadingDidComplete() override { calls.push_back("loadingDidComplete"); }
    void showCustomFullscreenAd() override { calls.push_back("showCustomFullscreenAd"); }

    std::vector<std::string> calls;
    std::vector<std::string> openableSchemes;
    bool gameServices = true;
    // The last alert's answer callback.
    std::function<void(int)> alertAnswer;
};

class PlayerTest : public testsupport::EngineTest {
protected:
    // The view's pixel size: half the design size, so one pixel is two design points.
    static constexpr int kViewWidth = 568;
    static constexpr int kViewHeight = 320;
    static constexpr float kDesignWidth = 1136.0f;
    static constexpr float kDesignHeight = 640.0f;

    void SetUp() override;
    void TearDown() override;

    // Runs the scene as the director's first scene and its first frame.
    void runScene(ge::GEScene* scene);
    // Writes data/<name> below the resource root; returns the absolute path.
    std::string writeData(const std::string& name, const std::string& contents) const;

    testsupport::TempDir root;
    std::unique_ptr<ge::EAGLView> view;
    RecordingAdapters adapters;
    RecordingServicesPlatform services;

private:
    bool m_bReady = false;
};

} // namespace playertest
