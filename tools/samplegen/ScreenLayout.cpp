#include "tools/samplegen/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tuple>
#include <unordered_map>

#include "tools/samplegen/Schema.h"

namespace samplegen {

namespace {

// The interface layout every screen is described in.
constexpr float kLayoutWidth = 1136;
constexpr float kLayoutHeight = 640;
// Boxes that touch by less than this do not overlap (points).
constexpr float kTouching = 1.0f;

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    bool intersects(const Box& o) const
    {
        return minX < o.maxX - kTouching && o.minX < maxX - kTouching && minY < o.maxY - kTouching &&
               o.minY < maxY - kTouching;
    }
    bool contains(const Box& o) const
    {
        return o.minX >= minX - kTouching && o.maxX <= maxX + kTouching && o.minY >= minY - kTouching &&
               o.maxY <= maxY + kTouching;
    }
    bool containsPoint(Vec2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY; }
};

Box boxAround(Vec2 centre, Vec2 size, Vec2 anchor = {0.5f, 0.5f})
{
    Box b;
    b.minX = centre.x - size.x * anchor.x;
    b.maxX = b.minX + size.x;
    b.minY = centre.y - size.y * anchor.y;
    b.maxY = b.minY + size.y;
    return b;
}

enum class Kind { picture, button, label, selector, stick };

// One element as the runtime draws it on a screen of some shape.
struct Placed {
    const Entry* entry = nullptr;
    std::string what; // names the element in messages
    Kind kind = Kind::picture;
    Box box;
    // Buttons that stand in for each other (sound on and off): only one shows at a time.
    std::string alternativeGroup;
    int z = 0;
};

// A length for messages: whole points, or a few decimals.
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

// The widest a live value is expected to show.
std::string sampleText(const std::string& action, const std::string& suffix)
{
    if (action == kLoadingCounterKey)
        return "100%";
    return "88888" + suffix;
}

// The pairs of actions of which a screen shows one button at a time.
std::string alternativeGroupOf(const std::string& action)
{
    if (action == "kSoundOff" || action == "kSoundOn")
        return "sound";
    if (action == "kFullscreen" || action == "kWindowed")
        return "window";
    return {};
}

float alignAxis(float value, float layoutLength, float visibleLength, float visibleOrigin)
{
    const double position = value;
    if (position > 0.7 * layoutLength)
        return (visibleLength + visibleOrigin) - (layoutLength - value);
    if (position < 0.3 * layoutLength)
        return value + visibleOrigin;
    return value;
}

class LayoutChecker {
public:
    LayoutChecker(const Game& game, const TextMeasure& measure, std::string& error)
        : m_game(game), m_measure(measure), m_error(error)
    {
        for (const Entry& e : game.entries)
            m_index.emplace(e.id, &e);
        for (const Entry& e : game.entries) {
            if (e.className == "RZModelGeneralSettings") {
                const host::PlistNode* adjustment = e.plainKey("screenAdjustment");
                m_ownPolicy = policyForScreenAdjustment(adjustment ? std::atoi(adjustment->text.c_str()) : 0);
            }
            if (e.className != "RZModelAssetCharacter")
                continue;
            m_characters++;
            if (e.name.size() > m_longestName.size())
                m_longestName = e.name;
            const Vec2 icon = iconSize(e);
            m_iconSize = {std::max(m_iconSize.x, icon.x), std::max(m_iconSize.y, icon.y)};
        }
    }

    bool run()
    {
        for (const Entry& screen : m_game.entries) {
            if (screen.className != "RZModelScreen")
                continue;
            // The layout as described, where every element is where its author put it.
            const std::vector<Placed> designed = place(screen, {0, 0}, {kLayoutWidth, kLayoutHeight});
            for (const ScreenShape& shape : screenShapes()) {
                for (int policy : layoutPolicies()) {
                    if (shape.ownPolicyOnly && policy != m_ownPolicy)
                        continue;
                    Vec2 origin, size;
                    visibleArea(shape, policy, origin, size);
                    const std::vector<Placed> shown = place(screen, origin, size);
                    const Box visible = boxAround(origin + size * 0.5f, size);
                    std::string fault = judge(shown, designed, visible);
                    if (fault.empty() && screen.name == "RZPScreenEndScene")
                        fault = clearOfTheRunsControls(shown, origin, size);
                    if (fault.empty() && screen.name == "RZPScreenStart")
                        fault = launchSubjectClear(shown, shape, policy, visible);
                    if (!fault.empty()) {
                        m_error = "screen " + screen.name + " on a " + shape.name + " screen under the " +
                                  policyName(policy) + ": " + fault;
                        return false;
                    }
                }
            }
        }
        return true;
    }

private:
    const Entry* find(Id id) const
    {
        auto found = m_index.find(id);
        return found == m_index.end() ? nullptr : found->second;
    }

