/*
 * Builds a screen's interface from its named RZModelScreen and runs it. load finds or creates the
 * model and turns each child model into a node on m_pUiLayer: a button goes into a GEMenu of its
 * own tagged kButtonMenuTag, and the other kinds become images, joysticks, accelerometers,
 * character selectors or texts. Each model is paired with its node in m_nodeMap, which update,
 * visibleAreaDidChange, deleteObject and reset walk. init binds the coin shop, game services and
 * sound buttons by action key, so it finds buttons only after load has built the layer; it also
 * counts an ad visit and listens for visible-area changes. Overlays are stacked with
 * addChildScreen, given lower touch priorities in onEnter, and leave through
 * defaultBackActionHandler.
 */
#include "game/player/screens/RZPScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEMenu.h"
#include "engine/nodes/GENotificationCenter.h"
#include "engine/nodes/GEScene.h"
#include "engine/render/GELabelBMFont.h"
#include "engine/render/GESprite.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/interface/RZModelObjectAccelerometer.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/model/interface/RZModelObjectButtonFacebook.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "game/model/interface/RZModelObjectButtonPurchase.h"
#include "game/model/interface/RZModelObjectCharacterSelector.h"
#include "game/model/interface/RZModelObjectImage.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/interface/RZModelObjectManipulator.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/media/RZModelSound.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/media/RZSpriteUtils.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/player/RZPAppDelegate.h"
#include "game/player/RZPInputController.h"
#include "game/player/RZPSettingsController.h"
#include "game/player/objects/interface/RZPObjectAccelerometer.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/objects/interface/RZPObjectButtonFacebook.h"
#include "game/player/objects/interface/RZPObjectButtonJoystick.h"
#include "game/player/objects/interface/RZPObjectButtonPowerup.h"
#include "game/player/objects/interface/RZPObjectButtonPurchase.h"
#include "game/player/objects/interface/RZPObjectCharacterSelector.h"
#include "game/player/objects/interface/RZPObjectImage.h"
#include "game/player/objects/interface/RZPObjectText.h"
#include "game/player/screens/RZPScreenCoinShop.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreenScene.h"
#include "game/services/RZAdController.h"
#include "game/services/RZServices.h"

using namespace ge;

namespace {

// Key code that onKeyUp passes on to keyBackClicked; every other key is ignored.
constexpr int kBackKeyCode = 4;
// Z order that coinShopAction gives the coin shop overlay before adding it as a child screen.
constexpr int kCoinShopZOrder = 10000;

// A sprite of the container tinted by the colour; the container hands out a sprite the caller
// owns once, which the autorelease here turns into a plain autoreleased sprite.
GESprite* containerSprite(RZModelSpriteContainer* container, const _geColor3B* tint)
{
    GESprite* sprite = container->getSprite(1.0f);
    if (!sprite)
        return nullptr;
    sprite->autorelease();
    // A null tint leaves the sprite's own colours, which is how the normal state of a button is
    // made.
    if (tint)
        sprite->setColor(*tint);
    return sprite;
}

// Empty for a null model, so the log lines can still format a name.
std::string screenName(const RZModelScreen* model)
{
    return model ? model->name().m_sString : std::string();
}

} // namespace

// The sound buttons stay null until bindSoundButtons finds them, and every use of them checks for
// null.
RZPScreen::RZPScreen()
    : m_fUiHideTimer(0.0f), m_fUiHidden(0.0f),
      m_pSoundOnButton(nullptr), m_pSoundOffButton(nullptr)
{
}

RZPScreen::~RZPScreen()
{
    RZLog("[RZPScreen] - dealloc ");
    // Drops the registration made in init, so a freed screen is not called on a later visible-area
    // change.
    GENotificationCenter::sharedNotificationCenter()->removeObserver(this, kEventVisibleAreaDidChange);
    // The placed nodes go before the layer that shows them.
    m_nodeMap.clear();
    m_customVectorLabels.clear();
}

