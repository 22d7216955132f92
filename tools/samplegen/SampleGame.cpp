// "Meadow Dash", the bundled sample game, described as data.
//
// Coordinates are points of the 1136 x 640 landscape screen, y up; level objects are placed
// relative to the start of their level section, whose ground top lies at y = 96. Ids follow one
// plan (see the constants below): fixed ids for what other models refer to, ranges for the rest.
//
// Interface elements that do not stick to a screen edge stay inside what every screen shape shows
// of the design area: a 4:3 screen shows x 142 to 994, a 19.5:9 screen y 58 to 582 (the game
// picks the fixed-height policy, and the covering one or the fixed-width one on request).
#include "tools/samplegen/SampleGame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tools/samplegen/Art.h"
#include "tools/samplegen/Builder.h"
#include "tools/samplegen/DataWriter.h"
#include "tools/samplegen/SampleSounds.h"
#include "tools/samplegen/Schema.h"

namespace samplegen {

namespace {

using namespace art;

// ---- Id plan -------------------------------------------------------------------------------------
constexpr Id kSettings = 1;
// The font's fixed id. The font recipe in m_game.fonts is keyed by it, and the character selector
// names it as its "Label Name" through std::to_string(kFont), so the string "10" has to match this
// constant.
constexpr Id kFont = 10;
// The single atlas entry. It is added only near the end of screens(), after every picture has been
// requested from the builder.
constexpr Id kAtlas = 20;

// Sounds 100-199.
constexpr Id kMusicMenu = 100, kMusicRun = 101, kMusicVictory = 102, kMusicGameOver = 103;
// Short effects take 110 to 128, separate from the four music tracks at 100 to 103. Each id is
// registered once in soundsAndMusic() and referred to elsewhere through refValue(AttrType::Sound,
// id).
constexpr Id kSoundJump = 110, kSoundLand = 111, kSoundShoot = 112, kSoundCoin = 113, kSoundGem = 114,
             kSoundPowerUp = 115, kSoundPowerDown = 116, kSoundSquish = 117, kSoundAlert = 118, kSoundDefeat = 119,
             kSoundSaw = 120, kSoundBuzz = 121, kSoundUnlock = 122, kSoundDenied = 123, kSoundCash = 124,
             kSoundExplosion = 125, kSoundBell = 126, kSoundFanfare = 127, kSoundWhoosh = 128;

// Screens 200-209 (each also has its key as its name).
constexpr Id kScreenStart = 200, kScreenMenu = 201, kScreenField = 202, kScreenPause = 203, kScreenGameOver = 204,
             kScreenEnd = 205, kScreenInfo = 206, kScreenShop = 207;

// Characters 300-309 and their icon components 310-319.
constexpr Id kPip = 300, kNova = 301, kBolt = 302;

// Obstacles (assets of units) 320-399.
constexpr Id kGroundMeadow = 320, kGroundStone = 321, kGroundCave = 322, kPlatformWood = 323, kPlatformGrass = 324,
             kPlatformStone = 325, kPillar = 326, kCloud = 327, kLift = 328, kLilyPad = 329, kHub = 330, kBlade = 331,
             kBridge = 332, kCrate = 333, kRock = 334, kSlime = 335, kBee = 336, kSpikeBall = 337, kSaw = 338,
             kSpikes = 339, kFrog = 340, kCannon = 341, kCannonBall = 342, kFan = 343, kDriftingCloud = 344;
// These decoration obstacles are built in decorations(). Most of them also get an entry in the
// decor map in kinds(), which scenery() reads with decor.at; an id left out of that map makes
// scenery() throw std::out_of_range.
constexpr Id kTreeRound = 350, kTreePine = 351, kTreeBirch = 352, kBushGreen = 353, kBushDark = 354,
             kFlowersRed = 355, kFlowersBlue = 356, kGrassTuft = 357, kBoulder = 358, kFence = 359, kSignGo = 360,
             kSignFinish = 361, kMushroomRed = 362, kMushroomPurple = 363, kLamp = 364, kCrystalPink = 365,
             kCrystalCyan = 366, kCaveWall = 367, kPortal = 368, kWater = 369, kReeds = 370, kFlagPole = 371,
             kFireworkGold = 372, kFireworkPink = 373, kWindmillTower = 374, kTrophyStatue = 375;
// What gaps in the ground show: the ends of each kind of ground and the pit below.
constexpr Id kMeadowLeftEnd = 376, kMeadowRightEnd = 377, kStoneLeftEnd = 378, kStoneRightEnd = 379,
             kCaveLeftEnd = 380, kCaveRightEnd = 381, kPit = 382;
// Components of obstacles 390-399.
constexpr Id kRollerMotor = 390, kFanMotor = 391, kDriftMotor = 392, kFrogHop = 393;

// Power-ups 400-429.
constexpr Id kCoin = 400, kGem = 401, kMagnet = 402, kShield = 403, kRocket = 404, kBomb = 405, kCheckpointFlag = 406,
             kWarp = 407, kRewind = 408, kFeather = 409, kTrophy = 410, kGhost = 411, kPoison = 412, kCoinBag = 413;

// Level sections 450-469; the objects of section n take the ids from 10000 + 1000 x (n - 450).
constexpr Id kSectionStart = 450, kSectionMeadow = 451, kSectionCrates = 452, kSectionBees = 453, kSectionPond = 454,
             kSectionWindmill = 455, kSectionSawMill = 456, kSectionCave = 457, kSectionSky = 458,
             kSectionCoinRain = 459, kSectionFinish = 460, kSectionMenu = 461, kSectionVictory = 462;

// A unit defined once and shown by reference (RZModelObjectInstance), outside any section.
constexpr Id kTreePrefab = 9000;

// Pictures, containers, animations and screen elements take ids from the builder's ranges
// (1000-8999).

const std::string kTitle = "MEADOW DASH";
// Ground blocks are 112 tall and are placed with their centre at kGroundTop - 56 = 40, so they
// span y -16 to 96. Scenery and coin heights are worked out from this top.
constexpr float kGroundTop = 96;
// The picture of a ground's end at a gap (it has the ground block's height) and the tile of the pit
// a gap shows (deep enough to reach past the bottom of every screen shape).
constexpr float kGroundEndWidth = 32;
// gap() centres each pit tile at 96 - 4 - 224 / 2 = -20, so a tile spans y -132 to 92. Its top
// sits 4 points below the ground's top.
constexpr Vec2 kPitSize{256, 224};
// How far the ground of the start and of the menu's and the end scene's worlds reaches beyond their
// sections' ends: a window up to about 5:1 under the fixed-height policy shows that much of the
// world beside the 1136 points of the layout (1024 each side of it).
constexpr float kWideWindowReach = 1024;
// The characters' pictures in the carousel, and how far apart it shows them: on a 4:3 screen the
// carousel with its first or its last character selected (five places wide) fits between the left
// edge and the PLAY button.
constexpr int kIconSize = 96;
// Written into the character selector's "Spread" setting. It equals kIconSize, so neighbouring
// icons in the carousel sit exactly one icon width apart.
constexpr float kCarouselSpread = 96;

// The run's physics, shared by the general settings and the feather power-up's variant of them.
struct Physics {
    // Copied into the settings' "Move Speed". The feather writes three times this, {60, 0}, as its
    // "Max Speed".
    Vec2 moveSpeed{20, 0};
    // Used as the run's "Gravity". The feather's copy replaces it with {0, -22}, about half of it.
    Vec2 gravity{0, -45};
    // Used as the "Jump" impulse. The feather writes four times this, {0, 32}, as its "Jump
    // Force".
    Vec2 jump{0, 8};
    // The run allows two jumps, which the start section's hint calls a double jump. The feather
    // raises this to 3.
    float jumpCounter = 2;
    // Written unchanged both to the settings and to the feather's "Jump Timeout".
    float jumpTimeout = 0.22f;
    // Also copied as-is into the feather's "Jump From Ground".
    bool jumpFromGround = true;
    // The three game-speed values go into plain keys of the settings through formatFloat. The
    // feather writes them multiplied by 25: 3 becomes 75, 6 becomes 150, and 0.001 becomes 0.025.
    float gameSpeedMin = 3;
    float gameSpeedMax = 6;
    float gameSpeedIncrease = 0.001f;
    // The settings take 0.2 as "Friction". The feather uses the percentage scale and writes 20.
    float friction = 0.2f;
    // The feather lowers this to 0.85 and writes it times 50, giving a "Time Warp" of 42.5. The
    // general settings receive 1 as "Simulation Time Scale".
    float timeScale = 1;
    float velocityScale = 1;
    float rotationScale = 1;
    float restitution = 0;
    // The feather doubles it to 0.1 and writes the value without rescaling.
    float scoreMultiplier = 0.05f;
    // The settings call this "Character Friction". The feather writes it times 100 as "Air Drag",
    // giving {100, 100}.
    Vec2 airDrag{1, 1};
    // The settings take 0.4. The feather multiplies by 40, not by 100, and writes 16.
    float platformFriction = 0.4f;
};

// ---- Units ---------------------------------------------------------------------------------------

// How units of one kind behave: their obstacle, z depth and unit settings.
struct UnitKind {
    // The obstacle this unit shows. Level::unit also copies that obstacle's name onto each unit it
    // places.
    Id asset = 0;
    // The z depth of every unit of this kind. Ground blocks use 0, their ends 1, platforms 2 and
    // 3, enemies 5, the pit -12 and ordinary decorations -10.
    int z = 0;
    // Level::unit writes these in order onto each unit, before any per-unit extra settings.
    std::vector<Attribute> settings;
};

// Pairs a setting name with its value, so that the initializer lists below read as name/value
// pairs.
Attribute setting(const std::string& name, AttrValue value)
{
    return {name, std::move(value)};
}

// A collidable, non-moving platform that is never destroyed and never wakes. Most moving or
// dangerous kinds start from this one and change individual settings through withSettings.
UnitKind solidKind(Id asset, int z)
{
    return {asset,
            z,
            {setting("Object Type", enumValue("kPlatformObjectType")),
             setting("Movement Type", enumValue("kMovementLinear")),
             setting("Collision Type", enumValue("kCharacterCollision")), setting("Destroy Type", enumValue("kDestroyNo")),
             setting("Wake Up", enumValue("kNoWakeup"))}};
}

// Has the same five settings as solidKind, except that it is a decoration with no collision. It
// defaults to z -10, the depth scenery and the apple-tree prefab use.
UnitKind decorationKind(Id asset, int z = -10)
{
    return {asset,
            z,
            {setting("Object Type", enumValue("kDecorationObjectType")),
             setting("Movement Type", enumValue("kMovementLinear")), setting("Collision Type", enumValue("kNoCollision")),
             setting("Destroy Type", enumValue("kDestroyNo")), setting("Wake Up", enumValue("kNoWakeup"))}};
}

// Ground of one look: its blocks, the two ends it shows at a gap and the pit a gap in it shows
// below its top.
struct Terrain {
    // The collidable 256 x 112 ground block.
    UnitKind block;
    // The left and right end pictures. Level::ground places them at the edges of a gap, 16 points
    // inside the ground on each side.
    UnitKind leftEnd;
    UnitKind rightEnd;
    // Stretched across each gap by Level::gap.
    UnitKind pit;
};

// The kind is taken by value, so the caller's copy is never changed. kinds() relies on this to
// build slimes, bees and spike balls from one shared enemy kind.
UnitKind withSettings(UnitKind kind, std::initializer_list<Attribute> more)
{
    // For each new setting, every existing setting with the same name gets the new value;
    // otherwise the new setting is appended. For example, applying "Wake Up" to a solidKind
    // replaces kNoWakeup in place and keeps its position.
    for (const Attribute& a : more) {
        bool replaced = false;
        for (Attribute& existing : kind.settings) {
            if (existing.name == a.name) {
                existing.value = a.value;
                replaced = true;
            }
        }
        // Only names that did not already exist are appended, so the list never gains a second
        // entry for an existing name.
        if (!replaced)
            kind.settings.push_back(a);
    }
    return kind;
}

// One level section being described: its objects take ids from the section's own range.
class Level {
public:
    // The id range follows the section id. For kSectionMeadow (451) it runs from 11000 to 11999,
    // and for kSectionStart it runs from 10000 to 10999. This matches the plan stated for sections
    // above.
    Level(GameBuilder& b, Id id, const std::string& name, float width, float start, float end, float cooldown)
        : m_builder(b), m_id(id), m_ids(10000 + 1000 * (id - kSectionStart), 10999 + 1000 * (id - kSectionStart))
    {
        // The section entry itself uses the given section id, not an id from its own range.
        Entry& e = b.add("RZModelLevelSection", id, name);
        e.set("Start Distance", floatValue(start));
        e.set("End Distance", floatValue(end));
        e.set("Play Cooldown", floatValue(cooldown));
        e.set("Width", floatValue(width));
        // All three flags start at "0". mark() later sets the chosen one to "1".
        e.plain("initSection", "0").plain("muted", "0").plain("solo", "0");
    }

    // Looks up the section entry by id on every call instead of keeping the reference returned in
    // the constructor.
    Entry& section() { return m_builder.entry(m_id); }
    // Used to turn on initSection for the start section, solo for Coin Rain, and muted for the
    // menu and victory backdrops.
    void mark(const std::string& flag) { section().plain(flag, "1"); }

    // Every placed object goes through this function or through text(). Each takes the next id
    // from the section's range, records it in m_children, and rewrites the section's whole
    // "children" list. The list therefore stays complete, in creation order, after every call.
    Entry& object(const std::string& className, const std::string& name, const Placement& at)
    {
        // Ids are handed out in call order, so reordering the calls in levels() renumbers every
        // later object in that section.
        Id id = m_ids.take();
        Entry& e = m_builder.add(className, id, name);
        GameBuilder::place(e, at);
        m_children.push_back(id);
        section().list("children", m_children);
        return e;
    }

    // The unit is named after its obstacle. The kind's settings are written first and the extra
    // settings after them, so a per-unit extra is set last for the same name.
    Id unit(const UnitKind& kind, Vec2 at, Vec2 scale = {1, 1}, float rotation = 0,
            std::initializer_list<Attribute> extra = {})
    {
        // m_builder.entry(kind.asset) requires that the obstacle already exists, which is why
        // kinds() and levels() run after obstacles().
        Entry& e = object("RZModelObjectAssetUnit", m_builder.entry(kind.asset).name, {at, kind.z, scale, rotation});
        e.set("Asset", refValue(AttrType::Asset, kind.asset));
        for (const Attribute& a : kind.settings)
            e.set(a.name, a.value);
        for (const Attribute& a : extra)
            e.set(a.name, a.value);
        return e.id;
    }

    // Ground blocks (256 wide, top at y = 96) covering [from, to], given in order along the
    // section. A gap left since the previous stretch reads as a drop: the two stretches show their
    // ends, and the gap shows the terrain's pit below the ground's top, in front of the
    // background's hills.
    void ground(const Terrain& terrain, float from, float to)
    {
        // The block's centre sits 56 below the ground's top: 96 - 56 = 40.
        const float block = 256;
        const float blockY = kGroundTop - 56;
        // A gap is drawn only when an earlier stretch ended strictly before this one starts.
        // Stretches that touch, such as the menu's ground(1536, ...) after ground(0, 1536), join
        // without a pit or ends.
        if (m_groundEnd && *m_groundEnd < from) {
            gap(terrain.pit, *m_groundEnd, from);
            // The end picture is 32 wide, so centring it 16 inside the previous stretch lines its
            // outer edge up with the gap. For a gap from 700 to 900, the right end sits at 684 and
            // the left end at 916.
            unit(terrain.rightEnd, {*m_groundEnd - kGroundEndWidth / 2, blockY});
            unit(terrain.leftEnd, {from + kGroundEndWidth / 2, blockY});
        }
        // Blocks are laid every 256 points while a whole block still fits before `to`. A final
        // block is then aligned to end exactly at `to`. For 0 to 700, the loop places 128 and 384,
        // stops at 640 (since 768 is not below 700), and the final block at 572 overlaps the
        // second one.
        float x = from + block / 2;
        for (; x + block / 2 < to; x += block)
            unit(terrain.block, {x, blockY});
        // Always placed, even when the loop placed none. A stretch shorter than 256 still gets one
        // block ending at `to`, and that block reaches left of `from`.
        unit(terrain.block, {to - block / 2, blockY});
        // Remembered so that the next ground() call can detect a gap.
        m_groundEnd = to;
    }