    // The size of the first picture of an animation (of its first image).
    Vec2 animationSize(Id animation) const
    {
        const Entry* a = find(animation);
        const std::vector<Id>* images = a ? a->idList("children") : nullptr;
        const Entry* image = images && !images->empty() ? find(images->front()) : nullptr;
        const AttrValue* container = image ? image->attribute("Image") : nullptr;
        return container ? pictureSize(container->ref) : Vec2{0, 0};
    }

    // The picture the character selector shows for a character: its icon component's regular icon,
    // else its default animation.
    Vec2 iconSize(const Entry& character) const
    {
        const std::vector<Id>* components = character.idList("components");
        for (Id id : components ? *components : std::vector<Id>()) {
            const Entry* component = find(id);
            const AttrValue* icon = component && component->className == "RZModelComponentCharacterIcon"
                                        ? component->attribute("Regular Icon")
                                        : nullptr;
            if (icon)
                return animationSize(icon->ref);
        }
        const AttrValue* idle = character.attribute("Default Animation");
        return idle ? animationSize(idle->ref) : Vec2{0, 0};
    }

    Vec2 pictureSize(Id container) const
    {
        const Entry* c = find(container);
        const std::vector<Id>* sprites = c ? c->idList("sprites") : nullptr;
        if (!sprites || sprites->empty())
            return {0, 0};
        auto art = m_game.sprites.find(sprites->front());
        return art == m_game.sprites.end() ? Vec2{0, 0} : Vec2{float(art->second.width), float(art->second.height)};
    }

    static Vec2 pointOf(const Entry& e, const char* name, Vec2 fallback)
    {
        const AttrValue* v = e.attribute(name);
        return v ? v->point : fallback;
    }
    static bool flagOf(const Entry& e, const char* name, bool fallback)
    {
        const AttrValue* v = e.attribute(name);
        return v ? v->flag : fallback;
    }
    static std::string textOf(const Entry& e, const char* name)
    {
        const AttrValue* v = e.attribute(name);
        return v ? v->text : std::string();
    }

