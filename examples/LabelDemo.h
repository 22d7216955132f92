#pragma once
// The labels of the quorvel program's demo: bitmap-font text aligned left, centred and right on
// several lines, a paragraph broken to a width, kerned letter pairs, and a score counter that
// changes every frame. Laid out in the director's visible area; the start-up adds the node to its
// scene:
//
//     if (ge::GENode* labels = examples::createLabelDemo(examples::labelDemoFontPath()))
//         scene->addChild(labels, 10);
#include <string>

namespace ge {
class GENode;
}

namespace examples {

// The demo's font, rendered at build time by quorvel-fontgen into <build>/fonts/LabelDemo.fnt:
// the environment variable QUORVEL_LABEL_FONT when set, else that file found from the program's
// own location (<build>/app/quorvel). Empty when there is none.
std::string labelDemoFontPath();

// An autoreleased node holding the demo's labels; null (logged) when the font cannot be loaded.
ge::GENode* createLabelDemo(const std::string& fntFile);

} // namespace examples
