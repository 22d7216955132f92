/*
 * Checks a game description for everything the runtime would refuse or mishandle, and plans where
 * its pictures go. validate resets the plan and runs one Checker, whose fixed chain of checks is
 * joined by &&, so the first failure stops the chain and leaves a single message, usually prefixed
 * with the entry's label, in error. indexEntries must run first: it builds the id index that find,
 * isA and checkTarget use, and later steps dereference lookups and keys that earlier steps have
 * already proved present. planPictures collects the atlas sprites and own-file sprites, and
 * packPictures, last, packs them onto the one atlas sheet.
 */
#include "tools/samplegen/Validator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "tools/samplegen/Schema.h"

namespace samplegen {

namespace {

// The physics engine refuses polygons whose corners lie closer than this (points; 0.05 m).
constexpr float kMinimumCornerDistance = 1.0f;

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

bool isDecimalId(const std::string& text, Id& id)
{
    // At most 10 digits keeps strtoull from overflowing.
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), ::isdigit))
        return false;
    unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // The value must lie in 1..0xFFFFFFFF, so "0" and "4294967296" are both refused.
    if (value == 0 || value > 0xFFFFFFFFull)
        return false;
    id = Id(value);
    return true;
}

float cross(Vec2 a, Vec2 b)
{
    // The sign gives the turn direction from a to b: positive counter-clockwise, negative
    // clockwise, 0 when parallel.
    return a.x * b.y - a.y * b.x;
}

// Why a collision shape cannot become a physics fixture at the given scale, or empty.
std::string shapeFault(const ShapeValue& shape, Vec2 scale)
{
    std::vector<Vec2> points;
    // Absolute scale factors are used, so a mirrored object is checked as its unmirrored shape;
    // mirroring only reverses the winding, which the convexity test below accepts either way.
    for (Vec2 p : shape.points)
        points.push_back({p.x * std::fabs(scale.x), p.y * std::fabs(scale.y)});
    // For a circle, point 0 is the centre and point 1 lies on the rim, so their distance is the
    // radius, which must reach kMinimumCornerDistance.
    if (shape.type == 2) {
        if (points.size() != 2)
            return "a circle needs its centre and one point on the rim";
        if (length(points[1] - points[0]) < kMinimumCornerDistance)
            return "the circle's radius is not positive";
        return {};
    }
    if (shape.type != 1)
        return "shape type " + std::to_string(shape.type) + " is neither 1 (polygon) nor 2 (circle)";
    if (points.size() < 3 || points.size() > 8)
        return "a polygon needs 3 to 8 corners, not " + std::to_string(points.size());
    // Corner distances are measured after scaling: a 10 x 10 square at scale 0.05 has corners 0.5
    // apart and is refused.
    for (size_t i = 0; i < points.size(); i++)
        for (size_t j = i + 1; j < points.size(); j++)
            if (length(points[i] - points[j]) < kMinimumCornerDistance)
                return "corners " + std::to_string(i) + " and " + std::to_string(j) + " lie too close together";
    // area gathers the shoelace sum, and sign the direction of the first turn.
    float area = 0;
    float sign = 0;
    size_t n = points.size();
    for (size_t i = 0; i < n; i++) {
        Vec2 a = points[i];
        Vec2 b = points[(i + 1) % n];
        Vec2 c = points[(i + 2) % n];
        area += cross(a, b);
        // turn is the bend at corner i + 1, between edges a-b and b-c; the % n wrap-around makes
        // every corner, the first included, be visited once.
        float turn = cross(b - a, c - b);
        if (std::fabs(turn) < 1e-3f)
            return "corner " + std::to_string((i + 1) % n) + " is collinear with its neighbours";
        // All turns must share the first one's sign, in either winding; a change of sign means a
        // reflex corner.
        if (sign == 0)
            sign = turn;
        else if ((turn > 0) != (sign > 0))
            return "the polygon is not convex";
    }
    // Half the shoelace sum's magnitude is the area in square points, which must be at least 1.
    if (std::fabs(area) / 2 < 1.0f)
        return "the polygon has no area";
    return {};
}

