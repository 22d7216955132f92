#pragma once
// The base of every screen: the loading screen, the main menu, the game field, the end scene and
// the overlays (pause, game over, information, coin shop). A screen is a layer built from a named
// screen model: each child model becomes a node (a button alone in its own menu, an image, a
// joystick, an accelerometer control, a character selector or a text) inside the screen's UI
// layer. The base binds the buttons every screen shares (coin shop, game services, sound off and
// on), runs the screen's ad policy (banners and interstitials every Nth showing, counted in the
// screen model), plays the screen's music, opens child screens over itself and handles going back
// from them. When the visible area changes shape (a resized window) the screen on show places
// again what it laid out against it (visibleAreaDidChange), and so does every overlay open on it.
//
// Buttons are bound by their model's action key: bindButton for screen actions (the activate
// target), bindControlButton for pressed/released pairs. A key that no button has is skipped.
// The objects on a screen reach it through RZPScreenProtocol. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/GERetained.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GELayer.h"
#include "engine/nodes/GESelector.h"
#include "game/player/objects/RZPScreenProtocol.h"

namespace ge {
class GELabelBMFont;
class GEScene;
}
class RZModelAssetPowerup;
class RZModelObject;
class RZModelObjectLabel;
class RZModelScreen;
class RZPObjectButton;
class RZPScreenScene;

class RZPScreen : public ge::GELayer, public virtual RZPScreenProtocol {
public:
    // The tag of the menu that holds each button alone.
    static constexpr int kButtonMenuTag = 100;
    // The UI layer's z order in the screen (the custom-vector labels go there too).
    static constexpr int kUiLayerZOrder = 2000;
    // Tags of the overlay screens.
    static constexpr int kGameOverTag = 77;
    static constexpr int kPauseTag = 78;
    static constexpr int kInfoTag = 13456;
    // Seconds the UI layer stays hidden for an interstitial.
    static constexpr float kInterstitialUiHideTime = 0.5f;

    RZPScreen();
    // Logs "[RZPScreen] - dealloc " and empties the node map.
    ~RZPScreen() override;

    // Builds the children of the screen model of that name (a missing model is made, named and
    // registered); false when the model has no children.
    bool load(const std::string& name);
    // Layer init, shared buttons, ad policy.
    bool init() override;
    // Updates the mapped nodes; shows the UI layer again after an interstitial.
    void update(float dt) override;
    // An overlay (a screen inside another screen) is modal: its buttons take touches first, and
    // every other touch that begins while it is open stops at it, so nothing behind it (the
    // buttons, the joystick of the screen below) answers a tap on the overlay.
    void onEnter() override;

    // The first button (in UI-layer order) whose model's action key is the key, or null.
    RZPObjectButton* getButton(const std::string& actionKey);
    // The running scene's first child when it is a screen, else null.
    static RZPScreen* getRunningScreen();
    // A new scene holding the screen (tag -1); null for a null screen: a screen that could not be
    // made gives no scene, never an empty one.
    static ge::GEScene* sceneWithScreen(RZPScreen* screen);
    // Leaves this screen for the scene (nothing for null): unschedules, hides ads, replaces.
    void switchToScene(ge::GEScene* scene);
    // Opens an overlay screen over this one (as a child at the z order it was given).
    void addChildScreen(RZPScreen* screen);
    void hideAds();
    bool isBannerWillShow();
    void playBackgroundMusic();
    void stopBackgroundMusic() override;
    void setUiLayerVisible(bool visible);
    // The custom-vector labels of the model, added to the screen at kUiLayerZOrder.
    void addCustomVectors();

    // GEKeypadDelegate: key code 4 logs and runs keyBackClicked.
    void onKeyUp(int keyCode) override;

