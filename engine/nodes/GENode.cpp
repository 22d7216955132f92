/*
 * Implements the scene-graph node. Each node keeps its transform properties, a lazily created
 * array of retained children, and references to the shared scheduler and action manager. Setters
 * only store values and mark the cached transform and its inverse dirty. nodeToParentTransform
 * rebuilds the matrix on demand, and the world transforms chain it up the parents. Children carry
 * a z order and a global arrival number, are sorted lazily at the next visit, and are drawn with
 * negative z before the node's own draw and the rest after. onEnter reaches children before
 * resuming the node, onExit pauses the node before its children, and removal runs exit and cleanup
 * while the array still holds the child.
 */
#include "engine/nodes/GENode.h"

#include <cmath>

#include "engine/math/kmGL.h"
#include "engine/nodes/GEActionManager.h"
#include "engine/nodes/GECamera.h"
#include "engine/nodes/GEComponentContainer.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEGridBase.h"
#include "engine/nodes/GEScheduler.h"

namespace ge {

// Shared by every node; each addChild and reorderChild takes the next value, so a later add or
// reorder sorts after earlier siblings of the same z. It starts at 1, above the 0 that visit gives
// a drawn node.
unsigned int s_globalOrderOfArrival = 1;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The comparison is exact; it serves only to skip anchor maths when the anchor in points is
// precisely (0, 0).
bool isZeroPoint(const GEPoint& point)
{
    return point.x == 0.0f && point.y == 0.0f;
}

} // namespace