    // Ground blocks covering [from, to] left of where the section's own ground starts (at `to`):
    // the ground that a window wider than the layout shows left of the section's start. Made after
    // the section's other objects, which keep their ids and their order.
    void groundBefore(const Terrain& terrain, float from, float to)
    {
        // Walks leftwards from `to` while a block still reaches past `from`. For -1024 to 0 this
        // gives centres -128, -384, -640 and -896, four blocks covering exactly -1024 to 0. It
        // neither reads nor updates m_groundEnd, so it never creates a gap or ends.
        const float block = 256;
        for (float x = to - block / 2; x + block / 2 > from; x -= block)
            unit(terrain.block, {x, kGroundTop - 56});
    }

    // The pit's picture in tiles stretched to fill [from, to] exactly; its top just under the
    // ground's top, so that the ground's ends stand above it.
    void gap(const UnitKind& pit, float from, float to)
    {
        // The tile count is the gap width in whole tiles, rounded up. The 0.01 tolerance stops a
        // width that is an exact multiple from gaining an extra tile: a 1280 gap gives 5 tiles,
        // not 6. A 480 gap gives ceil(1.865) = 2 tiles, each 240 wide, at scale 0.9375.
        const float tile = kPitSize.x;
        // std::max keeps at least one tile, even for a very narrow gap.
        const int count = std::max(1, int(std::ceil((to - from) / tile - 0.01f)));
        // The tiles share the gap width equally. They are stretched only in x, by width / 256; the
        // height stays at 224.
        const float width = (to - from) / float(count);
        // -20: the tile's top lies 4 below the ground's top, so the ground ends at z 1 stand in
        // front of its upper edge.
        const float y = kGroundTop - 4 - kPitSize.y / 2;
        for (int i = 0; i < count; i++)
            unit(pit, {from + width * (float(i) + 0.5f), y}, {width / tile, 1});
    }

    // Power-ups default to z 7, above enemies (5) and below the character (10).
    Id powerup(Id asset, Vec2 at, int z = 7)
    {
        Entry& e = object("RZModelObjectAssetPowerup", m_builder.entry(asset).name, {at, z});
        e.set("Asset", refValue(AttrType::Asset, asset));
        return e.id;
    }

    // The coins run evenly from `from` to `to`, both ends included. Six coins from x 620 to 900
    // land 56 apart. With a count of 1, t is 0 and the one coin sits at `from`.
    void coinLine(Vec2 from, Vec2 to, int count)
    {
        for (int i = 0; i < count; i++) {
            float t = count > 1 ? float(i) / float(count - 1) : 0;
            powerup(kCoin, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
    }

    // Coins along an arc, angles in degrees counter-clockwise from +x.
    void coinArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, int count)
    {
        // Angles are spread evenly from the first to the last, both included, and converted to
        // radians. In the start section's arc (centre 1150,150, radius 110, 160° to 20°, 7 coins),
        // the step is -23.3°. The first coin lands near (1046.6, 187.6), and the middle one, at
        // 90°, lands at (1150, 260).
        for (int i = 0; i < count; i++) {
            float a = (fromDegrees + (toDegrees - fromDegrees) * float(i) / float(count - 1)) * 3.14159265f / 180;
            powerup(kCoin, {centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius});
        }
    }

    // The section's character object is always named "Player start" and placed at z 10, above
    // power-ups.
    Id character(Id asset, Vec2 at)
    {
        Entry& e = object("RZModelObjectAssetCharacter", "Player start", {at, 10});
        e.set("Asset", refValue(AttrType::Asset, asset));
        return e.id;
    }

    // Builds its entry directly instead of going through object(). It still takes an id from the
    // range and refreshes "children" the same way. The class depends on `vector`, z is fixed at
    // 20, and the scale is applied equally on both axes.
    Id text(const std::string& words, Vec2 at, float scale = 0.8f, bool vector = true)
    {
        Id id = m_ids.take();
        m_builder.add(vector ? "RZModelObjectVector" : "RZModelObjectLabel", id, "Text " + words);
        Entry& e = m_builder.entry(id);
        GameBuilder::place(e, {at, 20, {scale, scale}});
        // Every text is a custom-vector action with a fixed string, and it does not stick to a
        // screen edge.
        e.set("Action", enumValue("kCustomVector"));
        e.set("Text", stringValue(words));
        e.set("Stick To Edge", boolValue(false));
        m_children.push_back(id);
        section().list("children", m_children);
        return id;
    }

    // Joins two objects that already exist in this section, named by their ids. Linkers go into a
    // separate "childLinkers" list, not into "children", and that list is rewritten on each call.
    Id linker(Id a, Id b, float speed, float torque, bool buttonActivated)
    {
        Id id = m_ids.take();
        m_builder.add("RZModelLinker", id, "Linker " + std::to_string(a) + "-" + std::to_string(b))
            .set("Speed", floatValue(speed))
            .set("Torque", floatValue(torque))
            .set("Button Activated", boolValue(buttonActivated))
            .single("objectA", a)
            .single("objectB", b);
        // Kept apart from m_children, so a linker never appears in the section's "children" list.
        m_linkers.push_back(id);
        section().list("childLinkers", m_linkers);
        return id;
    }

    // A light has no name. It sits at z 15, above the character and below texts.
    Id light(Vec2 at, float radius, Rgba colour, bool castShadow)
    {
        Entry& e = object("RZModelObjectAssetLight", {}, {at, 15});
        e.set("Radius", floatValue(radius)).set("Color", colorValue(colour)).set("Cast Shadow", boolValue(castShadow));
        return e.id;
    }

    // A texture id of 0 writes no "Texture" at all. The Bee Line's second trail passes 0 this way,
    // while the others pass m_ribbon. Speed, wave height and wave length are fixed for every
    // trail.
    Id trail(Vec2 at, Id texture, float startWidth, float endWidth, float length)
    {
        Entry& e = object("RZModelObjectAssetTrail", {}, {at, 4});
        if (texture)
            e.set("Texture", refValue(AttrType::Sprite, texture));
        e.set("Start Width", floatValue(startWidth)).set("End Width", floatValue(endWidth));
        e.set("Speed", floatValue(40)).set("Length", floatValue(length));
        e.set("Wave Height", floatValue(30)).set("Wave Length", floatValue(60));
        return e.id;
    }

    // The end width is always 80 % of the start width. The flag sits at z -2, in front of the
    // decorations' -10, so it shows over its pole. As with trails, a texture of 0 leaves "Texture"
    // unset.
    Id flag(Vec2 at, Id texture, float length, float width)
    {
        Entry& e = object("RZModelObjectAssetFlag", {}, {at, -2});
        if (texture)
            e.set("Texture", refValue(AttrType::Sprite, texture));
        e.set("Start Width", floatValue(width)).set("End Width", floatValue(width * 0.8f));
        e.set("Speed", floatValue(120)).set("Length", floatValue(length));
        e.set("Wave Height", floatValue(8)).set("Wave Length", floatValue(80));
        return e.id;
    }

    // The points are stored as given, each turned into a string by formatPoint, in a plain array
    // under "points".
    Id path(Vec2 at, std::vector<Vec2> points, float searchRadius)
    {
        Entry& e = object("RZModelObjectAssetPath", {}, {at, 0});
        e.set("Search Radius", floatValue(searchRadius));
        host::PlistNode list = host::PlistNode::array();
        for (Vec2 p : points)
            list.append(host::PlistNode::string(formatPoint(p)));
        e.plain("points", std::move(list));
        return e.id;
    }

    // Both teleports of a pair pass the same group number. In the cave, only the one at 820
    // deletes its input object.
    Id teleport(Vec2 at, float group, bool deleteInput)
    {
        Entry& e = object("RZModelObjectAssetTeleport", {}, {at, 0});
        e.set("Group ID", floatValue(group)).set("Delete Input Object", boolValue(deleteInput));
        return e.id;
    }

    // The count is stored as a float, like every other numeric setting written here.
    Id gatekeeper(Vec2 at, float passes)
    {
        Entry& e = object("RZModelObjectAssetGatekeeper", {}, {at, 0});
        e.set("Passed Amount", floatValue(passes));
        return e.id;
    }

    // Shows the unit named by `reference`, here only kTreePrefab, at z -10 like the other
    // decorations.
    Id instance(Id reference, Vec2 at)
    {
        Entry& e = object("RZModelObjectInstance", {}, {at, -10});
        e.single("reference", reference);
        return e.id;
    }

private:
    // Held by reference: a Level must not outlive the builder it was given.
    GameBuilder& m_builder;
    Id m_id;
    IdRange m_ids;
    std::vector<Id> m_children;
    // Rewritten in full into "childLinkers" whenever a linker is added.
    std::vector<Id> m_linkers;
    // Where the last stretch of ground ends.
    std::optional<float> m_groundEnd;
};

// ---- The description ---------------------------------------------------------------------------

class MeadowDash {
public:
    // The order of these steps matters. obstacles() must run before kinds() and levels(), because
    // Level::unit and scenery() look up obstacle entries and sprites. powerups() must run before
    // screens(), which reads power-up names. decorations(), called from obstacles(), sets m_ribbon
    // and m_banner before levels() uses them.
    Game make()
    {
        m_game.title = kTitle;
        m_game.requireEveryClass = true;
        settings();
        font();
        soundsAndMusic();
        characters();
        obstacles();
        powerups();
        kinds();
        levels();
        screens();
        launchAndShellImages();
        // m_game is moved out, so make() is meant to be called once. sampleGame() uses a temporary
        // for this reason.
        return std::move(m_game);
    }

private:
    // Declared before `b`, so m_game is constructed first and the builder binds to a live game.
    // Swapping these two declarations would hand the builder an unconstructed object.
    Game m_game;
    GameBuilder b{m_game};
    Physics m_physics;

    // Unit kinds, made once the obstacles exist.
    Terrain groundMeadow, groundStone, groundCave;
    // Left empty until kinds() fills them. Units placed before that would get asset 0.
    UnitKind woodPlatform, grassPlatform, stonePlatform, pillar, cloudPlatform,
        lift, lilyPad, hubKind, blade, bridge, crateKind, rockKind, slimeKind, beeKind, pathBee, spikeBallKind, sawKind,
        spikesKind, frogKind, cannonKind, cannonBallKind, fanKind, driftingCloud, caveWallKind, portalKind, waterKind;
    // Decoration kinds keyed by obstacle id. scenery() reads it with at(); levels() also uses
    // operator[] for the fireworks.
    std::map<Id, UnitKind> decor;
    // Picture ids of the rainbow ribbon and the banner, set by decorations(). A value of 0 would
    // make trail() and flag() skip their texture.
    Id m_ribbon = 0;
    Id m_banner = 0;

    // ---- Settings ----
    void settings()
    {
        // Uses the fixed id 1 and no name. All the run's physics is taken from m_physics, so the
        // feather's values stay derived from the same numbers.
        Entry& s = b.add("RZModelGeneralSettings", kSettings);
        Id icon = b.picture("App icon", 256, 256, [](Canvas& c, const ArtContext&) { appIcon(c); });
        // Read-only here; only feather() changes its own copy.
        const Physics& p = m_physics;
        s.set("Icon", refValue(AttrType::Sprite, icon));
        s.set("Game Preset", stringValue("Runner"));
        s.set("Fixed Position", boolValue(false)).set("Fixed Rotation", boolValue(true));
        s.set("Forced Movement", boolValue(true));
        s.set("Move Speed", pointValue(p.moveSpeed)).set("Jump", pointValue(p.jump));
        s.set("Jump Timeout", floatValue(p.jumpTimeout)).set("Jump Counter", floatValue(p.jumpCounter));
        // The ground threshold is the one physics value written as a literal rather than taken
        // from Physics.
        s.set("Jump Ground Threshold", floatValue(0.1)).set("Jump From Ground", boolValue(p.jumpFromGround));
        s.set("Left Lean Force", floatValue(0)).set("Right Lean Force", floatValue(0));
        s.set("Simulation Time Scale", floatValue(p.timeScale)).set("Friction", floatValue(p.friction));
        s.set("Character Friction", pointValue(p.airDrag)).set("Velocity Scale", floatValue(p.velocityScale));
        s.set("Rotation Scale", floatValue(p.rotationScale)).set("Gravity", pointValue(p.gravity));
        s.set("Auto Image Direction", boolValue(true)).set("Restitution", floatValue(p.restitution));
        s.set("Score Multiplier", floatValue(p.scoreMultiplier)).set("Platform Friction", floatValue(p.platformFriction));
        s.set("Bounce Force", pointValue({0, 0}));
        // Literal distances, with no counterpart in the feather's values.
        s.set("Back Deletion Threshold", floatValue(300)).set("Sides Deletion Threshold", floatValue(550));

        // Store and sharing values nested under one platform key of "platformSpecificValues". The
        // share template keeps the [[SCORE]] placeholder literally.
        host::PlistNode store = host::PlistNode::dictionary();
        store.add("heyZap", host::PlistNode::string("sample-publisher"));
        store.add("reviewLink", host::PlistNode::string("https://example.com/meadow-dash/review"));
        store.add("shareMessageTemplate", host::PlistNode::string("I dashed [[SCORE]] m through the meadow!"));
        store.add("leaderboardId", host::PlistNode::string("meadowdash.distance"));
        host::PlistNode platforms = host::PlistNode::dictionary();
        platforms.add("Apple iOS App Store", std::move(store));
        // The version, name and other text values are written as plain strings, not typed
        // attributes.
        s.plain("lastIdNumber", "16999")
            .plain("versionNumber", "1.0")
            .plain("applicationName", "Meadow Dash")
            .plain("comments", "The sample game of Quorvel, generated by quorvel-samplegen.")
            .plain("resetText", "Reset every coin, best distance, character and power-up? This cannot be undone.")
            .plain("scoreType", "Distance")
            .plain("orientation", "RZPScreenOrientationLandscape")
            // Fixed height: the whole 640-point height is always shown, the width follows the window.
            .plain("screenAdjustment", "1")
            .plain("gameplayAngleDirection", "0")
            // The characters are kept in the left 35 % of the screen: falling below the screen's
            // bottom or being left behind its left edge is deadly, the top edge is a ceiling and the
            // camera follows to the right.
            .plain("objectFrameRect", "{{0.0000,0.0000},{0.3500,1.0000}}")
            .plain("objectFrameEdgeState_0", "2")
            .plain("objectFrameEdgeState_1", "0")
            .plain("objectFrameEdgeState_2", "1")
            .plain("objectFrameEdgeState_3", "2")
            .plain("gameSpeedMin", formatFloat(p.gameSpeedMin))
            .plain("gameSpeedMax", formatFloat(p.gameSpeedMax))
            .plain("gameSpeedIncrease", formatFloat(p.gameSpeedIncrease))
            .plain("platformSpecificValues", std::move(platforms));
    }

    // The model names a system font, while the glyphs come from the recipe stored in m_game.fonts.
    // Both use size 40 and an outline of 3, matching "Font size" and "Stroke Width".
    void font()
    {
        Entry& f = b.add("RZModelFont", kFont, "Meadow");
        f.set("Font name", stringValue("DejaVu Sans Bold"));
        f.set("Font size", floatValue(40));
        f.set("Stroke Width", floatValue(3));
        f.set("Main Color", colorValue({255, 255, 255, 255}));
        f.set("Gradient Color", colorValue({255, 233, 160, 255}));
        f.set("Stroke Color", colorValue({42, 27, 61, 255}));
        f.set("Draw Stroke", boolValue(true));
        f.set("Draw Gradient", boolValue(true));
        FontRecipe recipe;
        recipe.pixelSize = 40;
        recipe.outline = 3;
        // Collects the 95 printable ASCII characters, codes 32 (space) to 126.
        for (char c = 32; c < 127; c++)
            recipe.characters += c;
        // Keyed by kFont, the same id as the font entry above.
        m_game.fonts[kFont] = recipe;
    }

    // Each call registers a sound id, its name and the function that synthesises it. The ids match
    // the plan at the top of the file, and the loops ("Saw", "Buzz") are then used as obstacles'
    // idle sounds.
    void soundsAndMusic()
    {
        b.sound(kMusicMenu, "Menu theme", sounds::menuTheme);
        b.sound(kMusicRun, "Run theme", sounds::runTheme);
        b.sound(kMusicVictory, "Victory theme", sounds::victoryTheme);
        b.sound(kMusicGameOver, "Game over", sounds::gameOverJingle);
        b.sound(kSoundJump, "Jump", sounds::jump);
        b.sound(kSoundLand, "Land", sounds::land);
        b.sound(kSoundShoot, "Shoot", sounds::shoot);
        b.sound(kSoundCoin, "Coin", sounds::coin);
        b.sound(kSoundGem, "Gem", sounds::gem);
        b.sound(kSoundPowerUp, "Power up", sounds::powerUp);
        b.sound(kSoundPowerDown, "Power down", sounds::powerDown);
        b.sound(kSoundSquish, "Squish", sounds::squish);
        b.sound(kSoundAlert, "Alert", sounds::alert);
        b.sound(kSoundDefeat, "Defeat", sounds::defeat);
        b.sound(kSoundSaw, "Saw", sounds::sawLoop);
        b.sound(kSoundBuzz, "Buzz", sounds::buzzLoop);
        b.sound(kSoundUnlock, "Unlock", sounds::unlock);
        b.sound(kSoundDenied, "Denied", sounds::denied);
        b.sound(kSoundCash, "Cash register", sounds::cashRegister);
        b.sound(kSoundExplosion, "Explosion", sounds::explosion);
        b.sound(kSoundBell, "Bell", sounds::bell);
        b.sound(kSoundFanfare, "Fanfare", sounds::fanfare);
        b.sound(kSoundWhoosh, "Whoosh", sounds::whoosh);
    }

