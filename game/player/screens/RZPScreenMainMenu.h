#pragma once
// The main menu: a scene screen with the menu's background level section playing behind its
// buttons (start, start from the checkpoint, information, share, exit). Its music starts on the
// first update. While the information overlay is open, start, checkpoint, game services and
// power-up actions are ignored.
#include "game/player/screens/RZPScreenScene.h"

namespace ge {
class GEScene;
}
class RZModelLevelSection;
class RZModelScreen;

class RZPScreenMainMenu : public RZPScreenScene {
public:
    // A new scene with the menu (tag -1), or null when the menu cannot be made.
    static ge::GEScene* scene();
    static RZPScreenMainMenu* create();
    // The live main menu, or null.
    static RZPScreenMainMenu* shared();

    RZPScreenMainMenu();
    ~RZPScreenMainMenu() override;

    void update(float dt) override;
    // Model, scene init, key handler, bindings, background section built before the first frame.
    bool init() override;
    // Logs "[RZPScreenMainMenu] keyBackClicked", saves and ends the director.
    void keyBackClicked() override;
    // The base's policy, then the UI comes back at the next update.
    void showAds() override;
    // Only "kPowerupRestartCheckpoint" (switches to a game field keeping the checkpoint).
    void activatePowerup(RZModelAssetPowerup* powerup, bool aboveCharacter) override;
    void gameServicesButtonAction(ge::GEObject* sender) override;
    void onBackFromChildScreen() override;
    virtual void shareButtonAction(ge::GEObject* sender);

    void startButtonAction(ge::GEObject* sender);
    void startCheckpointButtonAction(ge::GEObject* sender);
    void infoButtonAction(ge::GEObject* sender);
    void exitButtonAction(ge::GEObject* sender);

    // The information overlay (tag 13456) is open.
    bool isInfoOpen() const;

    // The level section that the screen model's background key names by id: null for
    // "kNoBackground", and (logged) for a key that names no level section.
    static RZModelLevelSection* backgroundSection(RZModelScreen* model);
    // Builds the world of a screen that is not a run (the menu and the end scene): a run still
    // being left lets go of the input controller, the game speed is 0 (the camera stands still,
    // whatever speed a run left behind), the background layers are made and the screen model's
    // background section is queued; the screen is updated once and the whole section is built
    // before the first frame.
    static void buildBackground(RZPScreenScene* screen);

private:
    bool m_bMusicPending;
};
