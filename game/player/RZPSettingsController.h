#pragma once
// The player's progress and switches: coin balance, best distance, best coins in one run, the
// values of the run in progress, the power-up inventory with its refill timers, the unlocked and
// the selected character, the stored checkpoint, and the sound, ad, full-screen and
// low-performance switches. They are saved to and loaded from the engine's user-settings store
// (GEUserDefault) under keys that begin with "RZP_", and power-ups refill over real time with a
// timer that fires once a second on the director's scheduler.
//
// The store is outside input: every value read back is checked and brought into a sane range
// (counts, amounts and coins never negative, floats finite, a refill timer's start kept in 64 bits
// and a malformed entry dropped with a log line), so a damaged store never makes the game
// misbehave.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"
#include "engine/base/GERetained.h"

namespace ge {
class GEScheduler;
}

class RZModel;

// One running refill timer.
struct RZPowerupRefillStruct {
    // Seconds since the epoch when the timer started.
    int64_t start;
    // Seconds.
    int32_t duration;
    uint32_t powerupId;
    // The inventory amount at which refilling stops.
    int32_t maxAmount;
};

class RZPSettingsController : public ge::GEObject {
public:
    // The wall clock in seconds since the epoch (host::wallClockSeconds, which a repeatable run
    // ties to its frames); tests install a manual one.
    using Clock = std::function<int64_t()>;

    // Sane ranges of what a store may hold.
    static constexpr int kMaxEntryCount = 4096;
    static constexpr int32_t kMaxRefillDuration = 366 * 24 * 60 * 60;
    static constexpr float kMaxDistance = 1.0e9f;

    // The singleton, created on first use: defaults, the default inventory, and a 1 s timer on
    // the director's scheduler.
    static RZPSettingsController* shared();
    // Destroys the singleton (its timer ends); the next shared() makes a fresh one with defaults
    // that refuses to save until it has been loaded.
    static void resetShared();
    // Replaces the wall clock (an empty function restores the program's).
    static void setClock(Clock clock);
    static int64_t now();

    ~RZPSettingsController() override;

    // The refill timer tick (the elapsed time is not used): every expired timer adds one unit
    // and starts again, counted from now, while the amount stays below its maximum.
    void update(float dt) override;
    // Writes every persisted key and flushes the store; refused (logged) before the first load.
    virtual void save();
    // Reads every persisted key over the values in memory (maps are not emptied first).
    virtual void load();
    // Clears the progress without saving (switches and the loaded state stay).
    void reset();
    // For every power-up button with a maximum refill above 0 whose action names a power-up
    // asset: inventory[asset id] = the maximum.
    void loadDefaultInventoryMap();

    // The inventory of the power-up asset (0 for null or for an id without an entry).
    int powerupInventoryAmount(const RZModel* powerup) const;
    void setPowerupInventoryAmount(const RZModel* powerup, int amount);
    // Starts a refill timer of the minutes unless the power-up has one or its amount is at the
    // maximum already.
    void scheduleRefillTimer(uint32_t powerupId, int minutes, int maximum);
    // Seconds left on the power-up's timer (0 or less once expired); 0 without a timer.
    int64_t powerupRefillTime(uint32_t powerupId) const;
    void unlockCharacter(unsigned int index);
    // True when the index has an entry whose flag is true: the character is UNLOCKED (the
    // character selector reads it so).
    bool isCharacterLocked(unsigned int index) const;

    void setSelectedCharacter(int index) { m_nSelectedCharacter = index; }
    int selectedCharacter() const { return m_nSelectedCharacter; }
    void setRemoveAds(bool remove) { m_bRemoveAds = remove; }
    bool removeAds() const { return m_bRemoveAds; }
    void setMuteSound(bool mute) { m_bMuteSound = mute; }
    bool isMuteSound() const { return m_bMuteSound; }
    void setFullscreen(bool fullscreen) { m_bFullscreen = fullscreen; }
    bool isFullscreen() const { return m_bFullscreen; }
    void setLowPerformanceMode(bool low) { m_bLowPerformanceMode = low; }
    bool isLowPerformanceMode() const { return m_bLowPerformanceMode; }
    bool isLoaded() const { return m_bLoaded; }

    const std::map<uint32_t, RZPowerupRefillStruct>& refillTimers() const { return m_refillTimers; }
    const std::map<uint32_t, int32_t>& inventory() const { return m_inventory; }
    const std::map<uint32_t, bool>& characterUnlocks() const { return m_characterUnlocks; }

    // The progress, read and written by the game field, the screens, the buttons, the character
    // selector and the services; no write saves by itself. Every write keeps the value within what
    // a store may hold: coin counts from 0 to INT32_MAX, distances finite from 0 to kMaxDistance,
    // coordinates finite within +-kMaxDistance (a value that is not a finite number becomes 0).
    int32_t coins() const { return m_nCoins; }
    void setCoins(int64_t coins);
    void addCoins(int64_t amount) { setCoins(int64_t{m_nCoins} + amount); }
    int32_t runCoins() const { return m_nRunCoins; }
    void setRunCoins(int64_t coins);
    void addRunCoins(int64_t amount) { setRunCoins(int64_t{m_nRunCoins} + amount); }
    int32_t bestCoinsSession() const { return m_nBestCoinsSession; }
    void setBestCoinsSession(int64_t coins);
    float runDistance() const { return m_fRunDistance; }
    void setRunDistance(float distance);
    float bestDistance() const { return m_fBestDistance; }
    void setBestDistance(float distance);

    // The stored checkpoint; its position is the zero point while none is stored.
    float checkpointLevelPosition() const { return m_fCheckpointLevelPosition; }
    const ge::GEPoint& checkpointPosition() const { return m_obCheckpointPosition; }
    const ge::GEPoint& checkpointCameraPosition() const { return m_obCheckpointCameraPosition; }
    float checkpointDistance() const { return m_fCheckpointDistance; }
    int32_t checkpointLevelId() const { return m_nCheckpointLevelId; }
    void setCheckpointLevelPosition(float position);
    void setCheckpointPosition(const ge::GEPoint& position);
    void setCheckpointCameraPosition(const ge::GEPoint& position);
    void setCheckpointDistance(float distance);
    void setCheckpointLevelId(int32_t id) { m_nCheckpointLevelId = id; }

private:
    RZPSettingsController();
    void readRefillTimer(int index);
    void readInventoryEntry(int index);
    void readCharacterUnlock(int index);

    std::map<uint32_t, RZPowerupRefillStruct> m_refillTimers;
    std::map<uint32_t, int32_t> m_inventory;
    std::map<uint32_t, bool> m_characterUnlocks;
    int32_t m_nCoins;
    int32_t m_nRunCoins;
    int32_t m_nBestCoinsSession;
    float m_fRunDistance;
    float m_fBestDistance;
    float m_fCheckpointLevelPosition;
    ge::GEPoint m_obCheckpointPosition;
    ge::GEPoint m_obCheckpointCameraPosition;
    float m_fCheckpointDistance;
    int32_t m_nCheckpointLevelId;
    bool m_bRemoveAds;
    bool m_bMuteSound;
    bool m_bLowPerformanceMode;
    bool m_bFullscreen;
    int32_t m_nSelectedCharacter;
    bool m_bLoaded;
    // The scheduler the timer runs on (retained): the timer is ended there, even when the
    // director has been replaced since.
    ge::GERetained<ge::GEScheduler> m_pScheduler;
};
