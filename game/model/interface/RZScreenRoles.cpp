/*
 * Holds the fixed tables behind the screen checks: the screen roles with the keys each binds, the
 * keys every screen binds, and one sentence per action key. Each table is a function-local static
 * that is built on the first call, and the same object is returned by every call after that.
 * RZScreenFaults joins the first two tables, per role, into the keys a screen binds.
 * rzButtonActionMeaning has an entry for every key that either of the first two tables names.
 */
#include "game/model/interface/RZScreenRoles.h"

#include <utility>

const std::vector<RZScreenRole>& rzScreenRoles()
{
    // Names must match the screen models' "Name" exactly, because screens are looked up by it. A
    // role's list may repeat an every-screen key, as RZPScreenPause does with kSoundOff and
    // kSoundOn; boundActions in RZScreenFaults keeps each key once. RZPScreenStart lists nothing,
    // so only the four every-screen keys act on it.
    static const std::vector<RZScreenRole> roles = {
        {"RZPScreenStart",
         "the loading screen, shown while the data files load, about two seconds (see The loading screen); may be "
         "left out",
         {}},
        {"RZPScreenMainMenu",
         "the main menu, a screen with a world: its \"Background Scene\" level section is built behind it, with the "
         "background layers (the default `kNoBackground` builds none: its elements stand on black); without it the "
         "game field is the first screen",
         {"kStartButton", "kStartCheckpointButton", "kInfoButton", "kShareButton", "kExitButton"}},
        {"RZPScreenGameField",
         "the run: the level sections scroll by with the characters, and its buttons steer them; a game needs it",
         {"kPauseButton", "kRestartButton", "kCharacterJumpButton", "kCharacterShootButton", "kMotorSpinCWButton",
          "kMotorSpinCCWButton", "kCharacterRotateLeftButton", "kCharacterRotateRightButton",
          "kCharacterMoveRightButton", "kCharacterMoveLeftButton", "kCharacterMoveUpButton", "kCharacterMoveDownButton",
          "kInputControllerActionButton"}},
        {"RZPScreenPause",
         "the overlay that the game field's `kPauseButton` opens over the frozen run, with no backdrop of its own (give "
         "it a panel picture)",
         {"kRestartButton", "kRestartCheckpointButton", "kContinueButton", "kBackButton", "kSoundOff", "kSoundOn"}},
        {"RZPScreenGameOver",
         "the overlay over the run one second after every character has died (the log says when and why each died), "
         "with no backdrop of its own; without it there is no game over: each run starts again about a second after "
         "its last death (the log says so when the screens are loaded)",
         {"kRestartButton", "kRestartCheckpointButton", "kBackButton", "kReviewButton", "kShareButton"}},
        {"RZPScreenEndScene",
         "the screen shown when an End Game power-up is taken, a screen with a world like the main menu",
         {"kStartButton", "kStartCheckpointButton", "kShareButton", "kReviewButton", "kBackButton"}},
        {"RZPScreenInfo", "the information overlay that the main menu's `kInfoButton` opens",
         {"kBackButton", "kResetButton", "kFullscreen", "kStartButton", "kWindowed"}},
        {"RZPScreenCoinShop",
         "the overlay that `kCoinShopButton` opens on any screen; its purchase buttons (RZModelObjectButtonPurchase) "
         "sell power-ups",
         {"kBackButton"}},
    };
    return roles;
}

const std::vector<const char*>& rzEveryScreenActions()
{
    // Every role is taken to bind these four keys on top of its own list.
    static const std::vector<const char*> actions = {"kCoinShopButton", "kGameServices", "kSoundOff", "kSoundOn"};
    return actions;
}

std::string rzButtonActionMeaning(const std::string& key)
{
    // Each key named in rzScreenRoles or rzEveryScreenActions has an entry here. A key added there
    // without a matching entry here gets an empty meaning.
    static const std::pair<const char*, const char*> meanings[] = {
        {"kCoinShopButton", "opens the coin shop (RZPScreenCoinShop) over the screen"},
        {"kGameServices", "shows the leaderboard"},
        {"kSoundOff", "turns sound and music off; shown while they are on"},
        {"kSoundOn", "turns sound and music on; shown while they are off"},
        {"kStartButton", "starts a run from the beginning of the level"},
        {"kStartCheckpointButton", "starts a run from the last checkpoint reached"},
        {"kInfoButton", "opens the information overlay (RZPScreenInfo)"},
        {"kShareButton", "shares the run's score"},
        {"kExitButton", "saves the progress and asks the platform to leave (nothing happens on a desktop)"},
        {"kPauseButton", "freezes the run and opens the pause overlay (RZPScreenPause)"},
        {"kRestartButton", "starts the run again from the beginning"},
        {"kRestartCheckpointButton", "starts the run again from the last checkpoint reached"},
        {"kContinueButton", "closes the pause overlay: the run goes on"},
        {"kBackButton",
         "on the pause and game-over overlays and the end scene: back to the main menu; on the information overlay "
         "and the coin shop: closes it"},
        {"kReviewButton", "opens the store's review page (the general settings' \"reviewLink\")"},
        {"kResetButton", "asks, with the general settings' \"resetText\", whether to erase all progress"},
        {"kFullscreen", "switches the window to full screen; shown while it is windowed"},
        {"kWindowed", "switches the window back from full screen; shown while it is full screen"},
        {"kCharacterJumpButton",
         "jumps while held, up to \"Jump Timeout\" (see the general settings' \"Jump\": a tap of one frame gives the "
         "lowest jump)"},
        {"kCharacterShootButton", "shoots the characters' bullets (\"Bullet Animation\") while held"},
        {"kMotorSpinCWButton", "turns the motors of button-driven linkers clockwise while held"},
        {"kMotorSpinCCWButton", "turns the motors of button-driven linkers counter-clockwise while held"},
        {"kCharacterRotateLeftButton", "leans the characters left while held (\"Left Lean Force\")"},
        {"kCharacterRotateRightButton", "leans the characters right while held (\"Right Lean Force\")"},
        {"kCharacterMoveRightButton", "moves the characters right while held (\"Move Speed\")"},
        {"kCharacterMoveLeftButton", "moves the characters left while held (\"Move Speed\")"},
        {"kCharacterMoveUpButton", "moves the characters up while held (\"Move Speed\")"},
        {"kCharacterMoveDownButton", "moves the characters down while held (\"Move Speed\")"},
        {"kInputControllerActionButton",
         "the action button: drives the components whose \"Event\" is `kEventButton` (motors, isometric jumps)"},
    };
    // A linear search in which the first entry equal to the key wins. With no match, as for an
    // empty key, the result is an empty string.
    for (const auto& [action, meaning] : meanings)
        if (key == action)
            return meaning;
    return std::string();
}
