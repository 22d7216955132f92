#pragma once
// A label model's bitmap-font text on a screen or in a level, bound to a value of the player's
// progress (score, best score, coins, coins of the run, best coins of a run) or to the loading
// progress; its placement and opacity follow the model's animated attributes over time. Type 0x40:
// the camera never deletes it. The label is the child with tag 123.
#include "engine/base/GEString.h"
#include "game/player/objects/RZPObject.h"

class RZModelObjectLabel;

class RZPObjectText : public RZPObject {
public:
    static constexpr int kLabelTag = 123;

    // Null for a null model; otherwise a text bound to the model's "Action" key. Autoreleased.
    static RZPObjectText* create(RZModelObjectLabel* model);

    explicit RZPObjectText(RZModelObjectLabel* model);
    ~RZPObjectText() override;

    // Time, placement from the model at that time, and the bound value's text.
    void update(float dt) override;
    virtual RZModelObjectLabel* model();
    // A text that sticks to an edge of the visible area takes its place there again (at the
    // model's current time): the visible area has changed. Other texts stay where they are.
    void placeForVisibleArea();

    const ge::GEString& binding() const { return m_sBinding; }

private:
    // The value the text shows, read once from the binding key.
    enum class Binding { None, LoadingCounter, Score, BestScore, Coins, CoinsSession, BestCoinsSession };
    static Binding bindingFor(RZModelObjectLabel* model);
    static bool boundText(Binding binding, const RZModelObjectLabel* model, std::string* text);

    ge::GEString m_sBinding;
    Binding m_eBinding = Binding::None;
    float m_fTime;
    RZModelObjectLabel* m_pLabelModel;
};
