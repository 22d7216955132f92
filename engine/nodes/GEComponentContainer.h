#pragma once
// Components: named behaviours attached to a node and updated with it. The container belongs to
// its node; it creates its dictionary on the first add, which also schedules the node's update.
// No component type exists in this system, so containers stay empty.
#include <string>

#include "engine/base/GEObject.h"

namespace ge {

class GEDictionary;
class GENode;

class GEComponent : public GEObject {
public:
    GEComponent();
    ~GEComponent() override;

    virtual bool init();
    // Called after the component was added to its owner, and before it is removed.
    virtual void onEnter();
    virtual void onExit();
    void update(float dt) override;

    const char* getName() const { return m_strName.c_str(); }
    void setName(const char* name) { m_strName = name ? name : ""; }
    GENode* getOwner() const { return m_pOwner; }
    void setOwner(GENode* owner) { m_pOwner = owner; }

protected:
    GENode* m_pOwner; // not retained
    std::string m_strName;
};

class GEComponentContainer {
public:
    explicit GEComponentContainer(GENode* owner);
    virtual ~GEComponentContainer();

    virtual GEComponent* get(const char* name) const;
    // False for a null component, a nameless one, or a name that is taken.
    virtual bool add(GEComponent* component);
    virtual bool remove(const char* name);
    virtual void removeAll();
    // update(dt) on every component.
    virtual void visit(float dt);
    // True unless the dictionary exists and holds at least one component.
    bool isEmpty() const;

private:
    GEDictionary* m_pComponents;
    GENode* m_pOwner;
};

} // namespace ge
