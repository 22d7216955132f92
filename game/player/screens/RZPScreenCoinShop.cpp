/*
 * Lays out the coin shop's purchase buttons in rows and closes up the gaps that hidden offers
 * leave. init loads the shop's model, runs the base init, schedules update, binds the back button,
 * adds the custom vectors, starts the music and arranges the rows once. Each update compares the
 * purchase buttons' visibility, in node-map order, with m_arrangedFor and arranges again on any
 * difference, and visibleAreaDidChange arranges again after the base has placed the elements for
 * the new window. arrangeRows is the one place that sets the purchase buttons' positions.
 */
#include "game/player/screens/RZPScreenCoinShop.h"

#include <algorithm>
#include <cmath>

#include "game/model/interface/RZModelObjectButton.h"
#include "game/player/objects/interface/RZPObjectButtonPurchase.h"

using namespace ge;

namespace {

// Buttons whose slots lie closer than this in height stand in one row (points).
constexpr float kSameRow = 1.0f;

// One purchase button and its model slot, gathered by arrangeRows for sorting and grouping.
struct Offer {
    RZPObjectButtonPurchase* button;
    // Where the button's model places it on this window (its edge kept, when it sticks to one).
    GEPoint slot;
};

} // namespace

RZPScreenCoinShop::RZPScreenCoinShop() = default;

RZPScreenCoinShop::~RZPScreenCoinShop() = default;

bool RZPScreenCoinShop::init()
{
    // A shop whose model has no children is not made.
    if (!load("RZPScreenCoinShop"))
        return false;
    if (!RZPScreen::init())
        return false;
    schedule(schedule_selector(RZPScreenCoinShop::update));
    bindButton("kBackButton", object_selector(RZPScreenCoinShop::defaultBackActionHandler));
    addCustomVectors();
    playBackgroundMusic();
    arrangeRows();
    return true;
}

void RZPScreenCoinShop::update(float dt)
{
    RZPScreen::update(dt);
    // Built the same way and in the same order as m_arrangedFor in arrangeRows, so any shown or
    // hidden offer, or a change in the number of purchase buttons, makes the vectors differ.
    std::vector<bool> shown;
    for (const auto& [model, node] : m_nodeMap)
        if (geDynamicCast<RZPObjectButtonPurchase>(node))
            shown.push_back(node->isVisible());
    if (shown != m_arrangedFor)
        arrangeRows();
}

void RZPScreenCoinShop::visibleAreaDidChange(GEObject* sender)
{
    RZPScreen::visibleAreaDidChange(sender);
    arrangeRows();
}

void RZPScreenCoinShop::arrangeRows()
{
    std::vector<Offer> offers;
    m_arrangedFor.clear();
    for (const auto& [model, node] : m_nodeMap) {
        auto* button = geDynamicCast<RZPObjectButtonPurchase>(node);
        auto* buttonModel = geDynamicCast<RZModelObjectButton>(model);
        // Only nodes that are purchase buttons made from button models take part; every other node
        // keeps its place.
        if (!button || !buttonModel)
            continue;
        m_arrangedFor.push_back(button->isVisible());
        // The slot is recomputed from the model each time, so after a window change it follows the
        // new visible area.
        offers.push_back({button, buttonModel->isStickToEdge() ? buttonModel->autoAlignedPosition(0.0f)
                                                               : buttonModel->position(0.0f)});
    }
    // Sorting by x makes every row left to right; the sort is stable, so equal x keeps node-map
    // order.
    std::stable_sort(offers.begin(), offers.end(),
                     [](const Offer& a, const Offer& b) { return a.slot.x < b.slot.x; });

    std::vector<bool> placed(offers.size(), false);
    for (size_t first = 0; first < offers.size(); first++) {
        if (placed[first])
            continue;
        // The row of this offer, left to right.
        std::vector<Offer*> row;
        // A row is every not-yet-placed offer whose height is within kSameRow of the first offer's
        // height, not of its neighbour's; offers before first are already placed, so starting at
        // first misses none.
        for (size_t i = first; i < offers.size(); i++) {
            if (!placed[i] && std::fabs(offers[i].slot.y - offers[first].slot.y) < kSameRow) {
                row.push_back(&offers[i]);
                placed[i] = true;
            }
        }
        std::vector<Offer*> shown;
        for (Offer* offer : row)
            if (offer->button->isVisible())
                shown.push_back(offer);
        // Every offer of the row goes back to its own slot first, so a row that shows in full
        // again returns to the model layout, and hidden offers stay at their slots.
        for (Offer* offer : row)
            offer->button->setPosition(offer->slot);
        // With no offer or every offer shown there is nothing to close up. This check also keeps
        // the row at two or more offers, so the step below never divides by zero.
        if (shown.empty() || shown.size() == row.size())
            continue;
        const float left = row.front()->slot.x;
        const float right = row.back()->slot.x;
        // Example: slots at x 100, 200, 300 and 400 with two shown give step 100 and centre 250;
        // the offsets are -0.5 and 0.5, so the two shown offers go to 200 and 300.
        const float step = (right - left) / static_cast<float>(row.size() - 1);
        const float centre = (left + right) / 2.0f;
        for (size_t i = 0; i < shown.size(); i++) {
            const float offset = static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2.0f;
            shown[i]->button->setPosition(GEPoint(centre + offset * step, shown[i]->slot.y));
        }
    }
}
