#pragma once
// Helpers of the screen, button and end-to-end tests: fingers put down, moved and lifted at design
// points through the GL view (so they take the real road: view, touch dispatcher, menus and
// handlers), the centre of a button in design points, the texts of the labels under a node, and
// pixels of the last drawn frame at design points.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"
#include "game/player/screens/RZPScreen.h"
#include "tests/game/player/PlayerTestSupport.h"

namespace ge {
class GENode;
class GEScene;
}
class RZModel;
class RZModelFont;
class RZModelScreen;
class RZPScreenGameField;
class RZModelGeneralSettings;
class RZPObjectButton;

namespace screentest {

// A plain screen of a model, updated every frame like the game's screens.
class UpdatingScreen : public RZPScreen {
public:
    // Loads and initialises; null when the model has no children or init fails. Autoreleased.
    static UpdatingScreen* make(const std::string& modelName);
    // A scene holding a new screen of the model (tag -1), or null.
    static ge::GEScene* scene(const std::string& modelName);
    void keyBackClicked() override { backClicks++; }

    int backClicks = 0;
};

// Records what buttons call on it: "pressed", "released", "activated", each with the sender.
class CallRecorder : public ge::GEObject {
public:
    static CallRecorder* create();
    void pressed(ge::GEObject* sender);
    void released(ge::GEObject* sender);
    void activated(ge::GEObject* sender);

    std::vector<std::string> calls;
    ge::GEObject* lastSender = nullptr;
};

// A value of a data file: a text, a dictionary (keys kept in order) or an array.
struct PlistValue {
    enum class Kind { text, dictionary, array };
    Kind kind = Kind::text;
    std::string text;
    std::vector<std::string> keys;
    std::vector<PlistValue> values;
};
PlistValue text(const std::string& value);
PlistValue dictionary(const std::vector<std::pair<std::string, PlistValue>>& entries);
PlistValue array(const std::vector<PlistValue>& items);
// Attribute sub-dictionaries: an enumeration's key, and a plain or reference value.
PlistValue selected(const std::string& key);
PlistValue value(const std::string& value);
// A data file ("ROOT" array of the entries) as property-list XML.
std::string dataFile(const std::vector<PlistValue>& entries);

// A registered general-settings model read from a data entry of these plain keys ("orientation",
// "screenAdjustment", "scoreType", "resetText", ...) and these values of the platform
// "Apple iOS App Store" ("reviewLink", "shareMessageTemplate", "leaderboardId"); it becomes the
// shared settings. Landscape unless the entry says otherwise.
RZModelGeneralSettings* makeGeneralSettings(const std::map<std::string, std::string>& keys,
                                            const std::map<std::string, std::string>& platformValues = {});

// Gives the model a small fixed id (before it is registered). Ids that the data writes as decimal
// keys and file names are read back as signed 32-bit numbers, and the process-wide id counter may
// stand anywhere after earlier tests registered large data ids: tests name such ids themselves.
void setModelId(RZModel* model, uint32_t id);

// A registered font model (id 7001) whose sheet is the DejaVu Sans fixture, copied below the resource root
// (the folder that holds data/) under the model's id.
RZModelFont* installFixtureFont(const std::string& resourceRoot);

// A finger at a point of the design area (GL orientation: origin bottom-left).
void touchDown(const ge::GEPoint& designPoint, int finger = 0);
void touchMove(const ge::GEPoint& designPoint, int finger = 0);
void touchUp(const ge::GEPoint& designPoint, int finger = 0);
void touchCancel(const ge::GEPoint& designPoint, int finger = 0);
// Down and up at the same point.
void tap(const ge::GEPoint& designPoint, int finger = 0);

// The button's centre in design points (world space).
ge::GEPoint centreOf(ge::GENode* node);
// Taps the button of the action key on the screen; false when the screen has no such button.
bool tapButton(RZPScreen* screen, const std::string& actionKey);

// The texts of every bitmap-font label under the node, in tree order (visible ones only when
// asked).
std::vector<std::string> labelTexts(ge::GENode* root, bool visibleOnly = true);
// True when some label under the node shows exactly the text.
bool showsText(ge::GENode* root, const std::string& text);

// The last drawn frame's pixel under a design point (RGBA); {0, 0, 0, 0} when it cannot be read.
std::array<unsigned char, 4> pixelAt(const ge::GEPoint& designPoint);

// The menu and overlay tests: screen models made in memory with one button per action key, and a
// running game field (with no level) for the overlays that act on it.
class MenuTest : public playertest::PlayerTest {
protected:
    // A registered screen model of the name with a plain button for each key, placed 100 points
    // apart along y = 100 from x = 100 (the i-th key at (100 + 100 i, 100)).
    RZModelScreen* screenModel(const std::string& name, const std::vector<std::string>& actionKeys);
    // Where screenModel placed the button of the i-th key.
    static ge::GEPoint buttonPoint(size_t index);
    // Taps the place of the key's button in a screen made by screenModel with those keys.
    static void tapKey(const std::vector<std::string>& keys, const std::string& key);
    // A game field running as the director's scene, one frame in (the field runs with whatever
    // "RZPScreenGameField" model the test made, or none).
    RZPScreenGameField* runGameField();
};

} // namespace screentest
