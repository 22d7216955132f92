#pragma once
// Where every screen element of a game lands on the screen shapes the game may be played on, and
// the rules the layout keeps there: no two elements that take taps overlap, no text covers another
// element (a picture wholly behind it, a plate or a button holding its caption, is its backdrop),
// two pictures that lie apart or nest in the 1136 x 640 layout do not come to overlap on another
// shape, and the character selector shows every character inside the screen and within reach of
// its taps, whichever is selected. Across screens: the end scene, which follows a run at once,
// keeps its buttons clear of the run's controls (a thumb still playing presses none of them), and
// the loading screen's texts leave the launch picture's subject (title and hero) clear, the
// picture scaled to cover the window as the loading screen scales it.
//
// The runtime places an element that sticks to an edge by its distance to that edge (beyond 70% of
// the layout) or adds the visible origin (within 30%); the visible area follows the resolution
// policy the general settings pick. The checker redoes that arithmetic for each shape and policy.
#include <functional>
#include <string>
#include <vector>

#include "tools/samplegen/GameData.h"

namespace samplegen {

// The size in points of a label's text at scale 1 in the game's label font.
using TextMeasure = std::function<Vec2(const std::string& text)>;

struct ScreenShape {
    const char* name;
    float width, height;
    // Checked only under the game's own resolution policy: a window a player may shape so, not a
    // device screen the game must fit under every policy.
    bool ownPolicyOnly = false;
};

// The screen shapes every game is checked on: 3:2, 4:3, 16:10, 16:9, 19.5:9 and 2.16:1, and under
// the game's own policy the windows of 3:1 and 3.75:1.
const std::vector<ScreenShape>& screenShapes();

// The resolution policies the general settings can pick (cover, fixed height, fixed width).
const std::vector<int>& layoutPolicies();

// The policy the general settings' screen adjustment picks: 0 cover (1), 2 fixed width (4), any
// other fixed height (3).
int policyForScreenAdjustment(int adjustment);

// How messages name a policy: "cover resolution policy (screenAdjustment 0)", with the general
// settings' screen adjustment that picks it.
std::string policyName(int policy);

// The visible rectangle of the 1136 x 640 layout on a frame of the shape under the policy: its
// origin and size in layout points.
void visibleArea(const ScreenShape& shape, int policy, Vec2& origin, Vec2& size);

// The director's window (the design area, widened under a fixed-side policy) on a frame of the shape
// under the policy, and the content offset by which the director shifts the drawing.
void windowArea(const ScreenShape& shape, int policy, Vec2& window, Vec2& contentOffset);

// Checks the layout of every screen on every shape under every policy; the first fault is one
// line naming the screen, the shape, the policy and the elements.
bool checkScreenLayouts(const Game& game, const TextMeasure& measure, std::string& error);

} // namespace samplegen
