#pragma once
// The scene-graph node: a 2D transform (position, anchor point, scale, rotation, skew and an
// additional affine transform), a z order and tag, retained children and a parent link, and
// access to the director's scheduler and action manager for its actions and timers.
//
// visit() pushes the node's transform on the model-view stack, visits the children with negative
// z, draws the node, then visits the other children. Children are kept sorted by z order and,
// among equal z, by order of arrival (the order in which they were added or reordered).
//
// A node is "running" between onEnter and onExit; while not running its timers, update and
// actions exist but are paused. cleanup() ends them. Main thread only.
#include <cstddef>
#include <type_traits>

#include "engine/base/GEArray.h"
#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"
#include "engine/nodes/GESelector.h"

namespace ge {

class GEAction;
class GEActionManager;
class GECamera;
class GEComponent;
class GEComponentContainer;
class GEGLProgram;
class GEGridBase;
class GEScheduler;

// Tag of a node or action that was given none.
constexpr int kGENodeTagInvalid = -1;

class GENode : public GEObject {
public:
    static GENode* create();

    GENode();
    ~GENode() override;

    virtual bool init();

    // z order: setZOrder also has the parent re-sort this node; _setZOrder only stores.
    virtual void setZOrder(int zOrder);
    virtual void _setZOrder(int zOrder);
    virtual int getZOrder() const { return m_nZOrder; }
    virtual void setVertexZ(float vertexZ) { m_fVertexZ = vertexZ; }
    virtual float getVertexZ() const { return m_fVertexZ; }

    virtual void setScaleX(float scaleX);
    virtual float getScaleX() const { return m_fScaleX; }
    virtual void setScaleY(float scaleY);
    virtual float getScaleY() const { return m_fScaleY; }
    virtual void setScale(float scale);
    virtual float getScale() const { return m_fScaleX; }

    // Every position setter goes through setPosition(point), so an override sees them all.
    virtual void setPosition(const GEPoint& position);
    virtual const GEPoint& getPosition() const { return m_obPosition; }
    virtual void setPosition(float x, float y);
    virtual void getPosition(float* x, float* y) const;
    virtual void setPositionX(float x);
    virtual float getPositionX() const { return m_obPosition.x; }
    virtual void setPositionY(float y);
    virtual float getPositionY() const { return m_obPosition.y; }

    virtual void setSkewX(float skewX);
    virtual float getSkewX() const { return m_fSkewX; }
    virtual void setSkewY(float skewY);
    virtual float getSkewY() const { return m_fSkewY; }

    // Normalised (0..1) anchor; setting an equal anchor or size changes nothing.
    virtual void setAnchorPoint(const GEPoint& anchorPoint);
    virtual const GEPoint& getAnchorPoint() const { return m_obAnchorPoint; }
    virtual const GEPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
    virtual void setContentSize(const GESize& contentSize);
    virtual const GESize& getContentSize() const { return m_obContentSize; }

    virtual void setVisible(bool visible) { m_bVisible = visible; }
    virtual bool isVisible() const { return m_bVisible; }

    // Degrees, clockwise. setRotation sets both; getRotation returns rotation X.
    virtual void setRotation(float rotation);
    virtual float getRotation() const { return m_fRotationX; }
    virtual void setRotationX(float rotationX);
    virtual float getRotationX() const { return m_fRotationX; }
    virtual void setRotationY(float rotationY);
    virtual float getRotationY() const { return m_fRotationY; }

    virtual void setOrderOfArrival(unsigned int orderOfArrival) { m_uOrderOfArrival = orderOfArrival; }
    virtual unsigned int getOrderOfArrival() const { return m_uOrderOfArrival; }
    virtual void setGLServerState(int state) { m_eGLServerState = state; }
    virtual int getGLServerState() const { return m_eGLServerState; }
    // When set, the position is that of the lower-left corner instead of the anchor point.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    virtual bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

