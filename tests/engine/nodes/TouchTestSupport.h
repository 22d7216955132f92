#pragma once
// Touch handlers that record what reaches them, and touches made by hand, for the dispatcher,
// layer and menu tests. Touches are injected straight into the dispatcher (or the view), the way
// the GL view hands them over.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/GESet.h"
#include "engine/nodes/GETouch.h"
#include "engine/nodes/GETouchDelegateProtocol.h"

namespace enginetest {

// Logs "<name>.<call>#<touch id>" (single touches) or "<name>.<call>[ids]" (sets, ids sorted so
// that the log does not depend on the set's address order).
class RecordingTouchDelegate : public ge::GEObject, public ge::GETouchDelegate {
public:
    static RecordingTouchDelegate* create(const std::string& name, std::vector<std::string>* log, bool claims = true)
    {
        auto* delegate = new RecordingTouchDelegate(name, log, claims);
        delegate->autorelease();
        return delegate;
    }

    RecordingTouchDelegate(std::string name, std::vector<std::string>* log, bool claims)
        : name(std::move(name)), log(log), claims(claims)
    {
    }

    bool geTouchBegan(ge::GETouch* touch, ge::GEEvent*) override
    {
        add("began", touch);
        if (onBegan)
            onBegan(touch);
        return claims;
    }
    void geTouchMoved(ge::GETouch* touch, ge::GEEvent*) override { add("moved", touch); }
    void geTouchEnded(ge::GETouch* touch, ge::GEEvent*) override
    {
        add("ended", touch);
        if (onEnded)
            onEnded(touch);
    }
    void geTouchCancelled(ge::GETouch* touch, ge::GEEvent*) override { add("cancelled", touch); }
    void geTouchesBegan(ge::GESet* touches, ge::GEEvent*) override { addSet("began", touches); }
    void geTouchesMoved(ge::GESet* touches, ge::GEEvent*) override { addSet("moved", touches); }
    void geTouchesEnded(ge::GESet* touches, ge::GEEvent*) override { addSet("ended", touches); }
    void geTouchesCancelled(ge::GESet* touches, ge::GEEvent*) override { addSet("cancelled", touches); }

    void add(const char* call, ge::GETouch* touch)
    {
        log->push_back(name + "." + call + "#" + std::to_string(touch->getID()));
    }
    void addSet(const char* call, ge::GESet* touches)
    {
        std::vector<int> ids;
        for (ge::GEObject* object : *touches)
            ids.push_back(static_cast<ge::GETouch*>(object)->getID());
        std::sort(ids.begin(), ids.end());
        std::string text = name + "." + call + "[";
        for (size_t i = 0; i < ids.size(); i++)
            text += (i ? "," : "") + std::to_string(ids[i]);
        log->push_back(text + "]");
    }

    std::string name;
    std::vector<std::string>* log;
    bool claims;
    std::function<void(ge::GETouch*)> onBegan;
    std::function<void(ge::GETouch*)> onEnded;
};

// A touch in slot id at a point in view coordinates (design points, origin top-left).
inline ge::GETouch* makeTouch(int id, float x = 0.0f, float y = 0.0f)
{
    auto* touch = new ge::GETouch();
    touch->setTouchInfo(id, x, y);
    touch->autorelease();
    return touch;
}

inline ge::GESet* setOf(std::initializer_list<ge::GETouch*> touches)
{
    ge::GESet* set = ge::GESet::create();
    for (ge::GETouch* touch : touches)
        set->addObject(touch);
    return set;
}

} // namespace enginetest