    std::vector<Placed> place(const Entry& screen, Vec2 origin, Vec2 size) const
    {
        std::vector<Placed> placed;
        const std::vector<Id>* children = screen.idList("children");
        for (Id id : children ? *children : std::vector<Id>()) {
            const Entry* child = find(id);
            if (!child)
                continue;
            const std::string made = madeClassOf(child->className);
            const Vec2 scale = pointOf(*child, "Scale", {1, 1});
            const Vec2 stored = pointOf(*child, "Position", {0, 0});
            const bool isButton = made == "RZModelObjectButton" || made == "RZModelObjectButtonPowerup" ||
                                  made == "RZModelObjectButtonPurchase" || made == "RZModelObjectButtonFacebook";
            const bool isLabel = made == "RZModelObjectLabel";
            const bool sticks = flagOf(*child, "Stick To Edge", !isLabel);
            Vec2 at = stored;
            if (sticks) {
                at.x = alignAxis(stored.x, kLayoutWidth, size.x, origin.x);
                at.y = alignAxis(stored.y, kLayoutHeight, size.y, origin.y);
            }
            Placed p;
            p.entry = child;
            p.what = child->label();
            const host::PlistNode* z = child->plainKey("zDepth");
            p.z = z ? std::atoi(z->text.c_str()) : 0;
            if (isButton || made == "RZModelObjectImage") {
                const AttrValue* image = child->attribute("Image");
                if (!image)
                    continue;
                Vec2 picture = pictureSize(image->ref);
                p.kind = isButton ? Kind::button : Kind::picture;
                p.box = boxAround(at, {picture.x * std::fabs(scale.x), picture.y * std::fabs(scale.y)});
                if (isButton)
                    p.alternativeGroup = alternativeGroupOf(textOf(*child, "Action"));
                placed.push_back(p);
            } else if (isLabel) {
                const std::string action = textOf(*child, "Action");
                const bool fixed = action == "kCustomVector";
                const std::string text = fixed ? textOf(*child, "Text") : sampleText(action, textOf(*child, "Suffix"));
                if (text.empty())
                    continue;
                const Vec2 measured = m_measure(text);
                const std::string alignment = textOf(*child, "Alignment");
                const float anchorX = fixed ? 0.5f
                                      : alignment == "kGETextAlignmentLeft"  ? 0.0f
                                      : alignment == "kGETextAlignmentRight" ? 1.0f
                                                                             : 0.5f;
                p.kind = Kind::label;
                p.what += " (\"" + text + "\")";
                p.box = boxAround(at, {measured.x * std::fabs(scale.x), measured.y * std::fabs(scale.y)}, {anchorX, 0.5f});
                placed.push_back(p);
            } else if (made == "RZModelObjectManipulator") {
                // A joystick: the place where the finger that steers lands (its ring is a picture
                // of its own).
                p.kind = Kind::stick;
                p.box = boxAround(at, {0, 0});
                placed.push_back(p);
            } else if (made == "RZModelObjectCharacterSelector") {
                // The selector is placed where it is described; it takes taps within 100 points
                // times its scale around its centre, and shows its unlock button under it.
                p.kind = Kind::selector;
                p.box = boxAround(stored, {100 * std::fabs(scale.x), 100 * std::fabs(scale.y)});
                placed.push_back(p);
                // Its own buttons and labels: the unlock button 100 points below the centre with
                // the price 80 below it, the pulsing suggestion 230 below, the name 80 above.
                const auto part = [&](const char* name, const char* what, float dy, float scale) {
                    const AttrValue* picture = child->attribute(name);
                    if (!picture)
                        return;
                    Placed button;
                    button.entry = child;
                    button.what = child->label() + "'s " + what;
                    button.kind = Kind::button;
                    button.box = boxAround({stored.x, stored.y + dy}, pictureSize(picture->ref) * scale);
                    placed.push_back(button);
                };
                part("Unlock Button", "unlock button", -100, 1.0f);
                part("Unlock Suggestion", "suggestion", -230, 0.9f);
                for (const auto& [text, dy, scale] : {std::tuple<std::string, float, float>{"8888", -80.0f, 0.9f},
                                                      std::tuple<std::string, float, float>{m_longestName, 80.0f, 1.0f}}) {
                    Placed label;
                    label.entry = child;
                    label.what = child->label() + "'s label (\"" + text + "\")";
                    label.kind = Kind::label;
                    label.box = boxAround({stored.x, stored.y + dy}, m_measure(text) * scale);
                    placed.push_back(label);
                }
                m_selectorSpread = child->attribute("Spread") ? float(child->attribute("Spread")->number) : 100.0f;
            }
        }
        return placed;
    }

    // The text lies wholly on a picture drawn over the other element (a title on its ribbon, which
    // hangs over the panel's edge).
    static bool onBackdropOver(const Placed& text, const Placed& other, const std::vector<Placed>& shown)
    {
        for (const Placed& backdrop : shown)
            if (backdrop.kind != Kind::label && backdrop.kind != Kind::selector && &backdrop != &other &&
                backdrop.box.contains(text.box) && backdrop.z > other.z)
                return true;
        return false;
    }

    static bool takesTaps(const Placed& p) { return p.kind == Kind::button || p.kind == Kind::selector; }

