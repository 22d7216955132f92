/*
 * Keeps the player's progress and switches in one singleton made on first use, writes them to the
 * engine's user-settings store as flat keys, and reads them back with every value parsed and
 * clamped. Each map is stored as numbered string entries of the form "a:b:c" plus a count key;
 * load() reads the indices below the clamped count through parseFields and readIdEntry. A
 * once-a-second scheduler tick turns expired refill timers into inventory units and restarts them.
 * save() refuses to run until load() has set the loaded flag, so a fresh controller's defaults
 * cannot replace stored progress. The readers installed in shared() and the replaceable clock are
 * what the rest of the game and tests go through.
 */
#include "game/player/RZPSettingsController.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEUserDefault.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScheduler.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/RZProgress.h"
#include "game/model/actors/RZModelAssetPowerup.h"
#include "game/model/interface/RZModelObjectButtonPowerup.h"
#include "host/system/WallClock.h"

using namespace ge;

namespace {

// The single instance; the readers installed in shared() look it up on each call, so after
// resetShared() they find null and return their zero values.
RZPSettingsController* s_shared = nullptr;
// Empty until setClock installs one; now() falls back to the host wall clock while it is empty.
RZPSettingsController::Clock s_clock;

// The largest inventory amount or refill maximum a store may hold.
constexpr int64_t kMaxAmount = 1000000;
// The largest distance, position or coordinate a store may hold, in points.
constexpr float kMaxCoordinate = RZPSettingsController::kMaxDistance;

// Builds a numbered store key: "RZP_Inventory_%d" with 3 gives "RZP_Inventory_3".
std::string key(const char* format, int index)
{
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), format, index);
    return buffer;
}