    // Children. A node has one parent at a time; adding a node that has a parent is an error.
    virtual void addChild(GENode* child);
    virtual void addChild(GENode* child, int zOrder);
    virtual void addChild(GENode* child, int zOrder, int tag);
    virtual GEArray* getChildren() const { return m_pChildren; }
    unsigned int getChildrenCount() const;
    GENode* getChildByTag(int tag) const;
    virtual void setParent(GENode* parent) { m_pParent = parent; }
    virtual GENode* getParent() const { return m_pParent; }
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(GENode* child);
    virtual void removeChild(GENode* child, bool cleanup);
    virtual void removeChildByTag(int tag);
    virtual void removeChildByTag(int tag, bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Gives the child a new z order and the newest order of arrival; the array is re-sorted at
    // the next visit.
    virtual void reorderChild(GENode* child, int zOrder);
    virtual void sortAllChildren();

    virtual GEGridBase* getGrid() const { return m_pGrid; }
    virtual void setGrid(GEGridBase* grid);
    virtual int getTag() const { return m_nTag; }
    virtual void setTag(int tag) { m_nTag = tag; }
    virtual void* getUserData() const { return m_pUserData; }
    virtual void setUserData(void* userData) { m_pUserData = userData; }
    virtual GEObject* getUserObject() const { return m_pUserObject; }
    virtual void setUserObject(GEObject* userObject);

    // The renderer's program for this node (retained). Setting is a template so that this header
    // needs no renderer header: wherever a program is set, its class is complete and converts to
    // the GEObject that is retained.
    GEGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    template <typename Program>
    void setShaderProgram(Program* program)
    {
        static_assert(std::is_base_of_v<GEGLProgram, Program>, "setShaderProgram takes a GEGLProgram");
        setShaderProgramObject(program, program);
    }
    void setShaderProgram(std::nullptr_t) { setShaderProgramObject(nullptr, nullptr); }

    // Created on first use.
    virtual GECamera* getCamera();
    // Whether the node has a camera yet (getCamera makes one on first use).
    bool hasCamera() const { return m_pCamera != nullptr; }
    virtual bool isRunning() const { return m_bRunning; }

    // Life cycle: children enter before the parent runs; the parent stops before its children
    // are told to exit.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Ends the node's actions, timers and update, then its children's.
    virtual void cleanup();
    virtual void draw();
    virtual void visit();

    virtual void setActionManager(GEActionManager* actionManager);
    virtual GEActionManager* getActionManager() const { return m_pActionManager; }
    virtual void setScheduler(GEScheduler* scheduler);
    virtual GEScheduler* getScheduler() const { return m_pScheduler; }

    virtual void updateTransform();
    // The cached node-to-parent transform, recomputed when something changed.
    virtual GEAffineTransform nodeToParentTransform();
    virtual GEAffineTransform parentToNodeTransform();
    virtual GEAffineTransform nodeToWorldTransform();
    virtual GEAffineTransform worldToNodeTransform();

    virtual GEComponent* getComponent(const char* name) const;
    virtual bool addComponent(GEComponent* component);
    virtual bool removeComponent(const char* name);
    virtual void removeAllComponents();

    // Multiplies the node's transform onto the model-view matrix (and its camera, if any).
    void transform();
    // Applies every ancestor's transform, the root's first.
    void transformAncestors();

    GEAction* runAction(GEAction* action);
    void stopAllActions();
    GEAction* getActionByTag(int tag);

    // The node's update at priority 0.
    void scheduleUpdate();
    void unscheduleUpdate();
    // A timer for selector on this node: every frame, forever.
    void schedule(ScheduleFunction selector);
    // All timers and the update.
    void unscheduleAllSelectors();
    void pauseSchedulerAndActions();

    // The per-frame update of the components, if the node has any.
    void update(float dt) override;

    // Concatenated after the node's own transform at the next recomputation only; callers that
    // want it kept set it again every frame.
    void setAdditionalTransform(const GEAffineTransform& additionalTransform);

    GEPoint convertToNodeSpace(const GEPoint& worldPoint);
    GEPoint convertToWorldSpace(const GEPoint& nodePoint);
    // A touch's location in GL coordinates (GETouch::getLocation) in this node's space.
    template <typename Touch>
    GEPoint convertTouchToNodeSpace(Touch* touch)
    {
        return convertToNodeSpace(touch->getLocation());
    }

protected:
    // Exit calls (when running), cleanup (when asked) and the parent link; the caller removes
    // the child from the array.
    void detachChild(GENode* child, bool doCleanup);
    void insertChild(GENode* child, int zOrder);
    void setShaderProgramObject(GEGLProgram* program, GEObject* programObject);
    // Visits the child at index, keeping it alive through its own visit; returns the index of
    // the next child to visit (the same index when the child removed itself).
    unsigned int visitChildAt(unsigned int index);
    // Visits one child for visitChildAt; a node that draws its children under a state of its own
    // sets it round the child's visit here.
    virtual void visitChild(GENode* child) { child->visit(); }

    float m_fRotationX;
    float m_fRotationY;
    float m_fScaleX;
    float m_fScaleY;
    float m_fVertexZ;
    GEPoint m_obPosition;
    float m_fSkewX;
    float m_fSkewY;
    GEPoint m_obAnchorPointInPoints;
    GEPoint m_obAnchorPoint;
    GESize m_obContentSize;
    GEAffineTransform m_sAdditionalTransform;
    GEAffineTransform m_sTransform;
    GEAffineTransform m_sInverse;
    GECamera* m_pCamera;
    GEGridBase* m_pGrid;
    int m_nZOrder;
    GEArray* m_pChildren;
    GENode* m_pParent;
    int m_nTag;
    void* m_pUserData;
    GEObject* m_pUserObject;
    GEGLProgram* m_pShaderProgram;
    GEObject* m_pShaderProgramObject; // the same program, as the retained GEObject
    int m_eGLServerState;
    unsigned int m_uOrderOfArrival;
    GEScheduler* m_pScheduler;
    GEActionManager* m_pActionManager;
    bool m_bRunning;
    bool m_bTransformDirty;
    bool m_bInverseDirty;
    bool m_bAdditionalTransformDirty;
    bool m_bVisible;
    bool m_bIgnoreAnchorPointForPosition;
    bool m_bReorderChildDirty;
    GEComponentContainer* m_pComponentContainer;
};

// Next order of arrival handed out by addChild and reorderChild (starts at 1).
extern unsigned int s_globalOrderOfArrival;

} // namespace ge
