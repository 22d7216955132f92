/*
 * Builds a node of bitmap-font labels placed against the director's visible area: a title, three
 * differently aligned columns, a paragraph wrapped to a width, a kerning sample and a score that
 * changes every frame. The font path comes from an environment variable or from a fonts folder
 * beside the executable's folder. An empty path, or a title that cannot be made, gives null; any
 * later label that fails is simply left out.
 */
#include "examples/LabelDemo.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GENode.h"
#include "engine/render/GELabelBMFont.h"
#include "host/system/Log.h"

namespace examples {

namespace {

// Counts frames in a label, as a game's score counter does: a new text every frame.
class ScoreCounter : public ge::GENode {
public:
    static ScoreCounter* create(ge::GELabelBMFont* label)
    {
        auto* counter = new ScoreCounter(label);
        counter->init();
        counter->autorelease();
        return counter;
    }

    void onEnter() override
    {
        ge::GENode::onEnter();
        // Updates begin only once the counter enters the running scene with its parent.
        scheduleUpdate();
    }

    void update(float dt) override
    {
        ge::GENode::update(dt);
        char text[32];
        // Frame 1 shows "Score 00000010"; the text takes at most 6 + 10 digits + 1 bytes of the
        // 32.
        std::snprintf(text, sizeof text, "Score %08u", ++m_frames * 10);
        m_label->setString(text);
    }

private:
    explicit ScoreCounter(ge::GELabelBMFont* label) : m_label(label) {}

    // A child of the same demo node: lives as long as the counter.
    ge::GELabelBMFont* m_label;
    unsigned int m_frames = 0;
};

ge::GELabelBMFont* addLabel(ge::GENode* parent, const std::string& font, const char* text, ge::GETextAlignment alignment,
                            const ge::GEPoint& anchor, const ge::GEPoint& position, float width = ge::kGELabelAutomaticWidth)
{
    // Null when the label cannot be made from the font; otherwise the parent holds it as a child.
    ge::GELabelBMFont* label = ge::GELabelBMFont::create(text, font.c_str(), width, alignment);
    if (!label)
        return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

} // namespace

std::string labelDemoFontPath()
{
    if (const char* fromEnvironment = std::getenv("QUORVEL_LABEL_FONT"))
        return fromEnvironment;
    char self[4096];
    // readlink does not terminate its result, so one byte is kept for the 0 added below; a failure
    // or an empty result gives no font.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    self[length] = '\0';
    // The executable's grandparent folder: /opt/x/bin/app gives /opt/x/fonts/LabelDemo.fnt.
    std::filesystem::path font = std::filesystem::path(self).parent_path().parent_path() / "fonts" / "LabelDemo.fnt";
    std::error_code error;
    // The error_code form turns a failed check into false instead of an exception; a missing file
    // gives the empty path.
    return std::filesystem::is_regular_file(font, error) ? font.string() : std::string();
}

ge::GENode* createLabelDemo(const std::string& fntFile)
{
    if (fntFile.empty()) {
        host::platformLog("demo: no bitmap font for the labels (build the quorvel_demo_font target)");
        return nullptr;
    }
    ge::GEDirector* director = ge::GEDirector::sharedDirector();
    ge::GESize size = director->getVisibleSize();
    ge::GEPoint origin = director->getVisibleOrigin();
    // A visible size that is not positive falls back to the window size.
    if (size.width <= 0.0f || size.height <= 0.0f)
        size = director->getWinSize();
    // 40-point margins: with a width of 1136 from x 0, left is 40, right 1096 and centre 568.
    const float left = origin.x + 40.0f;
    const float right = origin.x + size.width - 40.0f;
    const float centre = origin.x + size.width / 2.0f;
    const float top = origin.y + size.height;

    ge::GENode* demo = ge::GENode::create();
    ge::GELabelBMFont* title = addLabel(demo, fntFile, "Bitmap-font labels", ge::kGETextAlignmentCenter,
                                        ge::GEPoint(0.5f, 1.0f), ge::GEPoint(centre, top - 30.0f));
    if (!title) {
        host::platformLog("demo: the label font %s cannot be loaded", fntFile.c_str());
        return nullptr;
    }
    title->setColor(ge::ge3(255, 220, 90));

    const float columns = top - 100.0f;
    addLabel(demo, fntFile, "Left aligned\ntext on\nseveral lines", ge::kGETextAlignmentLeft, ge::GEPoint(0.0f, 1.0f),
             ge::GEPoint(left, columns));
    addLabel(demo, fntFile, "Centred text\non several\nlines, each centred", ge::kGETextAlignmentCenter,
             ge::GEPoint(0.5f, 1.0f), ge::GEPoint(centre, columns));
    addLabel(demo, fntFile, "Right aligned\ntext on\nseveral lines", ge::kGETextAlignmentRight, ge::GEPoint(1.0f, 1.0f),
             ge::GEPoint(right, columns));

    // 60% of the visible width, 681.6 points for 1136, so the text is laid out over several lines.
    if (ge::GELabelBMFont* paragraph =
            addLabel(demo, fntFile,
                     "A label given a width breaks its text between words, and centres each of its lines.",
                     ge::kGETextAlignmentCenter, ge::GEPoint(0.5f, 1.0f), ge::GEPoint(centre, columns - 150.0f),
                     size.width * 0.6f)) {
        paragraph->setColor(ge::ge3(160, 220, 255));
    }

    if (ge::GELabelBMFont* kerning = addLabel(demo, fntFile, "Kerned pairs: AVA WAVE Tokyo LT Yo", ge::kGETextAlignmentLeft,
                                              ge::GEPoint(0.0f, 0.0f), ge::GEPoint(left, origin.y + 80.0f))) {
        kerning->setColor(ge::ge3(200, 255, 200));
    }
    if (ge::GELabelBMFont* score = addLabel(demo, fntFile, "Score 00000000", ge::kGETextAlignmentRight,
                                            ge::GEPoint(1.0f, 0.0f), ge::GEPoint(right, origin.y + 30.0f))) {
        // A child of the same node, so it enters and leaves the scene with the label it writes to.
        demo->addChild(ScoreCounter::create(score));
    }
    return demo;
}

} // namespace examples