// The fields of a stored "a:b:c" entry as integers. A field that is missing reads 0; an entry
// with a field that is no decimal integer (or that does not fit 64 bits), or with more fields
// than expected, is malformed: nothing is returned.
bool parseFields(const std::string& text, size_t expected, std::vector<int64_t>& fields)
{
    // Fields past the last one present stay 0: "7:3" with four expected gives {7, 3, 0, 0}.
    fields.assign(expected, 0);
    size_t start = 0;
    // The condition lets a trailing colon produce one more, empty field, which the check below
    // refuses, so "7:3:" is malformed; an empty text likewise yields one empty field and fails.
    for (size_t i = 0; start <= text.size(); i++) {
        size_t end = text.find(':', start);
        std::string field = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A field beyond the expected count fails the whole entry: "1:2:3:4:5" with four expected
        // is refused when the fifth field is reached.
        if (i >= expected)
            return false;
        const char* begin = field.c_str();
        char* stop = nullptr;
        // strtoll reports overflow only through errno, so it is cleared first; a leftover ERANGE
        // from an earlier call would otherwise reject a good field.
        errno = 0;
        long long value = std::strtoll(begin, &stop, 10);
        // stop must reach the field's end: "12x" parses 12 but leaves stop at 'x' and is refused,
        // while a leading sign or leading whitespace is accepted by strtoll.
        if (field.empty() || errno == ERANGE || *stop != '\0')
            return false;
        fields[i] = value;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// Expects low <= high: 5 clamped to 0..3 gives 3, and -2 gives 0.
int64_t clampTo(int64_t value, int64_t low, int64_t high)
{
    return std::min(std::max(value, low), high);
}

// A finite float within the range; 0 for a value that is not a finite number.
float saneFloat(float value, float low, float high)
{
    // NaN and the infinities become 0 without clamping; every caller here passes a range that
    // contains 0.
    if (!std::isfinite(value))
        return 0.0f;
    return std::min(std::max(value, low), high);
}

GEUserDefault* store()
{
    return GEUserDefault::sharedUserDefault();
}

// Splits a stored entry into its fields; its first field must be a power-up or character id (an
// unsigned 32-bit number). A malformed entry is dropped with a log line naming its key.
bool readIdEntry(const std::string& name, const std::string& text, size_t count, const char* what,
                 std::vector<int64_t>& fields)
{
    // An id outside 0..UINT32_MAX would wrap when cast to the uint32_t map key, so such an entry
    // is refused as well.
    if (parseFields(text, count, fields) && fields[0] >= 0 && fields[0] <= UINT32_MAX)
        return true;
    RZLog("[RZPSettingsController] - %s dropped: malformed %s \"%s\"", name.c_str(), what, text.c_str());
    return false;
}

} // namespace

RZPSettingsController* RZPSettingsController::shared()
{
    // The readers are installed only when the instance is made; each lambda checks s_shared when
    // called instead of capturing the pointer.
    if (!s_shared) {
        s_shared = new RZPSettingsController();
        // The model and the services read the switches and the run through these; they read the
        // controller of the moment and never make one.
        RZProgress::setReaders({
            .isMuteSound = [] { return s_shared && s_shared->isMuteSound(); },
            .removeAds = [] { return s_shared && s_shared->removeAds(); },
            .runDistance = [] { return s_shared ? s_shared->runDistance() : 0.0f; },
            .runCoins = [] { return s_shared ? s_shared->runCoins() : 0; },
        });
    }
    return s_shared;
}

void RZPSettingsController::resetShared()
{
    // The pointer is cleared before teardown, so a reader called while the instance is being
    // released finds no controller.
    RZPSettingsController* controller = s_shared;
    s_shared = nullptr;
    if (!controller)
        return;
    RZProgress::setReaders({});
    // The tick is removed from the scheduler it was registered on before the reference is dropped,
    // so that scheduler cannot call update after the release.
    if (controller->m_pScheduler)
        controller->m_pScheduler->unscheduleSelector(schedule_selector(RZPSettingsController::update), controller);
    controller->release();
}

void RZPSettingsController::setClock(Clock clock)
{
    s_clock = std::move(clock);
}

int64_t RZPSettingsController::now()
{
    // A clock from setClock takes precedence; every timer start and remaining time goes through
    // here, so replacing it moves all refill timing together.
    return s_clock ? s_clock() : host::wallClockSeconds();
}

RZPSettingsController::RZPSettingsController()
    : m_nCoins(0),
      m_nRunCoins(0),
      m_nBestCoinsSession(0),
      m_fRunDistance(0.0f),
      m_fBestDistance(0.0f),
      m_fCheckpointLevelPosition(0.0f),
      m_fCheckpointDistance(0.0f),
      m_nCheckpointLevelId(0),
      m_bRemoveAds(false),
      m_bMuteSound(false),
      m_bLowPerformanceMode(false),
      m_bFullscreen(false),
      m_nSelectedCharacter(0),
      m_bLoaded(false)
{
    // Character 0 starts unlocked in every fresh controller; reset() marks it again.
    m_characterUnlocks[0] = true;
    // Needs the model controller to hold the power-up button models; without that array the
    // inventory starts empty.
    loadDefaultInventoryMap();
    m_pScheduler.set(GEDirector::sharedDirector()->getScheduler());
    // Without a director scheduler the tick is not registered and refill timers advance only if
    // update is called directly.
    if (m_pScheduler)
        m_pScheduler->scheduleSelector(schedule_selector(RZPSettingsController::update), this, 1.0f, false);
}

RZPSettingsController::~RZPSettingsController() = default;

void RZPSettingsController::loadDefaultInventoryMap()
{
    RZLog("[RZPSettingsController] - loadInventoryMap");
    // Buttons whose cast fails, or whose refill maximum is 0 or less, add nothing.
    GEArray* buttons = RZModelController::shared()->getModelArray("RZModelObjectButtonPowerup");
    if (!buttons)
        return;
    for (GEObject* object : *buttons) {
        auto* button = geDynamicCast<RZModelObjectButtonPowerup>(object);
        int maximum = button ? button->maxRefills() : 0;
        if (maximum <= 0)
            continue;
        if (RZModelAssetPowerup* powerup = button->selectedPowerup()) {
            // Overwrites any amount already held for that id, capped at kMaxAmount; two buttons
            // naming one power-up leave the later button's maximum.
            m_inventory[powerup->id()] = static_cast<int32_t>(std::min<int64_t>(maximum, kMaxAmount));
            RZLog("[RZPSettingsController] - refill - %d", maximum);
        }
    }
}

int RZPSettingsController::powerupInventoryAmount(const RZModel* powerup) const
{
    if (!powerup)
        return 0;
    // A missing id reads 0 without adding an entry.
    auto entry = m_inventory.find(powerup->id());
    return entry == m_inventory.end() ? 0 : entry->second;
}

void RZPSettingsController::setPowerupInventoryAmount(const RZModel* powerup, int amount)
{
    // A null model is ignored.
    if (powerup)
        m_inventory[powerup->id()] = amount;
}

void RZPSettingsController::scheduleRefillTimer(uint32_t powerupId, int minutes, int maximum)
{
    // One timer per power-up: a second request while one runs is ignored, so its minutes and
    // maximum are not updated.
    if (m_refillTimers.count(powerupId) != 0)
        return;
    // operator[] adds a 0 entry for an unknown id, so a power-up first seen here starts with an
    // empty inventory and gets a timer.
    if (m_inventory[powerupId] >= maximum)
        return;
    // Clamped so that the seconds fit their field: minutes come from data.
    const int64_t seconds = clampTo(static_cast<int64_t>(minutes) * 60, 0, kMaxRefillDuration);
    // Example: 30 minutes give 1800 s counted from now(); update adds one unit once 1800 s have
    // passed.
    m_refillTimers[powerupId] = RZPowerupRefillStruct{now(), static_cast<int32_t>(seconds), powerupId, maximum};
}

int64_t RZPSettingsController::powerupRefillTime(uint32_t powerupId) const
{
    auto timer = m_refillTimers.find(powerupId);
    if (timer == m_refillTimers.end())
        return 0;
    // Example: start 1000, duration 1800 and now 2500 give 300 seconds; past expiry the value
    // turns negative until the next tick removes the timer.
    return timer->second.start + timer->second.duration - now();
}

void RZPSettingsController::unlockCharacter(unsigned int index)
{
    m_characterUnlocks[index] = true;
}

bool RZPSettingsController::isCharacterLocked(unsigned int index) const
{
    auto entry = m_characterUnlocks.find(index);
    return entry != m_characterUnlocks.end() && entry->second;
}

void RZPSettingsController::update(float)
{
    // One clock reading for the whole pass judges every timer against the same moment.
    const int64_t current = now();
    std::vector<RZPowerupRefillStruct> expired;
    // Expired timers are only collected here, because erase and scheduleRefillTimer change
    // m_refillTimers and would invalidate this loop's iterators.
    for (const auto& [id, timer] : m_refillTimers) {
        if (current - timer.start >= timer.duration) {
            int32_t& amount = m_inventory[id];
            // The guard keeps the increment from overflowing; the maximum is kept by not
            // restarting the timer, not here.
            if (amount < INT32_MAX)
                amount++;
            expired.push_back(timer);
        }
    }
    // Each expiry adds one unit, however long ago it expired; the next unit needs a full
    // duration from now.
    for (const RZPowerupRefillStruct& timer : expired) {
        // Erased before rescheduling, since scheduleRefillTimer returns early while an entry for
        // the id exists.
        m_refillTimers.erase(timer.powerupId);
        // Converted back to minutes: an 1800 s duration is rescheduled as 30 minutes, which is
        // 1800 s again.
        if (m_inventory[timer.powerupId] < timer.maxAmount)
            scheduleRefillTimer(timer.powerupId, timer.duration / 60, timer.maxAmount);
    }
}

void RZPSettingsController::save()
{
    // Without a prior load the fields hold defaults, and writing them would replace the stored
    // progress.
    if (!m_bLoaded) {
        RZLog("[RZPSettingsController] - need to call load first");
        return;
    }
    RZLog("[RZPSettingsController] - save");
    GEUserDefault* settings = store();
    settings->setIntegerForKey("RZP_Coins", m_nCoins);
    settings->setFloatForKey("RZP_BestDistance", m_fBestDistance);
    // Written as a float, matching how load() reads it back.
    settings->setFloatForKey("RZP_BestCoinsSession", static_cast<float>(m_nBestCoinsSession));

    int index = 0;
    // Entries are numbered from 0 in map order and the count key follows, so load() reads exactly
    // the indices written now; higher indices left from an earlier save are not read.
    for (const auto& [id, timer] : m_refillTimers) {
        char text[96];
        // Field order id:max:duration:start is what readRefillTimer expects; a negative start is
        // written as 0.
        std::snprintf(text, sizeof(text), "%u:%d:%d:%llu", id, timer.maxAmount, timer.duration,
                      static_cast<unsigned long long>(std::max<int64_t>(timer.start, 0)));
        settings->setStringForKey(key("RZP_RefillPowerup_%d", index++).c_str(), text);
    }
    settings->setIntegerForKey("RZP_RefillPowerup_count", index);

    index = 0;
    for (const auto& [id, amount] : m_inventory) {
        char text[48];
        std::snprintf(text, sizeof(text), "%u:%d", id, amount);
        settings->setStringForKey(key("RZP_Inventory_%d", index++).c_str(), text);
    }
    settings->setIntegerForKey("RZP_Inventory_count", index);

    index = 0;
    for (const auto& [character, unlocked] : m_characterUnlocks) {
        char text[48];
        // Written as 1 or 0; readCharacterUnlock treats any nonzero flag as unlocked.
        std::snprintf(text, sizeof(text), "%u:%d", character, unlocked ? 1 : 0);
        settings->setStringForKey(key("RZP_CharacterUnlock_%d", index++).c_str(), text);
    }
    settings->setIntegerForKey("RZP_CharacterUnlock_count", index);

    settings->setFloatForKey("RZP_checkpoint.distance", m_fCheckpointDistance);
    settings->setIntegerForKey("RZP_checkpoint.levelId", m_nCheckpointLevelId);
    settings->setFloatForKey("RZP_checkpoint.position.x", m_obCheckpointPosition.x);
    settings->setFloatForKey("RZP_checkpoint.position.y", m_obCheckpointPosition.y);
    settings->setFloatForKey("RZP_checkpoint.cameraPosition.x", m_obCheckpointCameraPosition.x);
    settings->setFloatForKey("RZP_checkpoint.cameraPosition.y", m_obCheckpointCameraPosition.y);
    settings->setFloatForKey("RZP_checkpoint.levelPosition", m_fCheckpointLevelPosition);
    settings->setIntegerForKey("RZP_selectedCharacter", m_nSelectedCharacter);
    settings->setBoolForKey("RZP_removeAds", m_bRemoveAds);
    settings->setBoolForKey("RZP_muteSound", m_bMuteSound);
    settings->setBoolForKey("RZP_fullscreen", m_bFullscreen);
    // flush reports whether the store was written; a failure is only logged and the values stay in
    // memory.
    if (settings->flush())
        RZLog("[RZPSettingsController] - save complete");
    else
        RZLog("[RZPSettingsController] - save failed: the progress could not be written");
}

void RZPSettingsController::readRefillTimer(int index)
{
    std::string name = key("RZP_RefillPowerup_%d", index);
    std::string text = store()->getStringForKey(name.c_str());
    RZLog("REFILL value: %s", text.c_str());
    std::vector<int64_t> fields;
    // Four fields, id first; a malformed entry is skipped and the other entries still load.
    if (!readIdEntry(name, text, 4, "refill timer", fields))
        return;
    RZPowerupRefillStruct timer;
    timer.powerupId = static_cast<uint32_t>(fields[0]);
    // Each field is clamped before narrowing to 32 bits, so a stored duration of 10^12 becomes
    // kMaxRefillDuration.
    timer.maxAmount = static_cast<int32_t>(clampTo(fields[1], 0, kMaxAmount));
    timer.duration = static_cast<int32_t>(clampTo(fields[2], 0, kMaxRefillDuration));
    // A start in the future (a clock set back since) counts from now.
    timer.start = clampTo(fields[3], 0, now());
    // A later entry with the same id replaces an earlier one.
    m_refillTimers[timer.powerupId] = timer;
    RZLog("REFILL %d: %u:%d:%d:%llu", index, timer.powerupId, timer.maxAmount, timer.duration,
          static_cast<unsigned long long>(timer.start));
}

void RZPSettingsController::readInventoryEntry(int index)
{
    std::string name = key("RZP_Inventory_%d", index);
    std::string text = store()->getStringForKey(name.c_str());
    RZLog("load invenotory: %s = %s", name.c_str(), text.c_str());
    std::vector<int64_t> fields;
    if (!readIdEntry(name, text, 2, "inventory entry", fields))
        return;
    // Amounts are clamped to 0..kMaxAmount; stored entries overwrite the defaults that load()
    // filled in first.
    m_inventory[static_cast<uint32_t>(fields[0])] = static_cast<int32_t>(clampTo(fields[1], 0, kMaxAmount));
}

void RZPSettingsController::readCharacterUnlock(int index)
{
    std::string name = key("RZP_CharacterUnlock_%d", index);
    std::string text = store()->getStringForKey(name.c_str());
    RZLog("load character unlock: %s = %s", name.c_str(), text.c_str());
    std::vector<int64_t> fields;
    if (!readIdEntry(name, text, 2, "character unlock", fields))
        return;
    // Any nonzero flag counts as unlocked; an entry with 0 makes the index read as locked, index 0
    // included.
    m_characterUnlocks[static_cast<uint32_t>(fields[0])] = fields[1] != 0;
}

void RZPSettingsController::load()
{
    // Set before anything is read, so save() works afterwards even when every key is missing or
    // malformed.
    m_bLoaded = true;
    // Defaults come first, so stored inventory entries read below override them and power-ups
    // without a stored entry keep their default.
    loadDefaultInventoryMap();
    GEUserDefault* settings = store();
    // The setters clamp: a stored negative balance reads as 0.
    setCoins(settings->getIntegerForKey("RZP_Coins"));
    setBestDistance(settings->getFloatForKey("RZP_BestDistance"));
    // Stored as a float; read back truncated, saturating instead of overflowing.
    setBestCoinsSession(rzSaturatingInt(settings->getFloatForKey("RZP_BestCoinsSession")));

    // A negative or huge stored count becomes 0..kMaxEntryCount, which bounds how many keys are
    // read.
    const int refills = static_cast<int>(clampTo(settings->getIntegerForKey("RZP_RefillPowerup_count"), 0, kMaxEntryCount));
    for (int i = 0; i < refills; i++)
        readRefillTimer(i);

    const int inventoryCount =
        static_cast<int>(clampTo(settings->getIntegerForKey("RZP_Inventory_count"), 0, kMaxEntryCount));
    RZLog("invenotory count: %d", inventoryCount);
    for (int i = 0; i < inventoryCount; i++)
        readInventoryEntry(i);

    const int unlocks =
        static_cast<int>(clampTo(settings->getIntegerForKey("RZP_CharacterUnlock_count"), 0, kMaxEntryCount));
    RZLog("character unlock count: %d", unlocks);
    for (int i = 0; i < unlocks; i++)
        readCharacterUnlock(i);

    setCheckpointDistance(settings->getFloatForKey("RZP_checkpoint.distance"));
    m_nCheckpointLevelId = settings->getIntegerForKey("RZP_checkpoint.levelId");
    setCheckpointPosition(GEPoint(settings->getFloatForKey("RZP_checkpoint.position.x"),
                                  settings->getFloatForKey("RZP_checkpoint.position.y")));
    setCheckpointCameraPosition(GEPoint(settings->getFloatForKey("RZP_checkpoint.cameraPosition.x"),
                                        settings->getFloatForKey("RZP_checkpoint.cameraPosition.y")));
    setCheckpointLevelPosition(settings->getFloatForKey("RZP_checkpoint.levelPosition"));
    // Only a negative index is corrected; a large index stays as stored.
    m_nSelectedCharacter = settings->getIntegerForKey("RZP_selectedCharacter");
    if (m_nSelectedCharacter < 0) {
        RZLog("[RZPSettingsController] selected character %d unknown: the first character is selected",
              m_nSelectedCharacter);
        m_nSelectedCharacter = 0;
    }
    m_bRemoveAds = settings->getBoolForKey("RZP_removeAds");
    m_bMuteSound = settings->getBoolForKey("RZP_muteSound");
    m_bFullscreen = settings->getBoolForKey("RZP_fullscreen");
}

void RZPSettingsController::reset()
{
    m_characterUnlocks[0] = true;
    m_nSelectedCharacter = 0;
    m_fCheckpointLevelPosition = 0.0f;
    m_obCheckpointPosition = GEPoint(0.0f, 0.0f);
    m_obCheckpointCameraPosition = GEPoint(0.0f, 0.0f);
    m_fCheckpointDistance = 0.0f;
    m_nCheckpointLevelId = 0;
    m_nCoins = 0;
    m_nRunCoins = 0;
    m_nBestCoinsSession = 0;
    m_fRunDistance = 0.0f;
    m_fBestDistance = 0.0f;
    // Timers and inventory are emptied, then the defaults refill the inventory as in the
    // constructor.
    m_refillTimers.clear();
    m_inventory.clear();
    loadDefaultInventoryMap();
}

void RZPSettingsController::setCoins(int64_t coins)
{
    // Takes int64 so sums from addCoins cannot wrap: INT32_MAX - 1 plus 5 gives INT32_MAX, and a
    // negative result gives 0.
    m_nCoins = static_cast<int32_t>(clampTo(coins, 0, INT32_MAX));
}

void RZPSettingsController::setRunCoins(int64_t coins)
{
    m_nRunCoins = static_cast<int32_t>(clampTo(coins, 0, INT32_MAX));
}

void RZPSettingsController::setBestCoinsSession(int64_t coins)
{
    m_nBestCoinsSession = static_cast<int32_t>(clampTo(coins, 0, INT32_MAX));
}

void RZPSettingsController::setRunDistance(float distance)
{
    // A NaN or infinite distance becomes 0; others are held to 0..kMaxDistance.
    m_fRunDistance = saneFloat(distance, 0.0f, kMaxDistance);
}

void RZPSettingsController::setBestDistance(float distance)
{
    m_fBestDistance = saneFloat(distance, 0.0f, kMaxDistance);
}

void RZPSettingsController::setCheckpointLevelPosition(float position)
{
    // Coordinates may be negative, down to -kMaxCoordinate.
    m_fCheckpointLevelPosition = saneFloat(position, -kMaxCoordinate, kMaxCoordinate);
}

void RZPSettingsController::setCheckpointPosition(const GEPoint& position)
{
    // Each axis is cleaned on its own, so a NaN x becomes 0 while y keeps its value.
    m_obCheckpointPosition = GEPoint(saneFloat(position.x, -kMaxCoordinate, kMaxCoordinate),
                                     saneFloat(position.y, -kMaxCoordinate, kMaxCoordinate));
}

void RZPSettingsController::setCheckpointCameraPosition(const GEPoint& position)
{
    m_obCheckpointCameraPosition = GEPoint(saneFloat(position.x, -kMaxCoordinate, kMaxCoordinate),
                                           saneFloat(position.y, -kMaxCoordinate, kMaxCoordinate));
}

void RZPSettingsController::setCheckpointDistance(float distance)
{
    m_fCheckpointDistance = saneFloat(distance, 0.0f, kMaxDistance);
}
