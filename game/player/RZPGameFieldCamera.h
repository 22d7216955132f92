#pragma once
// The node that carries the level: every runtime object of a physics screen is its child and is
// held in its object list; moving the camera node scrolls the level. Each frame the camera applies
// the deletion marks of the last worker pass, updates its objects, removes those in state 7,
// scrolls itself by the game speed along the gameplay angle, keeps the focus point (the
// characters' average position) inside the object frame, applies the frame's edge rules (follow,
// push the characters back, or kill them), keeps characters steered against a deadly side edge
// from crossing it, and records how far it moved. A worker thread tests,
// while the main thread draws, which objects have left the deletion frame behind or beside the
// screen (when the system refuses the thread, the update runs the same test on the main thread).
//
// Worker rules: the worker reads only the objects' snapshots (RZPObject::takeThreadedSnapshot,
// taken for every object at the end of update, before the pass is requested) and the pass
// parameters copied with the request; it records verdicts with RZPObject::requestDeletion. The
// main thread waits for the pass to end (waitForPass) before it releases an object of the list or
// writes anything the worker reads (snapshots, the pass's list and parameters): updateObjects,
// removeAllObjects and the request itself wait first. Adding an object needs no wait, so the rest
// of the frame (sections built, physics, drawing) overlaps with the pass. Destruction stops, wakes
// and joins the worker before the objects are released.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/GEGeometry.h"
#include "engine/base/GERetained.h"
#include "engine/nodes/GENode.h"

namespace ge {
class GESpriteBatchNode;
}
class b2World;
class RZModelGeneralSettings;
class RZPObject;

class RZPGameFieldCamera : public ge::GENode {
public:
    // Objects are added to the camera at this z unless they go into the batch node.
    static constexpr int kObjectZOrder = 10000;

    // Constructs, runs init, autoreleases and records the camera as the shared one; null when init
    // fails.
    static RZPGameFieldCamera* create();
    // The camera made last, or null.
    static RZPGameFieldCamera* shared();

    RZPGameFieldCamera();
    // Logs "[RZPGameFieldCamera] destroying camera", stops and joins the worker, releases the objects.
    ~RZPGameFieldCamera() override;

    bool init() override;
    // Does nothing.
    void initPhysics(b2World* world);
    // The object frame (layOutObjectFrame); delta move and focus point (0, 0).
    void reset();
    // The object frame (the general settings' fractions of the part of the screen's space the view
    // shows, from its bottom left corner) from the view as it is now; the camera's place, focus and
    // delta move stay. A resized window calls it.
    void layOutObjectFrame();
    // A batch node for the first atlas's texture when the data has atlases.
    void initBatchNodeMode();
    bool isBatchNodeMode() const { return m_bBatchNodeMode; }
    ge::GESpriteBatchNode* batchNode() const { return m_pBatchNode; }

    // The per-frame camera step (always called with 1/60): objects, scroll, focus, edges, pass.
    void update(float dt) override;
    // Applies the last pass's marks, updates the objects and removes the ones in state 7.
    void updateObjects(float dt);
    // The worker's loop.
    void updateObjectsThreaded();
    // The deletion test of one object, on its snapshot (marks it when it lies beyond the frame).
    // The frame is centred where the window's centre lies in the screen's space (its own centre
    // shifted back by the director's content offset), so that it surrounds what the window shows
    // whatever its shape.
    void checkForDeletion(RZPObject* object);

    // Appends (retains) the object; adds it as a child at kObjectZOrder unless it is a batch-node
    // object.
    void addObject(RZPObject* object);
    // A copy of the object list.
    std::vector<RZPObject*> objects() const;
    // The object list itself (main thread; no copy, for the per-frame walks of the game field).
    const std::vector<ge::GERetained<RZPObject>>& objectList() const { return m_objects; }
    // Releases every object, removes each as a child, empties the list.
    void removeAllObjects();
    // In batch-node mode a sprite goes into the batch node; other nodes are added normally.
    void addChild(ge::GENode* child, int zOrder) override;
    using ge::GENode::addChild;
    // Every child but the batch node.
    void removeAllChildren() override;
    // Ignores (0, 0).
    void setFocusPoint(const ge::GEPoint& point);
    ge::GEPoint deltaMove() const { return m_obDeltaMove; }
    float followFactor() const { return m_fFollowFactor; }
    void setFollowFactor(float factor) { m_fFollowFactor = factor; }
    const ge::GERect& objectFrame() const { return m_obObjectFrame; }

    // Main thread: blocks until the worker has finished the pass last requested (returns at once
    // when none is running).
    void waitForPass();

    // Draws the children; before the first, the background layers' sprites are told which of
    // their rows the layers in front cover.
    void visit() override;

protected:
    void visitChild(ge::GENode* child) override;

private:
    // A character steered towards a deadly side edge of the object frame (its move vector points
    // out by that edge) is held inside it rather than steered to its death: its horizontal
    // velocity for the next step is limited so that it stays wholly inside the part of the frame
    // the player sees, within its own top speed ("Move Speed"). Only the steering is limited:
    // a character that the level holds back is carried off by the scroll and killed as before.
    // Dynamic bodies only (not in fixed-position mode).
    void holdSteeredCharacters(float dt);

    // The background layers among the children, in the order they are drawn, covering each other.
    void coverBackgroundLayers();

    // The worker's entry.
    static void updateHelper(RZPGameFieldCamera* camera);
    // Main thread: snapshots, parameters, then the request and the signal.
    void requestPass();

    // Runs updateThreaded and the deletion test on every object of the pass.
    void runPass();

    // What the deletion test reads besides the snapshots; copied with each request.
    struct PassParameters {
        ge::GESize windowSize;
        // The director's content offset: the window's centre lies at its own centre minus this in
        // the screen's space (a window widened under a fixed-side policy shows the widening on
        // both sides of the design area).
        ge::GEPoint contentOffset;
        ge::GEPoint cameraPosition;
        float gameplayAngle = 0.0f;
        float backDeletionThreshold = 0.0f;
        float sidesDeletionThreshold = 0.0f;
    };

    float m_fFollowFactor;
    std::vector<ge::GERetained<RZPObject>> m_objects;
    ge::GEPoint m_obFocusPoint;
    ge::GERect m_obObjectFrame;
    ge::GEPoint m_obDeltaMove;
    RZModelGeneralSettings* m_pGeneralSettings;
    // Also a child.
    ge::GERetained<ge::GESpriteBatchNode> m_pBatchNode;
    // Set by visit until the background layers' covers are worked out, at the first child.
    bool m_bCoverPending = false;
    bool m_bBatchNodeMode;
    bool m_bThreaded;
    // Both under m_mutex.
    bool m_bPassRequested;
    bool m_bPassFinished;
    std::mutex m_mutex;
    std::condition_variable m_condition;
    std::thread m_worker;
    // Under m_mutex.
    bool m_bRunning;
    // Written by the main thread before a request, read by the worker during the pass.
    PassParameters m_passParameters;
    // The objects of the pass: a copy made with the request, so the worker never reads m_objects.
    // The objects stay alive during the pass because everything that releases one of m_objects
    // waits for the pass first; adding to m_objects does not need to wait.
    std::vector<RZPObject*> m_passObjects;
    // Scratch list of the objects removed by updateObjects (kept to avoid a per-frame allocation).
    std::vector<RZPObject*> m_deletedObjects;
};
