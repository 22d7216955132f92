#pragma once
// The sample game's pictures, drawn in one cartoon style: rounded shapes with a dark ink outline,
// soft top-lit gradients and small white highlights. Each function draws into a canvas of the size
// its caller chose (they scale with it), so the game's description decides every size.
#include <string>

#include "tools/samplegen/Canvas.h"
#include "tools/samplegen/GameData.h"

namespace samplegen::art {

// The ink of every outline.
Rgba ink();

// ---- Actors -------------------------------------------------------------------------------------

enum class CritterKind { bird, cat, robot };

struct CritterLook {
    CritterKind kind = CritterKind::bird;
    Rgba body = hex(0xFF9A3C);
    Rgba belly = hex(0xFFE2B0);
    Rgba accent = hex(0xE2553A);
};

enum class Eyes { open, closed, wide, dizzy, focused };

struct CritterPose {
    float squash = 1.0f; // vertical stretch of the body (below 1 squashed)
    float lean = 0.0f;   // radians, clockwise
    float lift = 0.0f;   // body raised by this share of the canvas height
    Eyes eyes = Eyes::open;
    bool mouthOpen = false;
    float feet = 0.0f;   // -1 .. 1 stride
    bool armsUp = false;
    bool muzzleFlash = false;
    // A locked character: a dark silhouette with a padlock.
    bool silhouette = false;
    float opacity = 1.0f;
};

void critter(Canvas& c, const CritterLook& look, const CritterPose& pose);
// A puff of smoke and stars, frame 0..count-1 (the end of a defeat).
void poof(Canvas& c, int frame, int count);
// The character's bullet: a glowing orb of the colour, pulsing with the frame.
void energyOrb(Canvas& c, Rgba colour, int frame);

void slime(Canvas& c, int frame, bool squished);
void bee(Canvas& c, int frame, bool defeated);
void spikeBall(Canvas& c, int frame);
void sawBlade(Canvas& c);
void frog(Canvas& c, int frame, bool jumping);
void cannon(Canvas& c);
void cannonBall(Canvas& c);
void rock(Canvas& c, int variant);
void crate(Canvas& c, bool broken);
void spikes(Canvas& c);

// ---- Collectables and power-ups -----------------------------------------------------------------

void coin(Canvas& c, int frame, int count);
void gem(Canvas& c, int frame, int count);

enum class Item { magnet, shield, rocket, bomb, checkpoint, warp, rewind, feather, trophy, ghost, poison, coins };
void item(Canvas& c, Item kind, int frame);
// Frames of the start animations.
void sparkleBurst(Canvas& c, Rgba colour, int frame, int count);
void shieldBubble(Canvas& c, int frame);
void explosion(Canvas& c, int frame, int count);

// ---- World --------------------------------------------------------------------------------------

enum class Ground { meadow, stone, cave, sky };
void groundBlock(Canvas& c, Ground kind);
// The end of a stretch of ground at a gap (drawn over the block's last pixels), the drop to the
// right of it or, for a left end, to its left.
void groundEnd(Canvas& c, Ground kind, bool rightEnd);
// What a gap in the ground shows below the ground's top: the dark far wall of a pit.
void pit(Canvas& c);
enum class Platform { wood, grass, stone, cloud, metal, lilypad, plank };
void platform(Canvas& c, Platform kind);
void hub(Canvas& c);
// A column of stone blocks.
void pillar(Canvas& c);

enum class Tree { round, pine, birch };
void tree(Canvas& c, Tree kind);
void bush(Canvas& c, Rgba colour);
void flowers(Canvas& c, Rgba petals);
void grassTuft(Canvas& c);
void boulderDecoration(Canvas& c);
void fence(Canvas& c);
void signpost(Canvas& c, const ArtContext& context, const std::string& text);
void mushroom(Canvas& c, Rgba cap);
void lampPost(Canvas& c);
void crystal(Canvas& c, Rgba colour);
void caveWall(Canvas& c);
void portal(Canvas& c, int frame, int count);
void water(Canvas& c, int frame);
void reeds(Canvas& c);
void flagPole(Canvas& c);
void firework(Canvas& c, Rgba colour, int frame, int count);
void windmillTower(Canvas& c);

// Background layers.
void sky(Canvas& c);
void mountains(Canvas& c);
void hills(Canvas& c);
void cloudBand(Canvas& c);

// Effect textures.
void lightMap(Canvas& c);
void ribbonTexture(Canvas& c);
void bannerTexture(Canvas& c);
// The textures used when a trail or flag names none.
void plainRibbon(Canvas& c);
void checkeredFlag(Canvas& c);

// ---- Interface ----------------------------------------------------------------------------------

enum class Icon {
    play, pause, restart, home, soundOn, soundOff, info, shop, leaderboard, share, star, back, jump, shoot, action,
    clockwise, counterClockwise, checkpoint, fullscreen, windowed, reset, social, rewind, close, check, down
};
// A round button of the colour with a white icon.
void roundButton(Canvas& c, Icon icon, Rgba colour);
// A wide rounded button with a caption.
void pillButton(Canvas& c, const ArtContext& context, const std::string& caption, Rgba colour);
// A shop card: an item picture (drawn by `picture` into a square), a title and a price line.
void shopCard(Canvas& c, const ArtContext& context, const std::string& title, const std::string& price,
              Rgba colour, const std::function<void(Canvas&)>& picture);
void panel(Canvas& c, const ArtContext& context, const std::string& title);
void logo(Canvas& c, const ArtContext& context, const std::string& title);
void dimmer(Canvas& c);
void hudPlate(Canvas& c);
void joystickBase(Canvas& c);
void hint(Canvas& c, const ArtContext& context, const std::string& text);
void badge(Canvas& c, const ArtContext& context, const std::string& text, Rgba colour);
void stamp(Canvas& c, const ArtContext& context, const std::string& text);
void appIcon(Canvas& c);

// The launch picture: a landscape scene with the logo, turned to portrait as launch images are.
// The part of a launch picture that holds its title and its hero, in fractions of the picture as the
// landscape loading screen shows it (x from the left, y from the top).
inline constexpr FractionBox kLaunchSubject{0.27f, 0.28f, 0.73f, 0.64f};
void launchImage(Canvas& c, const ArtContext& context, const std::string& title);
// The cross-promotion view's small images.
void shellImage(Canvas& c, Icon icon, Rgba colour);

} // namespace samplegen::art