    // ---- Characters ----
    void character(Id id, const std::string& name, CritterLook look, float price, Rgba bullet, Id icon)
    {
        // Four 72 x 72 frames at speed 0.25. The squash follows sin(f × π/2): 1, 1.05, 1, 0.95 for
        // frames 0 to 3. The eyes close only on frame 3.
        Id idle = b.animation(name + " idle", b.frames(name + " idle", 72, 72, 4, [look](Canvas& c, const ArtContext&, int f) {
            CritterPose p;
            p.squash = 1.0f + 0.05f * std::sin(float(f) * 1.5708f);
            p.eyes = f == 3 ? Eyes::closed : Eyes::open;
            critter(c, look, p);
        }), 0.25);
        // The feet and a small lift alternate between even and odd frames: frame 0 and 2 at +1
        // with no lift, frame 1 and 3 at -1 lifted by 0.03. The lean stays at 0.12.
        Id run = b.animation(name + " run", b.frames(name + " run", 72, 72, 4, [look](Canvas& c, const ArtContext&, int f) {
            CritterPose p;
            p.feet = f % 2 == 0 ? 1.0f : -1.0f;
            p.lift = f % 2 == 0 ? 0.0f : 0.03f;
            p.lean = 0.12f;
            p.eyes = Eyes::focused;
            critter(c, look, p);
        }), 0.5);
        // Two frames: a stronger stretch on the first (1.15), then 1.05, with the arms up and the
        // mouth open.
        Id jump = b.animation(name + " jump", b.frames(name + " jump", 72, 72, 2, [look](Canvas& c, const ArtContext&, int f) {
            CritterPose p;
            p.squash = f == 0 ? 1.15f : 1.05f;
            p.armsUp = true;
            p.eyes = Eyes::wide;
            p.mouthOpen = true;
            critter(c, look, p);
        }), 0.5, false, {}, 0.45);
        // The muzzle flash and the open mouth appear only on frame 0.
        Id shoot = b.animation(name + " shoot", b.frames(name + " shoot", 72, 72, 2, [look](Canvas& c, const ArtContext&, int f) {
            CritterPose p;
            p.muzzleFlash = f == 0;
            p.eyes = Eyes::focused;
            p.mouthOpen = f == 0;
            critter(c, look, p);
        }), 0.5);
        // Six frames passed with a false flag, like the other defeat animations. Frames 0 to 2
        // squash 1, 0.85 and 0.7 while leaning 0, 0.3 and 0.6. Frames 3 to 5 stay at squash 0.55,
        // fade to opacity 0.7, 0.4 and 0.1, and draw poof frames 0 to 2 of 3.
        Id defeat = b.animation(name + " defeat", b.frames(name + " defeat", 72, 72, 6, [look](Canvas& c, const ArtContext&, int f) {
            if (f < 3) {
                CritterPose p;
                p.squash = 1.0f - 0.15f * float(f);
                p.eyes = Eyes::dizzy;
                p.mouthOpen = true;
                p.lean = 0.3f * float(f);
                critter(c, look, p);
            } else {
                CritterPose p;
                p.eyes = Eyes::dizzy;
                p.squash = 0.55f;
                p.opacity = 1.0f - 0.3f * float(f - 2);
                critter(c, look, p);
                poof(c, f - 3, 3);
            }
        }), 0.5, false);
        // The bullet is a 24 x 24 two-frame orb in the colour passed to character().
        Id orb = b.animation(name + " bullet", b.frames(name + " bullet", 24, 24, 2, [bullet](Canvas& c, const ArtContext&, int f) {
            energyOrb(c, bullet, f);
        }), 0.5);
        // The icons are single pictures at kIconSize. The locked one draws the same critter as a
        // silhouette.
        Id regular = b.animation(name + " icon", b.picture(name + " icon", kIconSize, kIconSize, [look](Canvas& c, const ArtContext&) {
            CritterPose p;
            p.eyes = Eyes::wide;
            critter(c, look, p);
        }));
        Id locked = b.animation(name + " locked icon", b.picture(name + " locked icon", kIconSize, kIconSize, [look](Canvas& c, const ArtContext&) {
            CritterPose p;
            p.silhouette = true;
            critter(c, look, p);
        }));
        // The icon component takes the id given by the caller (310 to 312), inside the plan's 310
        // to 319 range, and is listed as the character's only component.
        b.add("RZModelComponentCharacterIcon", icon, "Character Icon")
            .set("Regular Icon", refValue(AttrType::Animation, regular))
            .set("Locked Icon", refValue(AttrType::Animation, locked));

        // The character asset points at the animations built above, and at sounds that
        // soundsAndMusic() has already registered under their fixed ids.
        Entry& e = b.add("RZModelAssetCharacter", id, name);
        // The body: a rounded box around the critter's body and feet (the picture is 72 x 72).
        e.set("Collision Shape", shapeValue(roundBox(20, 23, 7, {0, -9})));
        e.set("Default Animation", refValue(AttrType::Animation, idle));
        e.set("Shooting Animation", refValue(AttrType::Animation, shoot));
        e.set("Bullet Animation", refValue(AttrType::Animation, orb));
        e.set("Jump Animation", refValue(AttrType::Animation, jump));
        e.set("Move Animation", refValue(AttrType::Animation, run));
        e.set("Defeated Animation", refValue(AttrType::Animation, defeat));
        e.set("Jump Sound", refValue(AttrType::Sound, kSoundJump));
        e.set("Shoot Sound", refValue(AttrType::Sound, kSoundShoot));
        e.set("Defeated Sound", refValue(AttrType::Sound, kSoundDefeat));
        e.set("Ground Collision", refValue(AttrType::Sound, kSoundLand));
        e.set("Cast Shadow", boolValue(true)).set("Auto Tilt", boolValue(false));
        // 0 for Pip, who starts unlocked, and 150 and 400 for the others, whose carousel entries
        // show the locked icon and the unlock price plate.
        e.set("Price", floatValue(price));
        e.set("Camera Shake", floatValue(0.4)).set("Camera Flash", floatValue(0.3));
        e.list("components", {icon});
    }

    void characters()
    {
        // Pip uses the bird look and is the character the start section places. The last argument
        // of each call is its icon component's id.
        character(kPip, "Pip", {CritterKind::bird, hex(0xFF9A3C), hex(0xFFE2B0), hex(0xE2553A)}, 0, hex(0xFFB13B), 310);
        character(kNova, "Nova", {CritterKind::cat, hex(0xA77BFF), hex(0xEDE0FF), hex(0x6B47C9)}, 150, hex(0xE07BFF), 311);
        character(kBolt, "Bolt", {CritterKind::robot, hex(0x4FB6FF), hex(0xD6F0FF), hex(0x2F6FC0)}, 400, hex(0x7CF2FF), 312);
    }

    // ---- Obstacles ----
    // An obstacle whose idle animation shows one picture.
    Entry& obstacle(Id id, const std::string& name, int w, int h, DrawFunction draw, std::optional<ShapeValue> shape)
    {
        // The chain is picture, then animation, then obstacle entry. firstSprite() later walks it
        // back from the obstacle. Without a shape, no "Collision Shape" is written at all, which
        // is how decorations, ends and the pit are built.
        Id idle = b.animation(name, b.picture(name, w, h, std::move(draw)));
        Entry& e = b.add("RZModelAssetObstacle", id, name);
        if (shape)
            e.set("Collision Shape", shapeValue(*shape));
        e.set("Idle Animation", refValue(AttrType::Animation, idle));
        return e;
    }

    // An obstacle with frames for its idle animation.
    Entry& animatedObstacle(Id id, const std::string& name, int w, int h, int count, double speed, FrameFunction draw,
                            std::optional<ShapeValue> shape)
    {
        // The same chain as obstacle(), with a frame strip and an animation speed in place of a
        // single picture.
        Id idle = b.animation(name, b.frames(name, w, h, count, std::move(draw)), speed);
        Entry& e = b.add("RZModelAssetObstacle", id, name);
        if (shape)
            e.set("Collision Shape", shapeValue(*shape));
        e.set("Idle Animation", refValue(AttrType::Animation, idle));
        return e;
    }

    // Shared by the crate, slime, bee and spike ball. The name gets " defeated", the speed is 0.5
    // and the flag is false.
    Id defeatAnimation(const std::string& name, int w, int h, int count, FrameFunction draw)
    {
        return b.animation(name + " defeated", b.frames(name + " defeated", w, h, count, std::move(draw)), 0.5, false);
    }

    void obstacles()
    {
        // Wraps a one-argument drawing function into the two-argument DrawFunction by ignoring the
        // ArtContext. Pictures that render text use the context, so they skip this wrapper.
        auto draw = [](auto f) { return [f](Canvas& c, const ArtContext&) { f(c); }; };
        // The three ground looks share one 256 x 112 size, and their box is half of it (128 by
        // 56), so the collision matches the picture.
        obstacle(kGroundMeadow, "Meadow ground", 256, 112, draw([](Canvas& c) { groundBlock(c, Ground::meadow); }), box(128, 56));
        obstacle(kGroundStone, "Stone ground", 256, 112, draw([](Canvas& c) { groundBlock(c, Ground::stone); }), box(128, 56));
        obstacle(kGroundCave, "Cave ground", 256, 112, draw([](Canvas& c) { groundBlock(c, Ground::cave); }), box(128, 56));
        struct End {
            Id id;
            const char* name;
            Ground kind;
            bool right;
        };
        // Six end pictures, one left and one right per look, each kGroundEndWidth wide and the
        // block's height. They have no collision, so only the blocks are solid.
        for (const End& end : {End{kMeadowLeftEnd, "Meadow ground left end", Ground::meadow, false},
                               End{kMeadowRightEnd, "Meadow ground right end", Ground::meadow, true},
                               End{kStoneLeftEnd, "Stone ground left end", Ground::stone, false},
                               End{kStoneRightEnd, "Stone ground right end", Ground::stone, true},
                               End{kCaveLeftEnd, "Cave ground left end", Ground::cave, false},
                               End{kCaveRightEnd, "Cave ground right end", Ground::cave, true}})
            obstacle(end.id, end.name, int(kGroundEndWidth), 112,
                     draw([kind = end.kind, right = end.right](Canvas& c) { groundEnd(c, kind, right); }), std::nullopt);
        // The pit is also built without a shape: the gap stays empty for physics.
        obstacle(kPit, "Pit", int(kPitSize.x), int(kPitSize.y), draw([](Canvas& c) { art::pit(c); }), std::nullopt);
        obstacle(kPlatformWood, "Wooden ledge", 192, 36, draw([](Canvas& c) { platform(c, Platform::wood); }), box(94, 16));
        obstacle(kPlatformGrass, "Grass ledge", 160, 48, draw([](Canvas& c) { platform(c, Platform::grass); }), box(78, 20, {0, 2}));
        obstacle(kPlatformStone, "Stone ledge", 128, 48, draw([](Canvas& c) { platform(c, Platform::stone); }), box(62, 22));
        obstacle(kPillar, "Stone pillar", 64, 256, draw([](Canvas& c) { art::pillar(c); }), box(30, 126));
        // The cloud's box is raised 6 points. oneWay {0, -1} is set on the shape before it is
        // stored, and kDriftingCloud later reuses this same stored shape.
        ShapeValue cloudShape = box(82, 14, {0, 6});
        cloudShape.oneWay = {0, -1};
        obstacle(kCloud, "Cloud", 176, 56, draw([](Canvas& c) { platform(c, Platform::cloud); }), cloudShape);
        obstacle(kLift, "Lift", 160, 32, draw([](Canvas& c) { platform(c, Platform::metal); }), box(78, 14));
        obstacle(kLilyPad, "Lily pad", 120, 36, draw([](Canvas& c) { platform(c, Platform::lilypad); }), box(56, 10, {0, 2}));
        // The hub is a disc of radius 22 in a 48 picture. It serves as the fixed end of the
        // windmill's and the bridge's linkers.
        obstacle(kHub, "Hub", 48, 48, draw([](Canvas& c) { hub(c); }), disc(22));
        obstacle(kBlade, "Windmill blade", 220, 28, draw([](Canvas& c) { platform(c, Platform::plank); }), box(108, 12));
        obstacle(kBridge, "Drawbridge", 240, 28, draw([](Canvas& c) { platform(c, Platform::wood); }), box(118, 12));

        // The crate takes two hits. Its defeat frames redraw the broken crate under a poof of 3
        // frames.
        obstacle(kCrate, "Crate", 56, 56, draw([](Canvas& c) { crate(c, false); }), box(27, 27))
            .set("Defeated Animation", refValue(AttrType::Animation,
                                                defeatAnimation("Crate", 56, 56, 3, [](Canvas& c, const ArtContext&, int f) {
                                                    crate(c, true);
                                                    poof(c, f, 3);
                                                })))
            .set("Health", floatValue(2))
            .set("Death Sound", refValue(AttrType::Sound, kSoundSquish));
        obstacle(kRock, "Rock", 48, 48, draw([](Canvas& c) { rock(c, 1); }), disc(21));

        // Four frames at speed 0.2. Its body box is shifted 6 points down within the 64 x 48
        // picture.
        animatedObstacle(kSlime, "Slime", 64, 48, 4, 0.2, [](Canvas& c, const ArtContext&, int f) { slime(c, f, false); },
                         roundBox(26, 17, 6, {0, -6}))
            .set("Defeated Animation", refValue(AttrType::Animation,
                                                defeatAnimation("Slime", 64, 48, 3, [](Canvas& c, const ArtContext&, int f) {
                                                    slime(c, 0, true);
                                                    poof(c, f, 3);
                                                })))
            .set("Death Sound", refValue(AttrType::Sound, kSoundSquish))
            .set("WakeUp Sound", refValue(AttrType::Sound, kSoundAlert))
            .set("Health", floatValue(1))
            .set("Damage", floatValue(1));
        // Two wing frames at speed 0.6. The buzz loop is its idle sound.
        animatedObstacle(kBee, "Bee", 64, 56, 2, 0.6, [](Canvas& c, const ArtContext&, int f) { bee(c, f, false); }, disc(21))
            .set("Defeated Animation", refValue(AttrType::Animation,
                                                defeatAnimation("Bee", 64, 56, 3, [](Canvas& c, const ArtContext&, int f) {
                                                    bee(c, 0, true);
                                                    poof(c, f, 3);
                                                })))
            .set("Idle Sound", refValue(AttrType::Sound, kSoundBuzz))
            .set("Death Sound", refValue(AttrType::Sound, kSoundSquish))
            .set("Health", floatValue(1))
            .set("Damage", floatValue(1));
        // The roller motor is attached here as a component, so every spike-ball unit carries it.
        animatedObstacle(kSpikeBall, "Spike ball", 56, 56, 4, 0.3, [](Canvas& c, const ArtContext&, int f) { spikeBall(c, f); },
                         disc(24))
            .set("Defeated Animation", refValue(AttrType::Animation,
                                                defeatAnimation("Spike ball", 56, 56, 3, [](Canvas& c, const ArtContext&, int f) {
                                                    poof(c, f, 3);
                                                })))
            .set("Death Sound", refValue(AttrType::Sound, kSoundSquish))
            .set("Health", floatValue(1))
            .set("Damage", floatValue(1))
            .list("components", {kRollerMotor});
        // Health 1000, so for practical purposes the saw is not destroyed by damage.
        obstacle(kSaw, "Saw", 72, 72, draw([](Canvas& c) { sawBlade(c); }), disc(32))
            .set("Idle Sound", refValue(AttrType::Sound, kSoundSaw))
            .set("Health", floatValue(1000))
            .set("Damage", floatValue(1));
        // The spikes' box sits 8 points down, over the spikes' base in the 96 x 48 picture.
        obstacle(kSpikes, "Spikes", 96, 48, draw([](Canvas& c) { spikes(c); }), box(44, 14, {0, -8}))
            .set("Damage", floatValue(1));
        // The hop animation serves both the left/right and the up/down jump of the iso-jump
        // component below.
        Id hopUp = b.animation("Frog hop", b.frames("Frog hop", 64, 56, 2, [](Canvas& c, const ArtContext&, int f) { frog(c, f, true); }), 0.4);
        // A 48 x 16 ellipse at 30 % black, passed the offset {0, -24}. It is the iso jump's
        // "Ground" animation.
        Id hopShadow = b.animation("Frog shadow", b.picture("Frog shadow", 48, 16, [](Canvas& c, const ArtContext&) {
            c.fill(ellipse({24, 8}, 22, 6), hex(0x000000, 0.3f));
        }), 1.0, true, {0, -24});
        // The frog has no collision shape, and its hop comes from the kFrogHop component.
        animatedObstacle(kFrog, "Frog", 64, 56, 2, 0.1, [](Canvas& c, const ArtContext&, int f) { frog(c, f, false); }, std::nullopt)
            .list("components", {kFrogHop});
        obstacle(kCannon, "Cannon", 80, 64, draw([](Canvas& c) { cannon(c); }), std::nullopt);
        obstacle(kCannonBall, "Cannon ball", 32, 32, draw([](Canvas& c) { cannonBall(c); }), disc(14)).set("Damage", floatValue(1));
        // Four triangles, each turned by a further 1.5708 radians (a quarter turn) about the
        // centre (32, 32), alternating pink and cyan, with a yellow circle on top.
        obstacle(kFan, "Pinwheel", 64, 64, draw([](Canvas& c) {
                     for (int i = 0; i < 4; i++) {
                         float a = float(i) * 1.5708f;
                         Vec2 centre{32, 32};
                         c.draw(transformed(polygon({{32, 32}, {32, 4}, {52, 18}}), centre, a, 1),
                                i % 2 == 0 ? hex(0xFF6B8B) : hex(0x6BE3FF), ink(), 2);
                     }
                     c.draw(circle({32, 32}, 5), hex(0xFFD23F), ink(), 2);
                 }),
                 disc(28))
            .list("components", {kFanMotor});

        // The components of those obstacles.
        b.add("RZModelComponentMotor", kRollerMotor, "Motor")
            .set("Linear Velocity", pointValue({-3, 0}))
            .set("Event", enumValue("kEventCollision"))
            .set("Linear Multiplier", pointValue({-1, 1}))
            .set("Angular Multiplier", floatValue(1));
        // The fan's motor runs on button events, with a negative angular multiplier.
        b.add("RZModelComponentMotor", kFanMotor, "Motor")
            .set("Angular Velocity", floatValue(120))
            .set("Event", enumValue("kEventButton"))
            .set("Linear Multiplier", pointValue({1, 1}))
            .set("Angular Multiplier", floatValue(-1));
        // Linear velocity given as a pair of points, with no event.
        b.add("RZModelComponentMotor", kDriftMotor, "Motor")
            .set("Linear Velocity", pointValue({-0.8f, 0}, {0.3f, 0}))
            .set("Event", enumValue("kEventNone"));
        // The iso jump's animations come from the hop and shadow built above, so this entry has to
        // follow them.
        b.add("RZModelComponentIsoJump", kFrogHop, "Iso Jump")
            .set("Jump Velocity", pointValue({0, 160}))
            .set("Jump Gravity", pointValue({0, 420}))
            .set("Jump Speed", floatValue(1))
            .set("Jump Duration", floatValue(0.9))
            .set("Jump Timeout", floatValue(0.15))
            .set("Jump Count", floatValue(1))
            .set("Continuous Jump", boolValue(false))
            .set("Event", enumValue("kEventButton"))
            .set("Jump Left/Right", refValue(AttrType::Animation, hopUp))
            .set("Jump Up/Down", refValue(AttrType::Animation, hopUp))
            .set("Syncronize Animation", boolValue(false))
            .set("Ground", refValue(AttrType::Animation, hopShadow));

        // A cloud that drifts by itself: the cloud's look with the drift motor.
        b.add("RZModelAssetObstacle", kDriftingCloud, "Drifting cloud")
            .set("Collision Shape", *m_game.find(kCloud)->attribute("Collision Shape"))
            .set("Idle Animation", *m_game.find(kCloud)->attribute("Idle Animation"))
            .list("components", {kDriftMotor});

        // Runs last, after the obstacle entries above exist.
        decorations();
    }

