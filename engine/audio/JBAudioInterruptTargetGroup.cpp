/*
 * Keeps a list of interrupt targets and passes each change of mute or enabled on to all of them.
 * Members that are engine objects are retained while they belong to the group and released when
 * they leave it or when the group is destroyed.
 */
#include "engine/audio/JBAudioInterruptTargetGroup.h"

#include <algorithm>

namespace ge {

JBAudioInterruptTargetGroup::JBAudioInterruptTargetGroup()
{
    children_.reserve(32);
}

JBAudioInterruptTargetGroup::~JBAudioInterruptTargetGroup()
{
    for (JBAudioInterruptProtocol* child : children_) {
        if (GEObject* object = dynamic_cast<GEObject*>(child))
            object->release();
    }
}

void JBAudioInterruptTargetGroup::addAudioInterruptTarget(JBAudioInterruptProtocol* target)
{
    if (!target)
        return;
    // The member takes the group's current values before it joins, so it agrees with the group
    // from the start.
    target->setMute(mute_);
    target->setEnabled(enabled_);
    if (GEObject* object = dynamic_cast<GEObject*>(target))
        object->retain();
    // Duplicates are not checked: a target added twice is listed and retained twice, and needs two
    // removals.
    children_.push_back(target);
}

void JBAudioInterruptTargetGroup::removeAudioInterruptTarget(JBAudioInterruptProtocol* target)
{
    auto found = std::find(children_.begin(), children_.end(), target);
    if (found == children_.end())
        return;
    // Only the first matching entry goes, so one retain is balanced by one release.
    children_.erase(found);
    if (GEObject* object = dynamic_cast<GEObject*>(target))
        object->release();
}

void JBAudioInterruptTargetGroup::setMute(bool mute)
{
    // An unchanged value returns here and never reaches the members.
    if (mute == mute_)
        return;
    mute_ = mute;
    for (JBAudioInterruptProtocol* child : children_)
        child->setMute(mute);
}

void JBAudioInterruptTargetGroup::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    for (JBAudioInterruptProtocol* child : children_)
        child->setEnabled(enabled);
}

} // namespace ge