class Checker {
public:
    Checker(const Game& game, MediaPlan& plan, std::string& error) : m_game(game), m_plan(plan), m_error(error) {}

    bool run()
    {
        // The pictures' sizes are checked before their places: a picture too big for the atlas is
        // named as such, not as a screen element reaching off the screen.
        return indexEntries() && checkEntries() && checkMedia() && planPictures() && checkPlacedObjects() &&
               checkLevelSections() && checkScreens() && checkPlayable() && checkEveryClass() && packPictures();
    }

private:
    // Returns false so that a check can end with return fail(...).
    bool fail(const Entry& entry, const std::string& why)
    {
        m_error = entry.label() + ": " + why;
        return false;
    }

    const Entry* find(Id id) const
    {
        auto found = m_index.find(id);
        return found == m_index.end() ? nullptr : found->second;
    }

    bool isA(Id id, const std::string& className) const
    {
        const Entry* e = find(id);
        // Matches the entry's own class or the class madeClassOf gives for it.
        return e && (e->className == className || madeClassOf(e->className) == className);
    }

    // A reference to id from `entry` under `what` must name one of the classes.
    bool checkTarget(const Entry& entry, const std::string& what, Id id, const std::vector<std::string>& targets)
    {
        const Entry* target = find(id);
        if (!target)
            return fail(entry, what + " refers to " + std::to_string(id) + ", which names no model");
        // Unlike isA, only the exact class name is accepted here.
        if (std::find(targets.begin(), targets.end(), target->className) == targets.end()) {
            std::string allowed;
            for (const std::string& t : targets)
                allowed += (allowed.empty() ? "" : ", ") + t;
            // An empty target list allows nothing, and the message says so.
            return fail(entry, what + " refers to " + target->label() + ", but may only name " +
                                   (allowed.empty() ? std::string("nothing") : allowed));
        }
        return true;
    }

    bool indexEntries()
    {
        for (const Entry& e : m_game.entries) {
            // Unknown classes are refused here, so later steps dereference schemaFor without
            // testing it.
            if (!schemaFor(e.className))
                return fail(e, "the class " + quoted(e.className) + " is not a model class of the registry");
            // Id 0 is kept free; packPictures uses it to mean "no atlas".
            if (e.id == 0)
                return fail(e, "id 0 is not a model id");
            // The index holds pointers into m_game.entries, which the Checker only reads; a second
            // entry with a taken id is refused, naming the first.
            auto [at, added] = m_index.emplace(e.id, &e);
            if (!added)
                return fail(e, "the id " + std::to_string(e.id) + " is already used by " + at->second->label());
        }
        return true;
    }

    bool checkEnum(const Entry& e, const AttrSchema& schema, const std::string& key)
    {
        std::string what = "attribute " + quoted(schema.name) + " ";
        Id id = 0;
        switch (schema.rule) {
        case EnumRule::offered:
            if (std::find(schema.keys.begin(), schema.keys.end(), key) == schema.keys.end())
                return fail(e, what + "selects " + quoted(key) + ", which the class does not offer");
            return true;
        case EnumRule::actionKey:
            return true; // checked with the screen that holds the button
        case EnumRule::powerupAsset:
            if (!isDecimalId(key, id) || !isA(id, "RZModelAssetPowerup"))
                return fail(e, what + "selects " + quoted(key) + ", which is not the id of a power-up asset");
            return true;
        case EnumRule::levelSection:
            // The literal "kNoBackground" is accepted besides a level-section id.
            if (key != "kNoBackground" && (!isDecimalId(key, id) || !isA(id, "RZModelLevelSection")))
                return fail(e, what + "selects " + quoted(key) + ", which is not the id of a level section");
            return true;
        case EnumRule::font:
            if (!isDecimalId(key, id) || !isA(id, "RZModelFont"))
                return fail(e, what + "selects " + quoted(key) + ", which is not the id of a font");
            return true;
        }
        // Rules not listed above are accepted.
        return true;
    }

