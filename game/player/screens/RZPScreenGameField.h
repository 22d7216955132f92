#pragma once
// The playing screen. On top of the physics scene it binds the control buttons to the input
// controller, points the camera at the characters, raises and lowers the game speed, counts the
// run's distance, adds level sections ahead of the camera (chosen at random among those allowed at
// the current distance, with play cooldowns), ends the run when every character is dead, and
// manages its two overlays, pause (tag 78) and game over (tag 77). It also starts runs, restores
// and stores checkpoints, and carries out the power-up effects that act on the whole field. The
// level objects reach the live field through RZPGameFieldProtocol (shared() is the same field).
//
// The turn buttons ("kMotorSpinCWButton", "kMotorSpinCCWButton") drive only the level's
// button-driven joint motors, so they are shown only while such a motor's joint is in view or
// about to come in (kMotorButtonsReach); a stretch of the level with nothing to turn shows none.
//
// The UI timers advance twice per frame during play (the screen update runs in its own update and
// again in the scene update); physics and camera take a fixed 1/60 s while flash, shake and the
// countdown to game over take the frame's real time.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "game/player/screens/RZPScreenScene.h"

namespace ge {
class GEArray;
class GEScene;
}
class RZModelLevelSection;
class RZPInputController;
class RZPObjectAssetPowerup;
class RZPObjectAssetTeleport;

class RZPScreenGameField : public RZPScreenScene, public RZPGameFieldProtocol {
public:
    // Distance travelled at the start of a run.
    static constexpr float kTravelledAtStart = 1400.0f;
    // Seconds between the death of the last character and game over.
    static constexpr float kAllDeadCountdown = 1.0f;
    // Per-frame speed decrease after every character died.
    static constexpr float kSlowDown = 0.1f;
    // Overlays are added at this z.
    static constexpr int kOverlayZOrder = 3000;
    // Points beyond the visible area's left and right edges within which a button-driven motor's
    // joint shows the turn buttons.
    static constexpr float kMotorButtonsReach = 200.0f;

    // A new scene holding a new game field (tag -1); null when no field can be made (every
    // screen's scene() answers null on failure, never an empty scene).
    static ge::GEScene* scene();
    // Constructs and runs init; autoreleased, or null.
    static RZPScreenGameField* create();
    // The live game field, or null.
    static RZPScreenGameField* shared();

    RZPScreenGameField();
    // Logs "RZPScreenGameField - dealloc", destroys the input controller, clears shared, stops the music.
    ~RZPScreenGameField() override;

    // GENode and GELayer.
    void update(float dt) override;
    bool init() override;
    // A new run every time the field enters the scene.
    void onEnter() override;
    void setTouchEnabled(bool enabled) override;
    void keyBackClicked() override;
    // Keys 19-23 begin the moves and the jump.
    void onKeyDown(int keyCode) override;
    void onKeyUp(int keyCode) override;
    // RZPScreen.
    void reset() override;
    void removeAds() override;
    void deleteObject(RZModelObject* model) override;
    // Gives the power-up to every character.
    void activatePowerup(RZModelAssetPowerup* powerup, bool aboveCharacter) override;
    void coinShopAction(ge::GEObject* sender) override;
    // RZPScreenScene.
    // Camera, speed, distance, sections, background layers, magnet.
    void updateCameraObjects(float dt) override;
    void onBackFromChildScreen() override;

    // True ends the run (score, best values, power-ups off, game-over overlay); false leaves it.
    void setGameOverMode(bool gameOver);
    // The best distance and the best coins of a run, from the run's values (not saved here).
    void updateBestValues();
    // A random eligible section for the distance (respecting cooldowns while others remain).
    RZModelLevelSection* getLevelSectionByDistance(float distance);
    std::vector<unsigned int> levelSectionIndicesByDistance(float distance, bool respectCooldown);
    void levelSectionCooldownUpdate();
    void pauseButtonAction(ge::GEObject* sender);
    void restartButtonAction(ge::GEObject* sender);
    void scheduleGameRestart() override;
    void endGameAction() override;
    // The run is being left for another screen: its characters, spawners and motors leave the input
    // controller at once (the next screen is built and updated before this field goes), and the
    // field stops playing: the rest of the frame leaves the game speed and the distance alone.
    void leaveRun();
    bool isLeaving() const { return m_bLeaving; }

    // A fresh run: camera, queues, sections, checkpoint restore, speed, refills, backgrounds.
    void resetGameplay();
    // Stores a checkpoint at the point and section (the zero point and 0: none) and saves; the
    // checkpoint already stored (collected again where a restore put the characters) stores and
    // saves nothing.
    void setPowerupCheckPoint(const ge::GEPoint& point, uint32_t sectionId) override;
    void setPowerupNextCheckPoint() override;
    void setPowerupMagnetMode(bool magnet) override;
    void setPowerupKillAllEnemy() override;
    void resetPowerups();
    // The first active power-up (type exactly 4, state 1) of the type other than the excluded one.
    RZPObjectAssetPowerup* activePowerup(RZPowerupKind kind, RZPObject* excluded) override;
    // The teleports (type exactly 0x100) of the group, in object-list order.
    std::vector<RZPObjectAssetTeleport*> teleportList(float groupId) override;
    // Schedules a copy of the asset's model under the parent, placed at the parent (the model is
    // left as it is); `made` is told about the copy once it is made.
    void cloneObject(RZPObjectAsset* asset, ge::GENode* parent,
                     std::function<void(RZPObjectAsset*)> made = {}) override;

    bool isPaused() const { return m_bPaused; }
    bool isGameOver() const { return m_bGameOver; }
    bool isMagnet() const { return m_bMagnet; }
    float travelled() const { return m_fTravelled; }
    // How much farther ahead along the gameplay direction the window shows the world than the
    // 1136 x 640 layout does (a window wider than the layout under the fixed-height policy); 0 when
    // it shows no more. The next section is queued that much earlier, so that a section is made
    // before the window shows where it goes.
    float windowLookAhead() const;
    float queuedEnd() const { return m_fQueuedEnd; }
    float allDeadCountdown() const { return m_fAllDeadCountdown; }

private:
    // Binds the control buttons to the input controller that exists now.
    void bindControls();
    // Shows the turn buttons while a button-driven motor's joint is within reach of the view,
    // hides them otherwise.
    void updateMotorButtons();
    // Runs the creation queue until a section is finished (or the queue is empty).
    void drainCreationQueue();
    // The stored checkpoint's sections, characters, camera and distance.
    void restoreCheckpoint();

    // The controller the control buttons are bound to.
    RZPInputController* m_pInputController;
    // RZModelLevelSection models, in the model controller's order.
    ge::GERetained<ge::GEArray> m_pLevelSections;
    float m_fQueuedEnd;
    bool m_bPaused;
    bool m_bGameOver;
    float m_fTravelled;
    bool m_bMagnet;
    bool m_bRestartRequested;
    float m_fSlowDown;
    float m_fAllDeadCountdown;
    // The run is being left for another screen (leaveRun).
    bool m_bLeaving = false;
    // Sections skipped for their width, logged once each.
    std::set<uint32_t> m_zeroWidthSectionsLogged;
    // What keeps the game from playing is said once per field, not on every frame or run.
    bool m_bSectionsRanOutLogged = false;
    bool m_bNoGameOverLogged = false;
    bool m_bNoPauseLogged = false;
    bool m_bNoSpeedLogged = false;
};
