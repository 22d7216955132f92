/*
 * Drives screens the way a user would, and builds data and models in memory for them. Touches
 * start at design points, are converted to the GL view's frame pixels and go through the view's
 * touch handlers. Labels are read by walking the node tree, and pixels are read from the view's
 * last frame. PlistValue trees serialise to property-list XML with a ROOT array. Model helpers
 * build general settings, fixed ids and a fixture font. MenuTest places one button per action key
 * at a predictable point, so tapKey can tap a key without looking up its button.
 */
#include "tests/game/player/ScreenTestSupport.h"

#include <cmath>
#include <filesystem>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEString.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENode.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GELabelBMFont.h"
#include "game/model/RZModelController.h"
#include "game/model/media/RZModelFont.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/model/interface/RZModelScreen.h"
#include "game/player/objects/interface/RZPObjectButton.h"
#include "game/player/screens/RZPScreenGameField.h"
#include "game/player/screens/RZPScreen.h"

using namespace ge;

namespace screentest {

namespace {

// A design point (GL orientation) in the view's frame pixels (origin top-left).
void toFramePixels(const GEPoint& designPoint, float& x, float& y)
{
    GEEGLView* view = GEEGLView::sharedOpenGLView();
    const GERect& viewport = view->getViewPortRect();
    const GESize design = view->getDesignResolutionSize();
    // The y axis flips because design points have their origin at the bottom and frame pixels at
    // the top. For instance, with scale 2, viewport origin 0 and design height 640, the point
    // (100, 100) becomes x = 200 and y = (640 − 100) × 2 = 1080.
    x = designPoint.x * view->getScaleX() + viewport.origin.x;
    y = (design.height - designPoint.y) * view->getScaleY() + viewport.origin.y;
}

enum class Phase { begin, move, end, cancel };

void send(Phase phase, const GEPoint& designPoint, int finger)
{
    float x = 0.0f;
    float y = 0.0f;
    toFramePixels(designPoint, x, y);
    // Each event carries exactly one touch, so the count passed to the view is 1 and every array
    // has one element.
    const int ids[1] = {finger};
    const float xs[1] = {x};
    const float ys[1] = {y};
    GEEGLView* view = GEEGLView::sharedOpenGLView();
    switch (phase) {
    case Phase::begin:
        view->handleTouchesBegin(1, ids, xs, ys);
        break;
    case Phase::move:
        view->handleTouchesMove(1, ids, xs, ys);
        break;
    case Phase::end:
        view->handleTouchesEnd(1, ids, xs, ys);
        break;
    case Phase::cancel:
        view->handleTouchesCancel(1, ids, xs, ys);
        break;
    }
}

void collectLabels(GENode* node, bool visibleOnly, std::vector<std::string>& texts)
{
    // With visibleOnly, a hidden node prunes its whole subtree, including any visible children. A
    // null node ends the walk.
    if (!node || (visibleOnly && !node->isVisible()))
        return;
    if (auto* label = geDynamicCast<GELabelBMFont>(node)) {
        const char* text = label->getString();
        // A label with a null string is recorded as an empty text, so its position in the list
        // still counts.
        texts.emplace_back(text ? text : "");
    }
    if (GEArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); i++)
            collectLabels(static_cast<GENode*>(children->objectAtIndex(i)), visibleOnly, texts);
}

} // namespace

UpdatingScreen* UpdatingScreen::make(const std::string& modelName)
{
    auto* screen = new UpdatingScreen();
    // When load or init fails, the object made by new is released here and never autoreleased.
    if (!screen->load(modelName) || !screen->init()) {
        screen->release();
        return nullptr;
    }
    // The update selector is scheduled, so the screen updates every frame like the game's screens.
    screen->schedule(schedule_selector(UpdatingScreen::update));
    screen->autorelease();
    return screen;
}

GEScene* UpdatingScreen::scene(const std::string& modelName)
{
    UpdatingScreen* screen = make(modelName);
    if (!screen)
        return nullptr;
    GEScene* scene = GEScene::create();
    // The tag is set before the screen is added to the scene.
    screen->setTag(-1);
    scene->addChild(screen);
    return scene;
}

CallRecorder* CallRecorder::create()
{
    auto* recorder = new CallRecorder();
    recorder->autorelease();
    return recorder;
}

void CallRecorder::pressed(GEObject* sender)
{
    calls.push_back("pressed");
    lastSender = sender;
}

void CallRecorder::released(GEObject* sender)
{
    calls.push_back("released");
    lastSender = sender;
}