    bool checkEntries()
    {
        for (const Entry& e : m_game.entries) {
            // Never null here, since indexEntries refused unknown classes.
            const ClassSchema& schema = *schemaFor(e.className);
            // A name is allowed only when the class schema has a "Name" attribute.
            if (!e.name.empty() && !schema.attribute("Name"))
                return fail(e, "the class has no name");
            for (const Attribute& a : e.attributes) {
                const AttrSchema* as = schema.attribute(a.name);
                if (!as)
                    return fail(e, "the class has no attribute " + quoted(a.name));
                if (as->type != a.value.type)
                    return fail(e, "attribute " + quoted(a.name) + " is a " + attrTypeName(as->type) + ", not a " +
                                       attrTypeName(a.value.type));
                if (as->type == AttrType::Group)
                    return fail(e, "attribute " + quoted(a.name) + " is a group and holds no value");
                if (as->type == AttrType::Enum && !checkEnum(e, *as, a.value.text))
                    return false;
                if ((as->type == AttrType::Sprite || as->type == AttrType::Animation || as->type == AttrType::Asset ||
                     as->type == AttrType::Sound) &&
                    !checkTarget(e, "attribute " + quoted(a.name), a.value.ref, as->targets))
                    return false;
                if (as->type == AttrType::Shape) {
                    // Shapes are checked at scale 1 here; checkActor checks them again at each
                    // placed object's scale.
                    std::string fault = shapeFault(a.value.shape, {1, 1});
                    if (!fault.empty())
                        return fail(e, "attribute " + quoted(a.name) + ": " + fault);
                }
                // Only Float attributes may carry a curve.
                if (!a.value.curve.empty() && as->type != AttrType::Float)
                    return fail(e, "attribute " + quoted(a.name) + " cannot carry a curve");
            }
            // Plain keys, reference lists and single references must each be declared by the
            // schema, and every referenced id must name one of the classes allowed for that key.
            for (const auto& [key, value] : e.plainKeys)
                if (std::find(schema.plainKeys.begin(), schema.plainKeys.end(), key) == schema.plainKeys.end())
                    return fail(e, "the class reads no key " + quoted(key));
            for (const auto& [key, ids] : e.idLists) {
                auto allowed = schema.idLists.find(key);
                if (allowed == schema.idLists.end())
                    return fail(e, "the class reads no reference list " + quoted(key));
                for (Id id : ids)
                    if (!checkTarget(e, quoted(key), id, allowed->second))
                        return false;
            }
            for (const auto& [key, id] : e.singleIds) {
                auto allowed = schema.singleIds.find(key);
                if (allowed == schema.singleIds.end())
                    return fail(e, "the class reads no reference " + quoted(key));
                if (!checkTarget(e, quoted(key), id, allowed->second))
                    return false;
            }
        }
        return true;
    }

    bool checkMedia()
    {
        for (const Entry& e : m_game.entries) {
            // Each sprite, sound and font model needs a description of its media.
            if (e.className == "RZModelSprite" && !m_game.sprites.count(e.id))
                return fail(e, "no picture is described for the sprite");
            if (e.className == "RZModelSound" && !m_game.sounds.count(e.id))
                return fail(e, "no sound is described for the sound model");
            if (e.className == "RZModelFont" && !m_game.fonts.count(e.id))
                return fail(e, "no font is described for the font model");
            if (e.className == "RZModelSpriteContainer") {
                const std::vector<Id>* sprites = e.idList("sprites");
                if (!sprites || sprites->empty())
                    return fail(e, "the sprite container holds no sprite");
            }
            if (e.className == "RZModelAnimation") {
                const std::vector<Id>* children = e.idList("children");
                if (!children || children->empty())
                    return fail(e, "the animation holds no child");
                const host::PlistNode* duration = e.plainKey("duration");
                // atof reads non-numeric text as 0, which is refused like a missing duration.
                if (!duration || std::atof(duration->text.c_str()) <= 0)
                    return fail(e, "the animation needs a positive \"duration\"");
            }
        }
        // The reverse direction: every description must belong to an entry of the matching class,
        // or of a class madeClassOf maps to it.
        auto checkRecipes = [&](const auto& recipes, const char* className, const char* what) {
            for (const auto& [id, recipe] : recipes) {
                if (!isA(id, className)) {
                    m_error = std::string(what) + " described for " + std::to_string(id) + ", which is no " + className;
                    return false;
                }
            }
            return true;
        };
        return checkRecipes(m_game.sprites, "RZModelSprite", "a picture is") &&
               checkRecipes(m_game.sounds, "RZModelSound", "a sound is") &&
               checkRecipes(m_game.fonts, "RZModelFont", "a font is");
    }