    // New virtual operations, in this order.
    virtual void reset();
    void removeAds() override;
    // Removes the node made for the model (matched by id) from its parent and the node map.
    virtual void deleteObject(RZModelObject* model);
    virtual void showAds();
    // The parent node when it is a scene screen, else null.
    virtual RZPScreenScene* parentScreenScene();
    virtual void onBackToParentScreen();
    // The back action of an overlay: music and ads off, the parent resumes, this screen leaves.
    virtual void defaultBackActionHandler(ge::GEObject* sender = nullptr);
    // Coins for a "kPowerupCoin" power-up (saved); other types do nothing here.
    void activatePowerup(RZModelAssetPowerup* powerup, bool aboveCharacter) override;
    virtual void coinShopAction(ge::GEObject* sender);
    virtual void gameServicesButtonAction(ge::GEObject* sender);
    // The visible area has a new shape (kEventVisibleAreaDidChange, observed from init on): the
    // screen's size and every element that sticks to an edge of the visible area (buttons,
    // images, texts, custom-vector labels) take the places a screen built now would give them;
    // everything else (times, states, what is shown or hidden) stays. Scene screens also lay
    // out their camera's view again.
    virtual void visibleAreaDidChange(ge::GEObject* sender = nullptr);

    // Button actions of every screen.
    void soundOffAction(ge::GEObject* sender);
    void soundOnAction(ge::GEObject* sender);
    void powerupButtonAction(ge::GEObject* sender);
    void purchaseButtonAction(ge::GEObject* sender);

    RZModelScreen* screenModel() const { return m_pScreenModel; }
    ge::GENode* uiLayer() const { return m_pUiLayer; }
    // The node made for a child model, or null.
    ge::GENode* nodeForModel(const RZModelObject* model) const;
    const std::vector<std::pair<RZModelObject*, ge::GERetained<ge::GENode>>>& nodeMap() const { return m_nodeMap; }
    float uiHideTimer() const { return m_fUiHideTimer; }
    bool isUiHidden() const { return m_fUiHidden != 0.0f; }

protected:
    // Binds the button of the key to a screen action of this screen; false when there is none.
    bool bindButton(const std::string& actionKey, ge::ObjectFunction action);
    // Binds the button of the key to a listener's pressed and released callbacks.
    bool bindControlButton(const std::string& actionKey, ge::GEObject* listener, ge::ObjectFunction pressed,
                           ge::ObjectFunction released);
    // Keeps the sound buttons and shows the one that applies (the off button while sound is on).
    void bindSoundButtons(ge::ObjectFunction soundOff, ge::ObjectFunction soundOn);
    void showSoundButtons();

    // Not owned: models live as long as the data.
    ge::GERetained<RZModelScreen> m_pScreenModel;
    // Child model -> its node, in the order the children were built.
    std::vector<std::pair<RZModelObject*, ge::GERetained<ge::GENode>>> m_nodeMap;
    // update's copy of the mapped nodes (kept to avoid an allocation per frame), and whether an
    // update is walking it.
    std::vector<ge::GERetained<ge::GENode>> m_updatingNodes;
    bool m_bUpdatingNodes = false;
    ge::GERetained<ge::GENode> m_pUiLayer;
    float m_fUiHideTimer;
    // 0 or 1.
    float m_fUiHidden;
    // Children of their menus in the UI layer.
    RZPObjectButton* m_pSoundOnButton;
    RZPObjectButton* m_pSoundOffButton;
    // The custom-vector labels added to the screen, with their models.
    std::vector<std::pair<RZModelObjectLabel*, ge::GERetained<ge::GELabelBMFont>>> m_customVectorLabels;

private:
    // Makes the node of one child model (null for classes that make none).
    ge::GENode* makeChildNode(RZModelObject* model);
    // Logs, once per model, an element placed off the screen.
    void reportOffScreen(RZModelObject* model);
    ge::GENode* makeButton(RZModelObject* model);
    void addToNodeMap(RZModelObject* model, ge::GENode* node);

    // The overlay's touch stop (a child layer that claims every touch), made when the screen
    // first enters another screen; null for a screen that is not an overlay.
    ge::GELayer* m_pTouchBlocker = nullptr;
};
