/*
 * Builds a demo scene whose sprite sheet is painted by code and not loaded from shipped art.
 * createSpriteDemoScene first calls ensureSpriteDemoSheet, which returns early when both files
 * already exist. Otherwise it paints every entry of sheetFrames into a Canvas through the shade
 * functions, writes the PNG, then writes the property list from the same entries, so pixels and
 * frame rectangles always agree. SpriteDemoLayer then loads that list into the shared sprite-frame
 * cache, builds batched and lone sprites over a Backdrop, and moves them in update each frame.
 */
#include "examples/SpriteDemo.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEActionInterval.h"
#include "engine/nodes/GEAnimate.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEScene.h"
#include "engine/render/GEAnimation.h"
#include "engine/render/GEDrawingPrimitives.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteBatchNode.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "host/image/PngWriter.h"
#include "host/storage/Folders.h"
#include "host/system/Log.h"

namespace examples {

namespace {

// Base name of both written files; the existence check in ensureSpriteDemoSheet goes by name only,
// so changing it makes a fresh pair be painted.
constexpr const char* kSheetName = "demo_sprites_v2";
constexpr int kSheetWidth = 256;
constexpr int kSheetHeight = 64;
// Also sets the coin's squash angle step and the animation length, 2 * 6 - 2 = 10 frames.
constexpr int kCoinFrames = 6;
constexpr float kPi = 3.14159265f;

using Colour = std::array<float, 4>; // straight alpha, 0..1

// The sheet's pixels, straight alpha, rows top first.
class Canvas {
public:
    // Zero-filled, so any area no frame paints stays fully transparent.
    Canvas(int width, int height) : m_width(width), m_height(height), m_pixels(size_t(width) * height * 4, 0) {}

    void set(int x, int y, const Colour& c)
    {
        // Pixels outside the sheet are dropped silently, so a frame placed past the edge is
        // clipped rather than wrapped.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        unsigned char* p = m_pixels.data() + (size_t(y) * m_width + x) * 4;
        for (int i = 0; i < 4; i++)
            p[i] = static_cast<unsigned char>(std::lround(std::fmin(std::fmax(c[size_t(i)], 0.0f), 1.0f) * 255.0f));
    }
    const std::vector<unsigned char>& pixels() const { return m_pixels; }

private:
    int m_width;
    int m_height;
    std::vector<unsigned char> m_pixels;
};

// Paints an upright image of w x h pixels through shade(x, y) (y from the top); rotated, the
// image is stored a quarter turn clockwise at (left, top), as sprite sheets store turned frames.
template <typename Shade>
void paintFrame(Canvas& canvas, int left, int top, int w, int h, bool rotated, Shade shade)
{
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            // Samples at pixel centres, so a 24-pixel frame sees x from 0.5 to 23.5.
            Colour c = shade(float(x) + 0.5f, float(y) + 0.5f);
            // A rotated frame is stored h wide and w tall: upright (x, y) lands in column h-1-y,
            // row x. The ship, 48 x 24 upright, fills columns 184..207 and rows 0..47.
            if (rotated)
                canvas.set(left + (h - 1 - y), top + x, c);
            else
                canvas.set(left + x, top + y, c);
        }
    }
}

// Soft edge: 1 inside, 0 outside, over about one pixel.
float coverage(float signedDistance)
{
    // Distance -0.5 or less gives 1, 0 gives 0.5, 0.5 or more gives 0.
    return std::fmin(std::fmax(0.5f - signedDistance, 0.0f), 1.0f);
}

Colour coinShade(int frame, float x, float y)
{
    // The coin's width follows |cos(frame * pi / 6)|, floored at 0.15: frame 0 gives 1, frame 2
    // gives 0.5 and frame 3 gives 0.15, so mid-turn it stays a thin sliver.
    float squash = std::fmax(std::fabs(std::cos(float(frame) * kPi / kCoinFrames)), 0.15f);
    // Normalised to a disc of radius 11 centred in the 24-pixel frame, narrowed horizontally by
    // squash.
    float dx = (x - 12.0f) / (11.0f * squash);
    float dy = (y - 12.0f) / 11.0f;
    float r = std::sqrt(dx * dx + dy * dy);
    // Scaling back by the radius turns the normalised distance into roughly pixels, keeping the
    // edge about one pixel soft.
    float alpha = coverage((r - 1.0f) * 11.0f * squash);
    // A darker rim outside 0.78 of the radius, a lighter face inside, and a pale highlight in the
    // upper-left quarter.
    Colour gold = r > 0.78f ? Colour{0.78f, 0.52f, 0.08f, alpha} : Colour{1.0f, 0.80f, 0.18f, alpha};
    if (dx < -0.2f && dy < -0.2f && r < 0.7f)
        gold = {1.0f, 0.95f, 0.65f, alpha};
    return gold;
}