    Vec2 scaleOf(const Entry& e) const
    {
        const AttrValue* scale = e.attribute("Scale");
        // A missing Scale means 1 x 1.
        return scale ? scale->point : Vec2{1, 1};
    }

    const Entry* assetOf(const Entry& e) const
    {
        const AttrValue* asset = e.attribute("Asset");
        return asset ? find(asset->ref) : nullptr;
    }

    // The asset needs an idle animation (it is invisible without one) and, when it makes a
    // physics body, a shape that the physics engine accepts at the object's scale.
    bool checkActor(const Entry& placed, const char* animationName, bool needsBody)
    {
        const Entry* asset = assetOf(placed);
        if (!asset)
            return fail(placed, "the placed object names no asset");
        // A missing animation is blamed on the asset, a bad scaled shape on the placed object,
        // since only the latter depends on the object's scale.
        if (!asset->attribute(animationName))
            return fail(*asset, std::string("the asset has no \"") + animationName + "\"");
        if (!needsBody)
            return true;
        const AttrValue* shape = asset->attribute("Collision Shape");
        if (!shape)
            return fail(*asset, "the asset makes a physics body but has no \"Collision Shape\"");
        std::string fault = shapeFault(shape->shape, scaleOf(placed));
        if (!fault.empty())
            return fail(placed, "its asset's collision shape at the object's scale: " + fault);
        return true;
    }

    static std::string enumOf(const Entry& e, const char* name, const char* fallback)
    {
        const AttrValue* v = e.attribute(name);
        return v ? v->text : fallback;
    }

    bool checkPlacedObjects()
    {
        for (const Entry& e : m_game.entries) {
            // The fallbacks are the values assumed when an attribute is absent: a missing Movement
            // Type counts as linear, but a missing Collision Type counts as character collision,
            // so a unit without it always gets a body.
            if (e.className == "RZModelObjectAssetUnit") {
                // A unit that cannot move or touch anything gets no body.
                bool still = enumOf(e, "Movement Type", "kMovementLinear") == "kMovementLinear" &&
                             enumOf(e, "Collision Type", "kCharacterCollision") == "kNoCollision" &&
                             enumOf(e, "Destroy Type", "kDestroyNo") == "kDestroyNo" &&
                             enumOf(e, "Wake Up", "kNoWakeup") == "kNoWakeup";
                // Even with those enums, a non-zero linear or angular velocity makes the unit move
                // and so need a body; linear (0, 0) with no angular velocity keeps it still.
                const AttrValue* linear = e.attribute("Linear Velocity");
                const AttrValue* angular = e.attribute("Angular Velocity");
                still = still && (!linear || (linear->point.x == 0 && linear->point.y == 0)) &&
                        (!angular || angular->number == 0);
                // A still unit needs only its idle animation; any other also needs a shape that is
                // valid at its scale.
                if (!checkActor(e, "Idle Animation", !still))
                    return false;
            } else if (e.className == "RZModelObjectAssetCharacter") {
                // Characters and power-ups always get a body.
                if (!checkActor(e, "Default Animation", true))
                    return false;
            } else if (e.className == "RZModelObjectAssetPowerup") {
                if (!checkActor(e, "Idle Animation", true))
                    return false;
            } else if (e.className == "RZModelObjectAssetPath") {
                const host::PlistNode* points = e.plainKey("points");
                // The points must be a non-empty array.
                if (!points || !points->isArray() || points->items.empty())
                    return fail(e, "the path has no \"points\"");
            }
        }
        // Every character of the selector needs a picture and a body too.
        for (const Entry& e : m_game.entries) {
            if (e.className != "RZModelAssetCharacter")
                continue;
            // Selector characters are not placed and have no scale of their own; their shape was
            // checked at scale 1 by checkEntries.
            if (!e.attribute("Default Animation"))
                return fail(e, "the character has no \"Default Animation\"");
            const AttrValue* shape = e.attribute("Collision Shape");
            if (!shape)
                return fail(e, "the character has no \"Collision Shape\"");
        }
        return true;
    }