// Builds the screen for the model with this name. Returns false when the model has no children; in
// that case the model is still kept and the UI layer is not created.
bool RZPScreen::load(const std::string& name)
{
    // A reloaded screen starts with the layer shown and no hide pending from an earlier
    // interstitial.
    m_fUiHideTimer = 0.0f;
    m_fUiHidden = 0.0f;

    RZModelController* controller = RZModelController::shared();
    RZModelScreen* model = nullptr;
    if (GEArray* screens = controller->getModelArray("RZModelScreen")) {
        // Linear search; if two models share the name, the first one in the controller's array
        // wins.
        for (unsigned int i = 0; i < screens->count() && !model; i++) {
            auto* candidate = geDynamicCast<RZModelScreen>(screens->objectAtIndex(i));
            if (candidate && candidate->name().m_sString == name)
                model = candidate;
        }
    }
    if (!model) {
        // A screen the data does not have: an empty model under the name, so that later lookups
        // find the same one.
        model = new RZModelScreen();
        model->setName(name);
        controller->addModel(model);
        model->autorelease();
    }
    // Retained: a model made here lives only in the controller's registration, which a clean drops.
    m_pScreenModel.set(model);

    GEArray* children = model->children();
    if (!children || children->count() == 0)
        return false;

    // Created once, so a second load adds its nodes to the same layer next to the earlier ones.
    if (!m_pUiLayer) {
        m_pUiLayer.set(GENode::create());
        addChild(m_pUiLayer, kUiLayerZOrder);
    }

    // Nodes are built in model order. Entries that are not RZModelObject are skipped. The
    // off-screen check runs even for models that yield no node.
    for (unsigned int i = 0; i < children->count(); i++) {
        auto* child = geDynamicCast<RZModelObject>(children->objectAtIndex(i));
        if (!child)
            continue;
        if (GENode* node = makeChildNode(child))
            addToNodeMap(child, node);
        reportOffScreen(child);
    }
    return true;
}

void RZPScreen::reportOffScreen(RZModelObject* model)
{
    // Screens are laid out in 1136 x 640 points (640 x 1136 in portrait), y up, whatever the
    // view's shape; an element placed outside that layout is never seen.
    RZModelGeneralSettings* settings = RZModelGeneralSettings::shared();
    // A missing settings object counts as landscape, and any orientation other than landscape
    // counts as portrait.
    const bool portrait = settings && settings->orientation() != RZModelGeneralSettings::OrientationLandscape;
    const GESize screen = portrait ? GESize(RZPAppDelegate::kDesignShortSide, RZPAppDelegate::kDesignLongSide)
                                   : GESize(RZPAppDelegate::kDesignLongSide, RZPAppDelegate::kDesignShortSide);
    // Judged at time 0. The bounds are inclusive: in landscape, x = 1136 is on screen and x = 1137
    // is not, so (1137, 300) is reported.
    const GEPoint p = model->position(0.0f);
    if (p.x >= 0.0f && p.x <= screen.width && p.y >= 0.0f && p.y <= screen.height)
        return;
    // An element whose position follows a curve moves (a title sliding in from above): only
    // where it stands still is it judged.
    GEArray* attributes = model->attributes();
    for (unsigned int i = 0; attributes && i < attributes->count(); i++) {
        auto* position = geDynamicCast<RZPAttributePoint>(attributes->objectAtIndex(i));
        // Only an attribute named "Position" with a curve on x or y excuses the element; a curve
        // on any other attribute does not.
        if (position && position->nameText() == "Position" && (position->curveX() || position->curveY()))
            return;
    }
    char fault[160];
    // snprintf cuts the message to fit the 160-byte buffer, so very large coordinates shorten the
    // text but never overrun it.
    std::snprintf(fault, sizeof fault, "its position (%.0f, %.0f) lies off the %.0f x %.0f screen: it is not seen",
                  p.x, p.y, screen.width, screen.height);
    model->reportOnce("RZPScreen", fault);
}

// Returns the node recorded for the model, or null for a kind that is not handled here; that model
// then gets no node and no entry in the map.
GENode* RZPScreen::makeChildNode(RZModelObject* model)
{
    // All four button kinds go through makeButton. It adds its own menu to the layer and returns
    // the button, not the menu.
    if (model->isKindOf("RZModelObjectButton") || model->isKindOf("RZModelObjectButtonPowerup") ||
        model->isKindOf("RZModelObjectButtonPurchase") || model->isKindOf("RZModelObjectButtonFacebook"))
        return makeButton(model);

    GENode* node = nullptr;
    if (model->isKindOf("RZModelObjectImage"))
        node = RZPObjectImage::create(geDynamicCast<RZModelObjectImage>(model));
    else if (model->isKindOf("RZModelObjectManipulator"))
        node = RZPObjectButtonJoystick::create(model);
    else if (model->isKindOf("RZModelObjectAccelerometer"))
        node = RZPObjectAccelerometer::create(model);
    else if (model->isKindOf("RZModelObjectCharacterSelector"))
        node = RZPObjectCharacterSelector::create(geDynamicCast<RZModelObjectCharacterSelector>(model));
    else if (model->isKindOf("RZModelObjectLabel"))
        node = RZPObjectText::create(geDynamicCast<RZModelObjectLabel>(model));
    // The model's zDepth orders the node among the layer's other children.
    if (node)
        m_pUiLayer->addChild(node, model->zDepth());
    return node;
}