    std::string judge(const std::vector<Placed>& shown, const std::vector<Placed>& designed, const Box& visible) const
    {
        for (size_t i = 0; i < shown.size(); i++) {
            const Placed& a = shown[i];
            if (a.kind == Kind::stick)
                continue;
            // Inside the visible area, unless it covers all of it (a backdrop).
            if (a.kind != Kind::selector && !visible.contains(a.box) && !a.box.contains(visible))
                return a.what + (a.kind == Kind::label ? "" : " (its picture)") + " reaches outside the visible area";
            if (a.kind == Kind::selector) {
                // Whichever character is selected (the carousel centres it), every character it
                // shows lies where a tap reaches it, inside the screen and under no other button.
                Vec2 centre{(a.box.minX + a.box.maxX) / 2, (a.box.minY + a.box.maxY) / 2};
                for (int selected = 0; selected < m_characters; selected++) {
                    for (int k = 0; k < m_characters; k++) {
                        const float offset = float(k - selected) * m_selectorSpread;
                        Vec2 icon{centre.x + offset, centre.y};
                        const std::string which = a.what + ": character " + std::to_string(k + 1);
                        const std::string when = " (with character " + std::to_string(selected + 1) + " selected)";
                        if (!a.box.containsPoint(icon)) {
                            // The way out: a spread that keeps the farthest character within the
                            // area, or an area (100 points times the scale) wide enough for this
                            // spread.
                            const float halfWidth = (a.box.maxX - a.box.minX) / 2;
                            const float reach = float(m_characters - 1) * std::fabs(m_selectorSpread);
                            return which + " lies " + number(std::fabs(offset)) +
                                   " points from its centre, outside the area that takes the selector's taps (" +
                                   number(a.box.maxX - a.box.minX) + " x " + number(a.box.maxY - a.box.minY) +
                                   " points around its centre: 100 points times its \"Scale\"): make \"Spread\" (now " +
                                   number(m_selectorSpread) + ") at most " + number(halfWidth / float(m_characters - 1)) +
                                   ", or its \"Scale\" x at least " + number(reach / 50.0f) + when;
                        }
                        if (!visible.contains(boxAround(icon, m_iconSize)))
                            return which + " reaches outside the visible area" + when;
                        for (const Placed& b : shown)
                            if (b.kind == Kind::button && b.entry != a.entry &&
                                b.box.intersects(boxAround(icon, m_iconSize)))
                                return which + " lies under " + b.what + when;
                    }
                }
            }
            for (size_t j = i + 1; j < shown.size(); j++) {
                const Placed& b = shown[j];
                if (b.kind == Kind::stick || !a.box.intersects(b.box))
                    continue;
                if (takesTaps(a) && takesTaps(b)) {
                    if (a.entry == b.entry)
                        continue; // the selector's own buttons lie in its touch area
                    const bool alternatives = !a.alternativeGroup.empty() && a.alternativeGroup == b.alternativeGroup;
                    if (!alternatives)
                        return a.what + " and " + b.what + " overlap: a tap on one may reach the other";
                    continue;
                }
                // Text lies on its backdrop (a picture or button wholly behind it) or apart.
                if (a.kind == Kind::label || b.kind == Kind::label) {
                    const Placed& text = a.kind == Kind::label ? a : b;
                    const Placed& other = a.kind == Kind::label ? b : a;
                    if (other.kind == Kind::label || (!other.box.contains(text.box) && !onBackdropOver(text, other, shown)))
                        return text.what + " covers " + other.what;
                    continue;
                }
                // Two pictures overlap here although they lie apart, or one within the other, as
                // described.
                if (a.box.contains(b.box) || b.box.contains(a.box))
                    continue;
                const Box& da = designed[i].box;
                const Box& db = designed[j].box;
                if (!da.intersects(db) || da.contains(db) || db.contains(da))
                    return a.what + " and " + b.what + " overlap, which they do not as described";
            }
        }
        return {};
    }

    // The end scene's buttons against the controls of the game field on the same screen: its
    // buttons, and the pictures where its joysticks take the steering finger (their rings).
    std::string clearOfTheRunsControls(const std::vector<Placed>& shown, Vec2 origin, Vec2 size) const
    {
        const Entry* field = nullptr;
        for (const Entry& e : m_game.entries)
            if (e.className == "RZModelScreen" && e.name == "RZPScreenGameField")
                field = &e;
        if (!field)
            return {};
        const std::vector<Placed> run = place(*field, origin, size);
        std::vector<const Placed*> controls;
        for (const Placed& control : run) {
            if (control.kind == Kind::button) {
                controls.push_back(&control);
            } else if (control.kind == Kind::picture) {
                for (const Placed& stick : run)
                    if (stick.kind == Kind::stick && control.box.containsPoint({stick.box.minX, stick.box.minY}))
                        controls.push_back(&control);
            }
        }
        for (const Placed& button : shown) {
            if (button.kind != Kind::button)
                continue;
            for (const Placed* control : controls)
                if (button.box.intersects(control->box))
                    return button.what + " lies where the run's " + control->what +
                           " was: a thumb still playing the run would press it";
        }
        return {};
    }

