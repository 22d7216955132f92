/*
 * Describes, as data, each model class the sample generator may write. For each class it gives the
 * registry name and the class it is made as, and an ordered attribute list with types and enum
 * keys or reference targets. It also gives plain keys, and the registry names its id lists and
 * single ids may hold. Small builders stack on one another: base adds Name, object adds the
 * Transform group and the placed flag, objectAsset adds an Asset reference, and image and button
 * add more. buildSchemas assembles the whole list once, sorted by name, and schemas() keeps it in
 * a function-local static that registryNames, schemaFor and madeClassOf read. screenActionKeys
 * merges the screen roles' own actions with the every-screen actions.
 */
#include "tools/samplegen/Schema.h"

#include <algorithm>

#include "game/model/interface/RZScreenRoles.h"

namespace samplegen {

// Has external linkage and is placed last among the Action keys of RZModelObjectLabel, and so also
// of its copy RZModelObjectVector.
const char* const kLoadingCounterKey = "kLoadingCounter";

namespace {

using Keys = std::vector<std::string>;

// Base for every attribute builder below: it sets only name and type, leaving keys, rule, targets
// and excludedFromAtlas at their defaults.
AttrSchema attr(std::string name, AttrType type)
{
    AttrSchema a;
    a.name = std::move(name);
    a.type = type;
    return a;
}

// An enum with a fixed key list, kept in the order written.
AttrSchema enumAttr(std::string name, Keys keys)
{
    AttrSchema a = attr(std::move(name), AttrType::Enum);
    a.keys = std::move(keys);
    return a;
}

// An enum whose keys are not listed: keys stays empty and rule is set instead, for example
// levelSection for a screen's Background Scene and font for the selector's Label Name.
AttrSchema ruleAttr(std::string name, EnumRule rule)
{
    AttrSchema a = attr(std::move(name), AttrType::Enum);
    a.rule = rule;
    return a;
}

// targets lists the registry names the reference may name. excluded is true only where a sprite
// caller asks for it: the settings Icon and the ribbon Texture.
AttrSchema refAttr(std::string name, AttrType type, Keys targets, bool excluded = false)
{
    AttrSchema a = attr(std::move(name), type);
    a.targets = std::move(targets);
    a.excludedFromAtlas = excluded;
    return a;
}

AttrSchema sprite(std::string name, bool excluded = false)
{
    return refAttr(std::move(name), AttrType::Sprite, {"RZModelSpriteContainer"}, excluded);
}

AttrSchema animation(std::string name)
{
    return refAttr(std::move(name), AttrType::Animation, {"RZModelAnimation"});
}

AttrSchema sound(std::string name)
{
    return refAttr(std::move(name), AttrType::Sound, {"RZModelSound"});
}

AttrSchema floatAttr(std::string name)
{
    return attr(std::move(name), AttrType::Float);
}

AttrSchema pointAttr(std::string name)
{
    return attr(std::move(name), AttrType::Point);
}

AttrSchema boolAttr(std::string name)
{
    return attr(std::move(name), AttrType::Boolean);
}

AttrSchema group(std::string name)
{
    return attr(std::move(name), AttrType::Group);
}

// Appends in the given order. The order matters because group entries sit in the same list as the
// attributes written after them.
void append(std::vector<AttrSchema>& to, std::initializer_list<AttrSchema> more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// Used wherever something placed in a level is referenced: section children, an instance's
// reference and both linker ends. RZModelObjectLabel and RZModelObjectVector also appear in
// kInterfaceElements, so they may be children of both sections and screens.
const Keys kPlacedInLevel = {"RZModelObject",
                             "RZModelObjectInstance",
                             "RZModelObjectAssetUnit",
                             "RZModelObjectAssetCharacter",
                             "RZModelObjectAssetPowerup",
                             "RZModelObjectAssetLight",
                             "RZModelObjectAssetTrail",
                             "RZModelObjectAssetFlag",
                             "RZModelObjectAssetPath",
                             "RZModelObjectAssetTeleport",
                             "RZModelObjectAssetGatekeeper",
                             "RZModelObjectLabel",
                             "RZModelObjectVector"};
const Keys kInterfaceElements = {"RZModelObjectImage",
                                 "RZModelObjectButton",
                                 "RZModelObjectButtonFacebook",
                                 "RZModelObjectButtonPowerup",
                                 "RZModelObjectButtonPurchase",
                                 "RZModelObjectManipulator",
                                 "RZModelObjectAccelerometer",
                                 "RZModelObjectCharacterSelector",
                                 "RZModelObjectLabel",
                                 "RZModelObjectVector"};
// The only classes an asset's components list may hold; each one also gets its own schema below.
const Keys kComponents = {"RZModelComponentMotor", "RZModelComponentIsoJump", "RZModelComponentCharacterIcon"};

// name is copied, not moved, because it fills both name and madeClass. The two stay equal unless a
// caller changes one, as the accelerometer and vector copies do. Every call here leaves named
// true, so every schema starts with a Name string.
ClassSchema base(std::string name, bool named = true)
{
    ClassSchema c;
    c.name = name;
    c.madeClass = name;
    if (named)
        c.attributes.push_back(attr("Name", AttrType::String));
    return c;
}

// For anything with a place in a scene: sets placed, adds the Transform group and its four
// attributes, and adds zDepth as a plain key.
ClassSchema object(std::string name)
{
    ClassSchema c = base(std::move(name));
    c.placed = true;
    append(c.attributes, {group("Transform"), pointAttr("Position"), floatAttr("Rotation"), pointAttr("Scale"),
                          floatAttr("Opacity")});
    c.plainKeys.push_back("zDepth");
    return c;
}

// Asset is the reference to the asset the object shows. Light, trail, flag, path, teleport and
// gatekeeper pass an empty target list.
ClassSchema objectAsset(std::string name, Keys assets)
{
    ClassSchema c = object(std::move(name));
    c.attributes.push_back(refAttr("Asset", AttrType::Asset, std::move(assets)));
    return c;
}

// Shared by the character, obstacle and powerup assets: a collision shape and a components list
// limited to kComponents.
ClassSchema asset(std::string name)
{
    ClassSchema c = base(std::move(name));
    c.attributes.push_back(attr("Collision Shape", AttrType::Shape));
    c.idLists["components"] = kComponents;
    return c;
}

ClassSchema image(std::string name)
{
    ClassSchema c = object(std::move(name));
    // Adds the Image sprite and the autohide and edge settings; button builds on this, so every
    // button also has an Image.
    append(c.attributes, {sprite("Image"), enumAttr("Autohide Start", {"kAutohideShow", "kAutohideTouch"}),
                          floatAttr("Autohide Timer"), boolAttr("Stick To Edge")});
    return c;
}

ClassSchema button(std::string name, bool powerupSelection)
{
    ClassSchema c = image(std::move(name));
    // Plain and Facebook buttons get an Action whose keys come from the actionKeys rule. Powerup
    // and purchase buttons get Powerup Selection from powerupAsset instead. Both kinds then add
    // Keyboard Key and Block Touch.
    c.attributes.push_back(powerupSelection ? ruleAttr("Powerup Selection", EnumRule::powerupAsset)
                                            : ruleAttr("Action", EnumRule::actionKey));
    append(c.attributes, {attr("Keyboard Key", AttrType::Key), boolAttr("Block Touch")});
    return c;
}

// Trail and flag share their attributes (with other defaults).
void addRibbon(ClassSchema& c)
{
    // Texture is passed excluded=true; none of the other ribbon attributes are references.
    append(c.attributes, {sprite("Texture", true), floatAttr("Start Width"), floatAttr("End Width"), floatAttr("Speed"),
                          floatAttr("Length"), floatAttr("Wave Height"), floatAttr("Wave Length")});
}

// Push order does not matter because the list is sorted at the end, so a new class only needs its
// push_back here. Each builder returns by value, so changing one local affects only that schema.
std::vector<ClassSchema> buildSchemas()
{
    std::vector<ClassSchema> all;

    ClassSchema settings = base("RZModelGeneralSettings");
    append(settings.attributes,
           {sprite("Icon", true), attr("Game Preset", AttrType::String), boolAttr("Fixed Position"),
            boolAttr("Fixed Rotation"), boolAttr("Forced Movement"), pointAttr("Move Speed"), pointAttr("Jump"),
            floatAttr("Jump Timeout"), floatAttr("Jump Counter"), floatAttr("Jump Ground Threshold"),
            boolAttr("Jump From Ground"), floatAttr("Left Lean Force"), floatAttr("Right Lean Force"),
            floatAttr("Simulation Time Scale"), floatAttr("Friction"), pointAttr("Character Friction"),
            floatAttr("Velocity Scale"), floatAttr("Rotation Scale"), pointAttr("Gravity"),
            boolAttr("Auto Image Direction"), floatAttr("Restitution"), floatAttr("Score Multiplier"),
            floatAttr("Platform Friction"), pointAttr("Bounce Force"), floatAttr("Back Deletion Threshold"),
            floatAttr("Sides Deletion Threshold")});
    // Assigned whole because base adds no plain keys to start with.
    settings.plainKeys = {"lastIdNumber", "versionNumber", "applicationName", "comments", "resetText",
                          "moveUpKey", "moveDownKey", "moveLeftKey", "moveRightKey", "motorCWKey", "motorCCWKey",
                          "rotateLeftKey", "rotateRightKey", "shootKey", "jumpKey", "scoreType", "_ibVersion",
                          "orientation", "screenAdjustment", "gameplayAngleDirection", "objectFrameRect",
                          "objectFrameEdgeState_0", "objectFrameEdgeState_1", "objectFrameEdgeState_2",
                          "objectFrameEdgeState_3", "gameSpeedMin", "gameSpeedMax", "gameSpeedIncrease",
                          "platformSpecificValues"};
    all.push_back(settings);

    ClassSchema screen = base("RZModelScreen");
    append(screen.attributes,
           {enumAttr("Ad Interstitial", {"kNoAds", "kChartboost", "kAppLovin", "kLeadBolt", "kPlayhaven", "kVungle",
                                         "kMoPub", "kAdMob", "kRevMob", "kiAd", "kFacebook", "kHeyzap", "kCustom"}),
            enumAttr("Ad Banner", {"kNoAds", "kRevMob", "kiAd", "kAdMob", "kAppLovin", "kFacebook", "kHeyzap"}),
            floatAttr("Ad Interstitials Freq."), floatAttr("Ad Banner Freq."), sound("Music"), boolAttr("Loop Music"),
            ruleAttr("Background Scene", EnumRule::levelSection), boolAttr("Autohide UI")});
    screen.plainKeys = {"key"};
    // A screen's children are limited to interface elements, so level-only classes such as
    // RZModelObjectAssetUnit cannot appear on a screen.
    screen.idLists["children"] = kInterfaceElements;
    all.push_back(screen);

    ClassSchema spriteModel = base("RZModelSprite");
    spriteModel.plainKeys = {"pos", "offset", "size", "sourceSize", "sourceRect"};
    all.push_back(spriteModel);

    ClassSchema container = base("RZModelSpriteContainer");
    append(container.attributes, {floatAttr("Brightness"), floatAttr("Contrast"), floatAttr("Hue"),
                                  floatAttr("Saturation"), floatAttr("Opacity")});
    container.idLists["sprites"] = {"RZModelSprite"};
    all.push_back(container);

    ClassSchema atlas = base("RZModelAtlas");
    append(atlas.attributes, {floatAttr("width"), floatAttr("height"), floatAttr("padding")});
    atlas.idLists["sprites"] = {"RZModelSprite"};
    all.push_back(atlas);

    ClassSchema animationModel = base("RZModelAnimation");
    animationModel.plainKeys = {"duration", "animationSpeed", "looped"};
    // Animation children may be images or units only.
    animationModel.idLists["children"] = {"RZModelObjectImage", "RZModelObjectAssetUnit"};
    all.push_back(animationModel);

    ClassSchema font = base("RZModelFont");
    append(font.attributes,
           {attr("Font name", AttrType::String), floatAttr("Font size"), pointAttr("Shadow Offset"),
            pointAttr("Canvas size"), floatAttr("Padding"), floatAttr("Stroke Width"), attr("Main Color", AttrType::Color),
            attr("Gradient Color", AttrType::Color), attr("Stroke Color", AttrType::Color),
            attr("Shadow Color", AttrType::Color), boolAttr("Draw Shadow"), boolAttr("Draw Stroke"),
            boolAttr("Draw Gradient")});
    all.push_back(font);

    // Sound has only the Name attribute from base.
    all.push_back(base("RZModelSound"));

    all.push_back(object("RZModelObject"));

    ClassSchema instance = object("RZModelObjectInstance");
    // An instance may refer to any placed class, including another RZModelObjectInstance.
    instance.singleIds["reference"] = kPlacedInLevel;
    all.push_back(instance);

    // A unit's Asset may only name RZModelAssetObstacle. Its three group entries split the list
    // into Movement, Properties and Spawning.
    ClassSchema unit = objectAsset("RZModelObjectAssetUnit", {"RZModelAssetObstacle"});
    append(unit.attributes,
           {enumAttr("Object Type", {"kPlatformObjectType", "kPhysicsObjectType", "kEnemyObjectType",
                                     "kBulletObjectType", "kBulletCharacterObjectType", "kDecorationObjectType",
                                     "kWheelObjectType"}),
            group("Movement"), enumAttr("Movement Type", {"kMovementLinear", "kMovementPhysics"}),
            pointAttr("Linear Velocity"), floatAttr("Angular Velocity"), group("Properties"),
            enumAttr("Collision Type", {"kNoCollision", "kCharacterCollision"}),
            enumAttr("Destroy Type",
                     {"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision"}),
            enumAttr("Wake Up", {"kNoWakeup", "kTimeBasedWakeup", "kCollisionBasedWakeup"}),
            floatAttr("Wakeup Distance"), enumAttr("Sleep", {"kNoWakeup", "kDistanceBasedSleep"}),
            floatAttr("Sleep Distance"), group("Spawning"), boolAttr("Spawner"), floatAttr("Spawn Rate"),
            enumAttr("Spawn Trigger", {"kTimeBasedSpawning", "kDistanceBasedSpawning"}), floatAttr("Spawn Distance"),
            enumAttr("Spawn Action",
                     {"kPermanentSpawning", "kShootingSpawning", "kNonResetShootingSpawning", "kJumpingSpawning"}),
            boolAttr("Spawn Auto Rotate")});
    all.push_back(unit);

    // These two differ only in the asset class their Asset reference may name.
    all.push_back(objectAsset("RZModelObjectAssetCharacter", {"RZModelAssetCharacter"}));
    all.push_back(objectAsset("RZModelObjectAssetPowerup", {"RZModelAssetPowerup"}));

    ClassSchema character = asset("RZModelAssetCharacter");
    append(character.attributes,
           {animation("Default Animation"), group("Animation"), animation("Shooting Animation"),
            animation("Bullet Animation"), animation("Jump Animation"), animation("Move Animation"),
            animation("Defeated Animation"), group("Sound"), sound("Jump Sound"), sound("Shoot Sound"),
            sound("Defeated Sound"), sound("Ground Collision"), group("Gameplay Effects"), boolAttr("Cast Shadow"),
            boolAttr("Auto Tilt"), floatAttr("Price"), group("Game Over Effects"), floatAttr("Camera Shake"),
            floatAttr("Camera Flash")});
    all.push_back(character);

    ClassSchema obstacle = asset("RZModelAssetObstacle");
    append(obstacle.attributes,
           {animation("Idle Animation"), group("Animation"), animation("Defeated Animation"), group("Sound"),
            sound("Idle Sound"), sound("Death Sound"), sound("WakeUp Sound"), group("Attributes"),
            floatAttr("Health"), floatAttr("Damage")});
    all.push_back(obstacle);

    ClassSchema powerup = asset("RZModelAssetPowerup");
    append(powerup.attributes,
           {animation("Idle Animation"),
            enumAttr("Blend Mode", {"kBlendNormal", "kBlendMulitply", "kBlendScreen", "kBlendAdd"}),
            enumAttr("Powerup Type",
                     {"kPowerupNone", "kPowerupCoin", "kPowerupKillAllEnemies", "kPowerupInvincibility",
                      "kPowerupMagnet", "kPowerupStrike", "kPowerupCheckpoint", "kPowerupNextCheckpoint",
                      "kPowerupRestartCheckpoint", "kPowerupGameplay", "kPowerupEndGame", "kPowerupGhost",
                      "kPowerupCharacterDelete"}),
            group("Animation"), animation("Start Animation"),
            enumAttr("Animation Placement",
                     {"kPowerupCharacterConstraint", "kPowerupFreeConstraint", "kPowerupScreenConstraint"}),
            enumAttr("Animation Behaviour", {"kOverlayBehaviour", "kReplaceBehaviour"}),
            enumAttr("Animation Repeat", {"kLoopedAnimation", "kSinglrPlayAnimation"}), group("Sound"),
            sound("Idle Sound"), sound("Start Sound"), sound("End Sound"), group("Properties"), floatAttr("Reward"),
            boolAttr("Show reward"), floatAttr("Duration"),
            enumAttr("Activation Polcicy", {"kFreeActivationPolicy", "kDurationAddActivationPolicy",
                                            "kWaitForEndActivationPolicy", "kCancelPreviousActivationPolicy"}),
            floatAttr("Appearance Chan\xD1\x81" "e"), group("Activate Effects"), floatAttr("Camera Shake"),
            floatAttr("Camera Flash"), group("Gameplay properties"), pointAttr("Max Speed"), pointAttr("Gravity"),
            pointAttr("Jump Force"), floatAttr("Jump Counter"), floatAttr("Jump Timeout"), boolAttr("Jump From Ground"),
            floatAttr("Right Lean Force"), floatAttr("Left Lean Force"), floatAttr("Game Speed Min"),
            floatAttr("Game Speed Max"), floatAttr("Speed Increase"), floatAttr("Friction"), floatAttr("Time Warp"),
            floatAttr("Velocity Drag"), floatAttr("Rotation Drag"), pointAttr("Bounce Force"), floatAttr("Bounce"),
            floatAttr("Score Multiplier"), pointAttr("Air Drag"), floatAttr("Platform Friction"),
            floatAttr("Game Direction")});
    all.push_back(powerup);

    ClassSchema section = base("RZModelLevelSection");
    append(section.attributes, {floatAttr("Start Distance"), floatAttr("End Distance"), floatAttr("Play Cooldown"),
                                floatAttr("Width")});
    section.plainKeys = {"initSection", "muted", "solo"};
    // Children are placed classes, while linkers sit in their own list limited to RZModelLinker.
    section.idLists["children"] = kPlacedInLevel;
    section.idLists["childLinkers"] = {"RZModelLinker"};
    all.push_back(section);

    ClassSchema linker = base("RZModelLinker");
    append(linker.attributes, {floatAttr("Speed"), floatAttr("Torque"), boolAttr("Button Activated")});
    // Both linker ends accept any placed class.
    linker.singleIds["objectA"] = kPlacedInLevel;
    linker.singleIds["objectB"] = kPlacedInLevel;
    all.push_back(linker);

    ClassSchema light = objectAsset("RZModelObjectAssetLight", {});
    append(light.attributes, {floatAttr("Radius"), attr("Color", AttrType::Color), boolAttr("Cast Shadow")});
    all.push_back(light);
    ClassSchema trail = objectAsset("RZModelObjectAssetTrail", {});
    addRibbon(trail);
    all.push_back(trail);
    ClassSchema flag = objectAsset("RZModelObjectAssetFlag", {});
    addRibbon(flag);
    all.push_back(flag);

    all.push_back(image("RZModelObjectImage"));
    all.push_back(button("RZModelObjectButton", false));
    ClassSchema facebook = button("RZModelObjectButtonFacebook", false);
    append(facebook.attributes, {attr("Facebook URL", AttrType::String), attr("Facebook ID", AttrType::String)});
    all.push_back(facebook);
    ClassSchema powerupButton = button("RZModelObjectButtonPowerup", true);
    append(powerupButton.attributes,
           {pointAttr("Label Offset"), floatAttr("Label Scale"), enumAttr("Layering", {"kAboveCharacter", "kUnderCharacter"}),
            group("Refill"), boolAttr("Unlimited Use"), floatAttr("Max Refill"), floatAttr("Refill Timeout"),
            boolAttr("Refill At Start"), floatAttr("Visibility Threshold"), floatAttr("Cooldown Time")});
    all.push_back(powerupButton);
    ClassSchema purchase = button("RZModelObjectButtonPurchase", true);
    append(purchase.attributes,
           {enumAttr("Type", {"kPurchasePowerup", "kPurchaseRemoveAds"}), floatAttr("Visibility Threshold"),
            floatAttr("Show Every"), boolAttr("Buy And Use"), floatAttr("Quantity"), sound("Complete Sound"),
            sprite("Complete Image"), enumAttr("Purchase Method", {"kInGameCurrency", "kRewardedVideos"}),
            floatAttr("Price"), enumAttr("Ad Network", {"kHeyzap"})});
    all.push_back(purchase);

    ClassSchema background = object("RZModelObjectBackground");
    // object already adds Opacity under Transform, so this second Opacity under Properties gives
    // the class two attributes of that name; attribute() returns the Transform one.
    append(background.attributes, {sprite("Image"), floatAttr("Speed"), group("Properties"), floatAttr("Opacity"),
                                   floatAttr("Tiling Offset"), boolAttr("Fixed Rotation")});
    all.push_back(background);

    ClassSchema manipulator = object("RZModelObjectManipulator");
    append(manipulator.attributes,
           {floatAttr("Sensitivity"), enumAttr("Control Style", {"kControlStyleAbsolute", "kControlStyleRelative"})});
    all.push_back(manipulator);
    // A copy of the finished manipulator, so the accelerometer keeps Sensitivity and Control Style
    // and adds Control Type; both name and madeClass are then changed.
    ClassSchema accelerometer = manipulator;
    accelerometer.name = accelerometer.madeClass = "RZModelObjectAccelerometer";
    accelerometer.attributes.push_back(enumAttr("Control Type", {"kControlTypeMove", "kControlTypeRotate"}));
    all.push_back(accelerometer);

    ClassSchema selector = object("RZModelObjectCharacterSelector");
    // Label Name takes its keys from the font rule; the two sprites and two sounds are ordinary
    // references.
    append(selector.attributes, {floatAttr("Spread"), sprite("Unlock Button"), ruleAttr("Label Name", EnumRule::font),
                                 sound("Unlock Yes"), sound("Unlock No"), sprite("Unlock Suggestion")});
    all.push_back(selector);

    ClassSchema icon = base("RZModelComponentCharacterIcon");
    append(icon.attributes, {animation("Regular Icon"), animation("Locked Icon")});
    all.push_back(icon);

    ClassSchema motor = base("RZModelComponentMotor");
    append(motor.attributes, {pointAttr("Linear Velocity"), floatAttr("Angular Velocity"),
                              enumAttr("Event", {"kEventNone", "kEventButton", "kEventCollision"}),
                              pointAttr("Linear Multiplier"), floatAttr("Angular Multiplier")});
    all.push_back(motor);

    ClassSchema isoJump = base("RZModelComponentIsoJump");
    append(isoJump.attributes,
           {pointAttr("Jump Velocity"), pointAttr("Jump Gravity"), floatAttr("Jump Speed"), floatAttr("Jump Duration"),
            floatAttr("Jump Timeout"), floatAttr("Jump Count"), boolAttr("Continuous Jump"),
            enumAttr("Event", {"kEventNone", "kEventButton"}), animation("Jump Left/Right"), animation("Jump Up/Down"),
            boolAttr("Syncronize Animation"), animation("Ground")});
    all.push_back(isoJump);

    ClassSchema path = objectAsset("RZModelObjectAssetPath", {});
    path.attributes.push_back(floatAttr("Search Radius"));
    path.plainKeys.push_back("points");
    all.push_back(path);
    ClassSchema teleport = objectAsset("RZModelObjectAssetTeleport", {});
    append(teleport.attributes, {floatAttr("Group ID"), boolAttr("Delete Input Object")});
    all.push_back(teleport);
    ClassSchema gatekeeper = objectAsset("RZModelObjectAssetGatekeeper", {});
    gatekeeper.attributes.push_back(floatAttr("Passed Amount"));
    all.push_back(gatekeeper);

    ClassSchema label = object("RZModelObjectLabel");
    // Action has fixed keys ending with kLoadingCounterKey, while Text and Suffix are free
    // strings.
    append(label.attributes,
           {enumAttr("Action", {"kCustomVector", "kScoreVector", "kBestScoreVector", "kCoinsVector",
                                "kCoinsSessionVector", "kBestCoinsSessionVector", kLoadingCounterKey}),
            enumAttr("Alignment", {"kGETextAlignmentLeft", "kGETextAlignmentCenter", "kGETextAlignmentRight"}),
            attr("Suffix", AttrType::String), attr("Text", AttrType::String), floatAttr("Tracking"),
            boolAttr("Stick To Edge")});
    label.plainKeys.push_back("calculatedSize");
    all.push_back(label);
    // Only name changes, so RZModelObjectVector keeps every label attribute and plain key, and
    // keeps madeClass "RZModelObjectLabel".
    ClassSchema vector = label;
    vector.name = "RZModelObjectVector";
    all.push_back(vector);

    // Compares std::string byte order, where a prefix sorts first, so RZModelObject comes before
    // RZModelObjectAccelerometer. This order is the one registryNames reports.
    std::sort(all.begin(), all.end(), [](const ClassSchema& a, const ClassSchema& b) { return a.name < b.name; });
    return all;
}

const std::vector<ClassSchema>& schemas()
{
    // Built on the first call, only once even across threads, and never changed afterwards, so
    // pointers from schemaFor and attribute stay valid for the rest of the program.
    static const std::vector<ClassSchema> all = buildSchemas();
    return all;
}

} // namespace

// Linear scan returning the first entry whose name matches exactly, case included; group entries
// are in the list too, so a group name also matches. Returns nullptr when nothing matches.
const AttrSchema* ClassSchema::attribute(const std::string& attributeName) const
{
    for (const AttrSchema& a : attributes)
        if (a.name == attributeName)
            return &a;
    return nullptr;
}

const std::vector<std::string>& registryNames()
{
    // Built once from schemas(), in its sorted order, so the same list can be returned by
    // reference on every call.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const ClassSchema& c : schemas())
            out.push_back(c.name);
        return out;
    }();
    return names;
}

const ClassSchema* schemaFor(const std::string& registryName)
{
    // Linear scan over the 38 schemas built above; returns nullptr for an unknown name.
    for (const ClassSchema& c : schemas())
        if (c.name == registryName)
            return &c;
    return nullptr;
}

std::string madeClassOf(const std::string& registryName)
{
    const ClassSchema* schema = schemaFor(registryName);
    // An unknown registry name falls back to itself, so callers always get a class name. The only
    // known name that maps elsewhere is RZModelObjectVector, which gives RZModelObjectLabel.
    return schema ? schema->madeClass : registryName;
}

const std::map<std::string, std::vector<std::string>>& screenActionKeys()
{
    // Built once. Each role's list holds its own actions followed by the actions every screen
    // accepts, so a role with actions A and B gives A, B and then all every-screen actions. If two
    // roles share a name, operator[] returns the same list and assign replaces it, so the later
    // role wins.
    static const std::map<std::string, std::vector<std::string>> keys = [] {
        std::map<std::string, std::vector<std::string>> bound;
        for (const RZScreenRole& role : rzScreenRoles()) {
            std::vector<std::string>& list = bound[role.name];
            list.assign(role.actions.begin(), role.actions.end());
            list.insert(list.end(), rzEveryScreenActions().begin(), rzEveryScreenActions().end());
        }
        return bound;
    }();
    return keys;
}

} // namespace samplegen