void CallRecorder::activated(GEObject* sender)
{
    calls.push_back("activated");
    lastSender = sender;
}

PlistValue text(const std::string& value)
{
    PlistValue made;
    made.text = value;
    return made;
}

PlistValue dictionary(const std::vector<std::pair<std::string, PlistValue>>& entries)
{
    PlistValue made;
    made.kind = PlistValue::Kind::dictionary;
    for (const auto& entry : entries) {
        made.keys.push_back(entry.first);
        made.values.push_back(entry.second);
    }
    return made;
}

PlistValue array(const std::vector<PlistValue>& items)
{
    PlistValue made;
    made.kind = PlistValue::Kind::array;
    made.values = items;
    return made;
}

PlistValue selected(const std::string& key)
{
    // The result is a dictionary with the single key selectedStringValue, holding the enumeration
    // key as text.
    return dictionary({{"selectedStringValue", text(key)}});
}

PlistValue value(const std::string& value)
{
    return dictionary({{"value", text(value)}});
}

namespace {

std::string escaped(const std::string& raw)
{
    std::string out;
    for (char c : raw) {
        switch (c) {
        // Only &, < and > are escaped, which is enough for element text. Quotes pass through
        // unchanged.
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void writeValue(const PlistValue& value, std::string& out)
{
    switch (value.kind) {
    case PlistValue::Kind::text:
        out += "<string>" + escaped(value.text) + "</string>\n";
        break;
    case PlistValue::Kind::dictionary:
        out += "<dict>\n";
        // keys[i] pairs with values[i]; dictionary() pushes both together, so the two lists stay
        // the same length.
        for (size_t i = 0; i < value.keys.size(); i++) {
            out += "<key>" + escaped(value.keys[i]) + "</key>\n";
            writeValue(value.values[i], out);
        }
        out += "</dict>\n";
        break;
    case PlistValue::Kind::array:
        out += "<array>\n";
        for (const PlistValue& item : value.values)
            writeValue(item, out);
        out += "</array>\n";
        break;
    }
}

} // namespace

std::string dataFile(const std::vector<PlistValue>& entries)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>ROOT</key>\n";
    // The entries are always wrapped in one array under the ROOT key, so an empty list still
    // writes an empty array.
    writeValue(array(entries), out);
    out += "</dict>\n</plist>\n";
    return out;
}

RZModelGeneralSettings* makeGeneralSettings(const std::map<std::string, std::string>& keys,
                                            const std::map<std::string, std::string>& platformValues)
{
    GEDictionary* entry = GEDictionary::create();
    entry->setObject(GEString::create(std::to_string(RZModelController::nextId())), "id");
    entry->setObject(GEString::create("RZPScreenOrientationLandscape"), "orientation");
    // The caller's keys are written after id and orientation, so a caller "orientation" (or "id")
    // overrides the landscape default.
    for (const auto& key : keys)
        entry->setObject(GEString::create(key.second), key.first);
    GEDictionary* platform = GEDictionary::create();
    for (const auto& value : platformValues)
        platform->setObject(GEString::create(value.second), value.first);
    GEDictionary* platforms = GEDictionary::create();
    // Platform values are nested as platformSpecificValues → "Apple iOS App Store" → key.
    platforms->setObject(platform, "Apple iOS App Store");
    entry->setObject(platforms, "platformSpecificValues");
    auto* settings = new RZModelGeneralSettings();
    settings->initWithDictionary(entry);
    RZModelController::shared()->addModel(settings);
    // The model is registered with the controller first, then autoreleased to balance the new.
    settings->autorelease();
    return settings;
}

void setModelId(RZModel* model, uint32_t id)
{
    GEDictionary* entry = GEDictionary::create();
    entry->setObject(GEString::create(std::to_string(id)), "id");
    // The base reading only: the id, and no attribute (the entry has none).
    model->RZModel::initWithDictionary(entry);
}

RZModelFont* installFixtureFont(const std::string& resourceRoot)
{
    auto* font = new RZModelFont();
    // The id is set before addModel, so the model is registered under 7001.
    setModelId(font, 7001);
    RZModelController::shared()->addModel(font);
    font->autorelease();
    const std::filesystem::path fixtures = std::filesystem::path(QUORVEL_FIXTURES_DIR) / "fonts";
    const std::filesystem::path folder = std::filesystem::path(resourceRoot) / "data/fonts";
    std::filesystem::create_directories(folder);
    // The .fnt copy is named from the model's id, giving RZModelFont_ID7001.fnt.
    // overwrite_existing lets the copy succeed when an earlier run left the file in place.
    std::filesystem::copy_file(fixtures / "DejaVuSans16.fnt",
                               folder / ("RZModelFont_ID" + std::to_string(font->id()) + ".fnt"),
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(fixtures / "DejaVuSans16.png", folder / "DejaVuSans16.png",
                               std::filesystem::copy_options::overwrite_existing);
    return font;
}

void touchDown(const GEPoint& designPoint, int finger)
{
    send(Phase::begin, designPoint, finger);
}

void touchMove(const GEPoint& designPoint, int finger)
{
    send(Phase::move, designPoint, finger);
}

void touchUp(const GEPoint& designPoint, int finger)
{
    send(Phase::end, designPoint, finger);
}

void touchCancel(const GEPoint& designPoint, int finger)
{
    send(Phase::cancel, designPoint, finger);
}

void tap(const GEPoint& designPoint, int finger)
{
    // No frame runs between down and up.
    touchDown(designPoint, finger);
    touchUp(designPoint, finger);
}

GEPoint centreOf(GENode* node)
{
    const GESize& size = node->getContentSize();
    // The centre of the content box is converted to world space. For example, a 200×80 node maps
    // its local point (100, 40).
    return node->convertToWorldSpace(GEPoint(size.width / 2.0f, size.height / 2.0f));
}

bool tapButton(RZPScreen* screen, const std::string& actionKey)
{
    // A null screen and a missing button both return false without sending any touch.
    RZPObjectButton* button = screen ? screen->getButton(actionKey) : nullptr;
    if (!button)
        return false;
    tap(centreOf(button));
    return true;
}

std::vector<std::string> labelTexts(GENode* root, bool visibleOnly)
{
    std::vector<std::string> texts;
    collectLabels(root, visibleOnly, texts);
    return texts;
}

bool showsText(GENode* root, const std::string& text)
{
    // Only visible labels are searched, because labelTexts defaults to visibleOnly.
    for (const std::string& shown : labelTexts(root))
        if (shown == text)
            return true;
    return false;
}

std::array<unsigned char, 4> pixelAt(const GEPoint& designPoint)
{
    EAGLView* view = EAGLView::sharedEGLView();
    std::vector<unsigned char> rgba;
    // A missing view or a failed read gives all zeros, the same result as a point off the frame.
    if (!view || !view->readPixels(rgba))
        return {0, 0, 0, 0};
    float x = 0.0f;
    float y = 0.0f;
    toFramePixels(designPoint, x, y);
    const int width = view->getWidth();
    const int height = view->getHeight();
    // floor keeps small negative coordinates negative, so they fail the bounds test instead of
    // truncating to column or row 0.
    const int column = static_cast<int>(std::floor(x));
    const int row = static_cast<int>(std::floor(y));
    if (column < 0 || row < 0 || column >= width || row >= height)
        return {0, 0, 0, 0};
    // The buffer is read row-major with four bytes per pixel. For example, row 2, column 3 of a
    // 10-wide frame starts at (2 × 10 + 3) × 4 = 92.
    const size_t at = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

RZModelScreen* MenuTest::screenModel(const std::string& name, const std::vector<std::string>& actionKeys)
{
    RZModelScreen* model = playertest::makeScreenModel(name);
    for (size_t i = 0; i < actionKeys.size(); i++)
        playertest::makeButtonModel("RZModelObjectButton", actionKeys[i], buttonPoint(i), model);
    return model;
}

GEPoint MenuTest::buttonPoint(size_t index)
{
    // The index maps to (100 + 100·index, 100); index 2 gives (300, 100).
    return GEPoint(100.0f + 100.0f * static_cast<float>(index), 100.0f);
}

void MenuTest::tapKey(const std::vector<std::string>& keys, const std::string& key)
{
    // Every index holding the key is tapped, so a duplicated key taps each of its buttons. A key
    // that is absent taps nothing.
    for (size_t i = 0; i < keys.size(); i++)
        if (keys[i] == key)
            tap(buttonPoint(i));
}

RZPScreenGameField* MenuTest::runGameField()
{
    GEScene* scene = RZPScreenGameField::scene();
    EXPECT_NE(scene, nullptr);
    if (!scene)
        return nullptr;
    // replaceScene needs a running scene; the first scene has to go through runWithScene.
    if (GEDirector::sharedDirector()->getRunningScene())
        GEDirector::sharedDirector()->replaceScene(scene);
    else
        GEDirector::sharedDirector()->runWithScene(scene);
    // One frame lets the director take the new scene before shared() is read.
    frame();
    return RZPScreenGameField::shared();
}

} // namespace screentest