// Wraps one button in its own menu and returns the button. Null when the model is not an
// RZModelObjectButton or when the menu or button cannot be made.
GENode* RZPScreen::makeButton(RZModelObject* object)
{
    auto* model = geDynamicCast<RZModelObjectButton>(object);
    if (!model)
        return nullptr;
    // One menu per button, so each button's touch blocking follows its own model.
    GEMenu* menu = GEMenu::create(model->isBlockingTouch());
    if (!menu)
        return nullptr;
    menu->setAnchorPoint(GEPoint(0.0f, 0.0f));
    menu->setPosition(GEPoint(0.0f, 0.0f));
    // The tag marks the menus made here; getButton, removeAds and visibleAreaDidChange find button
    // menus among the layer's children by it.
    menu->setTag(kButtonMenuTag);

    GENode* normal = nullptr;
    GENode* selected = nullptr;
    GENode* disabled = nullptr;
    if (RZModelSpriteContainer* container = model->sprite()) {
        // Grey tints make the selected state and, darker, the disabled state from the same sprite.
        const _geColor3B selectedTint{128, 128, 128};
        const _geColor3B disabledTint{60, 60, 60};
        normal = containerSprite(container, nullptr);
        selected = containerSprite(container, &selectedTint);
        disabled = containerSprite(container, &disabledTint);
    }
    // Without a usable sprite the button is a transparent 100 x 100 square (alpha 0), so it still
    // has an area to tap. Any tinted states made are dropped so that all states match.
    if (!normal) {
        normal = RZSpriteUtils::solidColorSprite(GESize(100.0f, 100.0f), _geColor4B{0, 0, 0, 0});
        selected = nullptr;
        disabled = nullptr;
    }

    RZPObjectButton* button = nullptr;
    if (model->isKindOf("RZModelObjectButtonPowerup")) {
        auto* powerupButton = RZPObjectButtonPowerup::create(normal, selected, disabled);
        if (powerupButton) {
            // Powerup and purchase buttons get their handlers here. A Facebook button gets none
            // here. A plain button gets its target later, through bindButton and its action key.
            powerupButton->setTarget(this, object_selector(RZPScreen::powerupButtonAction));
            powerupButton->setModel(geDynamicCast<RZModelObjectButtonPowerup>(model));
        }
        button = powerupButton;
    } else if (model->isKindOf("RZModelObjectButtonPurchase")) {
        auto* purchaseButton = RZPObjectButtonPurchase::create(normal, selected, disabled);
        if (purchaseButton) {
            purchaseButton->setTarget(this, object_selector(RZPScreen::purchaseButtonAction));
            purchaseButton->setModel(geDynamicCast<RZModelObjectButtonPurchase>(model));
        }
        button = purchaseButton;
    } else if (model->isKindOf("RZModelObjectButtonFacebook")) {
        auto* facebookButton = RZPObjectButtonFacebook::create(normal, selected, disabled);
        if (facebookButton)
            facebookButton->setModel(geDynamicCast<RZModelObjectButtonFacebook>(model));
        button = facebookButton;
    } else {
        button = RZPObjectButton::create(normal, selected, disabled);
    }
    if (!button)
        return nullptr;

    // An edge-sticking button takes its aligned place at time 0. visibleAreaDidChange recomputes
    // that place later.
    button->setPosition(model->isStickToEdge() ? model->autoAlignedPosition(0.0f) : model->position(0.0f));
    button->setRotation(model->rotation(0.0f));
    GEPoint scale = model->scale(0.0f);
    button->setScaleX(scale.x);
    button->setScaleY(scale.y);
    // The model rides on the button as its user object; getButton, visibleAreaDidChange and
    // removeAds read it back.
    button->setUserObject(model);
    button->setAutohide(model->autohide());
    menu->addChild(button, 0);
    // The menu, not the button, is the layer's child. The map holds the button, so other code
    // reaches the menu through getParent.
    m_pUiLayer->addChild(menu, model->zDepth());
    return button;
}

void RZPScreen::addToNodeMap(RZModelObject* model, GENode* node)
{
    // Only the node is retained; the model pointer is kept as it is, and insertion order is kept
    // for update.
    m_nodeMap.emplace_back(model, GERetained<GENode>(node));
}

