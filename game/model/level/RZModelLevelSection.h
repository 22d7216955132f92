#pragma once
// A stretch of the course: its placed objects (children) and the joints between them (child
// linkers). The game field picks the next section by the distance travelled, honouring each
// section's distance window, play cooldown and its muted, solo and initial flags.
#include <cstdint>

#include "engine/base/GERetained.h"

#include "game/model/RZModel.h"

class RZModelLevelSection : public RZModel {
public:
    explicit RZModelLevelSection(const ge::GEString& name = "Untitled");
    ~RZModelLevelSection() override;

    // The base reading, then "muted", "solo" and "initSection" (booleans; missing is false).
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    // "children" (placed objects) and "childLinkers" (linkers), in order; other ids are skipped
    // with a log line, unknown ids silently.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getDictionary() override;
    ge::GEDictionary* getConnectionsDictionary() override;
    // A deep copy placed right after this section in the controller's list of sections: every
    // child that can be copied, and every linker whose two ends were both copied (joined to the
    // copies). Its name is this section's; play cooldown and flags start afresh. Autoreleased.
    virtual RZModelLevelSection* duplicated();

    // Values at time 0; the cooldown truncated toward zero.
    float activeDistanceStart() const;
    float activeDistanceEnd() const;
    float width() const;
    int playCooldown() const;
    int playCooldownCounter() const { return m_nPlayCooldownCounter; }
    void setPlayCooldownCounter(int counter) { m_nPlayCooldownCounter = counter; }
    bool isMuted() const { return m_bMuted; }
    bool isSolo() const { return m_bSolo; }
    bool isInitSection() const { return m_bInitSection; }
    // The arrays themselves: RZModelObject children and RZModelLinker linkers.
    ge::GEArray* children() const { return m_pChildren; }
    ge::GEArray* childLinkers() const { return m_pChildLinkers; }

private:
    RZPAttributeFloat* m_pStartDistance;
    RZPAttributeFloat* m_pEndDistance;
    RZPAttributeFloat* m_pPlayCooldown;
    RZPAttributeFloat* m_pWidth;
    bool m_bInitSection;
    bool m_bMuted;
    bool m_bSolo;
    int32_t m_nPlayCooldownCounter;
    ge::GERetained<ge::GEArray> m_pChildren;
    ge::GERetained<ge::GEArray> m_pChildLinkers;
};