    void decorations()
    {
        // A decoration is an obstacle with no collision shape.
        auto deco = [&](Id id, const std::string& name, int w, int h, DrawFunction draw) {
            obstacle(id, name, w, h, std::move(draw), std::nullopt);
        };
        auto draw = [](auto f) { return [f](Canvas& c, const ArtContext&) { f(c); }; };
        deco(kTreeRound, "Apple tree", 120, 160, draw([](Canvas& c) { tree(c, Tree::round); }));
        deco(kTreePine, "Pine", 100, 170, draw([](Canvas& c) { tree(c, Tree::pine); }));
        deco(kTreeBirch, "Birch", 90, 170, draw([](Canvas& c) { tree(c, Tree::birch); }));
        deco(kBushGreen, "Bush", 112, 64, draw([](Canvas& c) { bush(c, hex(0x5CCB50)); }));
        deco(kBushDark, "Dark bush", 112, 64, draw([](Canvas& c) { bush(c, hex(0x3FAE6A)); }));
        deco(kFlowersRed, "Red flowers", 64, 56, draw([](Canvas& c) { flowers(c, hex(0xFF5A6E)); }));
        deco(kFlowersBlue, "Blue flowers", 64, 56, draw([](Canvas& c) { flowers(c, hex(0x6BA8FF)); }));
        deco(kGrassTuft, "Grass", 48, 32, draw([](Canvas& c) { grassTuft(c); }));
        deco(kBoulder, "Boulder", 96, 64, draw([](Canvas& c) { boulderDecoration(c); }));
        deco(kFence, "Fence", 128, 64, draw([](Canvas& c) { fence(c); }));
        // The signposts render text, so they take the ArtContext instead of going through the draw
        // wrapper.
        deco(kSignGo, "Sign go", 130, 120, [](Canvas& c, const ArtContext& context) { signpost(c, context, "GO!"); });
        deco(kSignFinish, "Sign finish", 150, 120, [](Canvas& c, const ArtContext& context) { signpost(c, context, "FINISH"); });
        deco(kMushroomRed, "Red mushroom", 48, 56, draw([](Canvas& c) { mushroom(c, hex(0xE8413C)); }));
        deco(kMushroomPurple, "Purple mushroom", 48, 56, draw([](Canvas& c) { mushroom(c, hex(0x9B5CFF)); }));
        deco(kLamp, "Lamp post", 40, 140, draw([](Canvas& c) { lampPost(c); }));
        deco(kCrystalPink, "Pink crystals", 72, 80, draw([](Canvas& c) { crystal(c, hex(0xFF7AC8)); }));
        deco(kCrystalCyan, "Cyan crystals", 72, 80, draw([](Canvas& c) { crystal(c, hex(0x5CE1E6)); }));
        deco(kCaveWall, "Cave wall", 128, 128, draw([](Canvas& c) { caveWall(c); }));
        // The animated decorations use animatedObstacle directly, also with no shape.
        animatedObstacle(kPortal, "Portal", 80, 100, 6, 0.3, [](Canvas& c, const ArtContext&, int f) { portal(c, f, 6); },
                         std::nullopt);
        animatedObstacle(kWater, "Water", 128, 48, 4, 0.15, [](Canvas& c, const ArtContext&, int f) { water(c, f); },
                         std::nullopt);
        deco(kReeds, "Reeds", 48, 72, draw([](Canvas& c) { reeds(c); }));
        deco(kFlagPole, "Flag pole", 16, 200, draw([](Canvas& c) { flagPole(c); }));
        animatedObstacle(kFireworkGold, "Gold firework", 96, 96, 8, 0.25,
                         [](Canvas& c, const ArtContext&, int f) { firework(c, hex(0xFFD23F), f, 8); }, std::nullopt);
        animatedObstacle(kFireworkPink, "Pink firework", 96, 96, 8, 0.2,
                         [](Canvas& c, const ArtContext&, int f) { firework(c, hex(0xFF6BB5), f, 8); }, std::nullopt);
        deco(kWindmillTower, "Windmill", 90, 240, draw([](Canvas& c) { windmillTower(c); }));
        deco(kTrophyStatue, "Trophy statue", 120, 120, draw([](Canvas& c) { item(c, Item::trophy, 0); }));

        // These two are plain pictures, not obstacles. They serve as textures for trails and
        // flags.
        m_ribbon = b.picture("Rainbow ribbon", 128, 32, draw([](Canvas& c) { ribbonTexture(c); }));
        m_banner = b.picture("Banner", 128, 64, draw([](Canvas& c) { bannerTexture(c); }));
    }

    // ---- Power-ups ----
    Entry& powerup(Id id, const std::string& name, const std::string& type, Id idle, Id start, double duration)
    {
        // Defaults shared by every power-up: a disc of 22, no reward, and no reward shown. A start
        // id of 0 leaves "Start Animation" unset, as with the rewind and the feather. Callers then
        // set some of these again on the returned entry, for example the coin's smaller disc(17).
        Entry& e = b.add("RZModelAssetPowerup", id, name);
        e.set("Collision Shape", shapeValue(disc(22)));
        e.set("Idle Animation", refValue(AttrType::Animation, idle));
        e.set("Powerup Type", enumValue(type));
        if (start)
            e.set("Start Animation", refValue(AttrType::Animation, start));
        e.set("Duration", floatValue(duration));
        e.set("Reward", floatValue(0));
        e.set("Show reward", boolValue(false));
        return e;
    }

    // A two-frame 56 x 56 item picture at speed 0.12, used as the idle animation of most
    // power-ups.
    Id itemAnimation(const std::string& name, Item kind)
    {
        return b.animation(name, b.frames(name, 56, 56, 2, [kind](Canvas& c, const ArtContext&, int f) { item(c, kind, f); }), 0.12);
    }

    // Six sparkle frames at speed 0.6 with a false flag. The size defaults to 64; blue and purple
    // use 96.
    Id burst(const std::string& name, Rgba colour, int size = 64)
    {
        return b.animation(name, b.frames(name, size, size, 6, [colour](Canvas& c, const ArtContext&, int f) {
            sparkleBurst(c, colour, f, 6);
        }), 0.6, false);
    }

    void powerups()
    {
        // Eight 40 x 40 frames. coin(c, f, 8) draws frame f of 8.
        Id coinIdle = b.animation("Coin", b.frames("Coin", 40, 40, 8, [](Canvas& c, const ArtContext&, int f) { coin(c, f, 8); }), 0.6);
        Id goldBurst = burst("Gold sparkle", hex(0xFFD23F));
        Id greenBurst = burst("Green sparkle", hex(0x3FD67A));
        Id blueBurst = burst("Blue sparkle", hex(0x6BE3FF), 96);
        Id purpleBurst = burst("Purple sparkle", hex(0xB26BFF), 96);
        // 112 x 112, larger than the character's 72 picture, so it can surround the character
        // while the shield is active.
        Id bubble = b.animation("Shield bubble", b.frames("Shield bubble", 112, 112, 2, [](Canvas& c, const ArtContext&, int f) {
            shieldBubble(c, f);
        }), 0.2);
        // 128 x 128, placed on the screen (kPowerupScreenConstraint) by the bomb.
        Id boom = b.animation("Explosion", b.frames("Explosion", 128, 128, 6, [](Canvas& c, const ArtContext&, int f) {
            explosion(c, f, 6);
        }), 0.6, false);
        // The rocket item with a flame circle under it that grows from radius 9 to 12 between the
        // two frames.
        Id rocketRide = b.animation("Rocket ride", b.frames("Rocket ride", 96, 96, 2, [](Canvas& c, const ArtContext&, int f) {
            item(c, Item::rocket, f);
            c.fill(circle({48, 86}, f == 0 ? 9.0f : 12.0f), hex(0xFFB13B, 0.8f));
        }), 0.6);

        // Each coin rewards 1 and is placed freely where it was collected.
        powerup(kCoin, "Coin", "kPowerupCoin", coinIdle, goldBurst, 0.2)
            .set("Collision Shape", shapeValue(disc(17)))
            .set("Reward", floatValue(1))
            .set("Start Sound", refValue(AttrType::Sound, kSoundCoin))
            .set("Animation Placement", enumValue("kPowerupFreeConstraint"))
            .set("Animation Repeat", enumValue("kSinglrPlayAnimation"));
        // The gem's idle animation is built inline with six frames at speed 0.3. It rewards 5 and
        // shows that reward.
        powerup(kGem, "Gem", "kPowerupNone",
                b.animation("Gem", b.frames("Gem", 44, 44, 6, [](Canvas& c, const ArtContext&, int f) { gem(c, f, 6); }), 0.3),
                blueBurst, 0.5)
            .set("Collision Shape", shapeValue(disc(18)))
            .set("Reward", floatValue(5))
            .set("Show reward", boolValue(true))
            .set("Start Sound", refValue(AttrType::Sound, kSoundGem))
            .set("Animation Placement", enumValue("kPowerupFreeConstraint"))
            .set("Animation Repeat", enumValue("kSinglrPlayAnimation"))
            .set("Appearance Chan\xD1\x81" "e", floatValue(60));
        // The magnet lasts 8 seconds. Its "Activation Polcicy" is kDurationAddActivationPolicy,
        // the same policy the feather sets.
        powerup(kMagnet, "Magnet", "kPowerupMagnet", itemAnimation("Magnet", Item::magnet), blueBurst, 8)
            .set("Start Sound", refValue(AttrType::Sound, kSoundPowerUp))
            .set("End Sound", refValue(AttrType::Sound, kSoundPowerDown))
            .set("Animation Placement", enumValue("kPowerupCharacterConstraint"))
            .set("Animation Repeat", enumValue("kLoopedAnimation"))
            .set("Activation Polcicy", enumValue("kDurationAddActivationPolicy"))
            .set("Appearance Chan\xD1\x81" "e", floatValue(70))
            .set("Camera Flash", floatValue(0.15));
        // The shield uses the bubble as an overlay on the character for 6 seconds, under a
        // cancel-previous policy.
        powerup(kShield, "Shield", "kPowerupInvincibility", itemAnimation("Shield", Item::shield), bubble, 6)
            .set("Start Sound", refValue(AttrType::Sound, kSoundPowerUp))
            .set("End Sound", refValue(AttrType::Sound, kSoundPowerDown))
            .set("Animation Placement", enumValue("kPowerupCharacterConstraint"))
            .set("Animation Behaviour", enumValue("kOverlayBehaviour"))
            .set("Animation Repeat", enumValue("kLoopedAnimation"))
            .set("Activation Polcicy", enumValue("kCancelPreviousActivationPolicy"))
            .set("Appearance Chan\xD1\x81" "e", floatValue(80));
        // For its 2 seconds, the rocket replaces the character's look with the rocket ride.
        powerup(kRocket, "Rocket", "kPowerupStrike", itemAnimation("Rocket", Item::rocket), rocketRide, 2)
            .set("Start Sound", refValue(AttrType::Sound, kSoundWhoosh))
            .set("End Sound", refValue(AttrType::Sound, kSoundPowerDown))
            .set("Animation Placement", enumValue("kPowerupCharacterConstraint"))
            .set("Animation Behaviour", enumValue("kReplaceBehaviour"))
            .set("Animation Repeat", enumValue("kLoopedAnimation"))
            .set("Activation Polcicy", enumValue("kWaitForEndActivationPolicy"))
            .set("Camera Shake", floatValue(0.3));
        // The bomb shows the explosion on the screen, with the strongest camera shake here, 0.5.
        powerup(kBomb, "Bomb", "kPowerupKillAllEnemies", itemAnimation("Bomb", Item::bomb), boom, 0.6)
            .set("Start Sound", refValue(AttrType::Sound, kSoundExplosion))
            .set("Animation Placement", enumValue("kPowerupScreenConstraint"))
            .set("Animation Repeat", enumValue("kSinglrPlayAnimation"))
            .set("Camera Shake", floatValue(0.5))
            .set("Camera Flash", floatValue(0.5));
        powerup(kCheckpointFlag, "Checkpoint", "kPowerupCheckpoint", itemAnimation("Checkpoint", Item::checkpoint),
                greenBurst, 0.5)
            .set("Start Sound", refValue(AttrType::Sound, kSoundBell))
            .set("Animation Placement", enumValue("kPowerupFreeConstraint"))
            .set("Animation Repeat", enumValue("kSinglrPlayAnimation"));
        powerup(kWarp, "Warp", "kPowerupNextCheckpoint", itemAnimation("Warp", Item::warp), purpleBurst, 0.3)
            .set("Start Sound", refValue(AttrType::Sound, kSoundWhoosh))
            .set("Animation Placement", enumValue("kPowerupFreeConstraint"))
            .set("Animation Repeat", enumValue("kSinglrPlayAnimation"))
            .set("Appearance Chan\xD1\x81" "e", floatValue(50));
        // No start animation (0) and a duration of 0.1. The end scene's rewind button selects this
        // power-up.
        powerup(kRewind, "Rewind", "kPowerupRestartCheckpoint", itemAnimation("Rewind", Item::rewind), 0, 0.1)
            .set("Start Sound", refValue(AttrType::Sound, kSoundWhoosh));
        // The entry returned by powerup() is passed straight to feather(), which adds the gameplay
        // values.
        feather(powerup(kFeather, "Feather", "kPowerupGameplay", itemAnimation("Feather", Item::feather), 0, 6));
        powerup(kTrophy, "Trophy", "kPowerupEndGame", itemAnimation("Trophy", Item::trophy), goldBurst, 0.5)
            .set("Reward", floatValue(25))
            .set("Show reward", boolValue(true))
            .set("Start Sound", refValue(AttrType::Sound, kSoundFanfare))
            .set("Animation Placement", enumValue("kPowerupFreeConstraint"))
            .set("Animation Repeat", enumValue("kSinglrPlayAnimation"))
            .set("Camera Flash", floatValue(0.6));
        powerup(kGhost, "Ghost", "kPowerupGhost", itemAnimation("Ghost", Item::ghost), purpleBurst, 3)
            .set("Blend Mode", enumValue("kBlendScreen"))
            .set("Start Sound", refValue(AttrType::Sound, kSoundWhoosh))
            .set("End Sound", refValue(AttrType::Sound, kSoundPowerDown))
            .set("Animation Placement", enumValue("kPowerupCharacterConstraint"))
            .set("Appearance Chan\xD1\x81" "e", floatValue(40));
        powerup(kPoison, "Poison", "kPowerupCharacterDelete", itemAnimation("Poison", Item::poison), greenBurst, 0.2)
            .set("Blend Mode", enumValue("kBlendMulitply"))
            .set("Start Sound", refValue(AttrType::Sound, kSoundDefeat))
            .set("Appearance Chan\xD1\x81" "e", floatValue(35));
        // Shares the coin's type with a reward of 50. The shop's watch-for-coins offer and the
        // no-ads offer both select it.
        powerup(kCoinBag, "Coin bag", "kPowerupCoin", itemAnimation("Coin bag", Item::coins), goldBurst, 0.2)
            .set("Reward", floatValue(50))
            .set("Show reward", boolValue(true))
            .set("Start Sound", refValue(AttrType::Sound, kSoundCash));
    }