bool RZPScreen::init()
{
    if (!GELayer::init())
        return false;
    // A screen without a button for the key is left as it is; bindButton just returns false.
    bindButton("kCoinShopButton", object_selector(RZPScreen::coinShopAction));
    bindButton("kGameServices", object_selector(RZPScreen::gameServicesButtonAction));
    bindSoundButtons(object_selector(RZPScreen::soundOffAction), object_selector(RZPScreen::soundOnAction));
    // Every init counts one visit toward the banner and interstitial frequencies.
    showAds();
    GENotificationCenter::sharedNotificationCenter()->addObserver(
        this, object_selector(RZPScreen::visibleAreaDidChange), kEventVisibleAreaDidChange, nullptr);
    return true;
}

// Lays the screen out again after a visible-area notification, from the window size taken at that
// moment.
void RZPScreen::visibleAreaDidChange(GEObject*)
{
    // What a build takes from the visible area: the layer's size (the window's), each button's
    // menu covering the window, and the places of the elements that stick to an edge.
    const GESize window = GEDirector::sharedDirector()->getWinSize();
    setContentSize(window);
    for (auto& [model, node] : m_nodeMap) {
        if (auto* image = geDynamicCast<RZPObjectImage>(node)) {
            image->placeForVisibleArea();
        } else if (auto* text = geDynamicCast<RZPObjectText>(node)) {
            text->placeForVisibleArea();
        } else if (auto* button = geDynamicCast<RZPObjectButton>(node)) {
            // The tag check resizes only a menu made by makeButton, not some other parent of the
            // button.
            if (GENode* menu = button->getParent(); menu && menu->getTag() == kButtonMenuTag)
                menu->setContentSize(window);
            auto* buttonModel = geDynamicCast<RZModelObjectButton>(model);
            if (buttonModel && buttonModel->isStickToEdge())
                button->setPosition(buttonModel->autoAlignedPosition(0.0f));
        }
    }
    // The custom labels from addCustomVectors are not in the node map, so they are placed here
    // separately.
    for (auto& [model, label] : m_customVectorLabels) {
        if (model->isStickToEdge())
            label->setPosition(model->autoAlignedPosition(0.0f));
    }
}

// Updates every mapped node, then runs the timer that brings back a UI layer hidden for an
// interstitial.
void RZPScreen::update(float dt)
{
    if (m_pScreenModel) {
        // On a copy: a node's update may delete objects of the screen (deleteObject). The copy's
        // storage is kept from frame to frame; an update that runs inside a node's update (a run
        // restarted by a button) takes a copy of its own.
        std::vector<GERetained<GENode>> nested;
        // Only the outermost call uses the kept member vector. A nested call would otherwise clear
        // the vector the outer loop is still walking.
        std::vector<GERetained<GENode>>& nodes = m_bUpdatingNodes ? nested : m_updatingNodes;
        const bool outermost = !m_bUpdatingNodes;
        m_bUpdatingNodes = true;
        nodes.clear();
        for (auto& entry : m_nodeMap)
            nodes.push_back(entry.second);
        for (size_t i = 0; i < nodes.size(); i++) {
            nodes[i]->update(dt);
            // The copy keeps each node alive through its own update even if deleteObject erases it
            // from the map. Releasing it right after lets a removed node go at once instead of at
            // the end of the loop.
            nodes[i].reset();
        }
        nodes.clear();
        // Only the call that set the flag clears it, so a nested update never makes the outer one
        // look finished.
        if (outermost)
            m_bUpdatingNodes = false;
    }
    // Example: with the timer at 0.5 and dt 0.2, it falls to 0.3, 0.1 and -0.1 over three frames.
    // The layer comes back on the fourth frame, and m_fUiHidden keeps this from running again.
    if (m_fUiHideTimer > 0.0f) {
        m_fUiHideTimer -= dt;
    } else if (m_fUiHidden != 0.0f) {
        m_fUiHidden = 0.0f;
        setUiLayerVisible(true);
    }
}

// Finds the first button, in layer and menu order, whose model's action equals the key. Returns
// null when there is no UI layer or no match.
RZPObjectButton* RZPScreen::getButton(const std::string& actionKey)
{
    if (!m_pUiLayer || !m_pUiLayer->getChildren())
        return nullptr;
    GEArray* layerChildren = m_pUiLayer->getChildren();
    for (unsigned int i = 0; i < layerChildren->count(); i++) {
        auto* menu = static_cast<GENode*>(layerChildren->objectAtIndex(i));
        // Only menus tagged by makeButton hold buttons; empty menus are passed over.
        if (menu->getTag() != kButtonMenuTag || menu->getChildrenCount() == 0)
            continue;
        GEArray* items = menu->getChildren();
        for (unsigned int j = 0; j < items->count(); j++) {
            auto* item = geDynamicCast<RZPObjectButton>(items->objectAtIndex(j));
            if (!item)
                continue;
            auto* model = geDynamicCast<RZModelObjectButton>(item->getUserObject());
            if (model && model->action().m_sString == actionKey)
                return item;
        }
    }
    return nullptr;
}

