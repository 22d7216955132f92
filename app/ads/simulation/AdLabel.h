#pragma once
// Labels of the simulated ads ("SIMULATED AD", the rewarded video's countdown, the close cross),
// drawn with the shell's built-in 5 x 7 dot font (app/ui/DotFont.h) so that the ads need no font
// file: each dot is dot x dot pixels of colour on a transparent ground, one blank dot column
// between letters. A character the font lacks (small letters among them) is drawn blank.
#include <memory>
#include <string>

#include "app/ui/OverlayImage.h"

namespace app::ads {

// Null for empty text or a dot size below 1.
std::shared_ptr<ui::OverlayImage> adLabelImage(const std::string& text, int dot, const ui::OverlayColor& colour);

} // namespace app::ads
