#pragma once
// A copy of the generated sample game whose main menu asks the mediation client ("kHeyzap") for
// an interstitial at every showing, for the tests of ads over the menu, in process or through the
// program.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/storage/PropertyList.h"

namespace apptest {

// Copies the game folder into folder/game and edits the copy's screens. Returns the copy's folder,
// or empty when the main menu's interstitial could not be set.
inline std::string sampleWithMenuInterstitial(const std::string& game, const std::string& folder)
{
    const std::string copy = folder + "/game";
    std::filesystem::copy(game, copy, std::filesystem::copy_options::recursive);
    const std::string screens = copy + "/data/RZModelScreen.0.attributes.xml";
    std::unique_ptr<host::PlistNode> root = host::readPropertyListTreeFile(screens);
    int changed = 0;
    std::function<void(host::PlistNode&)> visit = [&](host::PlistNode& node) {
        for (host::PlistNode& item : node.items)
            visit(item);
        const host::PlistNode* key = node.find("key");
        const bool menu = node.isDictionary() && key && key->text == "RZPScreenMainMenu";
        for (host::PlistEntry& entry : node.entries) {
            visit(entry.value);
            if (!menu || entry.key != "Ad Interstitial")
                continue;
            for (host::PlistEntry& field : entry.value.entries) {
                if (field.key == "selectedStringValue") {
                    field.value.text = "kHeyzap";
                    changed++;
                }
            }
        }
    };
    if (root)
        visit(*root);
    return changed == 1 && host::writePropertyListFile(screens, *root) ? copy : std::string();
}

} // namespace apptest
