#include "game/player/RZPAppDelegate.h"

#include <chrono>
#include <ctime>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MusicFacade.h"
#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEBMFontConfiguration.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/RZRandom.h"
#include "game/model/effects/RZModelObjectAssetRibbon.h"
#include "game/model/interface/RZScreenFaults.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/effects/RZPObjectAssetFlag.h"
#include "game/player/objects/effects/RZPObjectAssetLight.h"
#include "game/player/objects/effects/RZPObjectAssetTrail.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenLoading.h"
#include "game/player/screens/RZPScreenMainMenu.h"
#include "game/services/RZAdController.h"
#include "game/services/RZServices.h"

using namespace ge;

namespace {

// The wall clock as seconds and microseconds since the epoch.
void wallClock(long long& seconds, long long& microseconds)
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const long long total = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    seconds = total / 1000000;
    microseconds = total % 1000000;
}

} // namespace

RZPAppDelegate::RZPAppDelegate() : m_bLoadingFinished(false), m_bAtlasesPrepared(false) {}

RZPAppDelegate::~RZPAppDelegate() = default;

float RZPAppDelegate::loadingTime(long long secondsDifference, long long microsecondsDifference)
{
    return static_cast<float>(secondsDifference) + static_cast<float>(microsecondsDifference) / 1000000.0f;
}

bool RZPAppDelegate::isLowPerformanceLoadingTime(float seconds)
{
    return seconds > kLowPerformanceLoadingTime;
}

bool RZPAppDelegate::applicationDidFinishLaunching()
{
    RZLog("[RZPAppDelegate] game loading: start");
    // One generator makes every random choice of the game: seeding it seeds them all.
    rzSeedRandom(m_bSeeded ? m_nSeed : static_cast<unsigned int>(std::time(nullptr)));
    if (m_bSeeded) {
        RZLog("[RZPAppDelegate] random seed: %u", m_nSeed);
        RZModelController::shared()->setWallClockPacing(false);
    }

    // Read from the progress the shell loaded at launch, before the controller is replaced below.
    if (!RZPSettingsController::shared()->isMuteSound())
        experimental::AudioEngine::lazyInit();

    RZServices::shared()->printMemoryStat();
    RZModelController::shared();

    GEDirector* director = GEDirector::sharedDirector();
    GEEGLView* view = GEEGLView::sharedOpenGLView();
    director->setOpenGLView(view);

    // A fresh controller with defaults; it refuses to save until the end of loading loads it.
    RZPSettingsController::resetShared();

    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    const int orientation = settings ? settings->orientation() : RZModelGeneralSettings::OrientationLandscape;
    const int adjustment = settings ? settings->screenAdjustment() : 0;
    RZLog("[RZPAppDelegate] device orientation: %d", orientation);
    RZLog("[RZPAppDelegate] screen adjustment: %d", adjustment);
    const auto policy = static_cast<ResolutionPolicy>(resolutionPolicyForScreenAdjustment(adjustment));
    // The view gets 1136 on the long side; the general settings' own design size is 1156.
    if (orientation == RZModelGeneralSettings::OrientationLandscape)
        view->setDesignResolutionSize(kDesignLongSide, kDesignShortSide, policy);
    else
        view->setDesignResolutionSize(kDesignShortSide, kDesignLongSide, policy);

    long long startSeconds = 0;
    long long startMicroseconds = 0;
    wallClock(startSeconds, startMicroseconds);
    if (GEScene* scene = RZPScreenLoading::scene())
        director->runWithScene(scene);
    else
        RZLog("[RZPAppDelegate] the loading screen could not be made");
    long long endSeconds = 0;
    long long endMicroseconds = 0;
    wallClock(endSeconds, endMicroseconds);

    const float elapsed = loadingTime(endSeconds - startSeconds, endMicroseconds - startMicroseconds);
    RZLog("[RZPAppDelegate] loading time: %f", static_cast<double>(elapsed));
    RZPSettingsController::shared()->setLowPerformanceMode(!m_bSeeded && isLowPerformanceLoadingTime(elapsed));
    return true;
}

