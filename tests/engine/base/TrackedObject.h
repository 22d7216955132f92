#pragma once
// A test object that records its destruction, so tests can check release order and lifetimes.
#include <string>
#include <vector>

#include "engine/base/GEObject.h"

namespace testsupport {

class TrackedObject : public ge::GEObject {
public:
    TrackedObject(std::string name, std::vector<std::string>* destroyed)
        : m_name(std::move(name)), m_destroyed(destroyed)
    {
    }
    ~TrackedObject() override
    {
        if (m_destroyed)
            m_destroyed->push_back(m_name);
    }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
    std::vector<std::string>* m_destroyed;
};

} // namespace testsupport
