#pragma once
// A placed copy of another placed object, named by reference: the runtime makes the object of the
// reference model and gives it the instance's own variated position, rotation and scale.
#include "game/model/objects/RZModelObject.h"

class RZModelObjectInstance : public RZModelObject {
public:
    explicit RZModelObjectInstance(const ge::GEString& className);

    // The base pass, then "reference" (a non-empty id text). Only a placed object is taken, and
    // never one whose own references lead back to this instance (which would make the runtime
    // recurse without end): both are refused with a log line.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    // The base's plus "reference" ("%d") when one is set.
    ge::GEDictionary* getConnectionsDictionary() override;
    // The object's copy, then the reference (under the same checks).
    void match(RZModel* other) override;
    RZModelObject* duplicated() override;
    // The reference model's image; null without a reference.
    RZModelSpriteContainer* sprite() const override;

    RZModelObject* referenceModel() const { return m_pReference; }
    // Sets the reference under the checks above; false (nothing changed) when refused.
    bool setReferenceModel(RZModel* reference);

private:
    // Not retained: data models live as long as the data.
    RZModelObject* m_pReference;
};
