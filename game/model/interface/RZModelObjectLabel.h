#pragma once
// A text on a screen or in a level: a fixed text of the data, or a live number (score, best
// score, coins, coins of the run, best coins of a run, the loading percentage) followed by a
// suffix. The model builds the label node itself, always with the first font model of the game.
// The data's "RZModelObjectVector" entries make this class too.
#include "game/model/objects/RZModelObject.h"

namespace ge {
class GELabelBMFont;
}

// "Action", read through the class's key table: the fixed text ("kCustomVector")
// or the number shown; Unknown for a key the class does not offer.
enum class RZLabelAction { Unknown = -1, Custom, Score, BestScore, Coins, CoinsSession, BestCoinsSession };
// "Alignment": Unknown for a key the class does not offer.
enum class RZLabelAlignment { Unknown = -1, Left, Center, Right };

class RZModelObjectLabel : public RZModelObject {
public:
    RZModelObjectLabel();

    // RZModelObject's reading, the visibility rule (updateAttributesVisibility), then a non-empty
    // "calculatedSize".
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    // The base's plus "calculatedSize" for a fixed, non-empty text whose size is not 100 x 100.
    ge::GEDictionary* getDictionary() override;
    // Authoring: an edit of "Action" re-runs the visibility rule.
    void attributeDidUpdated(RZPAttribute* attribute) override;
    RZModelObject* duplicated() override;
    // The calculated size for a fixed, non-empty text when a font is loaded; otherwise it becomes
    // and answers 100 x 100.
    ge::GESize contentSize() const override;

    // The label node of the first font model, placed, turned, scaled and aligned, with the fixed
    // text set; null without a font model or when its file cannot be read. Like the font's label,
    // the CALLER OWNS it (count 1, not autoreleased).
    ge::GELabelBMFont* getLabel() const;
    // 1 (centred) for a fixed text whatever "Alignment" holds; else 0 left, 2 right, 1 for any
    // other key.
    int alignmentValue() const;
    ge::GEString suffix() const;
    ge::GEString text() const;
    // kCustomVector, kScoreVector, ... (the runtime also knows kLoadingCounter).
    ge::GEString action() const;
    RZLabelAction actionKind() const;
    bool isStickToEdge() const;
    // "Text" shown and "Alignment" hidden for a fixed text, the other way round for a number;
    // "Suffix" and "Tracking" always shown.
    void updateAttributesVisibility();

private:
    bool isFixedText() const;

    RZPAttributeEnum* m_pAction;
    RZPAttributeEnum* m_pAlignment;
    RZPAttributeString* m_pSuffix;
    RZPAttributeString* m_pText;
    RZPAttributeFloat* m_pTracking;
    RZPAttributeBoolean* m_pStickToEdge;
    mutable ge::GESize m_calculatedSize;
};
