/*
 * Holds fixed reference notes on a game data format and returns them by class name and by the name
 * of an attribute, data key or enumeration key. rzClassNote looks up class notes by exact class
 * name. The other three kinds of note are stored as Note rows and all go through the one lookUp
 * template. lookUp prefers a row written for the asked class and otherwise falls back to a row
 * whose class is the "*" marker, so one shared row covers every class that lacks its own. Each
 * public function returns an empty string when nothing matches, and since the tables are constant
 * and nothing else is stored, the calls need no set-up and no particular order.
 */
#include "game/model/RZDataFormatNotes.h"

namespace {

// One line: the class it belongs to ("*" for every class that has the name) and the name.
struct Note {
    // The class the row applies to, compared with the asked class name as text. The marker kEvery
    // ("*") makes the row a fallback for every class that has no row of its own under the same
    // name. It must not be null, because lookUp builds a std::string from it.
    const char* className;
    // The attribute, data key or enumeration key the row describes. It is matched byte for byte
    // against the asked name, including case, spaces, odd spellings and escaped bytes. A caller
    // whose name differs in any byte gets the "*" row or nothing.
    const char* name;
    // The note itself, returned to callers as a std::string copy. It points to a string literal,
    // so it lives for the whole program and the tables need no cleanup.
    const char* text;
};

// What a class is for.
struct ClassNote {
    // Matched against the asked class name by exact text. Class notes have no "*" fallback, so an
    // unknown class gets an empty string.
    const char* className;
    // The description rzClassNote returns, copied into a std::string.
    const char* text;
};

// The attributes and keys that placed objects, assets and interface elements share.
const char* const kEvery = "*";

// rzClassNote searches this table front to back and stops at the first row whose class matches, so
// a later row for the same class would never be read. Row order therefore matters only for
// duplicates, and new rows may go anywhere. RZModelObjectVector keeps a row of its own here
// because rzClassNote passes the class through unchanged; only the attribute lookup maps it to
// RZModelObjectLabel.
const ClassNote kClassNotes[] = {
    {"RZModelAnimation",
     "What an asset shows: its \"children\" (placed objects, most often RZModelObjectImage entries that show a "
     "sprite container) drawn together around the asset, in the order of their `zDepth`."},
    {"RZModelAssetCharacter",
     "A playable character: its animations, sounds and collision shape. A run places it where the first level "
     "section's RZModelObjectAssetCharacter stands (the one chosen in the character selector, else the first)."},
    {"RZModelAssetObstacle",
     "The look, sounds, health and damage that placed units (RZModelObjectAssetUnit) share: ground, platforms, "
     "enemies, decorations."},
    {"RZModelAssetPowerup",
     "A power-up: what it shows, what taking it does (\"Powerup Type\"), its reward in coins and, for the Gameplay "
     "type, the physics values that replace the general settings while it lasts."},
    {"RZModelAtlas",
     "A sheet of pictures shipped as `data/atlases/atlas_ID<id>.plist` with `atlas_ID<id>.png` beside it (see Media "
     "files); its \"sprites\" are the RZModelSprite entries whose frames the sheet holds."},
    {"RZModelComponentCharacterIcon",
     "Listed in a character asset's \"components\": the icons the character selector shows for the character."},
    {"RZModelComponentIsoJump", "Listed in an asset's \"components\": a jump for isometric levels."},
    {"RZModelComponentMotor",
     "Listed in an asset's \"components\": drives the object at a velocity, multiplied on each event."},
    {"RZModelFont",
     "A bitmap font, shipped as `data/fonts/RZModelFont_ID<id>.fnt` with its page picture (see Media files). Every "
     "label of the game is drawn with the first font model; its attributes describe how the sheet was drawn and "
     "are not read by the runtime."},
    {"RZModelGeneralSettings",
     "The game-wide settings: one entry, in `RZModelGeneralSettings.0.attributes.xml` (start-up reads this file by "
     "name, before the loading screen). Its keys besides the attributes matter most: the orientation, the object "
     "frame and the game speed."},
    {"RZModelLevelSection",
     "A stretch of the level: its \"children\" are the objects placed in it (positions in points from the "
     "section's start, y up). A run starts with the first section in data order and then adds sections by the "
     "distance travelled, each where the previous one ends."},
    {"RZModelLinker",
     "Listed in a level section's \"childLinkers\": ties two of the section's objects together: the second "
     "(\"objectB\") hangs under the first (\"objectA\") when it moves by itself, else a motorised hinge joins them."},
    {"RZModelObject", "A plain placed object: nothing is shown for it (an RZModelObjectInstance may refer to one)."},
    {"RZModelObjectAccelerometer", "A screen element: tilting the device moves or turns the characters."},
    {"RZModelObjectAssetCharacter",
     "Where a run's character starts: place one in the first level section; its \"Asset\" names an "
     "RZModelAssetCharacter (the one the player chose replaces it)."},
    {"RZModelObjectAssetFlag", "A waving textured strip placed in a level."},
    {"RZModelObjectAssetGatekeeper", "Placed in a level: lets a number of objects pass and removes the rest."},
    {"RZModelObjectAssetLight", "A light placed in a level, drawn with `data/fx/lightMap.png`."},
    {"RZModelObjectAssetPath", "Placed in a level: steers the objects that come near it through its \"points\"."},
    {"RZModelObjectAssetPowerup",
     "A power-up placed in a level; its \"Asset\" names an RZModelAssetPowerup."},
    {"RZModelObjectAssetTeleport", "Placed in a level: sends what touches it to the other teleports of its group."},
    {"RZModelObjectAssetTrail", "A textured ribbon placed in a level, streaming behind what it hangs under."},
    {"RZModelObjectAssetUnit",
     "A unit placed in a level: ground, platform, enemy, bullet or decoration. Its \"Asset\" names the "
     "RZModelAssetObstacle that gives its picture and body; a unit without one is not made."},
    {"RZModelObjectBackground",
     "A background layer of the screens with a world: its picture repeated across the screen, scrolling with a "
     "parallax factor. Every background model of the game is shown on the game field, and on the main menu and the "
     "end scene when their \"Background Scene\" names a level section (with `kNoBackground` they show none)."},
    {"RZModelObjectButton",
     "A button on a screen: it shows its \"Image\" and runs its \"Action\", which the screen holding it binds (see "
     "Screens)."},
    {"RZModelObjectButtonFacebook", "A button on a screen that opens a social page."},
    {"RZModelObjectButtonPowerup",
     "A button on a screen that uses a power-up from the player's inventory, with a count beside it."},
    {"RZModelObjectButtonPurchase", "A button on a screen (the coin shop) that sells a power-up or removes the ads."},
    {"RZModelObjectCharacterSelector",
     "A screen element (the main menu): a carousel of every RZModelAssetCharacter from which the player chooses."},
    {"RZModelObjectImage",
     "A picture: a screen element, or a child of an RZModelAnimation, which is how assets show their pictures."},
    {"RZModelObjectInstance",
     "Places another model again (its connections key \"reference\") at this object's own position, rotation and "
     "scale."},
    {"RZModelObjectLabel",
     "A text on a screen or in a level section, drawn with the first font: a fixed text or a live number. It has no "
     "colour of its own: the text shows the colours of the font's page picture (white from quorvel-fontgen)."},
    {"RZModelObjectManipulator",
     "A screen element: a drag area (the joystick) that moves the characters while a finger drags."},
    {"RZModelObjectVector", "The same as RZModelObjectLabel (entries of this class become labels)."},
    {"RZModelScreen",
     "A screen of the game. The runtime finds each screen by its \"Name\", which must be one of the screen names "
     "(see Screens); its \"children\" are the buttons, pictures and labels on it."},
    {"RZModelSound",
     "A sound, shipped as `data/sounds/RZModelSound_ID<id>.mp3` (see Media files); music and effects alike."},
    {"RZModelSprite",
     "One picture: the frame `RZModelSprite_ID<id>` of its atlas sheet (listed in an RZModelAtlas's \"sprites\"), "
     "or the file `data/images/RZModelSprite_ID<id>.png` for the few attributes that load a picture of their own. "
     "Attributes never name a sprite: they name a sprite container."},
    {"RZModelSpriteContainer",
     "What a Sprite attribute names: one picture, or frames shown in turn at 30 a second (its \"sprites\")."},
};

// What every attribute of the type means where no line of its own says more.
const Note kAttributeNotes[] = {
    // Shared by many classes.
    {kEvery, "Name", "a name for the people who edit the data; the runtime shows it nowhere"},
    {kEvery, "Transform", "a heading: holds no value"},
    {kEvery, "Position",
     "where the centre of the object's picture stands, in points, y up: on a screen within the 1136 x 640 layout "
     "(640 x 1136 upright; see Where an element lands in the view), in a level section from the section's start, "
     "in an animation from the asset's centre"},
    {kEvery, "Rotation", "turns the object, in degrees, clockwise"},
    {kEvery, "Scale", "scales the object on each axis (1 is its picture's own size; a negative value mirrors it)"},
    {kEvery, "Opacity", "not read: the object is drawn opaque (a picture on a screen and a text read theirs)"},
    {kEvery, "Asset", "the id of the asset model the placed object stands for"},
    {kEvery, "Collision Shape",
     "the body's outline: `shapeType` 1 and `points`, 3 to 8 corners `{x,y}` in points around the object's centre, "
     "y pointing down (see What a playable game needs); without `points` a box of the object's extent: for a "
     "character always 100 x 100 points, whatever its picture; for a unit its idle animation's pictures, times its "
     "\"Scale\" twice (give a scaled unit `points`); `shapeType` 2 without points: a circle of radius (w + h) / 5 "
     "of that extent"},
    {kEvery, "Image", "the id of the RZModelSpriteContainer shown"},
    {kEvery, "Autohide Start",
     "what starts the autohide timer: being shown (`kAutohideShow`) or a touch on the screen (`kAutohideTouch`)"},
    {kEvery, "Autohide Timer",
     "seconds after which the picture fades out (over 2 s) once the timer is started; 0 never"},
    {kEvery, "Stick To Edge",
     "on a view whose visible part is not the whole 1136 x 640 layout (narrower under cover, as the default 960 x "
     "640 is, or wider under fixed height), an element beyond 70 % of the layout keeps its distance to the visible "
     "right (top) edge and one within 30 % its distance to the visible left (bottom) edge: at 960 x 640 a button at "
     "x 960 is drawn at x 872, the pixel 784 (see Where an element lands in the view); off: placed where written"},
    {kEvery, "Action", "the button's action key: what it does when the screen holding it binds the key (see Screens)"},
    {kEvery, "Keyboard Key", "a key code recorded for the button; no key presses reach the game on this platform"},
    {kEvery, "Block Touch", "the button takes the touches it gets, so that nothing under it gets them too"},
    {kEvery, "Powerup Selection", "the id of the RZModelAssetPowerup the button uses (or sells), written in decimal"},
    {kEvery, "Visibility Threshold", "see the class"},

    {"RZModelAssetCharacter", "Default Animation",
     "the id of the RZModelAnimation shown while the character runs or stands (see The chain from an object to its "
     "picture)"},
    {"RZModelAssetCharacter", "Animation", "a heading: holds no value"},
    {"RZModelAssetCharacter", "Shooting Animation", "the animation shown while the character shoots"},
    {"RZModelAssetCharacter", "Bullet Animation",
     "the animation of the character's bullets; with one, the shoot button fires bullets (4 a second, 1920 points a "
     "second to the right) that destroy enemies"},
    {"RZModelAssetCharacter", "Jump Animation", "shown once for each jump, instead of the default animation"},
    {"RZModelAssetCharacter", "Move Animation", "shown while the character is steered up or down"},
    {"RZModelAssetCharacter", "Defeated Animation",
     "shown once when the character dies; without one it is removed at once"},
    {"RZModelAssetCharacter", "Sound", "a heading: holds no value"},
    {"RZModelAssetCharacter", "Jump Sound", "the id of the RZModelSound played at each jump"},
    {"RZModelAssetCharacter", "Shoot Sound", "played, looping, while the character shoots"},
    {"RZModelAssetCharacter", "Defeated Sound", "played when the character dies"},
    {"RZModelAssetCharacter", "Ground Collision", "played when the character lands"},
    {"RZModelAssetCharacter", "Gameplay Effects", "a heading: holds no value"},
    {"RZModelAssetCharacter", "Cast Shadow", "the character casts shadows in lights that cast them"},
    {"RZModelAssetCharacter", "Auto Tilt",
     "with the general settings' \"Fixed Position\": the character leans with its horizontal speed"},
    {"RZModelAssetCharacter", "Price", "coins that unlock the character in the selector; 0: unlocked from the start"},
    {"RZModelAssetCharacter", "Game Over Effects", "a heading: holds no value"},
    {"RZModelAssetCharacter", "Camera Shake", "seconds the screen shakes when the character dies"},
    {"RZModelAssetCharacter", "Camera Flash", "seconds the screen flashes white when the character dies"},

    {"RZModelAssetObstacle", "Idle Animation",
     "the id of the RZModelAnimation the units show; without one a unit has no body and is not seen"},
    {"RZModelAssetObstacle", "Animation", "a heading: holds no value"},
    {"RZModelAssetObstacle", "Defeated Animation",
     "shown once when a unit's health runs out; without one the unit is removed at once"},
    {"RZModelAssetObstacle", "Sound", "a heading: holds no value"},
    {"RZModelAssetObstacle", "Idle Sound", "loops while a unit is near the screen, louder the nearer it is"},
    {"RZModelAssetObstacle", "Death Sound", "played when a unit dies"},
    {"RZModelAssetObstacle", "WakeUp Sound", "played when a unit wakes up"},
    {"RZModelAssetObstacle", "Attributes", "a heading: holds no value"},
    {"RZModelAssetObstacle", "Health", "what a unit takes before it dies (each hit takes the hitter's \"Damage\")"},
    {"RZModelAssetObstacle", "Damage",
     "what a unit takes from what it hits under its \"Destroy Type\" (characters die from any hit)"},

    {"RZModelAssetPowerup", "Idle Animation", "the id of the RZModelAnimation shown while the power-up waits to be taken"},
    {"RZModelAssetPowerup", "Blend Mode", "how the idle animation is drawn over what lies behind it"},
    {"RZModelAssetPowerup", "Powerup Type",
     "what taking it does: `kPowerupCoin` pays \"Reward\" coins, `kPowerupMagnet` pulls power-ups near, "
     "`kPowerupInvincibility` and `kPowerupStrike` protect the character, `kPowerupKillAllEnemies`, checkpoints "
     "(`kPowerupCheckpoint`, `kPowerupNextCheckpoint`, `kPowerupRestartCheckpoint`), `kPowerupGameplay` (the "
     "gameplay properties below), `kPowerupEndGame` (the end scene), `kPowerupGhost`, `kPowerupCharacterDelete`; "
     "every type pays its reward"},
    {"RZModelAssetPowerup", "Animation", "a heading: holds no value"},
    {"RZModelAssetPowerup", "Start Animation", "the animation played when the power-up is taken"},
    {"RZModelAssetPowerup", "Animation Placement",
     "where the start animation plays: on the character, where the power-up was, or over the whole screen"},
    {"RZModelAssetPowerup", "Animation Behaviour",
     "the start animation is drawn over the character, or replaces the character's picture while it plays"},
    {"RZModelAssetPowerup", "Animation Repeat", "the start animation loops while the power-up lasts, or plays once"},
    {"RZModelAssetPowerup", "Sound", "a heading: holds no value"},
    {"RZModelAssetPowerup", "Idle Sound", "loops while the power-up is near the screen"},
    {"RZModelAssetPowerup", "Start Sound", "played when the power-up is taken"},
    {"RZModelAssetPowerup", "End Sound", "played when its effect ends"},
    {"RZModelAssetPowerup", "Properties", "a heading: holds no value"},
    {"RZModelAssetPowerup", "Reward", "coins paid when it is taken (a whole number)"},
    {"RZModelAssetPowerup", "Show reward", "a rising label shows the reward when it is taken"},
    {"RZModelAssetPowerup", "Duration", "seconds the effect lasts"},
    {"RZModelAssetPowerup", "Activation Polcicy",
     "what taking it does while the same power-up still runs: both run, the time adds up, it waits, or it replaces "
     "the running one (the name is spelt so)"},
    {"RZModelAssetPowerup", "Appearance Chan\xd1\x81" "e",
     "the chance, in percent, that a placed copy appears at all, cut to a whole number n: from 0 to 98 it appears "
     "n + 1 times in 100 (0 still once in 100), from 99 on always, below 0 never; the name's second-last letter is "
     "the Cyrillic \xd1\x81 (see Names with unusual letters)"},
    {"RZModelAssetPowerup", "Activate Effects", "a heading: holds no value"},
    {"RZModelAssetPowerup", "Camera Shake", "seconds the screen shakes when it is taken"},
    {"RZModelAssetPowerup", "Camera Flash", "seconds the screen flashes white when it is taken"},
    {"RZModelAssetPowerup", "Gameplay properties",
     "a heading: the attributes after it replace the general settings' values while a `kPowerupGameplay` "
     "power-up lasts, each in larger units (divided as their lines say)"},
    {"RZModelAssetPowerup", "Max Speed", "\"Move Speed\", times 3"},
    {"RZModelAssetPowerup", "Gravity", "\"Gravity\" as it stands"},
    {"RZModelAssetPowerup", "Jump Force", "\"Jump\", times 4"},
    {"RZModelAssetPowerup", "Jump Counter", "\"Jump Counter\" as it stands"},
    {"RZModelAssetPowerup", "Jump Timeout", "\"Jump Timeout\" as it stands"},
    {"RZModelAssetPowerup", "Jump From Ground", "\"Jump From Ground\" as it stands"},
    {"RZModelAssetPowerup", "Right Lean Force", "\"Right Lean Force\", times 100"},
    {"RZModelAssetPowerup", "Left Lean Force", "\"Left Lean Force\", times 100"},
    {"RZModelAssetPowerup", "Game Speed Min", "the general settings' `gameSpeedMin`, times 25"},
    {"RZModelAssetPowerup", "Game Speed Max", "the general settings' `gameSpeedMax`, times 25"},
    {"RZModelAssetPowerup", "Speed Increase", "the general settings' `gameSpeedIncrease`, times 25"},
    {"RZModelAssetPowerup", "Friction", "\"Friction\", times 100"},
    {"RZModelAssetPowerup", "Time Warp", "\"Simulation Time Scale\", times 50 (50 is normal speed)"},
    {"RZModelAssetPowerup", "Velocity Drag", "\"Velocity Scale\", times 100"},
    {"RZModelAssetPowerup", "Rotation Drag", "\"Rotation Scale\", times 100"},
    {"RZModelAssetPowerup", "Bounce Force", "\"Bounce Force\", times 2"},
    {"RZModelAssetPowerup", "Bounce", "\"Restitution\", times 100"},
    {"RZModelAssetPowerup", "Score Multiplier", "\"Score Multiplier\" as it stands"},
    {"RZModelAssetPowerup", "Air Drag", "\"Character Friction\", times 100"},
    {"RZModelAssetPowerup", "Platform Friction", "\"Platform Friction\", times 40"},
    {"RZModelAssetPowerup", "Game Direction", "`gameplayAngleDirection` as it stands"},

    {"RZModelAtlas", "width", "the sheet's width in pixels (for editing; the runtime reads the sheet's own size)"},
    {"RZModelAtlas", "height", "the sheet's height in pixels (for editing)"},
    {"RZModelAtlas", "padding", "pixels kept free around each picture of the sheet (for editing)"},

    {"RZModelComponentCharacterIcon", "Regular Icon",
     "the id of the RZModelAnimation the selector shows for the character (its \"Default Animation\" without one)"},
    {"RZModelComponentCharacterIcon", "Locked Icon", "shown instead while the character is locked"},

    {"RZModelComponentIsoJump", "Jump Velocity", "the jump's starting speed (points a second, per axis)"},
    {"RZModelComponentIsoJump", "Jump Gravity", "what pulls the jump back down (per axis)"},
    {"RZModelComponentIsoJump", "Jump Speed", "how fast the jump's time runs (1 is normal)"},
    {"RZModelComponentIsoJump", "Jump Duration", "seconds a jump lasts"},
    {"RZModelComponentIsoJump", "Jump Timeout", "seconds before another jump may start"},
    {"RZModelComponentIsoJump", "Jump Count", "jumps allowed before landing"},
    {"RZModelComponentIsoJump", "Continuous Jump", "jumps again at once while the button is held"},
    {"RZModelComponentIsoJump", "Event", "`kEventButton`: the action button jumps; `kEventNone`: nothing does"},
    {"RZModelComponentIsoJump", "Jump Left/Right", "the animation of a sideways jump"},
    {"RZModelComponentIsoJump", "Jump Up/Down", "the animation of an upward or downward jump"},
    {"RZModelComponentIsoJump", "Syncronize Animation", "the jump animation follows the jump's time (spelt so)"},
    {"RZModelComponentIsoJump", "Ground", "the animation shown on the ground between jumps"},

    {"RZModelComponentMotor", "Linear Velocity", "the velocity given to the object (per axis)"},
    {"RZModelComponentMotor", "Angular Velocity", "the turning speed given to the object"},
    {"RZModelComponentMotor", "Event",
     "what multiplies the velocities: the action button (`kEventButton`), the object's collisions "
     "(`kEventCollision`) or nothing (`kEventNone`)"},
    {"RZModelComponentMotor", "Linear Multiplier", "multiplies the velocity at each event (per axis)"},
    {"RZModelComponentMotor", "Angular Multiplier", "multiplies the turning speed at each event"},

    {"RZModelFont", "Font name", "the face the sheet was drawn from (for editing)"},
    {"RZModelFont", "Font size", "the size it was drawn at (for editing)"},
    {"RZModelFont", "Shadow Offset", "for editing"},
    {"RZModelFont", "Canvas size", "for editing"},
    {"RZModelFont", "Padding", "for editing"},
    {"RZModelFont", "Stroke Width", "for editing"},
    {"RZModelFont", "Main Color", "for editing (components 0 to 255)"},
    {"RZModelFont", "Gradient Color", "for editing (components 0 to 255)"},
    {"RZModelFont", "Stroke Color", "for editing (components 0 to 255)"},
    {"RZModelFont", "Shadow Color", "for editing (components 0 to 255)"},
    {"RZModelFont", "Draw Shadow", "for editing"},
    {"RZModelFont", "Draw Stroke", "for editing"},
    {"RZModelFont", "Draw Gradient", "for editing"},

    {"RZModelGeneralSettings", "Icon",
     "the id of the RZModelSpriteContainer whose first sprite's own file `data/images/RZModelSprite_ID<id>.png` is "
     "the window's icon"},
    {"RZModelGeneralSettings", "Game Preset", "for editing; not read"},
    {"RZModelGeneralSettings", "Fixed Position",
     "the characters are pulled by a spring towards a target that moves with the game speed, instead of running "
     "under physics"},
    {"RZModelGeneralSettings", "Fixed Rotation", "the characters never turn (usual for runners)"},
    {"RZModelGeneralSettings", "Forced Movement",
     "the characters run forward by themselves at the game speed (off: only the move buttons move them)"},
    {"RZModelGeneralSettings", "Move Speed",
     "the characters' top speed in metres a second (20 points a metre) on each axis; 0 sets no limit on that axis "
     "(a runner's x then grows without end)"},
    {"RZModelGeneralSettings", "Jump",
     "a jump sets the character's vertical speed to twice this y, in metres a second (20 points a metre), every "
     "frame while the jump button is held, up to \"Jump Timeout\"; then \"Gravity\" slows it. With {0,15} and a "
     "\"Gravity\" of {0,-50}: a tap of one frame (what a `--tap` gives) rises at 30 m/s, 10 points a frame, to "
     "about 175 points; held for the whole default \"Jump Timeout\" (0.25 s, 15 frames) to about 310 points"},
    {"RZModelGeneralSettings", "Jump Timeout",
     "seconds a held jump keeps its speed (see \"Jump\"); a release ends it sooner"},
    {"RZModelGeneralSettings", "Jump Counter", "jumps allowed before landing again (2: a double jump); 0 no limit"},
    {"RZModelGeneralSettings", "Jump Ground Threshold",
     "metres below a character's feet within which it counts as standing (0.1 is a good value)"},
    {"RZModelGeneralSettings", "Jump From Ground", "the first jump must start from the ground"},
    {"RZModelGeneralSettings", "Left Lean Force", "how fast the rotate-left button turns the characters"},
    {"RZModelGeneralSettings", "Right Lean Force", "how fast the rotate-right button turns the characters"},
    {"RZModelGeneralSettings", "Simulation Time Scale", "speed of the physics: 1 normal, 0.5 half speed"},
    {"RZModelGeneralSettings", "Friction", "the friction of every body"},
    {"RZModelGeneralSettings", "Character Friction",
     "multiplies a character's velocity on each axis every frame while it is in the air: (1,1) keeps it; the "
     "default 0.8 on x slows a jumping runner quickly"},
    {"RZModelGeneralSettings", "Velocity Scale", "multiplies every body's velocity each frame (1 keeps it)"},
    {"RZModelGeneralSettings", "Rotation Scale", "multiplies a character's turning speed each frame while not leaning"},
    {"RZModelGeneralSettings", "Gravity", "the world's gravity in metres a second squared (20 points a metre)"},
    {"RZModelGeneralSettings", "Auto Image Direction", "a character faces the way it is steered"},
    {"RZModelGeneralSettings", "Restitution", "the bounciness of every body (0 none, 1 full)"},
    {"RZModelGeneralSettings", "Score Multiplier",
     "the run's distance (what `kScoreVector` labels show and the best distance keeps) grows by this for every point "
     "the camera moves: the default 1 counts points; 0.05 counts metres (20 points a metre). Level sections' "
     "\"Start Distance\" and \"End Distance\" count points whatever it is"},
    {"RZModelGeneralSettings", "Platform Friction",
     "the friction between a character and level ground (full on flat ground, none on walls)"},
    {"RZModelGeneralSettings", "Bounce Force", "a velocity given to a character each time it lands (metres a second)"},
    {"RZModelGeneralSettings", "Back Deletion Threshold",
     "points beyond the back of the screen after which objects are removed"},
    {"RZModelGeneralSettings", "Sides Deletion Threshold",
     "points beyond the top and bottom of the screen after which objects are removed"},

    {"RZModelLevelSection", "Start Distance", "the section may be added from this distance (points travelled) on"},
    {"RZModelLevelSection", "End Distance",
     "the section may be added below this distance; -1 (any negative value): no end"},
    {"RZModelLevelSection", "Play Cooldown",
     "after being added the section waits this many runs before it is picked again while others are free"},
    {"RZModelLevelSection", "Width",
     "the section's length in points: the next section starts where this one ends; must be above 0"},

    {"RZModelLinker", "Speed", "the motor's speed (it turns at minus this value); 0: a free hinge"},
    {"RZModelLinker", "Torque", "the motor's strongest torque"},
    {"RZModelLinker", "Button Activated", "the motor turns only while a motor button (`kMotorSpinCWButton`, "
                                          "`kMotorSpinCCWButton`) is held"},

    {"RZModelObjectAccelerometer", "Sensitivity", "scales the tilt's effect"},
    {"RZModelObjectAccelerometer", "Control Style",
     "absolute: the tilt sets where the characters stand; relative: it sets their move vector"},
    {"RZModelObjectAccelerometer", "Control Type", "the tilt moves the characters or turns them (landscape only)"},

    {"RZModelObjectAssetFlag", "Texture",
     "the id of an RZModelSpriteContainer whose first sprite's own file `data/images/RZModelSprite_ID<id>.png` is "
     "the strip's picture; without one `data/fx/flagMap.png`"},
    {"RZModelObjectAssetFlag", "Start Width", "the strip's width at the pole, in points"},
    {"RZModelObjectAssetFlag", "End Width", "the strip's width at its tip"},
    {"RZModelObjectAssetFlag", "Speed", "how fast the wave runs along the strip"},
    {"RZModelObjectAssetFlag", "Length", "the strip's length in points"},
    {"RZModelObjectAssetFlag", "Wave Height", "the wave's height at the tip, in points"},
    {"RZModelObjectAssetFlag", "Wave Length", "the length of one wave, in points"},

    {"RZModelObjectAssetGatekeeper", "Passed Amount", "how many objects may touch it before it removes the rest"},

    {"RZModelObjectAssetLight", "Radius",
     "the light's reach in metres (20 points each): it lights at most a square reaching 20 x Radius points from its "
     "place on every side, over whose middle the light map (`data/fx/lightMap.png`) is stretched about 33 x Radius "
     "points wide (Radius 12: 400 points)"},
    {"RZModelObjectAssetLight", "Color",
     "the light's colour, components 0 to 255, alpha too: `r`, `g` and `b` tint the light map and `a` is its "
     "opacity (255 opaque); written from 0 to 1, as a fraction, the light is all but transparent and does not "
     "show"},
    {"RZModelObjectAssetLight", "Cast Shadow", "the bodies inside the light cast shadows"},

    {"RZModelObjectAssetPath", "Search Radius", "points within which the path takes an object"},

    {"RZModelObjectAssetTeleport", "Group ID", "teleports with the same number send objects to each other"},
    {"RZModelObjectAssetTeleport", "Delete Input Object", "the object that enters is removed (a copy comes out)"},

    {"RZModelObjectAssetTrail", "Texture",
     "the id of an RZModelSpriteContainer whose first sprite's own file `data/images/RZModelSprite_ID<id>.png` is "
     "the ribbon's picture; without one `data/fx/trailMap.png`"},
    {"RZModelObjectAssetTrail", "Start Width", "the ribbon's width at its head, in points"},
    {"RZModelObjectAssetTrail", "End Width", "the ribbon's width at its tail"},
    {"RZModelObjectAssetTrail", "Speed", "how fast the ribbon's points drift back"},
    {"RZModelObjectAssetTrail", "Length", "the ribbon's length in points"},
    {"RZModelObjectAssetTrail", "Wave Height", "the sideways wave's height, in points"},
    {"RZModelObjectAssetTrail", "Wave Length", "the length of one wave, in points"},

    {"RZModelObjectAssetUnit", "Object Type",
     "platform (characters stand on it), enemy (the kill-all power-up removes it), decoration (never stood on) or "
     "another kind that only collides"},
    {"RZModelObjectAssetUnit", "Movement", "a heading: holds no value"},
    {"RZModelObjectAssetUnit", "Movement Type",
     "`kMovementLinear`: moves by its velocities and nothing pushes it (ground: velocity 0); `kMovementPhysics`: a "
     "body that falls and is pushed, given its velocities when it wakes"},
    {"RZModelObjectAssetUnit", "Linear Velocity", "its velocity on each axis, in units of 32 points a second"},
    {"RZModelObjectAssetUnit", "Angular Velocity", "its turning speed in degrees a second, counter-clockwise"},
    {"RZModelObjectAssetUnit", "Properties", "a heading: holds no value"},
    {"RZModelObjectAssetUnit", "Collision Type", "characters collide with it, or pass through it"},
    {"RZModelObjectAssetUnit", "Destroy Type",
     "what touching it destroys: characters (`kDestroyCollision`: an enemy, spikes), enemies "
     "(`kDestroyEnemyCollision`: a bullet), both (`kDestroyAllCollision`), or nothing (`kDestroyNo`, the default)"},
    {"RZModelObjectAssetUnit", "Wake Up",
     "when it starts moving: within 3000 points of the characters, within \"Wakeup Distance\", or when a character "
     "touches it"},
    {"RZModelObjectAssetUnit", "Wakeup Distance", "points ahead of the characters at which it wakes"},
    {"RZModelObjectAssetUnit", "Sleep", "it stops again after travelling \"Sleep Distance\", or never"},
    {"RZModelObjectAssetUnit", "Sleep Distance", "points travelled before it stops"},
    {"RZModelObjectAssetUnit", "Spawning", "a heading: holds no value"},
    {"RZModelObjectAssetUnit", "Spawner", "the unit is not shown itself but makes copies of itself"},
    {"RZModelObjectAssetUnit", "Spawn Rate", "seconds between copies made by time"},
    {"RZModelObjectAssetUnit", "Spawn Trigger", "copies are made by time or by distance travelled"},
    {"RZModelObjectAssetUnit", "Spawn Distance", "points travelled between copies made by distance"},
    {"RZModelObjectAssetUnit", "Spawn Action",
     "when it spawns: always, while the shoot button is held, or while the jump button is held"},
    {"RZModelObjectAssetUnit", "Spawn Auto Rotate", "copies made by distance face the way the spawner moves"},

    {"RZModelObjectBackground", "Image", "the id of the RZModelSpriteContainer repeated across the screen"},
    {"RZModelObjectBackground", "Speed",
     "the layer's parallax factor: its pictures scroll by 32/60 of this times the camera's movement and drift this "
     "many points a second to the left (0 stands still)"},
    {"RZModelObjectBackground", "Properties", "a heading: holds no value"},
    {"RZModelObjectBackground", "Opacity",
     "the layer's opacity, 0 to 1 (both \"Opacity\" rows read the same entry)"},
    {"RZModelObjectBackground", "Tiling Offset", "points between the repeated pictures"},
    {"RZModelObjectBackground", "Fixed Rotation", "the pictures stay upright on a turned layer"},

    {"RZModelObjectButtonFacebook", "Action", "not used by this button"},
    {"RZModelObjectButtonFacebook", "Facebook URL", "the page's web address, opened when the social app is missing"},
    {"RZModelObjectButtonFacebook", "Facebook ID", "the page's id for the social app"},

    {"RZModelObjectButtonPowerup", "Label Offset", "where the count stands, in points from the button's centre"},
    {"RZModelObjectButtonPowerup", "Label Scale", "the count's scale"},
    {"RZModelObjectButtonPowerup", "Layering", "the power-up's animation is drawn above or under the character"},
    {"RZModelObjectButtonPowerup", "Refill", "a heading: holds no value"},
    {"RZModelObjectButtonPowerup", "Unlimited Use", "the button never runs out and shows no count"},
    {"RZModelObjectButtonPowerup", "Max Refill", "the inventory refills up to this many uses (a whole number)"},
    {"RZModelObjectButtonPowerup", "Refill Timeout", "minutes until one use refills (a whole number; 0 never)"},
    {"RZModelObjectButtonPowerup", "Refill At Start", "the inventory is filled to \"Max Refill\" when a run starts"},
    {"RZModelObjectButtonPowerup", "Visibility Threshold",
     "the button shows only once the run's distance reaches this percentage of the best distance"},
    {"RZModelObjectButtonPowerup", "Cooldown Time", "seconds after a use before the button works again"},

    {"RZModelObjectButtonPurchase", "Type", "sells the power-up (`kPurchasePowerup`) or removes the ads"},
    {"RZModelObjectButtonPurchase", "Visibility Threshold",
     "when not 0: the button shows only while the run's distance is below it"},
    {"RZModelObjectButtonPurchase", "Show Every", "the button shows only on every n-th opening of its screen"},
    {"RZModelObjectButtonPurchase", "Buy And Use", "the power-up is used at once instead of stored"},
    {"RZModelObjectButtonPurchase", "Quantity", "uses one purchase adds to the inventory"},
    {"RZModelObjectButtonPurchase", "Complete Sound", "played when a purchase completes"},
    {"RZModelObjectButtonPurchase", "Complete Image", "the button's picture once the purchase is done"},
    {"RZModelObjectButtonPurchase", "Purchase Method",
     "paid with \"Price\" coins, or by watching a rewarded video (hidden while none is ready)"},
    {"RZModelObjectButtonPurchase", "Price", "the price in coins"},
    {"RZModelObjectButtonPurchase", "Ad Network", "the network of the rewarded video"},

    {"RZModelObjectCharacterSelector", "Spread",
     "points between neighbouring characters in the carousel; the selector takes taps within 100 points times its "
     "\"Scale\" around its centre"},
    {"RZModelObjectCharacterSelector", "Unlock Button",
     "the id of the RZModelSpriteContainer of the unlock button, 100 points below the centre"},
    {"RZModelObjectCharacterSelector", "Label Name",
     "the id of the RZModelFont of the selector's name and price labels (labels of other elements always use the "
     "first font)"},
    {"RZModelObjectCharacterSelector", "Unlock Yes", "the sound of an unlock"},
    {"RZModelObjectCharacterSelector", "Unlock No", "the sound of a refused unlock (too few coins)"},
    {"RZModelObjectCharacterSelector", "Unlock Suggestion",
     "a pulsing picture, 230 points below the centre, offering a character the player can afford"},

    {"RZModelObjectLabel", "Action",
     "what the label shows: its \"Text\" (`kCustomVector`), or a live whole number followed by its \"Suffix\": the "
     "run's distance (`kScoreVector`, see \"Score Multiplier\"), the best distance, the coins, the run's coins, the "
     "most coins in a run; or the loading percentage followed by `%`, whatever its \"Suffix\" (`kLoadingCounter`, "
     "for the loading screen)"},
    {"RZModelObjectLabel", "Alignment",
     "where a number stands from the position (a fixed text is always centred)"},
    {"RZModelObjectLabel", "Suffix", "text after the number (\" m\", \" coins\"); not used by `kLoadingCounter`"},
    {"RZModelObjectLabel", "Text",
     "the text of a `kCustomVector` label; only characters the font holds are drawn"},
    {"RZModelObjectLabel", "Tracking", "for editing; not read"},

    {"RZModelObjectManipulator", "Sensitivity", "scales the drag's effect"},
    {"RZModelObjectManipulator", "Control Style",
     "absolute: the characters follow the finger's moves; relative: the drag from where the finger landed is "
     "their move vector"},

    {"RZModelScreen", "Name", "which screen this is: one of the screen names (see Screens)"},
    {"RZModelScreen", "Ad Interstitial", "the ad network of full-screen ads on this screen (ads are simulated here)"},
    {"RZModelScreen", "Ad Banner", "the ad network of banners on this screen"},
    {"RZModelScreen", "Ad Interstitials Freq.", "a full-screen ad on every n-th showing of the screen"},
    {"RZModelScreen", "Ad Banner Freq.", "a banner on every n-th showing of the screen"},
    {"RZModelScreen", "Music", "the id of the RZModelSound played as music while the screen shows"},
    {"RZModelScreen", "Loop Music", "the music repeats"},
    {"RZModelScreen", "Background Scene",
     "main menu and end scene: the id of the level section built behind the screen, written as the text of "
     "`selectedStringValue` (`<string>603</string>`), shown with the background layers (RZModelObjectBackground) "
     "and a camera that stands still; `kNoBackground`, the default: no world at all, the elements stand on black"},
    {"RZModelScreen", "Autohide UI", "the screen's elements hide while an overlay is open over it"},

    {"RZModelSpriteContainer", "Brightness", "for editing; not read"},
    {"RZModelSpriteContainer", "Contrast", "for editing; not read"},
    {"RZModelSpriteContainer", "Hue", "for editing; not read"},
    {"RZModelSpriteContainer", "Saturation", "for editing; not read"},
    {"RZModelSpriteContainer", "Opacity", "for editing; not read"},

    {"RZModelObjectImage", "Image", "the id of the RZModelSpriteContainer shown"},
    {"RZModelObjectImage", "Opacity",
     "on a screen: 0 transparent to 1 opaque (a value beyond reads as the nearer end); a picture in an animation is "
     "drawn opaque"},
    {"RZModelObjectLabel", "Opacity", "0 transparent to 1 opaque (a value beyond reads as the nearer end)"},
    {"RZModelObjectImage", "Stick To Edge",
     "on a screen: as a button's (see Where an element lands in the view): keeps its distance to the nearer edge of "
     "the visible part of the layout for positions beyond 70 % or within 30 % of it; no effect in an animation"},
    {"RZModelObjectLabel", "Stick To Edge",
     "off by default (on for buttons and pictures): a label at the same \"Position\" as a button lands elsewhere "
     "on views that cut off or widen the layout; on: as a button's (see Where an element lands in the view)"},
};

// Notes on an entry's keys besides its attributes, read through rzDataKeyNote. The "*" rows at the
// top describe keys any class may carry, and a class row of the same name replaces them for that
// class. For example, "children" of RZModelScreen returns the screen's own row, while "children"
// of RZModelObjectButton, which has no row of its own, returns the shared "connections file: ids,
// in order". RZModelObjectVector needs its own "calculatedSize" row here because rzDataKeyNote
// does no class mapping.
const Note kKeyNotes[] = {
    {kEvery, "className", "the class of the entry (a heading of this reference)"},
    {kEvery, "id",
     "the model's id, a whole number that no other model of the game has; references name models by it"},
    {kEvery, "zDepth", "the drawing order: higher is drawn over lower"},
    {kEvery, "components", "connections file: the ids of the asset's components (RZModelComponent...)"},
    {kEvery, "children", "connections file: ids, in order"},
    {kEvery, "sprites", "connections file: the ids of its RZModelSprite entries, in order"},

    {"RZModelAnimation", "duration", "seconds of one pass of the animation; at its end it starts again"},
    {"RZModelAnimation", "animationSpeed", "how fast its time and frames run (1 normal; 0 counts as 1)"},
    {"RZModelAnimation", "looped", "`0`: it stops on its last frame after one pass"},
    {"RZModelAnimation", "children",
     "connections file: the ids of the placed objects drawn (RZModelObjectImage entries, whose \"Position\" is "
     "from the asset's centre)"},

    {"RZModelScreen", "key", "the screen's name again (the runtime finds screens by \"Name\")"},
    {"RZModelScreen", "children", "connections file: the ids of its buttons, pictures, labels and other elements"},

    {"RZModelLevelSection", "initSection",
     "`1`: the section is never added by distance (the first section, which starts every run, should say so)"},
    {"RZModelLevelSection", "muted", "`1`: never added (a section only shown behind a menu)"},
    {"RZModelLevelSection", "solo", "`1`: may be added at any distance"},
    {"RZModelLevelSection", "children", "connections file: the ids of the objects placed in the section"},
    {"RZModelLevelSection", "childLinkers", "connections file: the ids of its RZModelLinker entries"},

    {"RZModelLinker", "objectA", "connections file: the id of the object the other hangs under"},
    {"RZModelLinker", "objectB", "connections file: the id of the object that hangs under the first"},

    {"RZModelObjectInstance", "reference", "connections file: the id of the model placed again"},
    {"RZModelObjectAssetPath", "points", "an array of points `{x,y}`, from the path's position, in order"},
    {"RZModelObjectLabel", "calculatedSize", "the text's size in points (for editing)"},
    {"RZModelObjectVector", "calculatedSize", "the text's size in points (for editing)"},

    {"RZModelSprite", "sourceSize",
     "the picture's size in points `{w,h}`, the size of its frame on the sheet (one pixel a point): a background "
     "layer repeats its picture every `sourceSize` width; the picture itself is drawn at its frame's size"},
    {"RZModelSprite", "size",
     "the picture's size on the sheet in pixels; may be left out: it is only checked, and a size larger than the "
     "sheet is reported"},
    {"RZModelSprite", "pos", "where it lies on the sheet (for editing: the sheet's frames decide)"},
    {"RZModelSprite", "offset", "for editing"},
    {"RZModelSprite", "sourceRect", "for editing"},

    {"RZModelGeneralSettings", "orientation",
     "`RZPScreenOrientationLandscape` (1136 x 640) or `RZPScreenOrientationPortrait`; a missing or other text plays "
     "the game upright"},
    {"RZModelGeneralSettings", "screenAdjustment",
     "how the 1136 x 640 layout meets other screen shapes: 0 cover (cut at two sides), 1 fixed height (the width "
     "follows the screen), 2 fixed width"},
    {"RZModelGeneralSettings", "objectFrameRect",
     "`{{x,y},{w,h}}`: the part of the view the camera keeps the characters in, as fractions of its width and "
     "height from its bottom left corner (`{{0.1,0.1},{0.3,0.8}}`), of what the view shows at any screen shape (a "
     "deadly left edge at 0 is the picture's left edge); needed: without it no run can start"},
    {"RZModelGeneralSettings", "objectFrameEdgeState_0",
     "the frame's bottom edge: 0 the camera follows a character beyond it, 1 it blocks the character, 2 it kills "
     "(a character that falls out of the frame dies)"},
    {"RZModelGeneralSettings", "objectFrameEdgeState_1",
     "the frame's right edge: 0 follow, 1 block (a character that reaches it is pushed back inside; the camera does "
     "not follow), 2 kill"},
    {"RZModelGeneralSettings", "objectFrameEdgeState_2", "the frame's top edge: 0 follow, 1 block, 2 kill"},
    {"RZModelGeneralSettings", "objectFrameEdgeState_3",
     "the frame's left edge: 0 follow, 1 block, 2 kill (a character left behind dies)"},
    {"RZModelGeneralSettings", "gameSpeedMin",
     "the game speed at the start of a run: points the camera scrolls per frame, 60 frames a second (3: 180 points "
     "a second); needed"},
    {"RZModelGeneralSettings", "gameSpeedMax", "the highest game speed; needed"},
    {"RZModelGeneralSettings", "gameSpeedIncrease", "added to the game speed every frame, up to the maximum"},
    {"RZModelGeneralSettings", "gameplayAngleDirection",
     "the direction the level runs, in degrees clockwise (0 to the right, 90 down, -90 up)"},
    {"RZModelGeneralSettings", "applicationName", "the window's title"},
    {"RZModelGeneralSettings", "resetText", "the question the information screen's `kResetButton` asks"},
    {"RZModelGeneralSettings", "scoreType", "what the leaderboard counts (\"Distance\")"},
    {"RZModelGeneralSettings", "platformSpecificValues",
     "a dictionary under \"Apple iOS App Store\" of texts: \"reviewLink\", \"shareMessageTemplate\" (\"[[SCORE]]\" "
     "is replaced), \"leaderboardId\", \"heyZap\""},
    {"RZModelGeneralSettings", "versionNumber", "for editing"},
    {"RZModelGeneralSettings", "comments", "for editing"},
    {"RZModelGeneralSettings", "lastIdNumber", "for editing"},
    {"RZModelGeneralSettings", "_ibVersion", "for editing"},
    {"RZModelGeneralSettings", "moveUpKey", "a key code; no key presses reach the game on this platform"},
    {"RZModelGeneralSettings", "moveDownKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "moveLeftKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "moveRightKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "motorCWKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "motorCCWKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "rotateLeftKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "rotateRightKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "shootKey", "a key code (not used)"},
    {"RZModelGeneralSettings", "jumpKey", "a key code (not used)"},
};

// Notes on what an enumeration attribute's choices stand for, read through rzEnumerationKeysNote.
// No row here uses the "*" marker, so only an exact class-and-attribute pair gets a text.
// ("RZModelScreen", "Background Scene") does, while ("RZModelObjectLabel", "Action") gets an empty
// string even though the attribute table has a note under that name.
const Note kEnumerationKeyNotes[] = {
    {"RZModelObjectButton", "Action", "an action key of the screen holding the button (see Screens)"},
    {"RZModelObjectButtonFacebook", "Action", "an action key of the screen holding the button (see Screens)"},
    {"RZModelObjectButtonPowerup", "Powerup Selection", "the id of an RZModelAssetPowerup"},
    {"RZModelObjectButtonPurchase", "Powerup Selection", "the id of an RZModelAssetPowerup"},
    {"RZModelObjectCharacterSelector", "Label Name", "the id of an RZModelFont (the first font when missing)"},
    {"RZModelScreen", "Background Scene", "`kNoBackground`, or the id of an RZModelLevelSection"},
};

// The shared search behind the three Note tables. Taking the array by reference lets the compiler
// deduce N, so the loop covers exactly the table's rows with no separate count to keep in step. A
// single pass finds the answer. A row for the asked class is returned as soon as it is seen, and
// the first "*" row of the same name is held in case none turns up. A miss visits every row of the
// table.
template <size_t N>
std::string lookUp(const Note (&notes)[N], const std::string& className, const std::string& name)
{
    // Text of the first matching "*" row, held while the scan goes on; null means no shared row
    // has been seen yet. Holding a pointer means the text is copied only if it ends up being
    // returned.
    const char* shared = nullptr;
    // Visits rows in table order, and a "*" row does not stop the loop, so a class row further
    // down still wins. In the attribute table the shared "Opacity" row comes early and the
    // RZModelObjectImage one near the end, yet ("RZModelObjectImage", "Opacity") returns the
    // latter.
    for (const Note& note : notes) {
        // The name is tested first, so rows for other names are skipped before any class test. The
        // comparison is exact text: "Stick To Edge" does not match "stick to edge". A name the
        // table spells with escaped bytes matches only when the caller passes those same bytes.
        if (name != note.name)
            continue;
        // A row for the asked class ends the search at once, so among duplicate class rows the
        // first one wins. If a caller passes "*" itself as the class, the shared rows match here
        // directly.
        if (className == note.className)
            return note.text;
        // Only the first shared row is held, because !shared skips later ones. Converting the
        // row's class to std::string makes this a comparison of text, not of pointers, so a row
        // written with a literal "*" counts the same as one written with kEvery.
        if (!shared && std::string(note.className) == kEvery)
            shared = note.text;
    }
    // Both branches become a std::string: either the shared text is copied out, or the miss result
    // is an empty string. For example, ("RZModelObjectButton", "Opacity") has no class row, so the
    // "*" opacity text comes back. ("RZModelAtlas", "Unknown") matches no row at all and yields
    // "".
    return shared ? shared : std::string();
}

} // namespace

// Class notes have no shared fallback, so this is a plain linear search in which the first row
// whose class equals the argument wins. Any other argument, including the empty string and "*",
// gets an empty result. For example, "RZModelLinker" returns its note, while "RZModelComponent"
// returns "" because the table lists only full class names such as RZModelComponentMotor.
std::string rzClassNote(const std::string& className)
{
    // An exact, case-sensitive comparison of the std::string's contents with the row's C string.
    for (const ClassNote& note : kClassNotes)
        if (className == note.className)
            return note.text;
    // An empty result means no row matched. None of the class texts is empty, so callers can treat
    // "" as "no note".
    return std::string();
}

// Returns the attribute note for a class. The class is rewritten before the search, so
// RZModelObjectVector reads the RZModelObjectLabel rows. For example, ("RZModelObjectVector",
// "Text") returns the label's text note, and ("RZModelObjectVector", "Stick To Edge") returns the
// label row rather than the shared "*" row. Every other class is searched as given, falling back
// first to a "*" row (such as "Position" or "Scale") and then to an empty string.
std::string rzAttributeNote(const std::string& className, const std::string& attribute)
{
    // Entries of "RZModelObjectVector" are labels.
    return lookUp(kAttributeNotes, className == "RZModelObjectVector" ? "RZModelObjectLabel" : className, attribute);
}

// Returns notes on an entry's keys: shared ones such as id and zDepth, connection-file keys, and
// class keys such as "orientation". Unlike rzAttributeNote it does no class rewriting, so a
// class's keys are found only under its own name or a "*" row.
std::string rzDataKeyNote(const std::string& className, const std::string& key)
{
    // Checks the class row first, then the "*" row, then returns empty. For example,
    // ("RZModelLevelSection", "id") has no section row and returns the shared id note, while
    // ("RZModelLevelSection", "solo") returns the section's own row.
    return lookUp(kKeyNotes, className, key);
}

// Returns notes on the values an enumeration attribute takes. The table has no "*" rows, so
// lookUp's fallback never applies here and the result is either an exact class row or an empty
// string.
std::string rzEnumerationKeysNote(const std::string& className, const std::string& attribute)
{
    // For example, ("RZModelObjectButtonPowerup", "Powerup Selection") returns "the id of an
    // RZModelAssetPowerup". The same attribute asked for RZModelObjectButton matches no row and
    // returns "".
    return lookUp(kEnumerationKeyNotes, className, attribute);
}
