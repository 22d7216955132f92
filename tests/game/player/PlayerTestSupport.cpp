/*
 * Builds the shared pieces the runtime tests stand on: attribute setters that look up an attribute
 * by name, factories for screen and button models registered with the model controller, a Box2D
 * world stepped at a fixed rate, recording doubles for the ad adapters and the platform services,
 * and the PlayerTest fixture. SetUp orders its steps so the folders, file, defaults and settings
 * singletons start over in a temporary resource root before the headless GL view is made. TearDown
 * undoes them, dropping scenes first while the GL context still exists. The recording doubles
 * append strings to their calls lists, which tests then count or search.
 */
#include "tests/game/player/PlayerTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioEngine.h"
#include "engine/base/GEArray.h"
#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEConfiguration.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GERenderHooks.h"
#include "engine/render/GEStatsLabels.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/model/interface/RZModelObjectButtonFacebook.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/interface/RZModelObjectButtonPurchase.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/services/RZAdController.h"
#include "game/services/RZServices.h"
#include "host/gl/GLSurface.h"
#include "host/storage/Folders.h"
#include "host/storage/UserDefaultsStore.h"
#include "tests/support/MachineProbes.h"

using namespace ge;

namespace playertest {

// Each setter does nothing when the lookup returns null. The lookup has already added a test
// failure, so a misspelt name fails the test without crashing here.
void setEnum(RZModel* model, const std::string& name, const std::string& key)
{
    if (auto* value = attribute<RZPAttributeEnum>(model, name))
        value->setStringValue(key);
}

void setFloat(RZModel* model, const std::string& name, float value)
{
    if (auto* attributeValue = attribute<RZPAttributeFloat>(model, name))
        attributeValue->setValue(value, 0.0f);
}

void setBoolean(RZModel* model, const std::string& name, bool value)
{
    if (auto* attributeValue = attribute<RZPAttributeBoolean>(model, name))
        attributeValue->setValue(value);
}

void setPoint(RZModel* model, const std::string& name, const GEPoint& value)
{
    if (auto* attributeValue = attribute<RZPAttributePoint>(model, name))
        attributeValue->setValue(value, 0.0f);
}

// The screen is registered before it is autoreleased, so the controller's reference is already in
// place when the pool releases its own.
RZModelScreen* makeScreenModel(const std::string& name)
{
    auto* screen = new RZModelScreen(name);
    RZModelController::shared()->addModel(screen);
    screen->autorelease();
    return screen;
}

RZModelObjectButton* makeButtonModel(const std::string& className, const std::string& actionKey,
                                     const GEPoint& position, RZModelScreen* screen)
{
    RZModelObjectButton* button = nullptr;
    // Only the three named subclasses get their own types. Any other name, including
    // "RZModelObjectButton" itself, is passed to the plain button's constructor.
    if (className == "RZModelObjectButtonPowerup")
        button = new RZModelObjectButtonPowerup();
    else if (className == "RZModelObjectButtonPurchase")
        button = new RZModelObjectButtonPurchase();
    else if (className == "RZModelObjectButtonFacebook")
        button = new RZModelObjectButtonFacebook();
    else
        button = new RZModelObjectButton(className);
    // The power-up and purchase buttons keep their key under another name.
    const bool renamed = className == "RZModelObjectButtonPowerup" || className == "RZModelObjectButtonPurchase";
    // For example, "RZModelObjectButtonPowerup" with key "40" sets "Powerup Selection", while
    // "RZModelObjectButton" with "kStartButton" sets "Action". A missing attribute fails the test
    // through the lookup.
    setEnum(button, renamed ? "Powerup Selection" : "Action", actionKey);
    button->setPosition(position);
    RZModelController::shared()->addModel(button);
    button->autorelease();
    // The button is appended after registration, so the screen's child order follows the order of
    // the calls.
    if (screen)
        screen->children()->addObject(button);
    return button;
}

// The world is owned by the unique_ptr and created with gravity of 10 down the y axis.
PhysicsWorld::PhysicsWorld() : m_world(std::make_unique<b2World>(b2Vec2(0.0f, -10.0f))) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step()
{
    // One fixed 1/60 s step with 6 velocity and 6 position iterations. Physics advances only when
    // a test calls this.
    m_world->Step(1.0f / 60.0f, 6, 6);
}

b2Body* PhysicsWorld::addBox(b2BodyType type, const b2Vec2& position, float halfWidth, float halfHeight)
{
    b2BodyDef definition;
    definition.type = type;
    definition.position = position;
    // Box2D owns the body and frees it with the world, so callers never delete it.
    b2Body* body = m_world->CreateBody(&definition);
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    // Density 1 makes a dynamic box's mass equal to its area. For example, half extents 0.5 and
    // 0.5 give a 1 x 1 box of mass 1.
    body->CreateFixture(&shape, 1.0f);
    return body;
}

// Counts exact matches only, so "showBanner" is not counted for "showBannerX".
int RecordingAdapter::count(const std::string& call) const
{
    int found = 0;
    for (const std::string& recorded : calls)
        found += recorded == call ? 1 : 0;
    return found;
}

RecordingAdapters::RecordingAdapters()
{
    // The lookup captures this, which is why the destructor clears it. Unknown names create a new
    // adapter instead of returning null, so the controller always gets an object.
    RZAdController::setAdapterLookup([this](const std::string& name) -> RZAdObject* { return &(*this)[name]; });
}

RecordingAdapters::~RecordingAdapters()
{
    RZAdController::setAdapterLookup(nullptr);
}

// The linear search keeps one adapter per name. The unique_ptrs keep returned references valid
// when the vector grows.
RecordingAdapter& RecordingAdapters::operator[](const std::string& adapterName)
{
    for (auto& adapter : m_adapters)
        if (adapter->name == adapterName)
            return *adapter;
    m_adapters.push_back(std::make_unique<RecordingAdapter>(adapterName));
    return *m_adapters.back();
}

bool RecordingServicesPlatform::openUrl(const std::string& url)
{
    // Every URL reports success, whatever canOpenUrl would say.
    calls.push_back("openUrl " + url);
    return true;
}

bool RecordingServicesPlatform::canOpenUrl(const std::string& url)
{
    for (const std::string& scheme : openableSchemes)
        if (url.rfind(scheme, 0) == 0)
            return true;
    return false;
}

void RecordingServicesPlatform::shareTextWithScreenshot(const std::string& text)
{
    calls.push_back("share " + text);
}

void RecordingServicesPlatform::showAlert(const std::string& title, const std::string& message,
                                          const std::string& cancel, const std::string& ok,
                                          std::function<void(int)> answer)
{
    calls.push_back("alert " + title + "|" + message + "|" + cancel + "|" + ok);
    // Only the latest callback is kept; a test answers the alert by calling alertAnswer itself.
    alertAnswer = std::move(answer);
}

bool RecordingServicesPlatform::memoryStatistics(double* usedMegabytes, double* freeMegabytes)
{
    // Fixed figures: 100 MB used and 50 MB free.
    calls.push_back("memoryStatistics");
    *usedMegabytes = 100.0;
    *freeMegabytes = 50.0;
    return true;
}

void RecordingServicesPlatform::authenticateLocalPlayer(std::function<void(bool, const std::string&)> done)
{
    calls.push_back("authenticate");
    // Success is reported synchronously with an empty message, so the caller's continuation runs
    // inside this call.
    if (done)
        done(true, "");
}

void RecordingServicesPlatform::reportScore(const std::string& leaderboardId, int64_t score,
                                            std::function<void(bool, const std::string&)> done)
{
    // For example, board "b" and score 1200 record "reportScore b 1200".
    calls.push_back("reportScore " + leaderboardId + " " + std::to_string(score));
    if (done)
        done(true, "");
}

void RecordingServicesPlatform::showLeaderboard(const std::string& leaderboardId)
{
    calls.push_back("showLeaderboard " + leaderboardId);
}

void PlayerTest::SetUp()
{
    // The test is skipped rather than failed on machines without the context. Every later step
    // assumes GL exists.
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasHeadlessGL(), "a headless OpenGL ES context");
    // Mesa's software rasteriser starts a thread per core and context otherwise.
    setenv("LP_NUM_THREADS", "2", 0);
    // The folders point into the temporary root before the file-utils and user-default singletons
    // are purged, so their next creation uses these folders.
    host::setResourceRoot(root.str());
    std::filesystem::create_directories(root.path() / "documents");
    host::setDocumentsFolder((root.path() / "documents").string());
    GEFileUtils::purgeFileUtils();
    GEUserDefault::purgeSharedUserDefault();
    // The process-wide store opens its file in the documents folder of its first use: each test
    // starts from an empty store in its own folder, not from the progress an earlier test saved.
    host::UserDefaultsStore::resetStandard();
    // Before the director exists: its creation reads the texture defaults.
    geConnectRendererToDirector();
    geConnectTextToDirector();
    EngineTest::SetUp();