    // The feather's gameplay values, in the power-up's units, from a lighter copy of the run's
    // physics (half the gravity, a slower world, double score).
    void feather(Entry& e)
    {
        // A copy: m_physics, and with it the run's settings, stays unchanged.
        Physics p = m_physics;
        p.gravity = {0, -22};
        p.timeScale = 0.85f;
        // Doubled from m_physics rather than from p, though the two are equal at this point: 0.1.
        p.scoreMultiplier = m_physics.scoreMultiplier * 2;
        p.jumpCounter = 3;
        e.set("Blend Mode", enumValue("kBlendAdd"));
        e.set("Start Sound", refValue(AttrType::Sound, kSoundPowerUp));
        e.set("End Sound", refValue(AttrType::Sound, kSoundPowerDown));
        e.set("Activation Polcicy", enumValue("kDurationAddActivationPolicy"));
        // The feather's values are in percentages or other scaled units, so each one is
        // multiplied. The moveSpeed of {20, 0} becomes {60, 0}.
        e.set("Max Speed", pointValue(p.moveSpeed * 3));
        e.set("Gravity", pointValue(p.gravity));
        e.set("Jump Force", pointValue(p.jump * 4));
        e.set("Jump Counter", floatValue(p.jumpCounter));
        e.set("Jump Timeout", floatValue(p.jumpTimeout));
        e.set("Jump From Ground", boolValue(p.jumpFromGround));
        e.set("Right Lean Force", floatValue(0));
        e.set("Left Lean Force", floatValue(0));
        // ×25: 75, 150 and 0.025.
        e.set("Game Speed Min", floatValue(p.gameSpeedMin * 25));
        e.set("Game Speed Max", floatValue(p.gameSpeedMax * 25));
        e.set("Speed Increase", floatValue(p.gameSpeedIncrease * 25));
        e.set("Friction", floatValue(p.friction * 100));
        // 0.85 × 50 = 42.5.
        e.set("Time Warp", floatValue(p.timeScale * 50));
        e.set("Velocity Drag", floatValue(p.velocityScale * 100));
        e.set("Rotation Drag", floatValue(p.rotationScale * 100));
        e.set("Bounce Force", pointValue({0, 0}));
        // The restitution of 0 stays 0 after scaling.
        e.set("Bounce", floatValue(p.restitution * 100));
        e.set("Score Multiplier", floatValue(p.scoreMultiplier));
        e.set("Air Drag", pointValue(p.airDrag * 100));
        // ×40, not ×100: 0.4 becomes 16.
        e.set("Platform Friction", floatValue(p.platformFriction * 40));
        e.set("Game Direction", floatValue(0));
    }

    // ---- Unit kinds ----
    void kinds()
    {
        // A ground's ends draw over its blocks; the pit draws behind every decoration (the
        // windmill stands in its pit) and in front of the background.
        UnitKind pit = decorationKind(kPit, -12);
        // Each look has a solid block at z 0, decorative ends at z 1 drawn over the block's edge,
        // and the shared pit.
        groundMeadow = {solidKind(kGroundMeadow, 0), decorationKind(kMeadowLeftEnd, 1), decorationKind(kMeadowRightEnd, 1), pit};
        groundStone = {solidKind(kGroundStone, 0), decorationKind(kStoneLeftEnd, 1), decorationKind(kStoneRightEnd, 1), pit};
        groundCave = {solidKind(kGroundCave, 0), decorationKind(kCaveLeftEnd, 1), decorationKind(kCaveRightEnd, 1), pit};
        woodPlatform = solidKind(kPlatformWood, 2);
        grassPlatform = solidKind(kPlatformGrass, 2);
        stonePlatform = solidKind(kPlatformStone, 2);
        pillar = solidKind(kPillar, 1);
        cloudPlatform = solidKind(kCloud, 2);
        // Unlike the other clouds, it wakes by time at distance 900. Its motor comes from the
        // kDriftingCloud obstacle's component.
        driftingCloud = withSettings(solidKind(kDriftingCloud, 2), {setting("Wake Up", enumValue("kTimeBasedWakeup")),
                                                             setting("Wakeup Distance", floatValue(900))});
        // The lift keeps the solidKind settings and only gains a linear velocity. Its path in the
        // Saw Mill gives the points it travels between.
        lift = withSettings(solidKind(kLift, 2), {setting("Linear Velocity", pointValue({0, 1.6f}))});
        lilyPad = solidKind(kLilyPad, 2);
        hubKind = solidKind(kHub, 4);
        // The blade and the bridge switch to physics movement, so the motor linkers in the
        // windmill and menu sections can turn them.
        blade = withSettings(solidKind(kBlade, 3), {setting("Movement Type", enumValue("kMovementPhysics"))});
        bridge = withSettings(solidKind(kBridge, 3), {setting("Movement Type", enumValue("kMovementPhysics"))});
        // Crates become physics objects that wake when something collides with them.
        crateKind = withSettings(solidKind(kCrate, 3), {setting("Object Type", enumValue("kPhysicsObjectType")),
                                                    setting("Movement Type", enumValue("kMovementPhysics")),
                                                    setting("Wake Up", enumValue("kCollisionBasedWakeup"))});
        rockKind = withSettings(solidKind(kRock, 3), {setting("Object Type", enumValue("kPhysicsObjectType")),
                                                      setting("Movement Type", enumValue("kMovementPhysics"))});
        // A base enemy on the slime's asset at z 5: it is destroyed on collision and wakes by time
        // at 800. The slime, bee, path bee and spike-ball kinds are all made from copies of it.
        UnitKind enemy = withSettings(solidKind(kSlime, 5), {setting("Object Type", enumValue("kEnemyObjectType")),
                                                             setting("Destroy Type", enumValue("kDestroyCollision")),
                                                             setting("Wake Up", enumValue("kTimeBasedWakeup")),
                                                             setting("Wakeup Distance", floatValue(800))});
        // Written as a pair of points for the velocity, like the drift motor's.
        slimeKind = withSettings(enemy, {setting("Linear Velocity", pointValue({-1.2f, 0}, {0.3f, 0}))});
        beeKind = withSettings(enemy, {setting("Linear Velocity", pointValue({-2, 0})),
                                       setting("Sleep", enumValue("kDistanceBasedSleep")),
                                       setting("Sleep Distance", floatValue(900, 150))});
        // withSettings keeps the asset of the kind it copies. Without this line, bees would show
        // the slime.
        beeKind.asset = kBee;
        // The bee that follows a path does not wait to wake, and it flies at +2.5 along x, while
        // the free bees fly at -2.
        pathBee = withSettings(enemy, {setting("Linear Velocity", pointValue({2.5f, 0})),
                                       setting("Wake Up", enumValue("kNoWakeup"))});
        pathBee.asset = kBee;
        // Its object type is replaced with the wheel type and it moves by physics. It then needs
        // its own asset as well.
        spikeBallKind = withSettings(enemy, {setting("Object Type", enumValue("kWheelObjectType")),
                                             setting("Movement Type", enumValue("kMovementPhysics"))});
        spikeBallKind.asset = kSpikeBall;
        // The saw spins at 240 through its "Angular Velocity" setting.
        sawKind = withSettings(solidKind(kSaw, 4), {setting("Object Type", enumValue("kPhysicsObjectType")),
                                                    setting("Destroy Type", enumValue("kDestroyCollision")),
                                                    setting("Angular Velocity", floatValue(240))});
        spikesKind = withSettings(solidKind(kSpikes, 4), {setting("Object Type", enumValue("kPhysicsObjectType")),
                                                          setting("Destroy Type", enumValue("kDestroyCollision"))});
        // The frog is a decoration kind, so it has no collision, but it sits at z 5 with the
        // enemies.
        frogKind = decorationKind(kFrog, 5);
        cannonKind = decorationKind(kCannon, 4);
        // A spawning bullet: it wakes at 1000, then keeps spawning by time at a rate of 2.2,
        // moving at -6 along x.
        cannonBallKind = withSettings(solidKind(kCannonBall, 3),
                                      {setting("Object Type", enumValue("kBulletObjectType")),
                                       setting("Linear Velocity", pointValue({-6, 0})),
                                       setting("Destroy Type", enumValue("kDestroyCollision")),
                                       setting("Wake Up", enumValue("kTimeBasedWakeup")),
                                       setting("Wakeup Distance", floatValue(1000)), setting("Spawner", boolValue(true)),
                                       setting("Spawn Rate", floatValue(2.2)),
                                       setting("Spawn Trigger", enumValue("kTimeBasedSpawning")),
                                       setting("Spawn Action", enumValue("kPermanentSpawning"))});
        // The pinwheel spins as a decoration at z -4.
        fanKind = withSettings(decorationKind(kFan, -4), {setting("Angular Velocity", floatValue(120))});
        caveWallKind = decorationKind(kCaveWall, -20);
        portalKind = decorationKind(kPortal, -6);
        waterKind = decorationKind(kWater, 1);
        // 23 decorations, all at the default z of -10. Each gets its own copy of decorationKind.
        for (Id id : {kTreeRound, kTreePine, kTreeBirch, kBushGreen, kBushDark, kFlowersRed, kFlowersBlue, kGrassTuft,
                      kBoulder, kFence, kSignGo, kSignFinish, kMushroomRed, kMushroomPurple, kLamp, kCrystalPink,
                      kCrystalCyan, kReeds, kFlagPole, kWindmillTower, kTrophyStatue, kFireworkGold, kFireworkPink})
            decor[id] = decorationKind(id);
        // The fireworks go to -15, behind the pit (-12) and the other decorations.
        decor[kFireworkGold].z = -15;
        decor[kFireworkPink].z = -15;

        // The apple tree shown by reference in the sections.
        Entry& prefab = b.add("RZModelObjectAssetUnit", kTreePrefab, "Apple tree");
        // Placed at the origin and not put in any section's "children". Sections show it only
        // through instance(kTreePrefab, ...).
        GameBuilder::place(prefab, {{0, 0}, -10});
        prefab.set("Asset", refValue(AttrType::Asset, kTreeRound));
        // Copies the apple tree's decoration settings one by one onto the prefab unit.
        for (const Attribute& a : decor[kTreeRound].settings)
            prefab.set(a.name, a.value);
    }

    // A decoration standing on the ground (its picture's bottom just inside the grass).
    Id scenery(Level& level, Id asset, float x, float groundTop = kGroundTop, float scale = 1)
    {
        // Uses the picture's height from the sprite list. A decoration that has no sprite makes
        // at() throw.
        const SpriteArt& art = m_game.sprites.at(firstSprite(asset));
        // The centre goes 6 points below the ground's top plus half the scaled height, so the
        // bottom of the picture sits 6 inside the ground. An apple tree 160 tall lands at y 170,
        // with its bottom at 90. The windmill, 240 tall on groundTop -24, lands at 90, with its
        // foot at -30.
        return level.unit(decor.at(asset), {x, groundTop - 6 + float(art.height) * scale / 2}, {scale, scale});
    }

    Id firstSprite(Id obstacle)
    {
        // Follows the chain obstacle() builds: the obstacle's "Idle Animation", then the
        // animation's first child image, then that image's "Image" container, then the container's
        // first sprite. Each step is dereferenced without a check.
        Id animation = m_game.find(obstacle)->attribute("Idle Animation")->ref;
        Id image = m_game.find(animation)->idList("children")->front();
        Id container = m_game.find(image)->attribute("Image")->ref;
        return m_game.find(container)->idList("sprites")->front();
    }

