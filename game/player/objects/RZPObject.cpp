#include "game/player/objects/RZPObject.h"

#include <algorithm>

#include "engine/base/GEArray.h"
#include "game/player/objects/components/RZComponent.h"

using namespace ge;

RZPObject::RZPObject()
    : m_eState(RZPObjectStateRest), m_uType(RZPObjectTypeNone), m_bSpawner(false), m_bWokenUp(false),
      m_pBody(nullptr), m_pCameraNode(nullptr), m_bDeletionRequested(false)
{
}

RZPObject::~RZPObject()
{
    if (m_pWeakAnchor)
        *m_pWeakAnchor = nullptr;
    for (RZComponent* component : m_components)
        delete component;
    m_components.clear();
}

void RZPObject::update(float dt)
{
    for (RZComponent* component : m_components)
        component->update(dt);
    // By index over the current count: a child added during the pass is updated in the same pass.
    // A child that leaves during its own update does not make the walk skip the sibling that moves
    // into its place.
    for (unsigned int i = 0; m_pChildren && i < m_pChildren->count();) {
        GEObject* child = m_pChildren->objectAtIndex(i);
        child->retain();
        child->update(dt);
        const bool left = !m_pChildren || !m_pChildren->containsObject(child);
        child->release();
        if (!left)
            i++;
    }
}

void RZPObject::updateThreaded() {}

void RZPObject::setState(RZPObjectState state)
{
    m_eState = state;
    for (RZComponent* component : m_components)
        component->parentDidUpdateSate();
}

GERect RZPObject::contentRect()
{
    GEPoint position = m_obPosition;
    if (m_pParent && m_pParent != m_pCameraNode) {
        if (m_pCameraNode) {
            // Through the world: the parent may be turned or scaled, and the camera moves.
            GEPoint world = __GEPointApplyAffineTransform(m_obPosition, m_pParent->nodeToWorldTransform());
            position = __GEPointApplyAffineTransform(world, m_pCameraNode->worldToNodeTransform());
        } else {
            position = __GEPointApplyAffineTransform(m_obPosition, m_pParent->nodeToParentTransform());
        }
    }
    return GERect(position.x - 50.0f, position.y - 50.0f, 100.0f, 100.0f);
}

void RZPObject::wakeUp() {}

b2AABB RZPObject::physicsBoundingBox()
{
    b2AABB box;
    box.lowerBound.SetZero();
    box.upperBound.SetZero();
    if (!m_pBody)
        return box;
    b2Fixture* fixture = m_pBody->GetFixtureList();
    b2AABB fixtureBox;
    // The first fixture's first proxy; a fixture without a proxy (disabled body) has no box.
    if (fixture && rzFixtureAABB(fixture, 0, &fixtureBox))
        box = fixtureBox;
    return box;
}

void RZPObject::setSpawner(bool spawner)
{
    m_bSpawner = spawner;
}

float RZPObject::damage()
{
    return 0.0f;
}

float RZPObject::health()
{
    return 0.0f;
}

void RZPObject::setHealth(float) {}

bool RZPObject::isBatchNode()
{
    return true;
}

bool RZPObject::isCastShadow()
{
    return true;
}

GEPoint RZPObject::fitVector(GEPoint point, const b2AABB& box)
{
    point.x = std::min(std::max(point.x, box.lowerBound.x), box.upperBound.x);
    point.y = std::min(std::max(point.y, box.lowerBound.y), box.upperBound.y);
    return point;
}

void RZPObject::addComponent(RZComponent* component)
{
    if (component)
        m_components.push_back(component);
}

bool RZPObject::applyDeletionRequest()
{
    if (!m_bDeletionRequested.exchange(false, std::memory_order_acq_rel))
        return false;
    setState(RZPObjectStateDelete);
    return true;
}

void RZPObject::takeThreadedSnapshot()
{
    m_snapshot.type = m_uType;
    m_snapshot.state = m_eState;
    m_snapshot.position = getPosition();
    m_snapshot.contentRect = contentRect();
}

const std::shared_ptr<RZPObject*>& RZPObject::weakAnchor()
{
    if (!m_pWeakAnchor)
        m_pWeakAnchor = std::make_shared<RZPObject*>(this);
    return m_pWeakAnchor;
}
