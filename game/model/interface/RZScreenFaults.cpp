/*
 * Checks the loaded screen models against the screen roles and builds one readable line per fault
 * found. rzScreenFaults walks the roles in order and finds, for each, the screen model the runtime
 * would build. It lists the buttons there whose non-empty action that screen does not bind. It
 * then checks the game field for a missing game-over screen and, when the field holds a pause
 * button, for a missing pause screen. Everything is read afresh from RZModelController's
 * "RZModelScreen" array on each call, with nothing cached. rzReportScreenFaults hands each line to
 * the controller's reportOnce.
 */
#include "game/model/interface/RZScreenFaults.h"

#include <algorithm>

#include "engine/base/GEArray.h"
#include "game/model/RZModelController.h"
#include "game/model/RZNearestKey.h"
#include "game/model/interface/RZModelObjectButton.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/model/interface/RZScreenRoles.h"

using namespace ge;

namespace {

// Starts every fault line this file builds, so that the lines can be told apart in the log.
const char* const kTag = "[RZModelScreen] ";

// The screen model of the name that the runtime would build (RZPScreen::load takes the first of
// the name, and builds nothing from one without children); null when there is none.
RZModelScreen* buildableScreen(GEArray* screens, const std::string& name)
{
    // A null array, as when no screen model was loaded, gives null. Only the first model with the
    // name counts: a later one of the same name is never looked at, even when the first has no
    // children.
    for (unsigned int i = 0; screens && i < screens->count(); i++) {
        auto* screen = geDynamicCast<RZModelScreen>(screens->objectAtIndex(i));
        if (screen && screen->name().m_sString == name)
            return screen->children() && screen->children()->count() > 0 ? screen : nullptr;
    }
    return nullptr;
}

// The actions the screen of the role binds: its own, then those of every screen that it does not
// bind itself, each once.
std::vector<std::string> boundActions(const RZScreenRole& role)
{
    // Example: RZPScreenPause lists six keys, two of them kSoundOff and kSoundOn. The four
    // every-screen keys then add only kCoinShopButton and kGameServices, which makes eight in all.
    std::vector<std::string> actions(role.actions.begin(), role.actions.end());
    for (const char* action : rzEveryScreenActions())
        if (std::find(actions.begin(), actions.end(), action) == actions.end())
            actions.push_back(action);
    return actions;
}

bool boundAnywhere(const std::string& action)
{
    // Every role binds the every-screen keys, so those are always found. Any other key is found
    // only when at least one role lists it.
    for (const RZScreenRole& role : rzScreenRoles())
        for (const std::string& bound : boundActions(role))
            if (bound == action)
                return true;
    return false;
}

void addUnboundButtons(const RZModelScreen* screen, const RZScreenRole& role, std::vector<std::string>& faults)
{
    const std::vector<std::string> actions = boundActions(role);
    GEArray* children = screen->children();
    for (unsigned int i = 0; children && i < children->count(); i++) {
        // Power-up and purchase buttons act by their own selection, not by an action key.
        auto* button = geDynamicCast<RZModelObjectButton>(children->objectAtIndex(i));
        if (!button || !(button->isKindOf("RZModelObjectButton") || button->isKindOf("RZModelObjectButtonFacebook")))
            continue;
        const std::string action = button->action().m_sString;
        // A button with an empty action is never reported, nor is one whose key this role binds.
        if (action.empty() || std::find(actions.begin(), actions.end(), action) != actions.end())
            continue;
        // The suggested keys come from rzChoicesFor, given the wrong key and the keys this role
        // binds.
        const std::string choices = rzChoicesFor(action, actions);
        faults.push_back(std::string(kTag) + button->logNameWithName() + " on " + role.name + ": its \"Action\" \"" + action +
                         "\" is not one " + role.name + " binds" +
                         (boundAnywhere(action) ? "" : " (no screen binds it)") +
                         ": a tap on it does nothing; write one of " + choices + " in " + button->dataFile());
    }
}

} // namespace

std::vector<std::string> rzScreenFaults()
{
    std::vector<std::string> faults;
    GEArray* screens = RZModelController::shared()->getModelArray("RZModelScreen");
    // A role whose screen is missing or has no children is skipped, so its buttons are never
    // checked.
    for (const RZScreenRole& role : rzScreenRoles())
        if (const RZModelScreen* screen = buildableScreen(screens, role.name))
            addUnboundButtons(screen, role, faults);

    // The remaining checks concern the game field only; without a buildable one, only the button
    // faults are returned.
    const RZModelScreen* field = buildableScreen(screens, "RZPScreenGameField");
    if (!field)
        return faults;
    if (!buildableScreen(screens, "RZPScreenGameOver"))
        faults.push_back(std::string(kTag) + field->logNameWithName() +
                         ": the game has no game-over screen (no RZModelScreen named \"RZPScreenGameOver\" with "
                         "\"children\"): each run starts again about a second after its last death, with no "
                         "game over; add one, with buttons such as \"kRestartButton\" and \"kBackButton\" among its "
                         "\"children\", to " + field->dataFile());
    // Any child of the field that casts to RZModelObjectButton and whose action is kPauseButton
    // counts, whatever its kind. A missing pause screen is reported only in that case.
    bool pauseButton = false;
    GEArray* children = field->children();
    for (unsigned int i = 0; children && i < children->count(); i++) {
        auto* button = geDynamicCast<RZModelObjectButton>(children->objectAtIndex(i));
        pauseButton = pauseButton || (button && button->action().m_sString == "kPauseButton");
    }
    if (pauseButton && !buildableScreen(screens, "RZPScreenPause"))
        faults.push_back(std::string(kTag) + field->logNameWithName() +
                         ": the game has no pause screen (no RZModelScreen named \"RZPScreenPause\" with "
                         "\"children\"): its \"kPauseButton\" opens nothing; add one, with buttons such as "
                         "\"kContinueButton\" and \"kBackButton\" among its \"children\", to " + field->dataFile());
    return faults;
}

void rzReportScreenFaults()
{
    // The list is rebuilt on every call; each line is passed to reportOnce as it stands.
    for (const std::string& fault : rzScreenFaults())
        RZModelController::shared()->reportOnce(fault);
}