Colour gemShade(float x, float y)
{
    // The L1 distance scaled to the 20 x 28 frame's half sizes makes a diamond whose edge is d =
    // 1.
    float d = std::fabs(x - 10.0f) / 10.0f + std::fabs(y - 14.0f) / 14.0f;
    float alpha = coverage((d - 1.0f) * 10.0f);
    float light = y < 14.0f ? 0.95f : 0.6f;
    return {0.2f * light, 0.85f * light, 1.0f * light, alpha};
}

Colour shipShade(float x, float y)
{
    // Pointing right: a hull from the tail (x 2) to the nose (x 46), fins, and a cockpit.
    float halfHeight = 10.0f * (1.0f - std::fmax(x - 20.0f, 0.0f) / 27.0f);
    // The hull keeps half-height 10 up to x 20, then narrows linearly toward the nose at x 46.
    bool hull = x > 2.0f && x < 46.0f && std::fabs(y - 12.0f) < halfHeight;
    bool fin = x > 2.0f && x < 12.0f && std::fabs(y - 12.0f) < 12.0f;
    // The cockpit ellipse, centre (28, 10) with radii 6 and 3.5, is tested first, so it overdraws
    // the hull.
    float cx = (x - 28.0f) / 6.0f, cy = (y - 10.0f) / 3.5f;
    if (cx * cx + cy * cy < 1.0f)
        return {0.55f, 0.9f, 1.0f, 1.0f};
    if (hull)
        return {0.92f, 0.92f, 0.96f, 1.0f};
    if (fin)
        return {0.9f, 0.25f, 0.2f, 1.0f};
    return {0, 0, 0, 0};
}

Colour starShade(float x, float y)
{
    // dy is flipped so that positive points up in the picture.
    float dx = x - 16.0f, dy = 16.0f - y;
    float angle = std::atan2(dy, dx) + kPi / 2.0f;
    float r = std::sqrt(dx * dx + dy * dy);
    // Splits the turn into five sectors; spike is 0 on each point's axis and 1 midway between
    // points. The + 100.5 keeps fmod's argument positive for every atan2 result.
    float spike = std::fabs(std::fmod(angle * 5.0f / (2.0f * kPi) + 100.5f, 1.0f) - 0.5f) * 2.0f;
    // The edge radius runs from 15.5 at a point down to 5.5 between points, within the 32-pixel
    // frame.
    float edge = 5.5f + 10.0f * (1.0f - spike) * (1.0f - spike);
    float alpha = coverage(r - edge);
    // The blue channel rises toward the centre, whitening the core.
    return {1.0f, 0.93f, 0.45f + 0.5f * (1.0f - r / 16.0f), alpha};
}

// Position and upright size in the sheet, plus the trim offset and untrimmed size that are written
// to the property list.
struct SheetFrame {
    std::string name;
    int x, y, w, h; // upright size
    bool rotated;
    int offsetX, offsetY;
    int sourceW, sourceH;
};

std::vector<SheetFrame> sheetFrames()
{
    std::vector<SheetFrame> frames;
    for (int i = 0; i < kCoinFrames; i++)
        frames.push_back({"coin_" + std::to_string(i), i * 26, 0, 24, 24, false, 0, 0, 24, 24});
    // The gem is trimmed out of a 32 x 32 picture, its centre 2 right of and 1 below the middle.
    frames.push_back({"gem", 160, 0, 20, 28, false, 2, -1, 32, 32});
    // Marked rotated, so it is painted turned and occupies 24 columns and 48 rows; this is why the
    // sheet is 64 tall.
    frames.push_back({"ship", 184, 0, 48, 24, true, 0, 0, 48, 24});
    frames.push_back({"star", 210, 0, 32, 32, false, 0, 0, 32, 32});
    return frames;
}