void RZPAppDelegate::scheduledLoading()
{
    // The end of loading runs once: with no first screen to show, the queue keeps answering
    // "complete" and the road would otherwise run again every frame.
    if (m_bLoadingFinished)
        return;
    prepareLaterTextures(prepareAtlases());
    if (RZModelController::shared()->updateLoadingQueue("data") != 1)
        return;
    m_bLoadingFinished = true;
    // What is read ahead and decoded by now is made at once; the rest is made when first used.
    GETextureCache* textures = GETextureCache::sharedTextureCache();
    while (textures->pendingPreparedImages() > 0 && textures->uploadPreparedImage()) {
    }

    RZLog("End loading XML");
    RZPSettingsController* progress = RZPSettingsController::shared();
    progress->load();

    RZServices* services = RZServices::shared();
    services->loadingDidComplete();
    services->printMemoryStat();
    services->loginGameServices();
    RZAdController::shared()->initAdNetworks();

    RZLog("Start Atlas loading");
    if (GEArray* atlases = RZModelController::shared()->getModelArray("RZModelAtlas")) {
        GESpriteFrameCache* frames = GESpriteFrameCache::sharedSpriteFrameCache();
        for (unsigned int i = 0; i < atlases->count(); i++) {
            auto* atlas = static_cast<RZModelAtlas*>(atlases->objectAtIndex(i));
            RZLog("loading atlas");
            const std::string file = atlas->sheetFile();
            RZLog("%s", file.c_str());
            frames->addSpriteFramesWithFile(file.c_str());
            if (!atlas->isSheetLoaded())
                atlas->reportSheetNotLoaded();
        }
    }

    RZLog("loading screens");
    // What is wrong with the screens is said now, before a player meets it (a button that does
    // nothing, a run that ends without a game over).
    rzReportScreenFaults();
    GEScene* scene = RZPScreenMainMenu::scene();
    if (!scene) {
        RZLog("gamefield started as ROOT scene");
        progress->setCheckpointPosition(GEPoint(0.0f, 0.0f));
        scene = RZPScreenGameField::scene();
    }
    if (!scene) {
        RZLog("[RZPAppDelegate] no screen to show: the data has neither a main menu nor a game field");
        return;
    }
    GEDirector::sharedDirector()->replaceScene(scene);
}

bool RZPAppDelegate::prepareAtlases()
{
    GESpriteFrameCache* frames = GESpriteFrameCache::sharedSpriteFrameCache();
    if (m_bAtlasesPrepared)
        return frames->uploadPreparedTexture();
    RZModelController* models = RZModelController::shared();
    if (!models->hasLoadedAttributesOf("RZModelAtlas"))
        return false;
    m_bAtlasesPrepared = true;
    if (GEArray* atlases = models->getModelArray("RZModelAtlas")) {
        for (unsigned int i = 0; i < atlases->count(); i++)
            frames->prepareSpriteFramesWithFile(static_cast<RZModelAtlas*>(atlases->objectAtIndex(i))->sheetFile().c_str());
    }
    return false;
}