    bool checkLevelSections()
    {
        const Entry* first = nullptr;
        for (const Entry& e : m_game.entries) {
            if (e.className != "RZModelLevelSection")
                continue;
            const AttrValue* width = e.attribute("Width");
            if (!width || width->number <= 0)
                return fail(e, "the level section needs a positive \"Width\"");
            const std::vector<Id>* children = e.idList("children");
            if (!children || children->empty())
                return fail(e, "the level section holds no object");
            // own holds the section's objects; both ends of every linker must be among them.
            std::set<Id> own(children->begin(), children->end());
            if (const std::vector<Id>* linkers = e.idList("childLinkers")) {
                for (Id linkerId : *linkers) {
                    const Entry* linker = find(linkerId);
                    // The ends are checked before the count, so a linker with an end outside the
                    // section reports that end first.
                    for (const auto& [key, end] : linker->singleIds)
                        if (!own.count(end))
                            return fail(*linker, "its \"" + key + "\" " + std::to_string(end) +
                                                     " is not an object of " + e.label());
                    if (linker->singleIds.size() != 2)
                        return fail(*linker, "a linker needs both \"objectA\" and \"objectB\"");
                }
            }
            // first is the first level section in entry order, whatever its distances.
            if (!first)
                first = &e;
        }
        if (!first)
            return true;
        const host::PlistNode* initial = first->plainKey("initSection");
        if (!initial || initial->text != "1")
            return fail(*first, "the first level section starts every run and must be marked \"initSection\"");
        int characters = 0;
        // The list exists here, since the loop above refused sections without children; isA counts
        // the character objects among them.
        for (Id id : *first->idList("children"))
            characters += isA(id, "RZModelObjectAssetCharacter") ? 1 : 0;
        if (characters != 1)
            return fail(*first, "the first level section must hold exactly one character, not " +
                                    std::to_string(characters));
        return true;
    }

    // The size in points of a sprite container's first picture.
    Vec2 pictureSize(Id container) const
    {
        const Entry* c = find(container);
        const std::vector<Id>* sprites = c ? c->idList("sprites") : nullptr;
        // An unknown container, or one without sprites, gives a size of 0 x 0.
        if (!sprites || sprites->empty())
            return {0, 0};
        auto art = m_game.sprites.find(sprites->front());
        return art == m_game.sprites.end() ? Vec2{0, 0} : Vec2{float(art->second.width), float(art->second.height)};
    }

    bool checkScreens()
    {
        std::map<std::string, const Entry*> byKey;
        for (const Entry& e : m_game.entries) {
            if (e.className != "RZModelScreen")
                continue;
            const host::PlistNode* key = e.plainKey("key");
            // screenActionKeys maps each runtime screen key to the actions its buttons may use.
            auto bound = key ? screenActionKeys().find(key->text) : screenActionKeys().end();
            if (bound == screenActionKeys().end())
                return fail(e, "the screen's \"key\" names no screen of the runtime");
            if (e.name != key->text)
                return fail(e, "screens are found by name: the name must be the key " + quoted(key->text));
            // Two screens with the same key are refused.
            if (!byKey.emplace(key->text, &e).second)
                return fail(e, "a second screen with the key " + quoted(key->text));
            const std::vector<Id>* children = e.idList("children");
            for (Id id : children ? *children : std::vector<Id>()) {
                // find cannot return null here: checkEntries required every listed id to name an
                // entry.
                const Entry& child = *find(id);
                const AttrValue* action = child.attribute("Action");
                // Labels are exempt; any other child with an enum Action must use one that the
                // screen's key binds.
                if (action && action->type == AttrType::Enum && madeClassOf(child.className) != "RZModelObjectLabel" &&
                    std::find(bound->second.begin(), bound->second.end(), action->text) == bound->second.end())
                    return fail(child, "the button's action " + quoted(action->text) + " is not bound by " +
                                           key->text);
                if (!checkInsideDesign(child))
                    return false;
            }
        }
        return true;
    }

