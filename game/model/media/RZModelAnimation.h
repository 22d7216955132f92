#pragma once
// A composed animation: placed objects (most often images whose "Image" is a multi-frame sprite
// container) drawn together in the order of their z depth, with a duration, a speed and a looped
// flag. Characters, obstacles, power-ups, icons and jump components refer to it through
// Animation attributes; the runtime's animation object builds the nodes.
#include "engine/base/GERetained.h"

#include "game/model/RZModel.h"

class RZModelObject;

class RZModelAnimation : public RZModel {
public:
    RZModelAnimation();
    ~RZModelAnimation() override;

    // The base reading, then "duration" (not a finite number: 0), "animationSpeed" (0, or
    // anything that is not a finite number, counts as 1 so that the speed never divides by zero;
    // beyond +-100 it is clamped) and "looped" (missing or empty is true). Bad numbers are logged.
    void initWithDictionary(ge::GEDictionary* dictionary) override;
    // "children" only: each id of a placed object, in order, then sorted by z depth (equal depths
    // keep their data order). A child that is not a placed object has no depth to sort by: it is
    // skipped with a log line.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getDictionary() override;
    ge::GEDictionary* getConnectionsDictionary() override;
    // Forwards to every child (not to its own attributes).
    void update(float dt) override;
    // Cleans every child, then the base cleanup.
    void cleanup() override;

    // True when the animation has placed objects to draw. The first call that finds none logs it
    // (once per animation: the runtime asks whenever it builds the animation's nodes).
    bool hasFrames() const;
    unsigned int childrenCount() const;
    // The child at the index (0 ... count - 1), or null outside.
    RZModelObject* childAt(unsigned int index) const;
    ge::GEArray* children() const { return m_pChildren; }
    float animationSpeed() const { return m_fAnimationSpeed; }
    float duration() const { return m_fDuration; }
    bool isLooped() const { return m_bLooped; }
    void setLooped(bool looped) { m_bLooped = looped; }

private:
    float m_fAnimationSpeed;
    float m_fDuration;
    // RZModelObject children.
    ge::GERetained<ge::GEArray> m_pChildren;
    bool m_bLooped;
    // Set once the missing frames have been logged.
    mutable bool m_bNoFramesLogged;
};