    host::GLSurfaceOptions options;
    options.headless = true;
    options.width = kViewWidth;
    options.height = kViewHeight;
    EAGLView::setSurfaceOptions(options);
    // If the view cannot be made, the assertion returns from SetUp and m_bReady stays false.
    view = EAGLView::viewWithFrame(GERect(0, 0, float(kViewWidth), float(kViewHeight)), kEAGLColorFormatRGBA8,
                                   kGLDepthComponent16);
    ASSERT_NE(view, nullptr) << "the headless GL view could not be made";
    GEEGLView* glView = GEEGLView::sharedOpenGLView();
    director->setOpenGLView(glView);
    // With 1136 x 640 designed onto a 568 x 320 view, both axes scale by exactly 0.5.
    glView->setDesignResolutionSize(kDesignWidth, kDesignHeight, kPolicyCover);
    GEConfiguration::sharedConfiguration()->gatherGPUInfo();

    RZModelController::shared()->clean();
    RZPSettingsController::resetShared();
    // Load reads the store that was reset above, so each test starts with no saved progress.
    RZPSettingsController::shared()->load();
    // The services take the member's address; TearDown clears it before the fixture is destroyed.
    RZServices::setPlatform(&services);
    m_bReady = true;
}

void PlayerTest::TearDown()
{
    // The scenes go first (their screens and objects hold models and singletons), while the GL
    // context still exists.
    EngineTest::TearDown();
    RZPInputController::destroy();
    RZPSettingsController::resetShared();
    RZServices::setPlatform(nullptr);
    RZServices::purgeShared();
    RZAdController::purgeShared();
    // The sound switches may have started the effect engine.
    experimental::AudioEngine::end();
    // The pool is popped before the model controller is emptied and its loaded models released.
    GEPoolManager::sharedPoolManager()->pop();
    RZModelController* controller = RZModelController::shared();
    controller->clean();
    controller->releaseLoadedModels();
    // The view goes only after scenes and models. The default surface options are then restored
    // for the next fixture.
    view.reset();
    EAGLView::setSurfaceOptions(host::GLSurfaceOptions());
    GEUserDefault::purgeSharedUserDefault();
    GEFileUtils::purgeFileUtils();
    // The paths are cleared last, after the singletons that read them have been purged.
    host::setDocumentsFolder("");
    host::setResourceRoot("");
    m_bReady = false;
}

void PlayerTest::runScene(GEScene* scene)
{
    director->runWithScene(scene);
    frame();
}

std::string PlayerTest::writeData(const std::string& name, const std::string& contents) const
{
    // For example, writeData("X.xml", ...) writes data/X.xml, the relative path the model
    // controller loads from.
    return root.write("data/" + name, contents);
}

} // namespace playertest