    // ---- Levels ----
    void levels();
    // Defined after the class, below levels().
    void screens();
    void launchAndShellImages();
};

void MeadowDash::levels()
{
    // The first section in data order starts every run and holds the character.
    {
        // Width 1536, start distance 0, end -1 and cooldown 0.
        Level l(b, kSectionStart, "Start", 1536, 0, -1, 0);
        l.mark("initSection");
        // One continuous stretch: the loop places blocks at 128 through 1152, and the final one
        // lands at 1408, ending at 1536.
        l.ground(groundMeadow, 0, 1536);
        // Right of the joystick's ring on every screen shape (it moves with the left edge).
        l.character(kPip, {380, 132});
        // A bare object on the ground's top, at z 0.
        l.object("RZModelObject", "Start marker", {{380, 96}, 0});
        scenery(l, kTreeBirch, 60);
        scenery(l, kSignGo, 430);
        l.instance(kTreePrefab, {760, 164});
        scenery(l, kBushGreen, 860);
        scenery(l, kFlowersRed, 980);
        scenery(l, kFence, 1180);
        scenery(l, kGrassTuft, 1320);
        scenery(l, kFlagPole, 600);
        // Each flag is placed 6 right of its pole's x, and at y 280 in every section.
        l.flag({606, 280}, m_banner, 90, 22);
        l.text("JUMP THE GAPS, SHOOT THE SLIMES", {900, 330}, 0.6f);
        l.coinLine({620, 150}, {900, 150}, 6);
        // Counter-clockwise from 160° down to 20° over the top, 7 coins, peaking 110 above the
        // centre.
        l.coinArc({1150, 150}, 110, 160, 20, 7);
        l.unit(woodPlatform, {1400, 230});
        l.powerup(kGem, {1400, 290});
        // Called last, so the section's other objects keep the ids and the order they had.
        l.groundBefore(groundMeadow, -kWideWindowReach, 0);
    }
    {
        // Three stretches with 200-wide gaps, from 700 to 900 and from 1500 to 1700. Each gap gets
        // one pit tile scaled to 0.78 and a pair of ends.
        Level l(b, kSectionMeadow, "Meadow Hop", 2304, 0, 9000, 1);
        l.ground(groundMeadow, 0, 700);
        l.ground(groundMeadow, 900, 1500);
        l.ground(groundMeadow, 1700, 2304);
        // The arcs are centred on the two gaps' middles (800 and 1600), so the coins follow a jump
        // across each gap.
        l.coinArc({800, 150}, 140, 160, 20, 7);
        l.coinArc({1600, 150}, 140, 160, 20, 7);
        // y 120 for slimes throughout the levels.
        l.unit(slimeKind, {1250, 120});
        l.unit(slimeKind, {2100, 120});
        l.unit(grassPlatform, {1200, 300});
        l.coinLine({1150, 350}, {1250, 350}, 3);
        scenery(l, kTreeRound, 300);
        scenery(l, kBushDark, 500);
        scenery(l, kFlowersBlue, 1000);
        scenery(l, kMushroomRed, 1400);
        l.instance(kTreePrefab, {1900, 164});
        l.text("DOUBLE TAP FOR A DOUBLE JUMP", {800, 460}, 0.55f);
        l.powerup(kGem, {1200, 420});
    }
    {
        // Crates are 56 tall, so a crate on the ground sits at 96 + 28 = 124. The first row is at
        // x 500, 556 and 612.
        Level l(b, kSectionCrates, "Crate Stacks", 2304, 800, -1, 1);
        l.ground(groundMeadow, 0, 2304);
        for (int i = 0; i < 3; i++)
            l.unit(crateKind, {500 + 56 * float(i), 124});
        // The upper crates are one crate height (56) higher each: 180 for the second row and 236
        // for the third. Each is offset half a crate sideways.
        l.unit(crateKind, {528, 180});
        l.unit(crateKind, {556, 124 + 112});
        l.unit(stonePlatform, {900, 260});
        l.unit(stonePlatform, {1150, 360});
        l.coinLine({860, 310}, {940, 310}, 3);
        l.coinLine({1110, 410}, {1190, 410}, 3);
        l.powerup(kMagnet, {1150, 430});
        // Two crates stacked at x 1500: 124 and 180.
        for (int i = 0; i < 2; i++)
            l.unit(crateKind, {1500, 124 + 56 * float(i)});
        l.unit(spikeBallKind, {1700, 124});
        l.unit(crateKind, {1950, 124});
        l.coinLine({1650, 260}, {1850, 260}, 5);
        scenery(l, kBoulder, 200);
        scenery(l, kFence, 1300);
        scenery(l, kTreePine, 2150);
    }
    {
        // A solid ground with no gaps; the danger comes from the bees.
        Level l(b, kSectionBees, "Bee Line", 2304, 1800, -1, 1);
        l.ground(groundMeadow, 0, 2304);
        l.unit(beeKind, {900, 260});
        l.unit(beeKind, {1400, 190});
        // A bee flying a loop: the path catches it at its start and steers it round again.
        Id patrol = l.unit(pathBee, {1700, 300});
        // A loop of four points ending at {0, 0}, searched within a radius of 24.
        l.path({1700, 300}, {{150, 80}, {300, 0}, {150, -80}, {0, 0}}, 24);
        Id ribbon = l.trail({1700, 300}, m_ribbon, 14, 2, 220);
        // Speed 0, torque 200, not button-activated: it joins the patrolling bee and its ribbon
        // trail.
        l.linker(patrol, ribbon, 0, 200, false);
        Id buzz = l.unit(beeKind, {2100, 330});
        // The second trail passes texture 0, so it has no "Texture".
        l.linker(buzz, l.trail({2100, 330}, 0, 10, 2, 160), 0, 200, false);
        l.coinLine({500, 160}, {800, 160}, 6);
        l.coinArc({1200, 200}, 100, 180, 0, 6);
        l.powerup(kShield, {1100, 330});
        scenery(l, kFlowersRed, 300);
        scenery(l, kFlowersBlue, 600);
        scenery(l, kTreeBirch, 1900);
        scenery(l, kBushGreen, 2200);
    }
    {
        // Ground only at 0 to 512 and 1792 to 2304. The 1280-wide gap gets five 256 pit tiles.
        Level l(b, kSectionPond, "Frog Pond", 2304, 2500, -1, 2);
        l.ground(groundMeadow, 0, 512);
        l.ground(groundMeadow, 1792, 2304);
        // Ten 128-wide water tiles centred from 576 to 1728 fill the gap from 512 to 1792 exactly.
        for (int i = 0; i < 10; i++)
            l.unit(waterKind, {576 + 128 * float(i), 24});
        // Lily pads every 230 along x, at alternating heights. The two frogs sit over the second
        // and fourth pads.
        l.unit(lilyPad, {700, 110});
        l.unit(lilyPad, {930, 140});
        l.unit(lilyPad, {1160, 110});
        l.unit(lilyPad, {1390, 150});
        l.unit(lilyPad, {1620, 120});
        l.unit(frogKind, {930, 180});
        l.unit(frogKind, {1390, 190});
        // A pinwheel in front of the pond. The field screen's action button is the one described
        // by the section's text.
        l.unit(fanKind, {300, 200});
        l.coinArc({815, 170}, 90, 150, 30, 5);
        l.coinArc({1275, 170}, 90, 150, 30, 5);
        l.powerup(kWarp, {1500, 320});
        l.powerup(kGhost, {2000, 160});
        scenery(l, kReeds, 470);
        scenery(l, kReeds, 1830);
        scenery(l, kMushroomPurple, 2150);
        l.text("THE STAR MAKES FROGS HOP", {1150, 470}, 0.55f);
    }
    {
        // Two gaps, from 800 to 1280 and from 1600 to 2080. Each is 480 wide and gets two 240-wide
        // pit tiles.
        Level l(b, kSectionWindmill, "Windmill", 2560, 3500, -1, 1);
        l.ground(groundMeadow, 0, 800);
        l.ground(groundMeadow, 1280, 1600);
        l.ground(groundMeadow, 2080, 2560);
        // The windmill stands in the pit (its foot below the screen); its blade is a platform.
        scenery(l, kWindmillTower, 1040, -24);
        // The windmill: a hub on the tower and a blade turned by a motor joint.
        Id hubId = l.unit(hubKind, {1040, 200});
        // The blade is placed at the hub's position, so the linker turns it about that point.
        Id bladeId = l.unit(blade, {1040, 200});
        // Driven constantly at speed 1.2, unlike the bridge's linker below.
        l.linker(hubId, bladeId, 1.2f, 400, false);
        // A bridge over the next gap that the motor buttons turn about its middle (a motor joint
        // turns the second object about its own centre).
        Id pivot = l.unit(hubKind, {1840, 96});
        // The pivot sits at the middle of the second gap (1840). The 240-long bridge spans 1720 to
        // 1960 when level.
        Id bridgeId = l.unit(bridge, {1840, 96});
        // This is the only section linker made with buttonActivated true.
        l.linker(pivot, bridgeId, 1.5f, 600, true);
        l.text("TURN THE BRIDGE WITH THE ARROWS ON TOP", {1800, 430}, 0.45f);
        l.unit(slimeKind, {600, 120});
        l.unit(slimeKind, {2400, 120});
        l.powerup(kCheckpointFlag, {300, 140});
        l.powerup(kRocket, {1440, 270});
        l.coinLine({1300, 160}, {1560, 160}, 5);
        scenery(l, kFlagPole, 2300);
        // A flag with no texture.
        l.flag({2306, 280}, 0, 90, 20);
        scenery(l, kTreePine, 150);
        scenery(l, kBushGreen, 2450);
    }
    {
        // Stone ground along the whole section.
        Level l(b, kSectionSawMill, "Saw Mill", 2560, 5000, -1, 1);
        l.ground(groundStone, 0, 2560);
        l.unit(sawKind, {500, 110});
        l.unit(spikesKind, {800, 120});
        // The second spike strip is placed 96 further along, exactly the width of the spikes'
        // picture, so the two strips meet.
        l.unit(spikesKind, {896, 120});
        l.unit(stonePlatform, {850, 250});
        l.coinLine({810, 300}, {890, 300}, 3);
        // A lift the path carries up and down.
        l.unit(lift, {1200, 140});
        // Two points: 180 above the start, then back to {0, 0}.
        l.path({1200, 140}, {{0, 180}, {0, 0}}, 16);
        l.unit(sawKind, {1500, 330});
        l.unit(pillar, {1700, 200});
        l.unit(crateKind, {1900, 124});
        l.unit(spikeBallKind, {2100, 124});
        l.unit(crateKind, {2350, 124});
        l.unit(slimeKind, {1050, 120});
        l.powerup(kBomb, {1400, 220});
        l.powerup(kMagnet, {2200, 300});
        l.coinLine({1950, 200}, {2300, 200}, 6);
        scenery(l, kBoulder, 300);
        scenery(l, kFence, 1350);
    }
    {
        // Cave walls first, so they take the section's first ids.
        Level l(b, kSectionCave, "Crystal Cave", 2560, 6500, -1, 2);
        // 128 pictures scaled 4 by 5 become 512 x 640. Centred at 256 + 512i and y 320, the five
        // walls cover x 0 to 2560 and y 0 to 640.
        for (int i = 0; i < 5; i++)
            l.unit(caveWallKind, {256 + 512 * float(i), 320}, {4, 5});
        l.ground(groundCave, 0, 2560);
        scenery(l, kLamp, 300);
        // The lamp post, 140 tall, has its centre at 160 and its top at 230. The light sits just
        // under the top, at 226.
        l.light({300, 226}, 12, {255, 214, 140, 220}, true);
        scenery(l, kCrystalPink, 520);
        scenery(l, kCrystalCyan, 1500);
        l.unit(crateKind, {560, 124});
        // A wall the teleports carry the runner past.
        l.unit(pillar, {1000, 224});
        // Two 256-tall pillars stacked: the first spans 96 to 352, this one 352 to 608. Together
        // they form the wall.
        l.unit(pillar, {1000, 480});
        l.unit(portalKind, {820, 150});
        l.unit(portalKind, {1200, 150});
        // Both teleports use group 1. The one at 820 deletes its input object, the one at 1200
        // does not.
        l.teleport({820, 140}, 1, true);
        l.teleport({1200, 140}, 1, false);
        l.text("THROUGH THE PORTAL!", {1000, 590}, 0.5f);
        scenery(l, kLamp, 1400);
        l.light({1400, 226}, 10, {120, 230, 255, 200}, true);
        // Rocks rain down; the gatekeeper lets three of them through and removes the rest.
        l.unit(withSettings(rockKind, {setting("Spawner", boolValue(true)), setting("Spawn Rate", floatValue(1.2)),
                                       setting("Wake Up", enumValue("kTimeBasedWakeup")),
                                       setting("Wakeup Distance", floatValue(900))}),
               {1900, 620});
        // 60 below the spawner at 620.
        l.gatekeeper({1900, 560}, 3);
        l.powerup(kPoison, {1650, 160});
        l.powerup(kGem, {2300, 200});
        l.coinLine({2050, 160}, {2450, 160}, 6);
    }
    {
        // Ground at 0 to 400 and 2200 to 2560. The 1800-wide gap gives ceil(7.02) = 8 pit tiles,
        // each 225 wide.
        Level l(b, kSectionSky, "Cloud Bridges", 2560, 8000, -1, 1);
        l.ground(groundMeadow, 0, 400);
        l.ground(groundMeadow, 2200, 2560);
        l.unit(cloudPlatform, {560, 150});
        l.unit(cloudPlatform, {800, 240});
        l.unit(cloudPlatform, {1060, 200});
        // The drifting cloud between the fixed clouds wakes at 900, as set in kinds().
        l.unit(driftingCloud, {1320, 260});
        l.unit(cloudPlatform, {1600, 220});
        l.unit(cloudPlatform, {1880, 170});
        l.unit(beeKind, {1300, 420});
        l.unit(woodPlatform, {2350, 250});
        l.unit(cannonKind, {2380, 300});
        // Spawned near the cannon decoration, which itself has no collision.
        l.unit(cannonBallKind, {2330, 310});
        l.powerup(kCheckpointFlag, {250, 140});
        l.powerup(kFeather, {800, 300});
        l.coinLine({540, 200}, {580, 200}, 2);
        l.coinArc({1060, 260}, 70, 160, 20, 5);
        l.coinLine({1560, 280}, {1640, 280}, 3);
        scenery(l, kFlowersBlue, 100);
    }
    {
        // Start distance 0, cooldown 4, marked solo.
        Level l(b, kSectionCoinRain, "Coin Rain", 2048, 0, -1, 4);
        l.mark("solo");
        l.ground(groundMeadow, 0, 2048);
        // Three rows of 7 coins at y 160, 220 and 280.
        for (int row = 0; row < 3; row++)
            l.coinLine({300, 160 + 60 * float(row)}, {700, 160 + 60 * float(row)}, 7);
        l.unit(grassPlatform, {1100, 250});
        l.coinArc({1100, 300}, 120, 170, 10, 9);
        l.powerup(kMagnet, {900, 170});
        l.coinLine({1400, 160}, {1900, 160}, 9);
        l.text("BONUS!", {1000, 520}, 1.0f);
        scenery(l, kTreeRound, 150);
    }
    {
        // Start distance 12000, the largest of the run's sections.
        Level l(b, kSectionFinish, "Finish Line", 2048, 12000, -1, 0);
        l.ground(groundStone, 0, 2048);
        scenery(l, kSignFinish, 1500);
        // The fireworks are placed with l.unit, not scenery(), so they hang in the sky instead of
        // standing on the ground.
        l.unit(decor[kFireworkGold], {1300, 450});
        l.unit(decor[kFireworkPink], {1700, 500});
        scenery(l, kFlagPole, 1850);
        l.flag({1856, 280}, m_banner, 90, 22);
        l.powerup(kTrophy, {1700, 160});
        l.coinLine({400, 160}, {1200, 160}, 12);
        l.unit(slimeKind, {900, 120});
        l.text("YOU ARE ALMOST THERE", {600, 420}, 0.6f);
    }
    {
        // Behind the main menu: muted, so a run never picks it.
        Level l(b, kSectionMenu, "Menu meadow", 1536, 0, -1, 0);
        // The section's comment gives the reason for this flag.
        l.mark("muted");
        l.ground(groundMeadow, 0, 1536);
        scenery(l, kWindmillTower, 1060);
        // The same windmill arrangement as the Windmill section, driven more slowly, at 0.8.
        Id hubId = l.unit(hubKind, {1060, 320});
        Id bladeId = l.unit(blade, {1060, 320});
        l.linker(hubId, bladeId, 0.8f, 400, false);
        Id patrol = l.unit(pathBee, {700, 480});
        // A wider loop than the Bee Line's patrol, joined to a ribbon trail by a torque-200 linker
        // in the same way.
        l.path({700, 480}, {{200, 40}, {380, -20}, {200, -60}, {0, 0}}, 24);
        l.linker(patrol, l.trail({700, 480}, m_ribbon, 12, 2, 200), 0, 200, false);
        scenery(l, kTreeRound, 80);
        l.instance(kTreePrefab, {1250, 164});
        scenery(l, kBushGreen, 1400);
        scenery(l, kFlowersRed, 640);
        scenery(l, kFlowersBlue, 1120);
        scenery(l, kMushroomRed, 760);
        scenery(l, kFlagPole, 1480);
        l.flag({1486, 280}, m_banner, 70, 18);
        l.coinArc({690, 160}, 60, 180, 0, 5);
        // Both ends are extended for wide windows. The right one uses ground(): since it starts
        // where the last stretch ended (1536), no gap is drawn.
        l.groundBefore(groundMeadow, -kWideWindowReach, 0);
        l.ground(groundMeadow, 1536, 1536 + kWideWindowReach);
    }
    {
        Level l(b, kSectionVictory, "Victory hill", 1536, 0, -1, 0);
        // Muted like the menu's backdrop; the end scene uses it as its background.
        l.mark("muted");
        l.ground(groundMeadow, 0, 1536);
        // Scaled 1.4, the statue is 168 tall. scenery() puts its centre at 96 - 6 + 84 = 174, with
        // x 568 at the middle of the layout.
        scenery(l, kTrophyStatue, 568, kGroundTop, 1.4f);
        l.unit(decor[kFireworkGold], {250, 430});
        l.unit(decor[kFireworkPink], {880, 470});
        l.unit(decor[kFireworkGold], {1050, 380});
        // No shadow from this light, unlike the cave's.
        l.light({568, 180}, 14, {255, 230, 150, 180}, false);
        // The flags stand clear of the buttons in the middle.
        scenery(l, kFlagPole, 230);
        l.flag({236, 280}, m_banner, 80, 20);
        scenery(l, kFlagPole, 900);
        l.flag({906, 280}, 0, 80, 20);
        scenery(l, kTreePine, 80);
        scenery(l, kBushDark, 1000);
        l.groundBefore(groundMeadow, -kWideWindowReach, 0);
        // Extends past the right end the same way as the menu's section.
        l.ground(groundMeadow, 1536, 1536 + kWideWindowReach);
    }
}

void MeadowDash::screens()
{
    // The same wrapper as in obstacles(), for drawing functions that need no ArtContext.
    auto draw = [](auto f) { return [f](Canvas& c, const ArtContext&) { f(c); }; };
    // A round icon button named "<name> button", 80 points unless a size is given.
    auto roundPicture = [&](const std::string& name, Icon icon, Rgba colour, int size = 80) {
        return b.picture(name + " button", size, size, draw([icon, colour](Canvas& c) { roundButton(c, icon, colour); }));
    };
    // Takes the context so the caption can be rendered as text.
    auto pill = [&](const std::string& caption, Rgba colour, int w, int h) {
        return b.picture(caption + " button", w, h,
                         [caption, colour](Canvas& c, const ArtContext& context) { pillButton(c, context, caption, colour); });
    };
    const Rgba green = hex(0x3FC46A), blue = hex(0x3F8FE8), orange = hex(0xFF9A3C), pink = hex(0xE0557A),
               purple = hex(0x8E6BE8), grey = hex(0x7C8698), gold = hex(0xF2B632);

    // One 512 x 384 panel picture. Each overlay scales it differently.
    Id panelPicture = b.picture("Panel", 512, 384, [](Canvas& c, const ArtContext& context) { panel(c, context, ""); });
    Id ribbon = b.picture("Title ribbon", 360, 72, [](Canvas& c, const ArtContext&) {
        c.draw(roundRect({180, 36}, {170, 28}, 20), linear({0, 8}, hex(0xFF7A8E), {0, 64}, hex(0xE0415E)), ink(), 4);
    });
    // An 8 x 8 picture. overlayBase scales it by 12000 on both axes.
    Id dim = b.picture("Dimmer", 8, 8, draw([](Canvas& c) { dimmer(c); }));
    // Every coin, distance and best plate shares this 240 x 56 picture, scaled per use.
    Id plate = b.picture("HUD plate", 240, 56, draw([](Canvas& c) { hudPlate(c); }));
    Id coinIcon = b.picture("Coin icon", 40, 40, draw([](Canvas& c) { coin(c, 0, 8); }));
    Id flagIcon = b.picture("Distance icon", 40, 40, draw([](Canvas& c) { item(c, Item::checkpoint, 0); }));
    // Each sound button pair shares these two pictures, across the menu and the pause screen.
    Id soundOn = roundPicture("Sound on", Icon::soundOn, blue);
    Id soundOff = roundPicture("Sound off", Icon::soundOff, grey);

    // The elements of an overlay stay where they are on its panel, which keeps its place.
    auto onPanel = [&](const std::vector<Id>& children) {
        // Labels are skipped, so a label keeps the value b.label gave it. The overlay labels here
        // all pass false themselves.
        for (Id id : children) {
            Entry* e = b.game().find(id);
            if (e && e->className != "RZModelObjectLabel")
                e->set("Stick To Edge", boolValue(false));
        }
    };
    // The shared start of every overlay: the dimmer at z -10, the panel at 0, the ribbon at 1, and
    // the title label at 2, 2 points above the ribbon's centre. The caller appends its own
    // elements and then calls onPanel.
    auto overlayBase = [&](const std::string& title, Vec2 panelScale, float titleY) {
        std::vector<Id> children;
        // Far larger than the design area: a screen widened on either side is dimmed to its edges,
        // up to the widest and the tallest frame the program opens (8192 x 64 pixels shows 81920
        // points across under the fixed-height policy).
        children.push_back(b.image("Dimmer", dim, {{568, 320}, -10, {12000, 12000}}, false));
        children.push_back(b.image("Panel", panelPicture, {{568, 320}, 0, panelScale}, false));
        children.push_back(b.image("Title ribbon", ribbon, {{568, titleY}, 1}, false));
        children.push_back(b.label(title + " title", "kCustomVector", title, {{568, titleY + 2}, 2, {0.9f, 0.9f}}, {}, false));
        return children;
    };

    // Loading screen: labels only (the pictures are not loaded yet when it appears); the launch
    // picture behind them shows the title.
    {
        // The counter is aligned left at x 610, so its digits grow to the right, next to "LOADING"
        // at 530.
        std::vector<Id> c;
        c.push_back(b.label("Loading", "kCustomVector", "LOADING", {{530, 100}, 1, {0.6f, 0.6f}}, {}, false));
        c.push_back(b.label("Loading counter", kLoadingCounterKey, "", {{610, 100}, 1, {0.6f, 0.6f}},
                            "kGETextAlignmentLeft", false));
        // The loading screen is the one screen made with no music or other settings.
        b.screen(kScreenStart, "RZPScreenStart", c);
    }

    // Main menu.
    {
        std::vector<Id> c;
        // The 560 x 170 logo, scaled 0.55, shows about 308 x 94.
        Id logoPicture = b.picture("Logo", 560, 170, [](Canvas& canvas, const ArtContext& context) { logo(canvas, context, kTitle); });
        // Between the plates of the top corners, which move with the edges; it stays within the top
        // of a wide screen that crops the top, and above the name of the carousel's character.
        Id logoImage = b.image("Logo", logoPicture, {{568, 520}, 5, {0.55f, 0.55f}}, false);
        // Sets "Position" again with the same point, now carrying an easing curve on y.
        AttrValue logoPosition = pointValue({568, 520});
        logoPosition.curveY = easeIn(260, 0, 0.8f);
        b.entry(logoImage).set("Position", logoPosition);
        c.push_back(logoImage);
        // Takes its id from the builder's interface range directly, because the selector is built
        // with b.add instead of a helper.
        Id selector = b.ids().interface.take();
        Entry& s = b.add("RZModelObjectCharacterSelector", selector, "Character selector");
        // The touch area reaches every character the carousel shows (spread apart from the
        // selected one) and stops short of the PLAY button on the narrowest screen.
        GameBuilder::place(s, {{390, 362}, 4, {5.4f, 2.4f}});
        s.set("Spread", floatValue(kCarouselSpread));
        // The price of a locked character shows on the plate above the word.
        s.set("Unlock Button",
              refValue(AttrType::Sprite, b.picture("UNLOCK price button", 180, 116, [gold](Canvas& canvas, const ArtContext& context) {
                           canvas.draw(roundRect({90, 36}, {64, 26}, 18), linear({0, 10}, hex(0xFFF6E6), {0, 62}, hex(0xF2D9B0)),
                                       hex(0x2A1B3D), 3);
                           Canvas word(180, 60);
                           pillButton(word, context, "UNLOCK", gold);
                           canvas.drawCanvas(word, 0, 56);
                       })));
        // The label font is named by its id as a string.
        s.set("Label Name", enumValue(std::to_string(kFont)));
        s.set("Unlock Yes", refValue(AttrType::Sound, kSoundUnlock));
        s.set("Unlock No", refValue(AttrType::Sound, kSoundDenied));
        s.set("Unlock Suggestion",
              refValue(AttrType::Sprite, b.picture("Suggestion", 160, 56, [pink](Canvas& canvas, const ArtContext& context) {
                           badge(canvas, context, "TRY ME!", pink);
                       })));
        c.push_back(selector);
        // PLAY and CONTINUE stand on the right, at x 960.
        c.push_back(b.button("Play", "kStartButton", pill("PLAY", green, 240, 96), {{960, 340}, 5}));
        c.push_back(b.button("Continue", "kStartCheckpointButton", pill("CONTINUE", blue, 220, 72), {{960, 235}, 5}));
        // The row keeps to the middle third, so that it moves as one with the bottom edge only, and
        // to its right part: the carousel's suggestion hangs below the carousel on its left.
        const Vec2 rowScale{0.85f, 0.85f};
        // Five buttons 74 apart at x 498 to 794, all scaled 0.85.
        c.push_back(b.button("Info", "kInfoButton", roundPicture("Info", Icon::info, purple), {{498, 60}, 5, rowScale}));
        c.push_back(b.button("Shop", "kCoinShopButton", roundPicture("Shop", Icon::shop, gold), {{572, 60}, 5, rowScale}));
        c.push_back(b.button("Leaderboard", "kGameServices", roundPicture("Leaderboard", Icon::leaderboard, blue),
                             {{646, 60}, 5, rowScale}));
        c.push_back(b.button("Share", "kShareButton", roundPicture("Share", Icon::share, green), {{720, 60}, 5, rowScale}));
        // The button whose action is kSoundOff shows the sound-on picture, and kSoundOn shows the
        // sound-off one. Both stand at the same place.
        c.push_back(b.button("Sound off", "kSoundOff", soundOn, {{794, 60}, 5, rowScale}));
        c.push_back(b.button("Sound on", "kSoundOn", soundOff, {{794, 60}, 5, rowScale}));
        // Each plate has its icon 88 to the left of the plate's centre and its value label 30
        // right of the icon, aligned left.
        c.push_back(b.image("Coins plate", plate, {{150, 598}, 1}));
        c.push_back(b.image("Coins icon", coinIcon, {{62, 598}, 2}));
        c.push_back(b.label("Coins", "kCoinsVector", "", {{92, 598}, 3, {0.7f, 0.7f}}, "kGETextAlignmentLeft"));
        c.push_back(b.image("Best plate", plate, {{986, 598}, 1}));
        c.push_back(b.image("Best icon", flagIcon, {{898, 598}, 2}));
        c.push_back(b.label("Best distance", "kBestScoreVector", " m", {{928, 598}, 3, {0.7f, 0.7f}}, "kGETextAlignmentLeft"));
        // The background scene is given as the menu section's id in string form.
        b.screen(kScreenMenu, "RZPScreenMainMenu", c)
            .set("Music", refValue(AttrType::Sound, kMusicMenu))
            .set("Loop Music", boolValue(true))
            .set("Background Scene", enumValue(std::to_string(kSectionMenu)))
            .set("Ad Interstitial", enumValue("kNoAds"))
            .set("Ad Banner", enumValue("kNoAds"));
    }

    // Game field.
    {
        std::vector<Id> c;
        // The pause button is 72, smaller than the default 80.
        c.push_back(b.button("Pause", "kPauseButton", roundPicture("Pause", Icon::pause, orange, 72), {{1088, 594}, 5}));
        // Both plates keep to the left third, so that they move together with the left edge.
        c.push_back(b.image("Distance plate", plate, {{126, 598}, 1, {0.9f, 1}}));
        c.push_back(b.image("Distance icon", flagIcon, {{46, 598}, 2}));
        c.push_back(b.label("Distance", "kScoreVector", " m", {{74, 598}, 3, {0.7f, 0.7f}}, "kGETextAlignmentLeft"));
        c.push_back(b.image("Run coins plate", plate, {{330, 598}, 1, {0.75f, 1}}));
        c.push_back(b.image("Run coins icon", coinIcon, {{266, 598}, 2}));
        c.push_back(b.label("Run coins", "kCoinsSessionVector", "", {{294, 598}, 3, {0.7f, 0.7f}}, "kGETextAlignmentLeft"));
        // The jump button is the largest, at 120. The shoot button is 96.
        c.push_back(b.button("Jump", "kCharacterJumpButton", roundPicture("Jump", Icon::jump, green, 120), {{1058, 96}, 5}, 32));
        c.push_back(b.button("Shoot", "kCharacterShootButton", roundPicture("Shoot", Icon::shoot, pink, 96), {{930, 70}, 5}, 88));
        c.push_back(b.button("Action", "kInputControllerActionButton", roundPicture("Action", Icon::action, gold), {{950, 190}, 5}));
        c.push_back(b.button("Turn left", "kMotorSpinCCWButton", roundPicture("Turn left", Icon::counterClockwise, grey, 64),
                             {{900, 594}, 5}));
        c.push_back(b.button("Turn right", "kMotorSpinCWButton", roundPicture("Turn right", Icon::clockwise, grey, 64),
                             {{976, 594}, 5}));
        // Power-up buttons with an inventory that refills.
        struct Slot {
            Id powerup;
            Rgba colour;
            float maxRefill, refillMinutes;
            bool refillAtStart;
            float y;
        };
        // Three slots at y 448, 358 and 268, 90 apart on the left edge. Only the bomb refills at
        // the start.
        for (const Slot& slot : {Slot{kShield, blue, 3, 5, false, 448}, Slot{kBomb, pink, 2, 10, true, 358},
                                 Slot{kMagnet, purple, 1, 15, false, 268}}) {
            Id id = b.ids().interface.take();
            std::string name = m_game.find(slot.powerup)->name;
            // The picture is chosen by power-up id. Any id other than the shield or the bomb gets
            // the magnet item.
            Item kind = slot.powerup == kShield ? Item::shield : slot.powerup == kBomb ? Item::bomb : Item::magnet;
            Rgba colour = slot.colour;
            // A circle of radius 36 in the 80 picture, with the 56 item icon drawn at (12, 12) so
            // that it is centred at 40.
            Id picture = b.picture(name + " power-up button", 80, 80, [kind, colour](Canvas& canvas, const ArtContext&) {
                canvas.draw(circle({40, 40}, 36), linear({0, 4}, shade(colour, 1.3f), {0, 76}, shade(colour, 0.8f)), ink(), 3);
                Canvas icon(56, 56);
                item(icon, kind, 0);
                canvas.drawCanvas(icon, 12, 12);
            });
            Entry& e = b.add("RZModelObjectButtonPowerup", id, name + " button");
            e.set("Image", refValue(AttrType::Sprite, picture));
            GameBuilder::place(e, {{60, slot.y}, 5});
            // The power-up is named by its id as a string.
            e.set("Powerup Selection", enumValue(std::to_string(slot.powerup)));
            // The count and the refill time show beside the button, not over its picture.
            e.set("Label Offset", pointValue({96, -36}));
            e.set("Label Scale", floatValue(0.5));
            e.set("Layering", enumValue("kAboveCharacter"));
            e.set("Unlimited Use", boolValue(false));
            e.set("Max Refill", floatValue(slot.maxRefill));
            // Takes the slot's refillMinutes as given: 5, 10 or 15.
            e.set("Refill Timeout", floatValue(slot.refillMinutes));
            e.set("Refill At Start", boolValue(slot.refillAtStart));
            e.set("Visibility Threshold", floatValue(0));
            e.set("Cooldown Time", floatValue(1.5));
            c.push_back(id);
        }
        // The joystick and its base picture share position (105, 88), with the base below at z 1.
        Id stickId = b.ids().interface.take();
        Entry& stick = b.add("RZModelObjectManipulator", stickId, "Joystick");
        GameBuilder::place(stick, {{105, 88}, 5});
        stick.set("Sensitivity", floatValue(1)).set("Control Style", enumValue("kControlStyleRelative"));
        c.push_back(stickId);
        c.push_back(b.image("Joystick base", b.picture("Joystick base", 150, 150, draw([](Canvas& canvas) { joystickBase(canvas); })),
                            {{105, 88}, 1}));
        Id tiltId = b.ids().interface.take();
        // The tilt control sits at the layout's centre, at z 0.
        Entry& tilt = b.add("RZModelObjectAccelerometer", tiltId, "Tilt");
        GameBuilder::place(tilt, {{568, 320}, 0});
        tilt.set("Sensitivity", floatValue(0.6)).set("Control Style", enumValue("kControlStyleRelative"));
        tilt.set("Control Type", enumValue("kControlTypeMove"));
        c.push_back(tiltId);
        Id hintId = b.image("Hint", b.picture("Hint", 520, 72, [](Canvas& canvas, const ArtContext& context) {
            hint(canvas, context, "DRAG TO STEER - TAP THE ARROW TO JUMP");
        }), {{568, 470}, 6}, false);
        // Shown at the start and hidden after 4 seconds; the collect hint below stays for 6.
        b.entry(hintId).set("Autohide Start", enumValue("kAutohideShow")).set("Autohide Timer", floatValue(4));
        c.push_back(hintId);
        Id tapId = b.image("Collect hint", b.picture("Collect hint", 360, 64, [](Canvas& canvas, const ArtContext& context) {
            hint(canvas, context, "GRAB THE COINS!");
        }), {{568, 390}, 6}, false);
        // Shown with the run and gone by itself: a hint waiting for a touch on it stayed for the
        // whole run, since players touch the controls, never the hint.
        b.entry(tapId).set("Autohide Start", enumValue("kAutohideShow")).set("Autohide Timer", floatValue(6));
        c.push_back(tapId);
        // Autohide UI is turned off, so the run's controls stay on screen.
        b.screen(kScreenField, "RZPScreenGameField", c)
            .set("Music", refValue(AttrType::Sound, kMusicRun))
            .set("Loop Music", boolValue(true))
            .set("Autohide UI", boolValue(false));
    }

    // Pause.
    {
        // The panel is unscaled, with the title at 500. The buttons sit at 390, 270 and 180.
        std::vector<Id> c = overlayBase("PAUSED", {1, 1}, 500);
        c.push_back(b.button("Resume", "kContinueButton", pill("RESUME", green, 240, 80), {{568, 390}, 5}, 27));
        c.push_back(b.button("Restart", "kRestartButton", roundPicture("Restart", Icon::restart, orange), {{468, 270}, 5}));
        // The restart, checkpoint and home buttons are 100 apart, centred on 568.
        c.push_back(b.button("From checkpoint", "kRestartCheckpointButton", roundPicture("Checkpoint", Icon::checkpoint, green),
                             {{568, 270}, 5}));
        c.push_back(b.button("Home", "kBackButton", roundPicture("Home", Icon::home, blue), {{668, 270}, 5}));
        c.push_back(b.button("Pause sound off", "kSoundOff", soundOn, {{518, 180}, 5}));
        c.push_back(b.button("Pause sound on", "kSoundOn", soundOff, {{518, 180}, 5}));
        c.push_back(b.button("Pause shop", "kCoinShopButton", roundPicture("Pause shop", Icon::shop, gold), {{618, 180}, 5}));
        // Called after every element is added, so every non-label element of the overlay, buttons
        // included, gets Stick To Edge false.
        onPanel(c);
        b.screen(kScreenPause, "RZPScreenPause", c);
    }

    // Game over.
    {
        // The panel is scaled 1.2, about 614 x 461, with the title at 540.
        std::vector<Id> c = overlayBase("GAME OVER", {1.2f, 1.2f}, 540);
        struct Row {
            const char* name;
            const char* action;
            const char* suffix;
            float y;
        };
        // Four rows 50 apart, from y 450 down to 300. Each has a caption at x 450 and a value
        // aligned left at 600.
        for (const Row& row : {Row{"DISTANCE", "kScoreVector", " m", 450}, Row{"BEST", "kBestScoreVector", " m", 400},
                               Row{"COINS", "kCoinsSessionVector", "", 350}, Row{"BEST COINS", "kBestCoinsSessionVector", "", 300}}) {
            c.push_back(b.label(std::string(row.name) + " caption", "kCustomVector", row.name, {{450, row.y}, 3, {0.6f, 0.6f}}, {}, false));
            c.push_back(b.label(std::string(row.name) + " value", row.action, row.suffix, {{600, row.y}, 3, {0.7f, 0.7f}},
                                "kGETextAlignmentLeft", false));
        }
        c.push_back(b.button("Retry", "kRestartButton", pill("RETRY", green, 220, 76), {{568, 210}, 5}));
        // Name, action and icon for five round buttons. They stand at 388 + 90i (388 to 748),
        // centred on 568, at y 120.
        const std::pair<const char*, std::pair<const char*, Icon>> row[] = {
            {"Game over home", {"kBackButton", Icon::home}},
            {"Game over checkpoint", {"kRestartCheckpointButton", Icon::checkpoint}},
            {"Game over leaderboard", {"kGameServices", Icon::leaderboard}},
            {"Review", {"kReviewButton", Icon::star}},
            {"Game over share", {"kShareButton", Icon::share}}};
        // Indexed in parallel with `row`.
        const Rgba colours[] = {blue, green, purple, gold, pink};
        for (int i = 0; i < 5; i++)
            c.push_back(b.button(row[i].first, row[i].second.first, roundPicture(row[i].first, row[i].second.second, colours[i]),
                                 {{388 + 90 * float(i), 120}, 5}));
        onPanel(c);
        // This is the only screen here that sets ad networks; the menu sets kNoAds.
        b.screen(kScreenGameOver, "RZPScreenGameOver", c)
            .set("Music", refValue(AttrType::Sound, kMusicGameOver))
            .set("Loop Music", boolValue(false))
            .set("Ad Interstitial", enumValue("kHeyzap"))
            .set("Ad Interstitials Freq.", floatValue(3))
            .set("Ad Banner", enumValue("kAdMob"))
            .set("Ad Banner Freq.", floatValue(2));
    }

    // End scene: the victory hill behind, the buttons under the title. It follows a run at once:
    // its buttons stand clear of where the run's controls were (the jump, shoot and action buttons
    // on the right, the joystick and the power-ups on the left), on every screen shape, so that a
    // thumb still playing the run presses none of them. Both rows keep to the middle, away from
    // every edge: they stay where they are whatever the shape.
    {
        // No onPanel call: the labels and images pass false themselves, and the buttons keep what
        // b.button gives them.
        std::vector<Id> c;
        c.push_back(b.label("Victory title", "kCustomVector", "YOU MADE IT!", {{568, 548}, 3, {1.3f, 1.3f}}, {}, false));
        c.push_back(b.image("End distance plate", plate, {{568, 480}, 1}, false));
        c.push_back(b.label("End distance", "kScoreVector", " m", {{568, 480}, 3, {0.75f, 0.75f}}, "kGETextAlignmentCenter", false));
        // PLAY AGAIN at 392 sits above a row of five at y 296, 96 apart, from 376 to 760.
        c.push_back(b.button("Play again", "kStartButton", pill("PLAY AGAIN", green, 240, 84), {{568, 392}, 5}));
        c.push_back(b.button("End checkpoint", "kStartCheckpointButton", roundPicture("End checkpoint", Icon::checkpoint, blue),
                             {{472, 296}, 5}));
        c.push_back(b.button("End home", "kBackButton", roundPicture("End home", Icon::home, purple), {{376, 296}, 5}));
        c.push_back(b.button("End share", "kShareButton", roundPicture("End share", Icon::share, pink), {{664, 296}, 5}));
        c.push_back(b.button("End review", "kReviewButton", roundPicture("End review", Icon::star, gold), {{760, 296}, 5}));
        // Built by hand as a power-up button selecting kRewind with unlimited use. It fills the
        // middle place of the row, at 568.
        Id rewindId = b.ids().interface.take();
        Entry& rewind = b.add("RZModelObjectButtonPowerup", rewindId, "Rewind button");
        rewind.set("Image", refValue(AttrType::Sprite, roundPicture("Rewind", Icon::rewind, orange)));
        GameBuilder::place(rewind, {{568, 296}, 5});
        rewind.set("Powerup Selection", enumValue(std::to_string(kRewind)));
        rewind.set("Unlimited Use", boolValue(true));
        rewind.set("Layering", enumValue("kUnderCharacter"));
        c.push_back(rewindId);
        b.screen(kScreenEnd, "RZPScreenEndScene", c)
            .set("Music", refValue(AttrType::Sound, kMusicVictory))
            .set("Loop Music", boolValue(true))
            .set("Background Scene", enumValue(std::to_string(kSectionVictory)));
    }

    // Information.
    {
        // The panel is scaled 1.25, with the title at 540.
        std::vector<Id> c = overlayBase("HOW TO PLAY", {1.25f, 1.25f}, 540);
        const char* lines[] = {"DRAG ANYWHERE TO STEER", "TAP THE GREEN ARROW TO JUMP, TWICE TO DOUBLE JUMP",
                               "THE PINK BOLT SHOOTS, THE STAR MAKES FROGS HOP", "GRAB POWER-UPS, AVOID SAWS AND SPIKES",
                               "MADE WITH QUORVEL"};
        for (int i = 0; i < 5; i++)
            c.push_back(b.label(std::string("Help ") + std::to_string(i + 1), "kCustomVector", lines[i],
                                {{568, 450 - 48 * float(i)}, 3, {0.45f, 0.45f}}, {}, false));
        c.push_back(b.button("Info back", "kBackButton", roundPicture("Close", Icon::close, pink, 64), {{870, 520}, 5}));
        c.push_back(b.button("Reset", "kResetButton", roundPicture("Reset", Icon::reset, grey), {{420, 150}, 5}));
        // Full screen and windowed share one spot, like the sound pair.
        c.push_back(b.button("Full screen", "kFullscreen", roundPicture("Full screen", Icon::fullscreen, blue), {{510, 150}, 5}));
        c.push_back(b.button("Windowed", "kWindowed", roundPicture("Windowed", Icon::windowed, blue), {{510, 150}, 5}));
        c.push_back(b.button("Info play", "kStartButton", pill("PLAY", green, 180, 70), {{660, 150}, 5}));
        // Takes an interface id and is placed in the bottom row at x 790, next to PLAY.
        Id socialId = b.ids().interface.take();
        Entry& social = b.add("RZModelObjectButtonFacebook", socialId, "Community");
        social.set("Image", refValue(AttrType::Sprite, roundPicture("Community", Icon::social, blue)));
        GameBuilder::place(social, {{790, 150}, 5});
        social.set("Facebook URL", stringValue("https://example.com/meadow-dash/community"));
        social.set("Facebook ID", stringValue("meadowdash"));
        c.push_back(socialId);
        onPanel(c);
        b.screen(kScreenInfo, "RZPScreenInfo", c);
    }

    // Coin shop.
    {
        // The panel is scaled 1.5 by 1.3, about 768 x 499, wide enough for four 160 cards.
        std::vector<Id> c = overlayBase("COIN SHOP", {1.5f, 1.3f}, 540);
        c.push_back(b.image("Shop coins plate", plate, {{568, 470}, 1}, false));
        c.push_back(b.image("Shop coins icon", coinIcon, {{490, 470}, 2}, false));
        c.push_back(b.label("Shop coins", "kCoinsVector", "", {{520, 470}, 3, {0.7f, 0.7f}}, "kGETextAlignmentLeft", false));
        c.push_back(b.label("Shop note", "kCustomVector", "PAY WITH COINS OR WATCH A SHORT VIDEO", {{568, 120}, 3, {0.42f, 0.42f}},
                            {}, false));
        // The same 160 x 220 size as the cards, so it can be shown as their complete image. The
        // stamp is drawn at (5, 70).
        Id thanks = b.picture("Thanks stamp", 160, 220, [](Canvas& canvas, const ArtContext& context) {
            canvas.fill(roundRect({80, 110}, {74, 104}, 14), hex(0xFFF6E6));
            Canvas mark(150, 80);
            stamp(mark, context, "THANKS!");
            canvas.drawCanvas(mark, 5, 70);
        });
        struct Offer {
            const char* title;
            const char* price;
            Id powerup;
            Item look;
            const char* type;
            const char* method;
            float cost, quantity, showEvery;
            bool buyAndUse;
            Rgba colour;
        };
        // The no-ads offer selects kCoinBag and names the ghost look. Its card draws a close icon
        // instead, because the picture code picks by the offer's type.
        const Offer offers[] = {
            {"3 SHIELDS", "60", kShield, Item::shield, "kPurchasePowerup", "kInGameCurrency", 60, 3, 1, false, gold},
            {"2 BOMBS", "WATCH", kBomb, Item::bomb, "kPurchasePowerup", "kRewardedVideos", 0, 2, 1, false, pink},
            {"50 COINS", "WATCH", kCoinBag, Item::coins, "kPurchasePowerup", "kRewardedVideos", 0, 1, 2, true, green},
            {"NO ADS", "500", kCoinBag, Item::ghost, "kPurchaseRemoveAds",
             "kInGameCurrency", 500, 1, 1, false, blue},
        };
        // The count is written as 4, matching the offers array.
        for (int i = 0; i < 4; i++) {
            const Offer& o = offers[i];
            // Captures the Offer by value, so the drawing does not depend on the array's lifetime.
            Id picture = b.picture(std::string("Shop ") + o.title, 160, 220, [o](Canvas& canvas, const ArtContext& context) {
                shopCard(canvas, context, o.title, o.price, o.colour, [o](Canvas& square) {
                    if (std::string(o.type) == "kPurchaseRemoveAds")
                        roundButton(square, Icon::close, hex(0x7C8698));
                    else
                        item(square, o.look, 0);
                });
            });
            Id id = b.ids().interface.take();
            Entry& e = b.add("RZModelObjectButtonPurchase", id, std::string("Buy ") + o.title);
            e.set("Image", refValue(AttrType::Sprite, picture));
            // Cards are 160 apart at x 328, 488, 648 and 808, centred on 568.
            GameBuilder::place(e, {{328 + 160 * float(i), 270}, 5});
            e.set("Powerup Selection", enumValue(std::to_string(o.powerup)));
            e.set("Type", enumValue(o.type));
            e.set("Show Every", floatValue(o.showEvery));
            e.set("Buy And Use", boolValue(o.buyAndUse));
            e.set("Quantity", floatValue(o.quantity));
            e.set("Complete Sound", refValue(AttrType::Sound, kSoundCash));
            e.set("Complete Image", refValue(AttrType::Sprite, thanks));
            e.set("Purchase Method", enumValue(o.method));
            e.set("Price", floatValue(o.cost));
            // Only the two watch offers get an ad network.
            if (std::string(o.method) == "kRewardedVideos")
                e.set("Ad Network", enumValue("kHeyzap"));
            c.push_back(id);
        }
        c.push_back(b.button("Shop back", "kBackButton", roundPicture("Shop close", Icon::close, pink, 64), {{930, 540}, 5}));
        onPanel(c);
        b.screen(kScreenShop, "RZPScreenCoinShop", c);
    }

    // The atlas every picture above goes on.
    b.add("RZModelAtlas", kAtlas, "Atlas");

    // The parallax layers behind every physics screen.
    struct Layer {
        // The background layers made from this table are not added to any screen's list by the
        // code shown here.
        const char* name;
        int w, h;
        void (*draw)(Canvas&);
        float y, speed, scaleX, scaleY;
        int z;
    };
    // The sky's 64 x 320 picture, scaled 4 by 2, becomes 256 x 640 centred at y 320, covering the
    // full height. The layers' speeds rise from 0 (sky) to 0.9 (hills), and their z from -100 to
    // -70, all behind the pit.
    for (const Layer& layer : {Layer{"Sky", 64, 320, sky, 320, 0, 4, 2, -100}, Layer{"Clouds", 512, 160, cloudBand, 500, 0.3f, 1, 1, -90},
                               Layer{"Mountains", 512, 256, mountains, 250, 0.4f, 1, 1, -80},
                               Layer{"Hills", 512, 280, hills, 140, 0.9f, 1, 1, -70}}) {
        // The wrapper turns the plain function pointer into a DrawFunction.
        Id picture = b.picture(layer.name, layer.w, layer.h, draw(layer.draw));
        Id id = b.ids().interface.take();
        // Background entries get an interface id and no name.
        Entry& e = b.add("RZModelObjectBackground", id);
        GameBuilder::place(e, {{568, layer.y}, layer.z, {layer.scaleX, layer.scaleY}});
        e.set("Image", refValue(AttrType::Sprite, picture));
        e.set("Speed", floatValue(layer.speed));
        e.set("Tiling Offset", floatValue(0));
        e.set("Fixed Rotation", boolValue(false));
    }
}

// Fixed-name files outside the atlas. The launch pictures also carry kLaunchSubject.
void MeadowDash::launchAndShellImages()
{
    struct Launch {
        const char* name;
        int w, h;
    };
    // Five portrait launch sizes, each drawn with the title.
    for (const Launch& l : {Launch{"Default.png", 320, 480}, Launch{"Default@2x.png", 640, 960},
                            Launch{"Default~ipad.png", 768, 1024}, Launch{"Default@2x~ipad.png", 1536, 2048},
                            Launch{"Default-568h@2x.png", 640, 1136}})
        m_game.images.push_back(
            {l.name, l.w, l.h, [](Canvas& c, const ArtContext& context) { launchImage(c, context, kTitle); }, kLaunchSubject});
    // The shell pictures pass an empty last member, unlike the launch pictures.
    m_game.images.push_back({"validate.png", 48, 48, [](Canvas& c, const ArtContext&) { shellImage(c, Icon::check, hex(0x3FC46A)); }, {}});
    m_game.images.push_back({"close.png", 48, 48, [](Canvas& c, const ArtContext&) { shellImage(c, Icon::close, hex(0xE0557A)); }, {}});
    m_game.images.push_back({"up.png", 32, 32, [](Canvas& c, const ArtContext&) { shellImage(c, Icon::jump, hex(0x7C8698)); }, {}});
    m_game.images.push_back({"down.png", 32, 32, [](Canvas& c, const ArtContext&) { shellImage(c, Icon::down, hex(0x7C8698)); }, {}});
    // The effect maps go under data/fx, sized 256 x 256 for the light, 128 x 32 for the trail and
    // 128 x 64 for the flag.
    m_game.images.push_back({"data/fx/lightMap.png", 256, 256, [](Canvas& c, const ArtContext&) { lightMap(c); }, {}});
    m_game.images.push_back({"data/fx/trailMap.png", 128, 32, [](Canvas& c, const ArtContext&) { plainRibbon(c); }, {}});
    m_game.images.push_back({"data/fx/flagMap.png", 128, 64, [](Canvas& c, const ArtContext&) { checkeredFlag(c); }, {}});
}

} // namespace

// Builds a fresh MeadowDash for each call, so the moved-out game never shares state with an
// earlier one.
Game sampleGame()
{
    return MeadowDash().make();
}

} // namespace samplegen