// Writes a format-2 property list with rectangles as "{{x,y},{w,h}}", e.g. coin_1 gives
// {{26,0},{24,24}}. Rotated frames keep their upright w and h.
std::string plistText(const std::vector<SheetFrame>& frames, const std::string& pngName)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    auto pair = [](int a, int b) { return "{" + std::to_string(a) + "," + std::to_string(b) + "}"; };
    for (const SheetFrame& f : frames) {
        xml += "    <key>" + f.name + "</key>\n    <dict>\n";
        xml += "      <key>frame</key><string>{" + pair(f.x, f.y) + "," + pair(f.w, f.h) + "}</string>\n";
        xml += "      <key>offset</key><string>" + pair(f.offsetX, f.offsetY) + "</string>\n";
        xml += std::string("      <key>rotated</key>") + (f.rotated ? "<true/>" : "<false/>") + "\n";
        xml += "      <key>sourceSize</key><string>" + pair(f.sourceW, f.sourceH) + "</string>\n";
        xml += "    </dict>\n";
    }
    xml += "  </dict>\n  <key>metadata</key>\n  <dict>\n"
           "    <key>format</key><integer>2</integer>\n"
           "    <key>size</key><string>" +
           pair(kSheetWidth, kSheetHeight) +
           "</string>\n"
           "    <key>textureFileName</key><string>" +
           pngName + "</string>\n  </dict>\n</dict>\n</plist>\n";
    return xml;
}

// The backdrop: sky, ground and a frame, drawn with the drawing primitives.
class Backdrop : public ge::GENode {
public:
    static Backdrop* create(const ge::GESize& size)
    {
        auto* node = new Backdrop();
        node->init();
        node->setContentSize(size);
        node->autorelease();
        return node;
    }

    // Draws in the node's own coordinates: full-size sky, ground on the lower 18%, a hill peaking
    // at 34% height, and an outline inset 8 pixels.
    void draw() override
    {
        const float w = m_obContentSize.width;
        const float h = m_obContentSize.height;
        ge::geDrawSolidRect(ge::GEPoint(0, 0), ge::GEPoint(w, h), ge::_geColor4F{0.10f, 0.13f, 0.25f, 1.0f});
        ge::geDrawSolidRect(ge::GEPoint(0, 0), ge::GEPoint(w, h * 0.18f), ge::_geColor4F{0.16f, 0.36f, 0.20f, 1.0f});
        ge::GEPoint hill[] = {ge::GEPoint(w * 0.55f, h * 0.18f), ge::GEPoint(w * 0.95f, h * 0.18f),
                              ge::GEPoint(w * 0.75f, h * 0.34f)};
        ge::geDrawSolidPoly(hill, 3, ge::_geColor4F{0.20f, 0.45f, 0.26f, 1.0f});
        // Sets the colour used by the outline drawn next.
        ge::geDrawColor4F(0.9f, 0.8f, 0.3f, 1.0f);
        ge::geDrawRect(ge::GEPoint(8, 8), ge::GEPoint(w - 8, h - 8));
    }
};

