#pragma once
// Objects that box one number: GEBool, GEInteger, GEFloat and GEDouble. They can be copied, so
// containers holding them copy deeply without losing entries.
#include "engine/base/GEDataVisitor.h"
#include "engine/base/GEObject.h"

namespace ge {

template <typename Derived, typename Value>
class GEValueBox : public GEObject {
public:
    explicit GEValueBox(Value value) : m_value(value) {}

    Value getValue() const { return m_value; }

    static Derived* create(Value value)
    {
        auto* box = new Derived(value);
        box->autorelease();
        return box;
    }

    GEObject* copyWithZone(GEZone*) override { return new Derived(m_value); }
    void acceptVisitor(GEDataVisitor& visitor) override { visitor.visit(static_cast<Derived*>(this)); }

private:
    Value m_value;
};

class GEBool : public GEValueBox<GEBool, bool> {
public:
    using GEValueBox::GEValueBox;
};

class GEInteger : public GEValueBox<GEInteger, int> {
public:
    using GEValueBox::GEValueBox;
};

class GEFloat : public GEValueBox<GEFloat, float> {
public:
    using GEValueBox::GEValueBox;
};

class GEDouble : public GEValueBox<GEDouble, double> {
public:
    using GEValueBox::GEValueBox;
};

} // namespace ge
