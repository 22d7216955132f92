#pragma once
// The coin-shop overlay (z 10000): its purchase buttons and the shared buttons do the work; back
// closes it.
//
// Purchase buttons laid out side by side (at one height) form a row of offers. An offer that is not
// shown (one shown on every Nth visit only, a video offer without a video, the removal of ads once
// bought) would leave an empty slot in its row: the shown offers of the row close up instead, one
// slot apart, centred where the whole row is centred. They are arranged when the shop is built,
// whenever an offer comes or goes, and again for a new window shape.
#include <vector>

#include "game/player/screens/RZPScreen.h"

class RZPObjectButtonPurchase;

class RZPScreenCoinShop : public RZPScreen {
public:
    RZPScreenCoinShop();
    ~RZPScreenCoinShop() override;

    // Model, base init, schedule, back button, custom vectors, music; the rows arranged.
    bool init() override;
    // The screen update; the rows arranged again when an offer came or went.
    void update(float dt) override;
    // The screen's elements for the new window, then the rows.
    void visibleAreaDidChange(ge::GEObject* sender = nullptr) override;

private:
    // Places every purchase button: at its own slot while its whole row shows, else closed up.
    void arrangeRows();

    // The purchase buttons' visibility when the rows were last arranged, in node-map order.
    std::vector<bool> m_arrangedFor;
};
