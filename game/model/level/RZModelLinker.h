#pragma once
// Ties two placed objects of a level section together: the runtime either attaches object B to
// object A or joins their bodies with a revolute joint whose motor turns at minus "Speed".
#include "game/model/RZModel.h"

class RZModelLinker : public RZModel {
public:
    RZModelLinker();

    // "objectA" and "objectB": an id above 0 names the linked placed object (null when none has
    // it; a model of another kind is refused with a log line); 0, a negative or non-numeric text,
    // or a missing key leave that end null.
    void initConnectionsWithDictionary(ge::GEDictionary* dictionary) override;
    void appendDataKeys(std::vector<const char*>& keys) const override;
    ge::GEDictionary* getConnectionsDictionary() override;
    // A copy registered under a fresh id, linking the same two models. Autoreleased.
    virtual RZModelLinker* duplicated();

    // Values at time 0.
    float speed() const;
    float torque() const;
    // The motor follows the input controller's motor actions instead of turning by itself.
    bool isControlled() const;

    // The linked models (not retained): A is the parent or first body, B the attached object or
    // second body.
    RZModel* objectA;
    RZModel* objectB;

private:
    RZPAttributeFloat* m_pSpeed;
    RZPAttributeFloat* m_pTorque;
    RZPAttributeBoolean* m_pButtonActivated;
};
