#pragma once
// The look of the game's own overlay panels, for the shell's views that stand over the game (the
// leaderboard, the warning dialog): the game dimmed behind, a rounded violet board with a dark
// outline, a soft shadow and a light line inside, a pink title ribbon across its top edge, and
// round and pill-shaped buttons with the same outline and a shine on their top. The pictures are
// drawn at the size they are shown at (one picture per size), so they stay sharp at every view
// size, and they are sized in the game's own scale on the view (gameScale), as the game's panels
// are. Main thread only.
#include <functional>
#include <memory>

#include <string>

#include "app/ui/OverlayFont.h"
#include "app/ui/OverlayImage.h"
#include "app/ui/OverlayTextView.h"
#include "app/ui/OverlayView.h"

namespace app::ui {

// The game behind a panel, dimmed.
constexpr OverlayColor kPanelDimmer{0.078f, 0.047f, 0.141f, 0.6f};
// Button colours: the game's green (go on), pink (close) and grey (leave as it is).
constexpr OverlayColor kPanelGreen{0.247f, 0.769f, 0.416f, 1.0f};
constexpr OverlayColor kPanelPink{0.878f, 0.333f, 0.478f, 1.0f};
constexpr OverlayColor kPanelGrey{0.486f, 0.525f, 0.596f, 1.0f};

// Overlay points per point of the game's design size, as the game's screens are scaled on the view
// whose overlay is overlaySize points (the resolution policy's scale); 1 when no engine view runs.
float gameScale(const OverlaySize& overlaySize);

// The pictures, size in points (one pixel a point; null for an empty size). The board's and the
// ribbon's outlines and roundings are in proportion to scale (gameScale), the buttons' to their
// height.
// The board: shadow, outline, the violet from top to bottom, the light line inside.
std::shared_ptr<OverlayImage> panelPicture(const OverlaySize& size, float scale);
// The title ribbon laid across the board's top edge.
std::shared_ptr<OverlayImage> ribbonPicture(const OverlaySize& size, float scale);
// A button with rounded ends in colour (its text is drawn over it by a view of its own).
std::shared_ptr<OverlayImage> pillPicture(const OverlaySize& size, const OverlayColor& colour);
// A round close button in colour with a white cross.
std::shared_ptr<OverlayImage> roundClosePicture(float side, const OverlayColor& colour);

// A line of text height points tall on a panel: in the game's font when one is given, else in
// white dots of a whole number of points, about as tall.
std::shared_ptr<OverlayTextView> panelText(const std::string& text, const std::shared_ptr<const OverlayFont>& font,
                                           float height);

// Where a panel's pieces go, in the panel's own space: the board around the content with its
// margins, the title's ribbon across the board's top edge, the content's place, and a button at
// the board's top right corner (empty without one), which may reach out past the board.
struct PanelGeometry {
    OverlayRect board;
    OverlayRect ribbon;
    OverlayRect content;
    OverlayRect cornerButton;
    OverlaySize size;
};
// The geometry for a title and content of these sizes (points), at scale (sizes of the design
// times scale); cornerButtonSide 0: no corner button.
PanelGeometry panelGeometry(const OverlaySize& titleSize, const OverlaySize& contentSize, float scale,
                            float cornerButtonSide);
// The scale a panel is drawn at over a view of viewSize: the game's scale on the view, or smaller
// when the panel (naturalSize gives its size at a scale) would not fit the view.
float panelScale(const OverlaySize& viewSize, const std::function<OverlaySize(float scale)>& naturalSize);
// The panel's view, its frame centred in a view of viewSize: the board and the ribbon, the title
// centred on the ribbon. The caller adds the content (and the corner button) at their places.
std::shared_ptr<OverlayView> makePanelView(const PanelGeometry& geometry, float scale,
                                           const std::shared_ptr<OverlayView>& title, const OverlaySize& viewSize);

} // namespace app::ui