// Replaces any target the button had with this screen and the given action.
bool RZPScreen::bindButton(const std::string& actionKey, ObjectFunction action)
{
    RZPObjectButton* button = getButton(actionKey);
    if (!button)
        return false;
    button->setTarget(this, action);
    return true;
}

// Sends both the press and the release of the button to the listener, which need not be this
// screen.
bool RZPScreen::bindControlButton(const std::string& actionKey, GEObject* listener, ObjectFunction pressed,
                                  ObjectFunction released)
{
    RZPObjectButton* button = getButton(actionKey);
    if (!button)
        return false;
    button->setTarget(listener, pressed, released);
    return true;
}

// Both sound buttons are looked up and bound, then shown for the current mute setting, so on entry
// the screen shows at most one of the two.
void RZPScreen::bindSoundButtons(ObjectFunction soundOff, ObjectFunction soundOn)
{
    m_pSoundOffButton = getButton("kSoundOff");
    m_pSoundOnButton = getButton("kSoundOn");
    if (m_pSoundOffButton)
        m_pSoundOffButton->setTarget(this, soundOff);
    if (m_pSoundOnButton)
        m_pSoundOnButton->setTarget(this, soundOn);
    showSoundButtons();
}

void RZPScreen::showSoundButtons()
{
    // When sound is on, only the button that mutes is visible; when muted, only the one that
    // unmutes.
    bool muted = RZPSettingsController::shared()->isMuteSound();
    if (m_pSoundOffButton)
        m_pSoundOffButton->setVisible(!muted);
    if (m_pSoundOnButton)
        m_pSoundOnButton->setVisible(muted);
}

// Reads the running scene's first child. That is where sceneWithScreen puts the screen; the result
// is null when that child is not an RZPScreen.
RZPScreen* RZPScreen::getRunningScreen()
{
    GEDirector* director = GEDirector::existingDirector();
    GENode* scene = director ? director->getRunningScene() : nullptr;
    if (!scene || scene->getChildrenCount() == 0)
        return nullptr;
    return geDynamicCast<RZPScreen>(scene->getChildren()->objectAtIndex(0));
}

GEScene* RZPScreen::sceneWithScreen(RZPScreen* screen)
{
    if (!screen)
        return nullptr;
    GEScene* scene = GEScene::create();
    if (!scene)
        return nullptr;
    // The screen becomes the new scene's only child, which getRunningScreen relies on.
    screen->setTag(-1);
    scene->addChild(screen);
    return scene;
}

void RZPScreen::switchToScene(GEScene* scene)
{
    if (!scene)
        return;
    // Stops this screen's timers before it leaves, so none of them fires during the replacement.
    unscheduleAllSelectors();
    hideAds();
    GEDirector* director = GEDirector::sharedDirector();
    // A scene asked for earlier in the same frame (two buttons released at once) never runs: the
    // last request wins, and the dropped scene is cleaned up, or its screens' timers would keep it
    // (and its camera's worker thread) alive for the rest of the process.
    GENode* dropped = director->getNextScene();
    // The requested scene and the running scene are never cleaned here; only a different pending
    // scene is.
    if (dropped == scene || dropped == director->getRunningScene())
        dropped = nullptr;
    // Held across replaceScene, which drops the director's reference to it, so cleanup still has a
    // live node.
    GE_SAFE_RETAIN(dropped);
    director->replaceScene(scene);
    if (dropped) {
        dropped->cleanup();
        dropped->release();
    }
}