class SpriteDemoLayer : public ge::GENode {
public:
    // A failed init releases the new object, balancing its allocation; on success the layer is
    // autoreleased, so a parent must take it.
    static SpriteDemoLayer* create(const std::string& sheetPath)
    {
        auto* layer = new SpriteDemoLayer();
        if (!layer->initWithSheet(sheetPath)) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    bool initWithSheet(const std::string& sheetPath)
    {
        if (!ge::GENode::init())
            return false;
        // Frames added here stay in the shared cache after the layer is gone. The two lookups
        // confirm the sheet really loaded.
        ge::GESpriteFrameCache* frames = ge::GESpriteFrameCache::sharedSpriteFrameCache();
        frames->addSpriteFramesWithFile(sheetPath.c_str());
        ge::GESpriteFrame* coin = frames->spriteFrameByName("coin_0");
        if (!coin || !frames->spriteFrameByName("ship")) {
            host::platformLog("demo: the sprite sheet %s did not load", sheetPath.c_str());
            return false;
        }

        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        m_size = director->getVisibleSize();
        // Placing the layer at the visible origin lets every child be positioned within 0..m_size.
        setPosition(director->getVisibleOrigin());
        addChild(Backdrop::create(m_size), -10);

        // Everything in the batch is drawn with one draw call.
        m_batch = ge::GESpriteBatchNode::createWithTexture(coin->getTexture(), 64);
        addChild(m_batch, 0);
        const int columns = 10, rows = 4;
        for (int row = 0; row < rows; row++) {
            for (int column = 0; column < columns; column++) {
                ge::GESprite* sprite = ge::GESprite::createWithSpriteFrameName("coin_0");
                // A 10 x 4 grid spanning 8%..53% of the width and 45%..75% of the height.
                sprite->setPosition(ge::GEPoint(m_size.width * (0.08f + 0.05f * float(column)),
                                                m_size.height * (0.45f + 0.1f * float(row))));
                sprite->setScale(1.5f);
                // Starting each animation at column + row puts neighbouring coins out of step.
                sprite->runAction(ge::GERepeatForever::create(ge::GEAnimate::create(coinAnimation(column + row))));
                m_batch->addChild(sprite);
            }
        }
        for (int i = 0; i < 5; i++) {
            ge::GESprite* gem = ge::GESprite::createWithSpriteFrameName("gem");
            gem->setScale(1.5f);
            // Inside the batch, gems (z 1) draw over coins (z 0) and stars (z -1) draw under them.
            m_batch->addChild(gem, 1);
            m_gems.push_back(gem);
            ge::GESprite* star = ge::GESprite::createWithSpriteFrameName("star");
            m_batch->addChild(star, -1);
            m_stars.push_back(star);
        }

        // Alone: the ship (a frame stored turned in the sheet), a big star and a spinning coin.
        m_ship = ge::GESprite::createWithSpriteFrameName("ship");
        m_ship->setScale(2.0f);
        // Added outside the batch, so the ship is drawn separately.
        addChild(m_ship, 2);
        m_bigStar = ge::GESprite::createWithSpriteFrameName("star");
        m_bigStar->setScale(3.0f);
        m_bigStar->setPosition(ge::GEPoint(m_size.width * 0.85f, m_size.height * 0.8f));
        addChild(m_bigStar, 1);
        ge::GESprite* bigCoin = ge::GESprite::createWithSpriteFrameName("coin_0");
        bigCoin->setScale(4.0f);
        bigCoin->setPosition(ge::GEPoint(m_size.width * 0.75f, m_size.height * 0.25f));
        bigCoin->runAction(ge::GERepeatForever::create(ge::GEAnimate::create(coinAnimation(0))));
        addChild(bigCoin, 1);

        scheduleUpdate();
        // Placing the moving sprites now keeps them from appearing at the origin for the first
        // frame.
        update(0.0f);
        return true;
    }

    // The gems bob 18 pixels with opacity between 55 and 255. The stars sway 30 pixels and spin at
    // 90 * (i + 1) degrees per second. The ship circles (0.4w, 0.55h) on radii 0.25w and 0.3h,
    // about 7.85 seconds per lap.
    void update(float dt) override
    {
        ge::GENode::update(dt);
        m_time += dt;
        for (size_t i = 0; i < m_gems.size(); i++) {
            float phase = m_time * 2.0f + float(i);
            m_gems[i]->setPosition(ge::GEPoint(m_size.width * (0.62f + 0.06f * float(i)),
                                               m_size.height * 0.55f + 18.0f * std::sin(phase)));
            m_gems[i]->setOpacity(static_cast<unsigned char>(155 + 100 * std::sin(phase * 0.5f)));
            m_stars[i]->setPosition(ge::GEPoint(m_size.width * (0.1f + 0.2f * float(i)) + 30.0f * std::cos(phase),
                                                m_size.height * 0.3f));
            m_stars[i]->setRotation(m_time * 90.0f * float(i + 1));
        }
        float angle = m_time * 0.8f;
        m_ship->setPosition(ge::GEPoint(m_size.width * 0.4f + m_size.width * 0.25f * std::cos(angle),
                                        m_size.height * 0.55f + m_size.height * 0.3f * std::sin(angle)));
        // Heading along the circle (the ship's picture points right).
        m_ship->setRotation(-(angle * 180.0f / kPi + 90.0f));
        m_bigStar->setRotation(m_time * 40.0f);
    }

private:
    // The coin turning, starting at frame first.
    static ge::GEAnimation* coinAnimation(int first)
    {
        ge::GEArray* frames = ge::GEArray::create();
        for (int i = 0; i < kCoinFrames * 2 - 2; i++) {
            // 0 1 2 3 4 5 4 3 2 1: back and forth through the squashed frames.
            int step = (i + first) % (kCoinFrames * 2 - 2);
            int index = step < kCoinFrames ? step : kCoinFrames * 2 - 2 - step;
            // Frames come from the shared cache by name, so the sheet must already be loaded.
            frames->addObject(ge::GESpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(
                ("coin_" + std::to_string(index)).c_str()));
        }
        return ge::GEAnimation::createWithSpriteFrames(frames, 0.07f);
    }

    ge::GESize m_size;
    ge::GESpriteBatchNode* m_batch = nullptr;
    std::vector<ge::GESprite*> m_gems;
    std::vector<ge::GESprite*> m_stars;
    ge::GESprite* m_ship = nullptr;
    ge::GESprite* m_bigStar = nullptr;
    float m_time = 0.0f;
};

} // namespace

