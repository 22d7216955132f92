#pragma once
// Things whose sound can be muted and enabled as one (engines, sources, long-audio channels),
// and a group that passes its mute and enable to every member.
#include <vector>

#include "engine/base/GEObject.h"

namespace ge {

class JBAudioInterruptProtocol {
public:
    virtual ~JBAudioInterruptProtocol() = default;
    virtual bool mute() = 0;
    virtual void setMute(bool mute) = 0;
    virtual bool enabled() = 0;
    virtual void setEnabled(bool enabled) = 0;
};

class JBAudioInterruptTargetGroup : public GEObject, public JBAudioInterruptProtocol {
public:
    JBAudioInterruptTargetGroup();
    ~JBAudioInterruptTargetGroup() override;
    bool init() { return true; }

    // The member gets the group's mute and enabled values, then joins (retained when it is an
    // engine object).
    void addAudioInterruptTarget(JBAudioInterruptProtocol* target);
    // Removes that very object.
    void removeAudioInterruptTarget(JBAudioInterruptProtocol* target);

    bool mute() override { return mute_; }
    void setMute(bool mute) override;
    bool enabled() override { return enabled_; }
    void setEnabled(bool enabled) override;

private:
    bool mute_ = false;
    bool enabled_ = true;
    std::vector<JBAudioInterruptProtocol*> children_;
};

} // namespace ge