// Gives an overlay touch priorities that step down with its depth. A screen of its own scene keeps
// its defaults.
void RZPScreen::onEnter()
{
    // Screens stacked under this one: 0 for a screen of its own scene, 1 for an overlay, 2 for an
    // overlay over an overlay (the coin shop opened from the pause).
    int depth = 0;
    for (GENode* node = getParent(); node; node = node->getParent())
        if (geDynamicCast<RZPScreen>(node))
            depth++;
    if (depth > 0) {
        // Below every menu of the screens under it: first this overlay's buttons, then its stop.
        const int menuPriority = kGEMenuHandlerPriority - 2 * depth;
        if (m_pUiLayer)
            if (GEArray* children = m_pUiLayer->getChildren())
                for (unsigned int i = 0; i < children->count(); i++)
                    if (auto* menu = geDynamicCast<GEMenu>(children->objectAtIndex(i)))
                        menu->setTouchPriority(menuPriority);
        // The blocker is made once and reused when the overlay enters again; only its priority is
        // set again.
        if (!m_pTouchBlocker) {
            m_pTouchBlocker = GELayer::create();
            if (m_pTouchBlocker) {
                m_pTouchBlocker->setTouchMode(kTouchModeOneByOne);
                m_pTouchBlocker->setTouchEnabled(true);
                addChild(m_pTouchBlocker);
            }
        }
        if (m_pTouchBlocker)
            m_pTouchBlocker->setTouchPriority(menuPriority + 1);
    }
    // The base onEnter runs after the priorities are set, so the children entering with it already
    // carry them.
    GELayer::onEnter();
}

// Adds an overlay on top of this screen, keeping the overlay's own z order and tag.
void RZPScreen::addChildScreen(RZPScreen* screen)
{
    if (!screen)
        return;
    // The banner stays only if the overlay will show one itself.
    if (!screen->isBannerWillShow())
        hideAds();
    if (m_pScreenModel && m_pScreenModel->isAutohideUi())
        setUiLayerVisible(false);
    addChild(screen, screen->getZOrder(), screen->getTag());
}

// Counts a visit and shows each kind of ad once its counter reaches the model's frequency. Nothing
// happens without a model or after ads were removed.
void RZPScreen::showAds()
{
    if (!m_pScreenModel || RZPSettingsController::shared()->removeAds())
        return;
    const std::string banner = m_pScreenModel->adNetworkBanner().m_sString;
    const std::string interstitial = m_pScreenModel->adNetworkFullscreen().m_sString;
    RZLog("[%s] banner: %s interstitial: %s", screenName(m_pScreenModel).c_str(), banner.c_str(),
          interstitial.c_str());

    // The counters live on the model, so every screen built from the same model shares them.
    // Example: with frequency 3 the banner shows on visits 3, 6 and 9; with 0 or 1 it shows on
    // every visit.
    m_pScreenModel->bannerVisitCounter++;
    if (m_pScreenModel->bannerVisitCounter >= static_cast<int32_t>(m_pScreenModel->adBannerFrequency())) {
        m_pScreenModel->bannerVisitCounter = 0;
        RZAdController::shared()->showBanner(banner.c_str());
    }

    m_pScreenModel->interstitialVisitCounter++;
    if (m_pScreenModel->interstitialVisitCounter >=
        static_cast<int32_t>(m_pScreenModel->adFullscreenFrequency())) {
        // The UI is hidden for the interstitial only when the model has one, but showInterstitial
        // is called either way.
        if (m_pScreenModel->hasAdInterstitial()) {
            setUiLayerVisible(false);
            m_fUiHideTimer = kInterstitialUiHideTime;
            m_fUiHidden = 1.0f;
        }
        m_pScreenModel->interstitialVisitCounter = 0;
        RZAdController::shared()->showInterstitial(interstitial.c_str());
    }
}

// Hides both kinds of ad, whichever of them is showing.
void RZPScreen::hideAds()
{
    RZLog("[%s] hide ads", screenName(m_pScreenModel).c_str());
    RZAdController::shared()->hideBanner();
    RZAdController::shared()->hideInterstitial();
}

// False without a model.
bool RZPScreen::isBannerWillShow()
{
    return m_pScreenModel && m_pScreenModel->isBannerWillShow();
}

// Does nothing without a model or when the model has no music.
void RZPScreen::playBackgroundMusic()
{
    if (!m_pScreenModel)
        return;
    if (RZModelSound* music = m_pScreenModel->backgroundMusic())
        music->playAsBackground(m_pScreenModel->loopMusic());
}

void RZPScreen::stopBackgroundMusic()
{
    if (!m_pScreenModel)
        return;
    if (RZModelSound* music = m_pScreenModel->backgroundMusic())
        music->stop(-1);
}

void RZPScreen::setUiLayerVisible(bool visible)
{
    if (m_pUiLayer)
        m_pUiLayer->setVisible(visible);
}

// Null unless the parent is an RZPScreenScene.
RZPScreenScene* RZPScreen::parentScreenScene()
{
    return m_pParent ? geDynamicCast<RZPScreenScene>(m_pParent) : nullptr;
}

// Stops this screen's music and ads as it returns to its parent.
void RZPScreen::onBackToParentScreen()
{
    stopBackgroundMusic();
    hideAds();
}