    // The loading screen's texts and progress bar against the subject of the launch picture that the
    // runtime picks for the shape (by the long side in pixels), scaled to cover the window and
    // centred on it.
    std::string launchSubjectClear(const std::vector<Placed>& shown, const ScreenShape& shape, int policy,
                                   const Box& visible) const
    {
        const float longSide = std::max(shape.width, shape.height);
        const char* name = longSide == 480    ? "Default.png"
                           : longSide == 960  ? "Default@2x.png"
                           : longSide == 1024 ? "Default~ipad.png"
                           : longSide == 2048 ? "Default@2x~ipad.png"
                                              : "Default-568h@2x.png";
        const ImageFile* picture = nullptr;
        for (const ImageFile& image : m_game.images)
            if (image.path == name)
                picture = &image;
        if (!picture || picture->subject.empty() || picture->width <= 0 || picture->height <= 0)
            return {};
        // Landscape: the portrait picture stands turned a quarter, its long side across.
        const float width = float(std::max(picture->width, picture->height));
        const float height = float(std::min(picture->width, picture->height));
        Vec2 window, offset;
        windowArea(shape, policy, window, offset);
        const float scale = std::max(window.x / width, window.y / height);
        const Vec2 centre{window.x / 2 - offset.x, window.y / 2 - offset.y};
        const FractionBox& f = picture->subject;
        Box subject;
        subject.minX = centre.x + (f.left - 0.5f) * width * scale;
        subject.maxX = centre.x + (f.right - 0.5f) * width * scale;
        subject.minY = centre.y - (f.bottom - 0.5f) * height * scale;
        subject.maxY = centre.y - (f.top - 0.5f) * height * scale;
        const std::string what = std::string("the subject of the launch picture ") + name;
        if (!visible.contains(subject))
            return what + " reaches outside the visible area: the window crops it";
        for (const Placed& text : shown)
            if (text.kind == Kind::label && text.box.intersects(subject))
                return text.what + " covers " + what;
        // The bar: 400 x 4 points at 50 above the bottom, centred on the general settings' own design
        // width (1156 in landscape).
        constexpr float designWidth = 1156;
        if (boxAround({designWidth / 2, 50}, {400, 4}).intersects(subject))
            return "the loading bar covers " + what;
        return {};
    }

    const Game& m_game;
    const TextMeasure& m_measure;
    std::string& m_error;
    std::unordered_map<Id, const Entry*> m_index;
    int m_characters = 0;
    std::string m_longestName;
    // The largest picture of a character in the selector.
    Vec2 m_iconSize{0, 0};
    int m_ownPolicy = 3;
    mutable float m_selectorSpread = 100;
};

} // namespace

const std::vector<ScreenShape>& screenShapes()
{
    static const std::vector<ScreenShape> shapes = {
        {"3:2", 960, 640},      {"4:3", 2048, 1536},    {"16:10", 1280, 800},       {"16:9", 1920, 1080},
        {"19.5:9", 2532, 1170}, {"2.16:1", 2160, 1000}, {"3:1", 1200, 400, true}, {"3.75:1", 1500, 400, true}};
    return shapes;
}

int policyForScreenAdjustment(int adjustment)
{
    return adjustment == 0 ? 1 : adjustment == 2 ? 4 : 3;
}

const std::vector<int>& layoutPolicies()
{
    // Cover, fixed height and fixed width: the three the screen adjustment chooses from.
    static const std::vector<int> policies = {1, 3, 4};
    return policies;
}

std::string policyName(int policy)
{
    // The general settings' "screenAdjustment" picks the policy: 0 cover, 2 fixed width, any
    // other value fixed height.
    switch (policy) {
    case 1:
        return "cover resolution policy (screenAdjustment 0)";
    case 3:
        return "fixed height resolution policy (screenAdjustment 1)";
    case 4:
        return "fixed width resolution policy (screenAdjustment 2)";
    default:
        return "resolution policy " + std::to_string(policy);
    }
}

void visibleArea(const ScreenShape& shape, int policy, Vec2& origin, Vec2& size)
{
    const float scaleX = shape.width / kLayoutWidth;
    const float scaleY = shape.height / kLayoutHeight;
    if (policy == 1) {
        const float scale = std::max(scaleX, scaleY);
        size = {shape.width / scale, shape.height / scale};
        origin = {(kLayoutWidth - size.x) / 2, (kLayoutHeight - size.y) / 2};
    } else if (policy == 3) {
        const float width = std::ceil(shape.width / scaleY);
        size = {width, kLayoutHeight};
        origin = {-(width - kLayoutWidth) * 0.5f, 0};
    } else {
        const float height = std::ceil(shape.height / scaleX);
        size = {kLayoutWidth, height};
        origin = {0, -(height - kLayoutHeight) * 0.5f};
    }
}

void windowArea(const ScreenShape& shape, int policy, Vec2& window, Vec2& contentOffset)
{
    const float scaleX = shape.width / kLayoutWidth;
    const float scaleY = shape.height / kLayoutHeight;
    window = {kLayoutWidth, kLayoutHeight};
    contentOffset = {0, 0};
    if (policy == 3) {
        window.x = std::ceil(shape.width / scaleY);
        contentOffset.x = (window.x - kLayoutWidth) * 0.5f;
    } else if (policy == 4) {
        window.y = std::ceil(shape.height / scaleX);
        contentOffset.y = (window.y - kLayoutHeight) * 0.5f;
    }
}

bool checkScreenLayouts(const Game& game, const TextMeasure& measure, std::string& error)
{
    return LayoutChecker(game, measure, error).run();
}

} // namespace samplegen