    // A screen element's picture lies inside the 1136 x 640 design area, unless it covers all of it
    // (a backdrop, which may reach beyond it to fill screens wider or taller than the design).
    bool checkInsideDesign(const Entry& child)
    {
        const AttrValue* image = child.attribute("Image");
        const AttrValue* position = child.attribute("Position");
        // Elements without a picture or a position are not checked.
        if (!image || !position)
            return true;
        Vec2 size = pictureSize(image->ref);
        Vec2 scale = scaleOf(child);
        // Position is the picture's centre, so each side extends half the scaled size: a 200 x 100
        // picture at (100, 60) spans 0..200 by 10..110 and fits, while at (90, 60) its left edge
        // lies at -10 and it is refused.
        float halfWidth = size.x * std::fabs(scale.x) / 2;
        float halfHeight = size.y * std::fabs(scale.y) / 2;
        Vec2 p = position->point;
        // Half a point of tolerance on each edge; a 1136 x 640 picture at (568, 320) counts as a
        // backdrop.
        const bool backdrop = p.x - halfWidth <= 0.5f && p.x + halfWidth >= kDesignWidth - 0.5f &&
                              p.y - halfHeight <= 0.5f && p.y + halfHeight >= kDesignHeight - 0.5f;
        if (backdrop)
            return true;
        if (p.x - halfWidth < -0.5f || p.x + halfWidth > kDesignWidth + 0.5f || p.y - halfHeight < -0.5f ||
            p.y + halfHeight > kDesignHeight + 0.5f)
            return fail(child, "its picture reaches outside the 1136 x 640 screen");
        return true;
    }

    static bool plainFlag(const Entry& e, const char* key)
    {
        const host::PlistNode* value = e.plainKey(key);
        // Only the exact text "1" counts as set.
        return value && value->text == "1";
    }

    static double plainNumber(const Entry& e, const char* key)
    {
        const host::PlistNode* value = e.plainKey(key);
        // Missing keys and non-numeric text both read as 0.
        return value ? std::atof(value->text.c_str()) : 0.0;
    }

    static double attributeNumber(const Entry& e, const char* name, double fallback)
    {
        const AttrValue* value = e.attribute(name);
        return value ? value->number : fallback;
    }

