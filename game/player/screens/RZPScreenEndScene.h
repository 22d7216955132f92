#pragma once
// The end scene: like the main menu, a scene screen with a background level section (no background
// layers), with start, start from the checkpoint, share, review and back buttons.
#include "game/player/screens/RZPScreenScene.h"

namespace ge {
class GEScene;
}

class RZPScreenEndScene : public RZPScreenScene {
public:
    // A new scene with the end scene (tag -1), or null when it cannot be made.
    static ge::GEScene* scene();
    static RZPScreenEndScene* create();
    // The live end scene, or null.
    static RZPScreenEndScene* shared();

    RZPScreenEndScene();
    ~RZPScreenEndScene() override;

    void update(float dt) override;
    bool init() override;
    // Logs "[RZPScreenEndScene] - key back clicked", stops the music, back to a new main menu.
    void keyBackClicked() override;
    // "kPowerupRestartCheckpoint" switches to a new game field.
    void activatePowerup(RZModelAssetPowerup* powerup, bool aboveCharacter) override;
    virtual void shareButtonAction(ge::GEObject* sender);

    void startButtonAction(ge::GEObject* sender);
    void startCheckpointButtonAction(ge::GEObject* sender);
    void reviewButtonAction(ge::GEObject* sender);
    void backButtonAction(ge::GEObject* sender);

private:
    bool m_bMusicPending;
};