// A scene parent handles the return itself. A parent screen that is an overlay host gets its UI
// layer back and counts a new ad visit.
void RZPScreen::defaultBackActionHandler(GEObject*)
{
    stopBackgroundMusic();
    hideAds();
    if (RZPScreenScene* scene = parentScreenScene()) {
        scene->onBackFromChildScreen();
    } else if (auto* screen = m_pParent ? geDynamicCast<RZPScreen>(m_pParent) : nullptr) {
        screen->setUiLayerVisible(true);
        screen->showAds();
    }
    // Last: leaving the parent may free this screen.
    removeFromParentAndCleanup(true);
}

void RZPScreen::onKeyUp(int keyCode)
{
    if (keyCode != kBackKeyCode)
        return;
    RZLog("[RZPScreen] KeyBack Clicked");
    keyBackClicked();
}

// Mutes the setting first, then stops the screen's music and every other sound of the audio
// engine.
void RZPScreen::soundOffAction(GEObject*)
{
    RZPSettingsController::shared()->setMuteSound(true);
    stopBackgroundMusic();
    experimental::AudioEngine::stopAll();
    if (m_pSoundOffButton)
        m_pSoundOffButton->setVisible(false);
    if (m_pSoundOnButton)
        m_pSoundOnButton->setVisible(true);
}

void RZPScreen::soundOnAction(GEObject*)
{
    // The audio engine is initialised before anything plays again.
    experimental::AudioEngine::lazyInit();
    RZPSettingsController::shared()->setMuteSound(false);
    if (m_pSoundOffButton)
        m_pSoundOffButton->setVisible(true);
    if (m_pSoundOnButton)
        m_pSoundOnButton->setVisible(false);

    // This screen's music, else the parent scene screen's, else the main menu's.
    RZModelScreen* source = m_pScreenModel;
    if (!source || !source->backgroundMusic()) {
        RZPScreenScene* parent = parentScreenScene();
        source = parent ? parent->screenModel() : nullptr;
    }
    if (!source || !source->backgroundMusic()) {
        source = nullptr;
        if (GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen")) {
            for (unsigned int i = 0; i < screens->count() && !source; i++) {
                auto* candidate = geDynamicCast<RZModelScreen>(screens->objectAtIndex(i));
                if (candidate && candidate->name().m_sString == "RZPScreenMainMenu")
                    source = candidate;
            }
        }
    }
    // Plays nothing when none of the three screens has music.
    if (source && source->backgroundMusic())
        source->backgroundMusic()->playAsBackground(source->loopMusic());
}

// Opens the coin shop as an overlay of this screen.
void RZPScreen::coinShopAction(GEObject*)
{
    RZLog("[RZPScreen] Coin Chop Action");
    auto* shop = new RZPScreenCoinShop();
    if (shop->init()) {
        shop->setZOrder(kCoinShopZOrder);
        addChildScreen(shop);
    }
    // Balances the new. When init succeeded, the overlay is kept by being a child; when it failed,
    // this release frees it.
    shop->release();
}

void RZPScreen::gameServicesButtonAction(GEObject*)
{
    RZServices::shared()->showLeaderboard();
}

// Only a coin powerup acts here: its reward goes to the coins and is saved at once. The bool is
// ignored.
void RZPScreen::activatePowerup(RZModelAssetPowerup* powerup, bool)
{
    if (!powerup || powerup->powerupKind() != RZPowerupKind::Coin)
        return;
    RZPSettingsController* settings = RZPSettingsController::shared();
    settings->addCoins(powerup->reward());
    settings->save();
}

// Uses a powerup through the running screen. A limited one costs one from the inventory: with 1
// left, a tap activates it and leaves 0, and the next tap activates nothing.
void RZPScreen::powerupButtonAction(GEObject* sender)
{
    auto* button = sender ? geDynamicCast<RZPObjectButtonPowerup>(sender) : nullptr;
    if (!button)
        return;
    // Null unless the running screen is an RZPScreenScene; in that case nothing is activated.
    auto* scene = geDynamicCast<RZPScreenScene>(getRunningScreen());
    RZModelObjectButtonPowerup* model = button->model();
    // In a run whose characters have all died nobody would receive it: the tap neither uses one
    // up nor starts the refill.
    RZPInputController* input = RZPInputController::existing();
    if (geDynamicCast<RZPScreenGameField>(scene) && model && !(input && input->anyCharacterAlive()))
        return;
    if (scene && model) {
        RZModelAssetPowerup* powerup = button->powerupAsset();
        RZPSettingsController* settings = RZPSettingsController::shared();
        if (model->isUnlimitedUse()) {
            scene->activatePowerup(powerup, model->isAboveCharacter());
        } else if (settings->powerupInventoryAmount(powerup) > 0) {
            scene->activatePowerup(powerup, model->isAboveCharacter());
            settings->setPowerupInventoryAmount(powerup, settings->powerupInventoryAmount(powerup) - 1);
        }
    }
    // Reached also when nothing was activated (no scene, no model, or an empty inventory), but not
    // in the early return above.
    button->powerupDidActivated();
}