    // A description can be consistent and still give a game that cannot be played: the runtime
    // would stand still, run out of level to show, or never end a run. Each is refused by name.
    bool checkPlayable()
    {
        const Entry* settings = nullptr;
        const Entry* field = nullptr;
        std::set<std::string> screens;
        for (const Entry& e : m_game.entries) {
            // Only the first settings entry is checked.
            if (e.className == "RZModelGeneralSettings" && !settings)
                settings = &e;
            if (e.className == "RZModelScreen") {
                // plainKey("key") is present here, since checkScreens refused screens without a
                // known key.
                const std::string key = e.plainKey("key")->text;
                screens.insert(key);
                if (key == "RZPScreenGameField")
                    field = &e;
            }
        }
        if (settings) {
            // The speed starts at the minimum each run, climbs by the increase every frame and
            // stops at the maximum; a missing key reads as 0.
            const double speedMin = plainNumber(*settings, "gameSpeedMin");
            const double speedMax = plainNumber(*settings, "gameSpeedMax");
            const double increase = plainNumber(*settings, "gameSpeedIncrease");
            // The negated comparisons also refuse NaN. Example: min 0, increase 0.01 and max 8
            // pass; min 0 with increase 0 fails, as does any max of 0.
            if (!(speedMax > 0) || (!(speedMin > 0) && !(increase > 0)))
                return fail(*settings, "the game speed never rises above 0, so every run stands still at 0 m: "
                                       "\"gameSpeedMax\" and \"gameSpeedMin\" (or \"gameSpeedIncrease\") must be "
                                       "above 0 (points the view scrolls per frame, at 60 frames a second)");
        }
        // Without the game-field screen, the pause, game-over and section checks are skipped.
        if (!field)
            return true;
        for (const char* needed : {"RZPScreenPause", "RZPScreenGameOver"}) {
            if (!screens.count(needed)) {
                return fail(*field, std::string("the game has no ") + needed + " screen: " +
                                        (std::string(needed) == "RZPScreenPause"
                                             ? "the pause button would open nothing"
                                             : "a run would never end in a game over, it would start "
                                               "again about a second after the death"));
            }
        }
        return checkSectionsLast();
    }

    // From distance 0 on, every distance needs a level section that may be picked there (not the
    // initial one, not muted): otherwise the runtime finds nothing to add and the world ends.
    bool checkSectionsLast()
    {
        struct Window {
            double start;
            double end; // infinity: open-ended
            const Entry* section;
        };
        std::vector<Window> windows;
        for (const Entry& e : m_game.entries) {
            // Initial and muted sections are never picked by distance, so they open no window.
            if (e.className != "RZModelLevelSection" || plainFlag(e, "initSection") || plainFlag(e, "muted"))
                continue;
            // A section marked "solo" ends the check with success as soon as it is seen.
            if (plainFlag(e, "solo"))
                return true;
            const double start = attributeNumber(e, "Start Distance", 0);
            const double end = attributeNumber(e, "End Distance", -1);
            // A negative or missing End Distance means the window never closes.
            windows.push_back({start, end < 0 ? INFINITY : end, &e});
        }
        double reached = 0;
        const Entry* last = nullptr;
        // Greedy cover: from the distance reached, take the window that contains it and ends
        // furthest, then jump to its end. Example: A over [0, 500) and B from 400 on: 0 picks A,
        // 500 picks B, and reaching infinity ends the loop; had B started at 600, distance 500
        // would be uncovered and A would be named.
        while (std::isfinite(reached)) {
            const Window* best = nullptr;
            // The window must satisfy start <= reached < end, so one ending exactly at reached
            // does not count; reached therefore grows strictly each round, which ends the loop.
            for (const Window& w : windows)
                if (w.start <= reached && w.end > reached && (!best || w.end > best->end))
                    best = &w;
            if (!best) {
                const std::string where = formatDistance(reached);
                // last is null only when nothing covers distance 0.
                if (!last) {
                    m_error = "the level sections run out at distance " + where +
                              ": no section but the initial one may be picked there, so the world ends "
                              "(give a section a \"Start Distance\" of 0 and a negative \"End Distance\")";
                    return false;
                }
                return fail(*last, "the level sections run out at distance " + where +
                                       ", where this one ends: no section may be picked from there on, so the "
                                       "world ends (give a section a negative \"End Distance\")");
            }
            reached = best->end;
            last = best->section;
        }
        return true;
    }

    static std::string formatDistance(double distance)
    {
        char text[32];
        // %g gives the shortest form, e.g. 500 as "500" and 1500000 as "1.5e+06".
        std::snprintf(text, sizeof text, "%g", distance);
        return text;
    }

    bool checkEveryClass()
    {
        if (!m_game.requireEveryClass)
            return true;
        std::set<std::string> used;
        for (const Entry& e : m_game.entries)
            used.insert(e.className);
        // Every class the registry names must appear at least once.
        for (const std::string& name : registryNames()) {
            if (!used.count(name)) {
                m_error = "the game uses no model of the class " + quoted(name);
                return false;
            }
        }
        return true;
    }

