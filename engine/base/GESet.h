#pragma once
// A retaining set of objects ordered by address (the touch sets of the GL view).
#include <set>

#include "engine/base/GEObject.h"

namespace ge {

class GESet : public GEObject {
public:
    using Members = std::set<GEObject*>;

    GESet();
    GESet(const GESet& other);
    ~GESet() override;

    static GESet* create();

    // Both make a new set (count 1, not autoreleased) holding the same members.
    GESet* copy();
    GESet* mutableCopy();

    int count() const { return static_cast<int>(m_pSet.size()); }
    void addObject(GEObject* object);
    void removeObject(GEObject* object);
    void removeAllObjects();
    bool containsObject(GEObject* object) const;
    // Any member (the lowest address), or null when empty.
    GEObject* anyObject() const;

    Members::const_iterator begin() const { return m_pSet.begin(); }
    Members::const_iterator end() const { return m_pSet.end(); }

    void acceptVisitor(GEDataVisitor& visitor) override;

private:
    Members m_pSet;
};

} // namespace ge
