#pragma once
// The screens the runtime shows and the button actions each binds. A screen model is found by its
// "Name", which must be one of these names (its `key` holds the same text by convention); a
// button acts only when the screen that holds it binds its "Action" key. Plain data without
// engine types, so that tools can read it too (the generator checks descriptions against it, the
// data-format reference lists it).
#include <string>
#include <vector>

struct RZScreenRole {
    // The screen model's "Name": "RZPScreenMainMenu" and the others.
    const char* name;
    // What the runtime shows it as, in a sentence.
    const char* shows;
    // The button action keys it binds, besides those every screen binds.
    std::vector<const char*> actions;
};

// Every screen the runtime shows, in the order a run meets them.
const std::vector<RZScreenRole>& rzScreenRoles();
// The action keys every screen binds (coin shop, leaderboard, sound off and on).
const std::vector<const char*>& rzEveryScreenActions();
// What a button whose "Action" is the key does where a screen binds it; empty for a key no
// screen binds.
std::string rzButtonActionMeaning(const std::string& key);