    // Sprites shown through an attribute that loads its picture from a file of its own get that
    // file (the container names its first sprite's); every other sprite goes on the atlas sheet,
    // which must be able to hold each alone.
    bool planPictures()
    {
        // Excluded containers are shown through at least one attribute marked excludedFromAtlas;
        // shared ones through any other Sprite attribute.
        std::set<Id> excludedContainers;
        std::set<Id> sharedContainers;
        for (const Entry& e : m_game.entries) {
            const ClassSchema& schema = *schemaFor(e.className);
            for (const Attribute& a : e.attributes) {
                if (a.value.type != AttrType::Sprite)
                    continue;
                (schema.attribute(a.name)->excludedFromAtlas ? excludedContainers : sharedContainers).insert(a.value.ref);
            }
        }
        std::set<Id> ownFileOnly;
        std::set<Id> onSheet;
        for (const Entry& e : m_game.entries) {
            if (e.className != "RZModelSpriteContainer")
                continue;
            // checkMedia guarantees this list exists and is not empty.
            const std::vector<Id>& sprites = *e.idList("sprites");
            // A container gets only its own file when every reference to it is excluded; one
            // referenced both ways keeps its sprites on the sheet as well.
            bool ownFile = excludedContainers.count(e.id) && !sharedContainers.count(e.id);
            // Any excluded reference gives the container's first sprite a file of its own.
            if (excludedContainers.count(e.id))
                m_plan.ownFiles.insert(sprites.front());
            (ownFile ? ownFileOnly : onSheet).insert(sprites.begin(), sprites.end());
        }
        std::set<Id> inAtlas;
        // A sprite goes on the atlas unless it appears only in own-file containers; sprites in no
        // container, or in containers no attribute shows, go on it too.
        for (const Entry& e : m_game.entries)
            if (e.className == "RZModelSprite" && (onSheet.count(e.id) || !ownFileOnly.count(e.id)))
                inAtlas.insert(e.id);
        for (Id id : inAtlas) {
            // at cannot throw here, since checkMedia required a description for every sprite.
            const SpriteArt& art = m_game.sprites.at(id);
            m_atlasItems.push_back({id, art.width, art.height, find(id)->label()});
            // Each sprite is only tested alone against the sheet's limits here; packing them
            // together waits for packPictures, after the other checks.
            if (!fitsAtlas(m_atlasItems.back(), m_game.atlasMaxWidth, m_game.atlasMaxHeight, m_game.atlasPadding,
                           m_error))
                return false;
        }
        return true;
    }

    bool packPictures()
    {
        for (const Entry& e : m_game.entries) {
            if (e.className != "RZModelAtlas")
                continue;
            // A second atlas entry is refused, and the first one's id is kept in the plan.
            if (m_plan.atlasId != 0)
                return fail(e, "the game has one atlas sheet; a second atlas is not supported");
            m_plan.atlasId = e.id;
        }
        // Without atlas sprites no atlas is needed, though one that exists is still recorded.
        if (m_atlasItems.empty())
            return true;
        if (m_plan.atlasId == 0) {
            m_error = "the game shows sprites from the atlas but has no RZModelAtlas";
            return false;
        }
        return packAtlas(m_atlasItems, m_game.atlasMaxWidth, m_game.atlasMaxHeight, m_game.atlasPadding, m_plan.atlas,
                         m_error);
    }

    const Game& m_game;
    MediaPlan& m_plan;
    std::string& m_error;
    // Filled by indexEntries and read by every later lookup.
    std::unordered_map<Id, const Entry*> m_index;
    // The sprites of the atlas sheet, from planPictures.
    std::vector<AtlasItem> m_atlasItems;
};

} // namespace

bool validate(const Game& game, MediaPlan& plan, std::string& error)
{
    // The plan is reset first, so nothing from an earlier call carries over; after a failure it
    // holds what the steps before the failure filled in.
    plan = MediaPlan();
    return Checker(game, plan, error).run();
}

} // namespace samplegen
