#pragma once
// What the screens do for the objects that play on them. The objects sit a layer below the screens
// and never include them: each screen class implements the protocol of its kind, and the objects
// find the screen of the moment through these protocols' own accessors.
//  - RZPScreenProtocol: any screen. The running one carries out a purchase (ads removed, a power-up
//    bought to be used at once).
//  - RZPSceneProtocol: a screen with a world (the main menu, the game field, the end scene). The
//    running one places the objects a spawner makes and runs camera flashes and shakes.
//  - RZPGameFieldProtocol: the live game field, of which there is at most one. It carries out the
//    power-up effects that act on the whole run, the teleports' sends and the run's end.
// Each protocol extends the one before it (virtually, as the screen classes extend each other), so
// the live field answers every operation of a scene and of a screen.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"

namespace ge {
class GENode;
}
class b2World;
class RZModelAssetPowerup;
class RZModelObject;
class RZPGameFieldCamera;
class RZPObject;
class RZPObjectAsset;
class RZPObjectAssetPowerup;
class RZPObjectAssetTeleport;
enum class RZPowerupKind;

class RZPScreenProtocol {
public:
    // The running scene's first child when it is a screen, else null.
    static RZPScreenProtocol* running();

    virtual void removeAds() = 0;
    // The power-up bought or used through a button, given to the screen's characters.
    virtual void activatePowerup(RZModelAssetPowerup* powerup, bool aboveCharacter) = 0;
    virtual void stopBackgroundMusic() = 0;

protected:
    ~RZPScreenProtocol() = default;
};

class RZPSceneProtocol : public virtual RZPScreenProtocol {
public:
    // The running scene's first child when it is a screen with a world, else null.
    static RZPSceneProtocol* running();

    virtual b2World* world() const = 0;
    virtual RZPGameFieldCamera* camera() const = 0;
    // An asset placed relative to the parent node, made now (never while the world steps).
    virtual RZPObjectAsset* createAsset(RZModelObject* model, ge::GENode* parent) = 0;
    // createAsset after the next physics step; `made` is told about the object once it is made.
    virtual void scheduleCreateAsset(RZModelObject* model, ge::GENode* parent, bool atParentOrigin = false,
                                     std::function<void(RZPObjectAsset*)> made = {}) = 0;
    // Places an asset made by a spawner (the parent), turned by the angle (radians) when not 0.
    virtual void addAsset(RZPObjectAsset* asset, ge::GENode* parent, float angle) = 0;
    virtual void cameraShake(float seconds) = 0;
    virtual void cameraFlash(float seconds) = 0;

protected:
    ~RZPSceneProtocol() = default;
};

class RZPGameFieldProtocol : public virtual RZPSceneProtocol {
public:
    // The live game field, or null. The field installs itself when it is made and removes itself
    // when it goes.
    static RZPGameFieldProtocol* shared();
    static void setShared(RZPGameFieldProtocol* field);

    // Stores a checkpoint at the point and section (the zero point and 0: none) and saves.
    virtual void setPowerupCheckPoint(const ge::GEPoint& point, uint32_t sectionId) = 0;
    virtual void setPowerupNextCheckPoint() = 0;
    virtual void setPowerupMagnetMode(bool magnet) = 0;
    virtual void setPowerupKillAllEnemy() = 0;
    virtual void scheduleGameRestart() = 0;
    virtual void endGameAction() = 0;
    // The first active power-up of the kind other than the excluded one, or null.
    virtual RZPObjectAssetPowerup* activePowerup(RZPowerupKind kind, RZPObject* excluded) = 0;
    // The teleports of the group, in object-list order.
    virtual std::vector<RZPObjectAssetTeleport*> teleportList(float groupId) = 0;
    // Schedules a copy of the asset's model under the parent, placed at the parent; `made` is told
    // about the copy once it is made.
    virtual void cloneObject(RZPObjectAsset* asset, ge::GENode* parent,
                             std::function<void(RZPObjectAsset*)> made = {}) = 0;

protected:
    ~RZPGameFieldProtocol() = default;
};
