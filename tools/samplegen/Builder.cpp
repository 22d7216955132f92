/*
 * Turns readable calls into data-model entries: each helper takes the next id from its named
 * range, appends an entry of the matching class and fills its attributes through the entry's set,
 * plain and list calls. Sprite drawing functions and sound makers are stored in the game beside
 * the entries, under the same id. Containers record their frame count so that a later animation of
 * the container can derive its duration. The shape and curve helpers only build attribute values.
 */
#include "tools/samplegen/Builder.h"

#include <algorithm>
#include <cmath>

#include "tools/samplegen/DataWriter.h"

namespace samplegen {

Entry& GameBuilder::add(const std::string& className, Id id, const std::string& name)
{
    Entry entry;
    entry.className = className;
    entry.id = id;
    entry.name = name;
    m_game.entries.push_back(std::move(entry));
    return m_game.entries.back();
}

Entry& GameBuilder::entry(Id id)
{
    // There is no check: the id must already be in the game, because the result of find is
    // dereferenced directly.
    return *m_game.find(id);
}

Id GameBuilder::sprite(const std::string& name, int width, int height, DrawFunction draw)
{
    Id id = m_ranges.sprites.take();
    add("RZModelSprite", id, name);
    m_game.sprites[id] = SpriteArt{width, height, std::move(draw)};
    return id;
}

Id GameBuilder::container(const std::string& name, std::vector<Id> sprites)
{
    Id id = m_ranges.containers.take();
    // Only containers made here are counted; animation treats any other container as a single
    // frame.
    m_frameCounts[id] = int(sprites.size());
    add("RZModelSpriteContainer", id, name).list("sprites", std::move(sprites));
    return id;
}

Id GameBuilder::picture(const std::string& name, int width, int height, DrawFunction draw)
{
    return container(name, {sprite(name, width, height, std::move(draw))});
}

Id GameBuilder::frames(const std::string& name, int width, int height, int count, FrameFunction draw)
{
    std::vector<Id> sprites;
    // Frames are named "name 1" to "name count", and each sprite's function captures its own index
    // i along with a copy of draw.
    for (int i = 0; i < count; i++)
        sprites.push_back(sprite(name + " " + std::to_string(i + 1), width, height,
                                 [draw, i](Canvas& c, const ArtContext& context) { draw(c, context, i); }));
    return container(name, std::move(sprites));
}

Id GameBuilder::animation(const std::string& name, Id container, double speed, bool looped, Vec2 offset,
                          double duration)
{
    // Makes two entries: an image from the animation-image range that shows the container, and the
    // animation whose only child is that image.
    Id imageId = m_ranges.animationImages.take();
    Entry& image = add("RZModelObjectImage", imageId, name);
    image.set("Image", refValue(AttrType::Sprite, container));
    if (offset.x != 0 || offset.y != 0)
        image.set("Position", pointValue(offset));
    if (duration <= 0) {
        auto frames = m_frameCounts.find(container);
        int count = frames == m_frameCounts.end() ? 1 : frames->second;
        // The duration is one pass at 30 frames a second scaled by speed, with a floor of 0.1: 12
        // frames at speed 1 give 0.4, while 2 frames give 0.067 and so 0.1.
        duration = std::max(0.1, double(count) / 30.0 / speed);
    }
    Id id = m_ranges.animations.take();
    add("RZModelAnimation", id, name)
        .plain("duration", formatFloat(duration))
        .plain("animationSpeed", formatFloat(speed))
        .plain("looped", looped ? "1" : "0")
        .list("children", {imageId});
    return id;
}

Id GameBuilder::sound(Id id, const std::string& name, SoundFunction make)
{
    add("RZModelSound", id, name);
    m_game.sounds[id] = std::move(make);
    return id;
}

void GameBuilder::place(Entry& object, const Placement& at)
{
    object.set("Position", pointValue(at.position));
    // Rotation and scale are written only when they differ from 0 and 1; zDepth is always written.
    if (at.rotation != 0)
        object.set("Rotation", floatValue(at.rotation));
    if (at.scale.x != 1 || at.scale.y != 1)
        object.set("Scale", pointValue(at.scale));
    object.plain("zDepth", std::to_string(at.z));
}

Id GameBuilder::image(const std::string& name, Id container, Placement at, bool stickToEdge)
{
    Id id = m_ranges.interface.take();
    Entry& e = add("RZModelObjectImage", id, name);
    e.set("Image", refValue(AttrType::Sprite, container));
    place(e, at);
    e.set("Stick To Edge", boolValue(stickToEdge));
    return id;
}

Id GameBuilder::button(const std::string& name, const std::string& action, Id container, Placement at, int keyboardKey)
{
    Id id = m_ranges.interface.take();
    Entry& e = add("RZModelObjectButton", id, name);
    e.set("Image", refValue(AttrType::Sprite, container));
    place(e, at);
    e.set("Action", enumValue(action));
    // The default of -1 leaves the key unset.
    if (keyboardKey >= 0)
        e.set("Keyboard Key", keyValue(keyboardKey));
    return id;
}

Id GameBuilder::label(const std::string& name, const std::string& action, const std::string& text, Placement at,
                      const std::string& alignment, bool stickToEdge, const std::string& className)
{
    Id id = m_ranges.interface.take();
    Entry& e = add(className, id, name);
    place(e, at);
    e.set("Action", enumValue(action));
    // A fixed text goes to Text with no alignment; any other action shows a live value, with the
    // text as an optional suffix.
    if (action == "kCustomVector") {
        e.set("Text", stringValue(text));
    } else {
        e.set("Alignment", enumValue(alignment));
        if (!text.empty())
            e.set("Suffix", stringValue(text));
    }
    e.set("Stick To Edge", boolValue(stickToEdge));
    return id;
}

Entry& GameBuilder::screen(Id id, const std::string& key, std::vector<Id> children)
{
    // The key serves as both the entry's name and its key attribute.
    return add("RZModelScreen", id, key).plain("key", key).list("children", std::move(children));
}

ShapeValue box(float halfWidth, float halfHeight, Vec2 centre)
{
    ShapeValue shape;
    shape.type = 1;
    // The corners run counter-clockwise with y up, starting at the bottom left.
    shape.points = {{centre.x - halfWidth, centre.y - halfHeight},
                    {centre.x + halfWidth, centre.y - halfHeight},
                    {centre.x + halfWidth, centre.y + halfHeight},
                    {centre.x - halfWidth, centre.y + halfHeight}};
    return shape;
}

ShapeValue roundBox(float halfWidth, float halfHeight, float corner, Vec2 centre)
{
    ShapeValue shape;
    shape.type = 1;
    float w = halfWidth;
    float h = halfHeight;
    // Eight points: each corner is cut off by a straight chamfer `corner` long on both sides. For
    // example, half width 10 and corner 2 give a bottom edge from x -8 to 8.
    shape.points = {{centre.x - w + corner, centre.y - h}, {centre.x + w - corner, centre.y - h},
                    {centre.x + w, centre.y - h + corner}, {centre.x + w, centre.y + h - corner},
                    {centre.x + w - corner, centre.y + h}, {centre.x - w + corner, centre.y + h},
                    {centre.x - w, centre.y + h - corner}, {centre.x - w, centre.y - h + corner}};
    return shape;
}

ShapeValue disc(float radius, Vec2 centre)
{
    ShapeValue shape;
    shape.type = 2;
    // The centre, followed by a point on the rim to its right.
    shape.points = {centre, {centre.x + radius, centre.y}};
    return shape;
}

std::vector<CurveKey> easeIn(float from, float to, float seconds)
{
    // A Bezier segment whose handles sit at the end value eases out smoothly.
    return {{0, from, from, from + (to - from) * 0.9f}, {seconds, to, to, to}};
}

} // namespace samplegen
