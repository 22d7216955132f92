#pragma once
// The engine's callbacks: a target object plus a pointer to one of its member functions. The
// target is not retained by the callback; whoever stores one keeps the target alive itself (the
// scheduler retains timer targets, menu items and observers rely on their owners). A callback
// with a null member pointer is no callback. Virtual member functions dispatch virtually.
//
// Member functions of classes derived from GEObject are turned into the GEObject member types
// with the *_selector macros below, e.g. schedule_selector(MyScreen::step).
#include "engine/base/GEObject.h"

namespace ge {

// Takes the elapsed seconds: timers and GENode::schedule.
using ScheduleFunction = void (GEObject::*)(float);
// Takes one sender object: menu items, notification observers, button callbacks.
using ObjectFunction = void (GEObject::*)(GEObject*);
// Takes nothing: animation-end callbacks, the ad controller's target.
using VoidFunction = void (GEObject::*)();

template <typename Function>
struct GECallback {
    GEObject* target = nullptr;
    Function function = nullptr;

    GECallback() = default;
    GECallback(GEObject* target, Function function) : target(target), function(function) {}

    // True when there is something to call: a member function and a target to call it on.
    explicit operator bool() const { return function != nullptr && target != nullptr; }
    bool operator==(const GECallback& other) const
    {
        return target == other.target && function == other.function;
    }

    template <typename... Args>
    void operator()(Args&&... args) const
    {
        if (function && target)
            (target->*function)(static_cast<Args&&>(args)...);
    }
};

using ScheduleSelector = GECallback<ScheduleFunction>;
using ObjectSelector = GECallback<ObjectFunction>;
using VoidSelector = GECallback<VoidFunction>;

} // namespace ge

#define schedule_selector(method) static_cast<ge::ScheduleFunction>(&method)
#define object_selector(method) static_cast<ge::ObjectFunction>(&method)
#define void_selector(method) static_cast<ge::VoidFunction>(&method)