void RZPScreen::purchaseButtonAction(GEObject* sender)
{
    auto* button = sender ? geDynamicCast<RZPObjectButtonPurchase>(sender) : nullptr;
    if (!button || !button->model())
        return;
    // A rewarded video leaves the purchase to the ad controller, which calls didPurchase on the
    // button. Any other purchase completes at once.
    if (button->model()->isRewardedVideo()) {
        RZAdController::shared()->setTarget(button, void_selector(RZPObjectButtonPurchase::didPurchase));
        RZAdController::shared()->showRewardedVideo();
    } else {
        button->didPurchase();
    }
}

// Removes the first mapped node whose model has the same id as the given model, even when it is
// another model object.
void RZPScreen::deleteObject(RZModelObject* model)
{
    if (!model)
        return;
    for (auto it = m_nodeMap.begin(); it != m_nodeMap.end(); ++it) {
        if (it->first->id() != model->id())
            continue;
        // Moved out before the erase, so the node stays alive until it has left its parent.
        GERetained<GENode> node = std::move(it->second);
        m_nodeMap.erase(it);
        node->removeFromParent();
        return;
    }
}

// Resets the image nodes only; every other kind of node keeps its state.
void RZPScreen::reset()
{
    for (auto& entry : m_nodeMap) {
        if (!entry.first->isKindOf("RZModelObjectImage"))
            continue;
        if (auto* image = geDynamicCast<RZPObjectImage>(entry.second))
            image->reset();
    }
}

void RZPScreen::removeAds()
{
    hideAds();
    // Hides every purchase button that removes ads, in each button menu of this screen.
    if (m_pUiLayer && m_pUiLayer->getChildren()) {
        GEArray* layerChildren = m_pUiLayer->getChildren();
        for (unsigned int i = 0; i < layerChildren->count(); i++) {
            auto* menu = static_cast<GENode*>(layerChildren->objectAtIndex(i));
            if (menu->getTag() != kButtonMenuTag || !menu->getChildren())
                continue;
            GEArray* items = menu->getChildren();
            for (unsigned int j = 0; j < items->count(); j++) {
                auto* item = static_cast<GENode*>(items->objectAtIndex(j));
                auto* model = geDynamicCast<RZModelObjectButtonPurchase>(item->getUserObject());
                if (model && model->actionKind() == RZPurchaseType::RemoveAds)
                    item->setVisible(false);
            }
        }
    }
    // The overlays open over this screen lose their ad buttons too.
    if (GEArray* children = getChildren()) {
        // The child screens are collected first, so the recursive calls walk a fixed list instead
        // of the live child array.
        std::vector<RZPScreen*> screens;
        for (unsigned int i = 0; i < children->count(); i++)
            if (auto* screen = geDynamicCast<RZPScreen>(children->objectAtIndex(i)))
                screens.push_back(screen);
        for (RZPScreen* screen : screens)
            screen->removeAds();
    }
}

// Adds each label model of the custom kind to the screen as its own label.
void RZPScreen::addCustomVectors()
{
    if (!m_pScreenModel || !m_pScreenModel->children())
        return;
    GEArray* children = m_pScreenModel->children();
    for (unsigned int i = 0; i < children->count(); i++) {
        auto* model = geDynamicCast<RZModelObjectLabel>(children->objectAtIndex(i));
        if (!model || !model->isKindOf("RZModelObjectLabel") || model->actionKind() != RZLabelAction::Custom)
            continue;
        // The model's label belongs to the caller (count 1).
        if (GELabelBMFont* label = model->getLabel()) {
            // Added to the screen itself, not to the UI layer, so setUiLayerVisible does not hide
            // these labels.
            addChild(label, kUiLayerZOrder);
            // The reference of the model's hand-over is kept for laying the label out again.
            m_customVectorLabels.emplace_back(model, GERetained<GELabelBMFont>::adopt(label));
        }
    }
}

// Matches by model pointer, unlike deleteObject, which matches by id; null when the model has no
// node.
GENode* RZPScreen::nodeForModel(const RZModelObject* model) const
{
    for (const auto& entry : m_nodeMap)
        if (entry.first == model)
            return entry.second;
    return nullptr;
}
