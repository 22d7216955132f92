#pragma once
// Helpers for writing a game description: they make the entries of the data model (with their
// pictures and sounds) from a few readable calls, taking ids from named ranges. A description
// that needs something they do not offer adds entries directly (GameBuilder::add).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/samplegen/GameData.h"

namespace samplegen {

// Hands out the ids of one range in order. Running past its end keeps counting, so the ids run
// into the next range and the description's check reports the clash by name.
class IdRange {
public:
    IdRange(Id first, Id last) : m_next(first), m_last(last) {}
    Id take() { return m_next++; }
    bool exhausted() const { return m_next > m_last + 1; }

private:
    Id m_next;
    Id m_last;
};

using FrameFunction = std::function<void(Canvas&, const ArtContext&, int frame)>;

struct Placement {
    Vec2 position;
    int z = 0;
    Vec2 scale = {1, 1};
    float rotation = 0;
};

class GameBuilder {
public:
    struct Ranges {
        IdRange sprites{1000, 2999};
        IdRange containers{3000, 3999};
        IdRange animations{4000, 4999};
        IdRange animationImages{5000, 5999};
        IdRange interface{6000, 8999};
    };

    explicit GameBuilder(Game& game) : m_game(game) {}

    Game& game() { return m_game; }
    Ranges& ids() { return m_ranges; }

    // A new entry with the given class, id and name (appended to the game).
    Entry& add(const std::string& className, Id id, const std::string& name = {});
    // The entry with the id (which must exist).
    Entry& entry(Id id);

    // ---- Pictures -------------------------------------------------------------------------------
    Id sprite(const std::string& name, int width, int height, DrawFunction draw);
    Id container(const std::string& name, std::vector<Id> sprites);
    // One picture in a container of its own; returns the container.
    Id picture(const std::string& name, int width, int height, DrawFunction draw);
    // `count` frames drawn by draw(canvas, context, frame) in one container; returns the container.
    Id frames(const std::string& name, int width, int height, int count, FrameFunction draw);
    // An animation showing a container (its frames at 30 a second times the speed) at an offset
    // from the owner's centre. A duration of 0 takes one pass over the frames.
    Id animation(const std::string& name, Id container, double speed = 1.0, bool looped = true,
                 Vec2 offset = {}, double duration = 0);

    // ---- Sounds ---------------------------------------------------------------------------------
    Id sound(Id id, const std::string& name, SoundFunction make);

    // ---- Placed objects -------------------------------------------------------------------------
    // Sets the transform attributes and the z depth of a placed object.
    static void place(Entry& object, const Placement& at);

    // ---- Screen elements ------------------------------------------------------------------------
    Id image(const std::string& name, Id container, Placement at, bool stickToEdge = true);
    Id button(const std::string& name, const std::string& action, Id container, Placement at, int keyboardKey = -1);
    // A label: a fixed text (kCustomVector) or a live value with a suffix.
    Id label(const std::string& name, const std::string& action, const std::string& text, Placement at,
             const std::string& alignment = "kGETextAlignmentCenter", bool stickToEdge = true,
             const std::string& className = "RZModelObjectLabel");
    // A screen model found by the runtime under `key` (its name and key).
    Entry& screen(Id id, const std::string& key, std::vector<Id> children);

private:
    Game& m_game;
    Ranges m_ranges;
    std::map<Id, int> m_frameCounts;
};

// Shapes for assets, in points around the object's centre, y up.
ShapeValue box(float halfWidth, float halfHeight, Vec2 centre = {});
ShapeValue roundBox(float halfWidth, float halfHeight, float corner, Vec2 centre = {});
ShapeValue disc(float radius, Vec2 centre = {});

// Curve keys of a value easing from `from` to `to` over `seconds` (and staying there).
std::vector<CurveKey> easeIn(float from, float to, float seconds);

} // namespace samplegen