void RZPAppDelegate::prepareLaterTextures(bool atlasStepTaken)
{
    RZModelController* models = RZModelController::shared();
    GETextureCache* textures = GETextureCache::sharedTextureCache();
    if (!m_bFontPagesPrepared && models->hasLoadedAttributesOf("RZModelFont")) {
        m_bFontPagesPrepared = true;
        // The font description is read now (and kept by the engine's font cache), its glyph page
        // decoded ahead.
        if (GEArray* fonts = models->getModelArray("RZModelFont")) {
            for (unsigned int i = 0; i < fonts->count(); i++) {
                const std::string file = static_cast<RZModelFont*>(fonts->objectAtIndex(i))->fontFile();
                if (GEBMFontConfiguration* configuration = FNTConfigLoadFile(file.c_str()))
                    textures->prepareImage(configuration->getAtlasName().c_str());
            }
        }
    }
    if (!m_bLightMapPrepared && models->hasLoadedAttributesOf("RZModelObjectAssetLight")) {
        m_bLightMapPrepared = true;
        if (GEArray* lights = models->getModelArray("RZModelObjectAssetLight"); lights && lights->count() > 0)
            textures->prepareImage(RZPObjectAssetLight::kLightMapFile);
    }
    if (!m_bImagesPrepared && models->hasLoadedConnectionsOf("RZModelSpriteContainer")) {
        m_bImagesPrepared = true;
        // Trails and flags draw their own container's texture, or their fallback map without one.
        for (const char* ribbonClass : {"RZModelObjectAssetTrail", "RZModelObjectAssetFlag"}) {
            GEArray* ribbons = models->getModelArray(ribbonClass);
            for (unsigned int i = 0; ribbons && i < ribbons->count(); i++) {
                auto* ribbon = static_cast<RZModelObjectAssetRibbon*>(ribbons->objectAtIndex(i));
                if (!ribbon->texture() || ribbon->texture()->imagePath().empty())
                    textures->prepareImage(std::string(ribbonClass) == "RZModelObjectAssetTrail"
                                               ? RZPObjectAssetTrail::kTrailMapFile
                                               : RZPObjectAssetFlag::kFlagMapFile);
            }
        }
        if (GEArray* containers = models->getModelArray("RZModelSpriteContainer")) {
            for (unsigned int i = 0; i < containers->count(); i++) {
                const std::string path = static_cast<RZModelSpriteContainer*>(containers->objectAtIndex(i))->imagePath();
                if (!path.empty())
                    textures->prepareImage(path.c_str());
            }
        }
    }
    // One piece of texture work per loading step: an atlas piece, else one of these.
    if (!atlasStepTaken)
        textures->uploadPreparedImage();
}

void RZPAppDelegate::applicationDidEnterBackground()
{
    // A run is paused first, so that the pause overlay shows when the player comes back.
    if (RZPScreenGameField* field = RZPScreenGameField::shared()) {
        RZLog("[RZPAppDelegate] send game to pause");
        field->pauseButtonAction(nullptr);
    }
    RZPSettingsController::shared()->save();
    if (GEDirector* director = GEDirector::existingDirector())
        director->stopAnimation();
    if (Jukebox::MusicFacade* music = Jukebox::MusicFacade::sharedEngine())
        music->pauseBackgroundMusic();
    experimental::AudioEngine::pauseAll();
}

void RZPAppDelegate::applicationWillEnterForeground()
{
    RZPSettingsController::shared()->load();
    if (GEDirector* director = GEDirector::existingDirector())
        director->startAnimation();
    if (RZPSettingsController::shared()->isMuteSound())
        return;
    if (Jukebox::MusicFacade* music = Jukebox::MusicFacade::sharedEngine())
        music->resumeBackgroundMusic();
    experimental::AudioEngine::resumeAll();
}

void RZPAppDelegate::setRandomSeed(unsigned int seed)
{
    m_bSeeded = true;
    m_nSeed = seed;
}

bool RZPAppDelegate::initInstance()
{
    return true;
}

int RZPAppDelegate::resolutionPolicyForScreenAdjustment(int screenAdjustment)
{
    // The general settings' screen adjustments that choose a policy of their own.
    constexpr int kAdjustmentCover = 0;
    constexpr int kAdjustmentFixedWidth = 2;
    if (screenAdjustment == kAdjustmentCover)
        return kPolicyCover;
    if (screenAdjustment == kAdjustmentFixedWidth)
        return kPolicyFixedWidth;
    return kPolicyFixedHeight;
}