// Checks existence only and never reads back existing contents. The PNG is written first and the
// property list last, so an interrupted run leaves no list and is repainted next time.
std::string ensureSpriteDemoSheet(const std::string& folder)
{
    std::string pngName = std::string(kSheetName) + ".png";
    std::string plistPath = folder + "/" + kSheetName + ".plist";
    std::string pngPath = folder + "/" + pngName;
    if (host::isRegularFile(plistPath) && host::isRegularFile(pngPath))
        return plistPath;
    if (!host::createFolders(folder)) {
        host::platformLog("demo: cannot make the folder %s", folder.c_str());
        return std::string();
    }

    Canvas canvas(kSheetWidth, kSheetHeight);
    std::vector<SheetFrame> frames = sheetFrames();
    for (const SheetFrame& f : frames) {
        // rfind at position 0 is a prefix test; substr(5) skips "coin_" to reach the frame index.
        if (f.name.rfind("coin_", 0) == 0) {
            int index = std::stoi(f.name.substr(5));
            paintFrame(canvas, f.x, f.y, f.w, f.h, f.rotated, [index](float x, float y) { return coinShade(index, x, y); });
        } else if (f.name == "gem") {
            paintFrame(canvas, f.x, f.y, f.w, f.h, f.rotated, gemShade);
        } else if (f.name == "ship") {
            paintFrame(canvas, f.x, f.y, f.w, f.h, f.rotated, shipShade);
        } else if (f.name == "star") {
            paintFrame(canvas, f.x, f.y, f.w, f.h, f.rotated, starShade);
        }
    }
    if (!host::PngWriter::writeFile(pngPath, canvas.pixels().data(), kSheetWidth, kSheetHeight)) {
        host::platformLog("demo: cannot write %s", pngPath.c_str());
        return std::string();
    }
    std::string temporary = plistPath + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << plistText(frames, pngName);
        // Checks the stream after writing; the file closes at the end of the block, before the
        // rename.
        if (!out) {
            host::platformLog("demo: cannot write %s", temporary.c_str());
            return std::string();
        }
    }
    // The list appears under its real name only once it is complete.
    if (std::rename(temporary.c_str(), plistPath.c_str()) != 0) {
        host::platformLog("demo: cannot write %s", plistPath.c_str());
        return std::string();
    }
    return plistPath;
}

ge::GEScene* createSpriteDemoScene()
{
    std::string sheet = ensureSpriteDemoSheet(host::cachesFolder() + "/sprite-demo");
    if (sheet.empty())
        return nullptr;
    ge::GEScene* scene = ge::GEScene::create();
    SpriteDemoLayer* layer = SpriteDemoLayer::create(sheet);
    // Both objects are autoreleased, so returning null here hands them back to the pool.
    if (!scene || !layer)
        return nullptr;
    scene->addChild(layer);
    return scene;
}

} // namespace examples