GENode* GENode::create()
{
    auto* node = new GENode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

GENode::GENode()
    : m_fRotationX(0.0f), m_fRotationY(0.0f), m_fScaleX(1.0f), m_fScaleY(1.0f), m_fVertexZ(0.0f), m_obPosition(),
      m_fSkewX(0.0f), m_fSkewY(0.0f), m_obAnchorPointInPoints(), m_obAnchorPoint(), m_obContentSize(),
      m_sAdditionalTransform(GEAffineTransformMakeIdentity()), m_sTransform(GEAffineTransformMakeIdentity()),
      m_sInverse(GEAffineTransformMakeIdentity()), m_pCamera(nullptr), m_pGrid(nullptr), m_nZOrder(0),
      m_pChildren(nullptr), m_pParent(nullptr), m_nTag(kGENodeTagInvalid), m_pUserData(nullptr),
      m_pUserObject(nullptr), m_pShaderProgram(nullptr), m_pShaderProgramObject(nullptr), m_eGLServerState(0),
      m_uOrderOfArrival(0), m_pScheduler(nullptr), m_pActionManager(nullptr), m_bRunning(false),
      m_bTransformDirty(true), m_bInverseDirty(true), m_bAdditionalTransformDirty(false), m_bVisible(true),
      m_bIgnoreAnchorPointForPosition(false), m_bReorderChildDirty(false), m_pComponentContainer(nullptr)
{
    // Every node takes the director's scheduler and action manager at construction and holds a
    // reference to each until it is destroyed or they are replaced.
    GEDirector* director = GEDirector::sharedDirector();
    m_pScheduler = director->getScheduler();
    GE_SAFE_RETAIN(m_pScheduler);
    m_pActionManager = director->getActionManager();
    GE_SAFE_RETAIN(m_pActionManager);
    m_pComponentContainer = new GEComponentContainer(this);
}

GENode::~GENode()
{
    // Components first: removing them unschedules the node's update, which needs the scheduler.
    if (m_pComponentContainer)
        m_pComponentContainer->removeAll();
    delete m_pComponentContainer;
    m_pComponentContainer = nullptr;

    // The references taken in the constructor and by the setters are dropped here.
    GE_SAFE_RELEASE(m_pActionManager);
    GE_SAFE_RELEASE(m_pScheduler);
    GE_SAFE_RELEASE(m_pCamera);
    GE_SAFE_RELEASE(m_pGrid);
    GE_SAFE_RELEASE(m_pShaderProgramObject);
    GE_SAFE_RELEASE(m_pUserObject);

    if (m_pChildren) {
        // Children outliving their parent are left without one; they get no exit or cleanup.
        for (GEObject* object : *m_pChildren) {
            if (object)
                static_cast<GENode*>(object)->setParent(nullptr);
        }
        m_pChildren->release();
    }
}

bool GENode::init()
{
    return true;
}

// --- Properties ---------------------------------------------------------------------------------

void GENode::_setZOrder(int zOrder)
{
    m_nZOrder = zOrder;
}

// Stores the z order, then asks the parent to reorder, which also gives the node a new arrival
// number. The array itself is sorted only at the parent's next visit.
void GENode::setZOrder(int zOrder)
{
    _setZOrder(zOrder);
    if (m_pParent)
        m_pParent->reorderChild(this, zOrder);
}

// The scale, position, skew and rotation setters only mark the transform and its inverse dirty;
// nodeToParentTransform rebuilds the matrix when next asked.
void GENode::setScaleX(float scaleX)
{
    m_fScaleX = scaleX;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setScaleY(float scaleY)
{
    m_fScaleY = scaleY;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setScale(float scale)
{
    m_fScaleX = m_fScaleY = scale;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setPosition(const GEPoint& position)
{
    m_obPosition = position;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setPosition(float x, float y)
{
    setPosition(GEPoint(x, y));
}

void GENode::getPosition(float* x, float* y) const
{
    *x = m_obPosition.x;
    *y = m_obPosition.y;
}

void GENode::setPositionX(float x)
{
    setPosition(GEPoint(x, m_obPosition.y));
}

void GENode::setPositionY(float y)
{
    setPosition(GEPoint(m_obPosition.x, y));
}

void GENode::setSkewX(float skewX)
{
    m_fSkewX = skewX;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setSkewY(float skewY)
{
    m_fSkewY = skewY;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setAnchorPoint(const GEPoint& anchorPoint)
{
    // An equal anchor returns early and keeps the cached transform. The anchor in points is the
    // normalised anchor times the content size: anchor (0.5, 0.5) on 200x100 gives (100, 50).
    if (anchorPoint.equals(m_obAnchorPoint))
        return;
    m_obAnchorPoint = anchorPoint;
    m_obAnchorPointInPoints =
        GEPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setContentSize(const GESize& contentSize)
{
    if (contentSize.equals(m_obContentSize))
        return;
    m_obContentSize = contentSize;
    // Recomputed here as well, so the anchor in points follows a size change while the normalised
    // anchor stays the same.
    m_obAnchorPointInPoints =
        GEPoint(m_obContentSize.width * m_obAnchorPoint.x, m_obContentSize.height * m_obAnchorPoint.y);
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setRotation(float rotation)
{
    // Both axes get the same angle, which gives a plain rotation with no shear.
    m_fRotationX = m_fRotationY = rotation;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setRotationX(float rotationX)
{
    m_fRotationX = rotationX;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setRotationY(float rotationY)
{
    m_fRotationY = rotationY;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::ignoreAnchorPointForPosition(bool ignore)
{
    if (ignore == m_bIgnoreAnchorPointForPosition)
        return;
    m_bIgnoreAnchorPointForPosition = ignore;
    m_bTransformDirty = m_bInverseDirty = true;
}

void GENode::setGrid(GEGridBase* grid)
{
    // The new grid is retained before the old one is released, so setting the grid already held
    // never frees it; setUserObject and setShaderProgramObject follow the same order.
    GE_SAFE_RETAIN(grid);
    GE_SAFE_RELEASE(m_pGrid);
    m_pGrid = grid;
}

void GENode::setUserObject(GEObject* userObject)
{
    GE_SAFE_RETAIN(userObject);
    GE_SAFE_RELEASE(m_pUserObject);
    m_pUserObject = userObject;
}

void GENode::setShaderProgramObject(GEGLProgram* program, GEObject* programObject)
{
    GE_SAFE_RETAIN(programObject);
    GE_SAFE_RELEASE(m_pShaderProgramObject);
    m_pShaderProgramObject = programObject;
    // Only the program object is retained; the program pointer is stored as given.
    m_pShaderProgram = program;
}

GECamera* GENode::getCamera()
{
    // Created on first request and owned by the node, which releases it in the destructor.
    if (!m_pCamera)
        m_pCamera = new GECamera();
    return m_pCamera;
}

void GENode::setAdditionalTransform(const GEAffineTransform& additionalTransform)
{
    m_sAdditionalTransform = additionalTransform;
    // The inverse is marked too, so that parentToNodeTransform never returns a stale inverse.
    m_bTransformDirty = m_bInverseDirty = true;
    m_bAdditionalTransformDirty = true;
}

// --- Children -----------------------------------------------------------------------------------

unsigned int GENode::getChildrenCount() const
{
    return m_pChildren ? m_pChildren->count() : 0;
}

GENode* GENode::getChildByTag(int tag) const
{
    if (!m_pChildren)
        return nullptr;
    // Returns the first child in array order with the tag, so with duplicate tags the earliest
    // wins; after a visit the array is in sorted order.
    for (GEObject* object : *m_pChildren) {
        auto* child = static_cast<GENode*>(object);
        if (child && child->m_nTag == tag)
            return child;
    }
    return nullptr;
}

void GENode::insertChild(GENode* child, int zOrder)
{
    // Appends without sorting; the dirty flag makes the next visit sort the array.
    m_bReorderChildDirty = true;
    m_pChildren->addObject(child);
    child->_setZOrder(zOrder);
}

void GENode::addChild(GENode* child, int zOrder, int tag)
{
    if (!child)
        return;
    if (!m_pChildren) {
        // The array is created on the first add, with room for four children.
        m_pChildren = new GEArray();
        m_pChildren->initWithCapacity(4);
    }

    insertChild(child, zOrder);
    child->m_nTag = tag;
    child->setParent(this);
    // With a fresh arrival number, among siblings of equal z the newest child sorts last and so
    // draws on top.
    child->setOrderOfArrival(s_globalOrderOfArrival++);

    // A child added to a running node enters at once, including the transition-finished call, so
    // it matches siblings that entered with the scene.
    if (m_bRunning) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void GENode::addChild(GENode* child, int zOrder)
{
    if (!child)
        return;
    // Keeps the child's current tag; the overload below keeps both its tag and its z order.
    addChild(child, zOrder, child->m_nTag);
}

void GENode::addChild(GENode* child)
{
    if (!child)
        return;
    addChild(child, child->m_nZOrder, child->m_nTag);
}

void GENode::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void GENode::removeFromParentAndCleanup(bool cleanup)
{
    if (m_pParent)
        m_pParent->removeChild(this, cleanup);
}

void GENode::removeChild(GENode* child)
{
    removeChild(child, true);
}

void GENode::removeChild(GENode* child, bool cleanup)
{
    // Null children and children not in this node's array are ignored, so a second removal of the
    // same child does nothing.
    if (!m_pChildren || !child)
        return;
    unsigned int index = m_pChildren->indexOfObject(child);
    if (index == GE_INVALID_INDEX)
        return;
    detachChild(child, cleanup);
    // The exit calls may have changed the array: look the child up again.
    index = m_pChildren->indexOfObject(child);
    if (index != GE_INVALID_INDEX)
        m_pChildren->removeObjectAtIndex(index);
}

void GENode::removeChildByTag(int tag)
{
    removeChildByTag(tag, true);
}

void GENode::removeChildByTag(int tag, bool cleanup)
{
    if (GENode* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void GENode::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void GENode::removeAllChildrenWithCleanup(bool cleanup)
{
    if (!m_pChildren || m_pChildren->count() == 0)
        return;
    // Work on the array's own reference so that exit calls that add or remove children cannot
    // leave it half-walked.
    GEArray* children = m_pChildren;
    children->retain();
    // The count is read again on each pass, so children added by an exit call are walked too;
    // removeAllObjects then drops every entry.
    for (unsigned int i = 0; i < children->count(); i++) {
        auto* child = static_cast<GENode*>(children->objectAtIndex(i));
        if (!child)
            continue;
        if (m_bRunning) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup)
            child->cleanup();
        child->setParent(nullptr);
    }
    children->removeAllObjects();
    children->release();
}

void GENode::detachChild(GENode* child, bool doCleanup)
{
    // The child is still in the array (and so alive) through its exit and cleanup.
    if (m_bRunning) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (doCleanup)
        child->cleanup();
    child->setParent(nullptr);
}

void GENode::reorderChild(GENode* child, int zOrder)
{
    if (!child)
        return;
    // Only marks the parent and renumbers the child; the child moves in the array at the next
    // sortAllChildren.
    m_bReorderChildDirty = true;
    child->setOrderOfArrival(s_globalOrderOfArrival++);
    child->_setZOrder(zOrder);
}

void GENode::sortAllChildren()
{
    if (!m_bReorderChildDirty || !m_pChildren)
        return;
    // Stable insertion sort by z order, then order of arrival: the array is nearly sorted in
    // practice, and equal keys keep their array order.
    GEObject** items = m_pChildren->data->arr;
    int count = static_cast<int>(m_pChildren->data->num);
    // Example: z orders [0, -1, 0] with arrivals [3, 4, 1]. The -1 child moves to the front, then
    // the last child (z 0, arrival 1) moves ahead of the one with arrival 3, giving arrivals [4,
    // 1, 3].
    for (int i = 1; i < count; i++) {
        auto* moving = static_cast<GENode*>(items[i]);
        int j = i - 1;
        while (j >= 0) {
            auto* other = static_cast<GENode*>(items[j]);
            // The moving child goes ahead of the other when its z is smaller, or its z is equal
            // and its arrival number smaller; the first failure stops the shift.
            bool after = moving->m_nZOrder < other->m_nZOrder ||
                         (moving->m_nZOrder == other->m_nZOrder &&
                          moving->m_uOrderOfArrival < other->m_uOrderOfArrival);
            if (!after)
                break;
            items[j + 1] = items[j];
            j--;
        }
        items[j + 1] = moving;
    }
    m_bReorderChildDirty = false;
}

// --- Life cycle ---------------------------------------------------------------------------------

void GENode::onEnter()
{
    // Children enter first; only then does the node resume its scheduled selectors and actions and
    // count as running.
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
            static_cast<GENode*>(m_pChildren->objectAtIndex(i))->onEnter();
    }
    m_pScheduler->resumeTarget(this);
    m_pActionManager->resumeTarget(this);
    m_bRunning = true;
}

void GENode::onEnterTransitionDidFinish()
{
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
            static_cast<GENode*>(m_pChildren->objectAtIndex(i))->onEnterTransitionDidFinish();
    }
}

void GENode::onExitTransitionDidStart()
{
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
            static_cast<GENode*>(m_pChildren->objectAtIndex(i))->onExitTransitionDidStart();
    }
}

void GENode::onExit()
{
    // The reverse of onEnter: the node is paused and marked not running before its children exit.
    m_pScheduler->pauseTarget(this);
    m_pActionManager->pauseTarget(this);
    m_bRunning = false;
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
            static_cast<GENode*>(m_pChildren->objectAtIndex(i))->onExit();
    }
}

void GENode::cleanup()
{
    // The scheduler or the action manager may hold the last reference to this node: keep it
    // alive until its children are cleaned up too.
    retain();
    // Actions and selectors are removed, not paused, and the same is done down the whole subtree.
    stopAllActions();
    unscheduleAllSelectors();
    if (m_pChildren) {
        for (unsigned int i = 0; i < m_pChildren->count(); i++)
            static_cast<GENode*>(m_pChildren->objectAtIndex(i))->cleanup();
    }
    release();
}

// --- Drawing ------------------------------------------------------------------------------------

void GENode::draw()
{
}

// Returns the next index to visit. Example: visiting B in [A, B, C] at index 1, if B removes
// itself the array becomes [A, C] and 1 is returned, so C is visited next rather than skipped.
unsigned int GENode::visitChildAt(unsigned int index)
{
    auto* child = static_cast<GENode*>(m_pChildren->objectAtIndex(index));
    // A child that removes itself during its visit must live until the visit returns.
    child->retain();
    visitChild(child);
    bool stillThere = index < m_pChildren->count() && m_pChildren->objectAtIndex(index) == child;
    child->release();
    return stillThere ? index + 1 : index;
}

void GENode::visit()
{
    // An invisible node skips its own draw and its whole subtree.
    if (!m_bVisible)
        return;
    // The push and the pop at the end keep this node's transform from leaking to its siblings.
    kmGLPushMatrix();

    // An active grid wraps the node and all its children between beforeDraw and afterDraw.
    bool gridActive = m_pGrid && m_pGrid->isActive();
    if (gridActive)
        m_pGrid->beforeDraw();

    transform();

    if (m_pChildren && m_pChildren->count() > 0) {
        // Sorting first puts negative z children at the front. Example: z orders [-1, 0, 2] draw
        // the -1 child, then this node's draw, then the 0 and 2 children.
        sortAllChildren();
        unsigned int i = 0;
        while (i < m_pChildren->count() &&
               static_cast<GENode*>(m_pChildren->objectAtIndex(i))->m_nZOrder < 0)
            i = visitChildAt(i);
        draw();
        while (i < m_pChildren->count())
            i = visitChildAt(i);
    } else {
        draw();
    }

    // Drawn nodes count as older than any sibling added or reordered later at the same z.
    m_uOrderOfArrival = 0;

    // m_pGrid is tested again, as setGrid can change it while the subtree is drawn.
    if (gridActive && m_pGrid)
        m_pGrid->afterDraw(this);

    kmGLPopMatrix();
}

void GENode::transform()
{
    kmMat4 matrix;
    GEAffineTransform t = nodeToParentTransform();
    // The 2D affine transform becomes a 4x4 matrix. Element 14 is the z translation in the
    // column-major layout and takes the vertex z.
    CGAffineToGL(&t, matrix.mat);
    matrix.mat[14] = m_fVertexZ;
    kmGLMultMatrix(&matrix);

    // With a camera and no active grid, the camera is applied about the anchor: translate to it,
    // locate, then translate back.
    if (m_pCamera && !(m_pGrid && m_pGrid->isActive())) {
        bool translate = !isZeroPoint(m_obAnchorPointInPoints);
        if (translate)
            kmGLTranslatef(m_obAnchorPointInPoints.x, m_obAnchorPointInPoints.y, 0.0f);
        m_pCamera->locate();
        if (translate)
            kmGLTranslatef(-m_obAnchorPointInPoints.x, -m_obAnchorPointInPoints.y, 0.0f);
    }
}

void GENode::transformAncestors()
{
    if (m_pParent) {
        m_pParent->transformAncestors();
        m_pParent->transform();
    }
}

void GENode::updateTransform()
{
    if (!m_pChildren)
        return;
    for (unsigned int i = 0; i < m_pChildren->count(); i++)
        static_cast<GENode*>(m_pChildren->objectAtIndex(i))->updateTransform();
}

// --- Transforms ---------------------------------------------------------------------------------

GEAffineTransform GENode::nodeToParentTransform()
{
    // The cached matrix is returned until a setter marks it dirty.
    if (!m_bTransformDirty)
        return m_sTransform;

    float x = m_obPosition.x;
    float y = m_obPosition.y;
    // When the anchor is ignored for position, the offset added here is subtracted again below, so
    // the position is the lower-left corner. Example: position (100, 100), anchor in points (50,
    // 25), no rotation or scale gives the translation (100, 100); without ignoring it gives (50,
    // 75).
    if (m_bIgnoreAnchorPointForPosition) {
        x += m_obAnchorPointInPoints.x;
        y += m_obAnchorPointInPoints.y;
    }

    float cx = 1.0f, sx = 0.0f, cy = 1.0f, sy = 0.0f;
    if (m_fRotationX != 0.0f || m_fRotationY != 0.0f) {
        // The angles are negated, so with y up a positive rotation turns clockwise: at 90 degrees
        // the point (1, 0) maps to (0, -1).
        float radiansX = -kDegreesToRadians * m_fRotationX;
        float radiansY = -kDegreesToRadians * m_fRotationY;
        cx = std::cos(radiansX);
        sx = std::sin(radiansX);
        cy = std::cos(radiansY);
        sy = std::sin(radiansY);
    }

    bool needsSkewMatrix = m_fSkewX != 0.0f || m_fSkewY != 0.0f;
    const float ax = m_obAnchorPointInPoints.x;
    const float ay = m_obAnchorPointInPoints.y;

    // Without skew the anchor is folded into the translation directly.
    if (!needsSkewMatrix && !isZeroPoint(m_obAnchorPointInPoints)) {
        // This adds minus the anchor in points, passed through the rotation and scale, so the
        // anchor point lands on the position.
        x += sx * ay * m_fScaleY - cy * ax * m_fScaleX;
        y += -ax * sy * m_fScaleX - cx * ay * m_fScaleY;
    }

    m_sTransform = __GEAffineTransformMake(cy * m_fScaleX, sy * m_fScaleX, -sx * m_fScaleY, cx * m_fScaleY, x, y);

    if (needsSkewMatrix) {
        // The skew is applied before rotation and scale. Its anchor offset is then added through
        // the combined matrix, since the shortcut above would leave out the skew.
        GEAffineTransform skew = __GEAffineTransformMake(1.0f, std::tan(kDegreesToRadians * m_fSkewY),
                                                         std::tan(kDegreesToRadians * m_fSkewX), 1.0f, 0.0f, 0.0f);
        m_sTransform = GEAffineTransformConcat(skew, m_sTransform);
        if (!isZeroPoint(m_obAnchorPointInPoints)) {
            GEAffineTransform& t = m_sTransform;
            t.tx += -ax * t.a - ay * t.c;
            t.ty += -ax * t.b - ay * t.d;
        }
    }

    if (m_bAdditionalTransformDirty) {
        // The additional transform applies after the node's own one, in the parent's space.
        m_sTransform = GEAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
        m_bAdditionalTransformDirty = false;
    }

    m_bTransformDirty = false;
    return m_sTransform;
}

GEAffineTransform GENode::parentToNodeTransform()
{
    // The inverse is recomputed if either flag is set; nodeToParentTransform brings the forward
    // matrix up to date first.
    if (m_bInverseDirty || m_bTransformDirty) {
        m_sInverse = GEAffineTransformInvert(nodeToParentTransform());
        m_bInverseDirty = false;
    }
    return m_sInverse;
}

GEAffineTransform GENode::nodeToWorldTransform()
{
    GEAffineTransform t = nodeToParentTransform();
    // The result is not cached: every call concatenates transforms up to the root, one step per
    // ancestor.
    for (GENode* p = m_pParent; p; p = p->getParent())
        t = GEAffineTransformConcat(t, p->nodeToParentTransform());
    return t;
}

GEAffineTransform GENode::worldToNodeTransform()
{
    // The world transform is inverted afresh on each call; convertToNodeSpace, and through it the
    // menu's hit test, rely on this.
    return GEAffineTransformInvert(nodeToWorldTransform());
}

GEPoint GENode::convertToNodeSpace(const GEPoint& worldPoint)
{
    return __GEPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

GEPoint GENode::convertToWorldSpace(const GEPoint& nodePoint)
{
    return __GEPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

// --- Scheduler and actions ----------------------------------------------------------------------

void GENode::setActionManager(GEActionManager* actionManager)
{
    if (actionManager == m_pActionManager)
        return;
    // Actions are removed from the old manager before it is released; they are not carried over to
    // the new one.
    stopAllActions();
    GE_SAFE_RETAIN(actionManager);
    GE_SAFE_RELEASE(m_pActionManager);
    m_pActionManager = actionManager;
}

void GENode::setScheduler(GEScheduler* scheduler)
{
    if (scheduler == m_pScheduler)
        return;
    // Selectors are removed from the old scheduler before it is released; they are not carried
    // over to the new one.
    unscheduleAllSelectors();
    GE_SAFE_RETAIN(scheduler);
    GE_SAFE_RELEASE(m_pScheduler);
    m_pScheduler = scheduler;
}

GEAction* GENode::runAction(GEAction* action)
{
    if (!action || !m_pActionManager)
        return action;
    // The action is added paused when the node is not running; onEnter resumes it.
    m_pActionManager->addAction(action, this, !m_bRunning);
    return action;
}

void GENode::stopAllActions()
{
    if (m_pActionManager)
        m_pActionManager->removeAllActionsFromTarget(this);
}

GEAction* GENode::getActionByTag(int tag)
{
    return m_pActionManager ? m_pActionManager->getActionByTag(tag, this) : nullptr;
}

void GENode::scheduleUpdate()
{
    // Scheduled at priority 0, paused until the node runs.
    if (m_pScheduler)
        m_pScheduler->scheduleUpdateForTarget(this, 0, !m_bRunning);
}

void GENode::unscheduleUpdate()
{
    if (m_pScheduler)
        m_pScheduler->unscheduleUpdateForTarget(this);
}

void GENode::schedule(ScheduleFunction selector)
{
    // Interval 0, repeated forever, no delay, and paused while the node is not running.
    if (m_pScheduler)
        m_pScheduler->scheduleSelector(selector, this, 0.0f, kTimerRepeatForever, 0.0f, !m_bRunning);
}

void GENode::unscheduleAllSelectors()
{
    if (m_pScheduler)
        m_pScheduler->unscheduleAllForTarget(this);
}

// Pauses without marking the node as not running, and unlike onExit it leaves the children
// untouched.
void GENode::pauseSchedulerAndActions()
{
    if (m_pScheduler)
        m_pScheduler->pauseTarget(this);
    if (m_pActionManager)
        m_pActionManager->pauseTarget(this);
}

void GENode::update(float dt)
{
    // Components are visited only when there is at least one.
    if (m_pComponentContainer && !m_pComponentContainer->isEmpty())
        m_pComponentContainer->visit(dt);
}

// --- Components ---------------------------------------------------------------------------------

GEComponent* GENode::getComponent(const char* name) const
{
    return m_pComponentContainer ? m_pComponentContainer->get(name) : nullptr;
}

bool GENode::addComponent(GEComponent* component)
{
    // False when there is no container or the container refuses the component.
    return m_pComponentContainer && m_pComponentContainer->add(component);
}

bool GENode::removeComponent(const char* name)
{
    return m_pComponentContainer && m_pComponentContainer->remove(name);
}

void GENode::removeAllComponents()
{
    if (m_pComponentContainer)
        m_pComponentContainer->removeAll();
}

} // namespace ge
