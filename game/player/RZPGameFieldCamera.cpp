#include "game/player/RZPGameFieldCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/GEArray.h"
#include "engine/math/kmGL.h"
#include "engine/math/kmMat4.h"
#include "engine/nodes/GEDirector.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteBatchNode.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/media/RZModelAtlas.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObject.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/effects/GEParallaxScrollNode.h"
#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"
#include "game/services/RZAdController.h"
#include "host/system/ThreadStart.h"

using namespace ge;

namespace {

RZPGameFieldCamera* s_sharedCamera = nullptr;

// The capacity of the shared batch node.
constexpr unsigned int kBatchNodeCapacity = 29;
// The batch node's z order in the camera.
constexpr int kBatchNodeZOrder = 1;
// Without a banner the object frame reaches this much lower.
constexpr float kBottomMarginWithoutBanner = -40.0f;
// How many camera moves after this frame's the move given to a character now is judged by the
// edges (see holdSteeredCharacters).
constexpr float kSteeringLookAheadMoves = 2.0f;

// The death cause of the characters that leave the object frame by a deadly edge (0 bottom,
// 1 right, 2 top, 3 left), naming the key that makes it deadly.
std::string edgeDeathCause(int edge)
{
    static const char* const kLeaving[] = {"by its bottom edge: a fall", "by its right edge: ahead of the view",
                                           "by its top edge: above the view", "by its left edge: left behind"};
    return std::string("it left the camera's object frame (objectFrameRect) ") + kLeaving[edge & 3] +
           ", which kills (objectFrameEdgeState_" + std::to_string(edge & 3) + " 2)";
}

// Takes the node out of whatever holds it in the scene graph (the camera, or the object it was
// linked under), stopping its actions and timers.
void detachFromParent(GENode* node)
{
    if (node->getParent())
        node->removeFromParentAndCleanup(true);
}

} // namespace

RZPGameFieldCamera* RZPGameFieldCamera::create()
{
    auto* camera = new RZPGameFieldCamera();
    if (!camera->init()) {
        camera->release();
        return nullptr;
    }
    camera->autorelease();
    s_sharedCamera = camera;
    return camera;
}

RZPGameFieldCamera* RZPGameFieldCamera::shared()
{
    return s_sharedCamera;
}

RZPGameFieldCamera::RZPGameFieldCamera()
    : m_fFollowFactor(1.0f), m_pGeneralSettings(nullptr), m_bBatchNodeMode(false),
      m_bThreaded(true), m_bPassRequested(false), m_bPassFinished(true), m_bRunning(true)
{
    // Every member the worker touches exists by now; the worker sleeps until the first request.
    // Without one, each frame's pass runs on the main thread within the camera's update.
    m_bThreaded = host::startThread(m_worker, "the camera's deletion worker",
                                    "the camera tests its objects for deletion on the main thread each frame",
                                    [this] { updateHelper(this); });
}

RZPGameFieldCamera::~RZPGameFieldCamera()
{
    RZLog("[RZPGameFieldCamera] destroying camera");
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRunning = false;
    }
    m_condition.notify_all();
    if (m_worker.joinable())
        m_worker.join();

    // The worker is gone: nothing reads the objects any more.
    m_passObjects.clear();
    std::vector<GERetained<RZPObject>> objects;
    objects.swap(m_objects);
    objects.clear();
    m_pBatchNode.reset();
    if (s_sharedCamera == this)
        s_sharedCamera = nullptr;
}

bool RZPGameFieldCamera::init()
{
    if (!GENode::init())
        return false;
    m_pGeneralSettings =
        geDynamicCast<RZModelGeneralSettings>(RZModelController::shared()->getModel("RZModelGeneralSettings"));
    if (!m_pGeneralSettings)
        m_pGeneralSettings = RZModelGeneralSettings::shared();
    initBatchNodeMode();
    reset();
    return true;
}

void RZPGameFieldCamera::initPhysics(b2World*) {}

void RZPGameFieldCamera::reset()
{
    layOutObjectFrame();
    m_obDeltaMove = GEPointZero;
    m_obFocusPoint = GEPointZero;
}

void RZPGameFieldCamera::layOutObjectFrame()
{
    // The fractions are of what the view shows, from its bottom left corner in the screen's space,
    // so that the frame's edges (deadly ones above all) stand at the same place of the picture on
    // every screen shape: on a window wider than the layout the picture reaches left of the
    // screen's origin, on a narrower one the policy cuts the layout's sides off. Without a view the
    // window is taken whole.
    GEDirector* director = GEDirector::sharedDirector();
    GESize shown = director->getVisibleSize();
    GEPoint origin = director->getVisibleOrigin();
    if (!(shown.width > 0.0f) || !(shown.height > 0.0f)) {
        shown = director->getWinSize();
        origin = GEPointZero;
    }
    const GERect fractions = m_pGeneralSettings->objectFrameRect();
    m_obObjectFrame = GERect(origin.x + fractions.origin.x * shown.width, origin.y + fractions.origin.y * shown.height,
                             fractions.size.width * shown.width, fractions.size.height * shown.height);
}

void RZPGameFieldCamera::initBatchNodeMode()
{
    GEArray* atlases = RZModelController::shared()->getModelArray("RZModelAtlas");
    if (!atlases || atlases->count() == 0 || m_pBatchNode)
        return;
    auto* atlas = geDynamicCast<RZModelAtlas>(atlases->objectAtIndex(0));
    if (!atlas)
        return;
    const std::string path = atlas->pictureFile();
    GESpriteBatchNode* batchNode = GESpriteBatchNode::create(path.c_str(), kBatchNodeCapacity);
    if (!batchNode) {
        RZLog("[RZPGameFieldCamera] batch mode disabled: no texture %s", path.c_str());
        return;
    }
    m_pBatchNode.set(batchNode);
    GENode::addChild(m_pBatchNode, kBatchNodeZOrder);
    m_bBatchNodeMode = true;
    RZLog("[RZPGameFieldCamera] batch mode enabled");
}

void RZPGameFieldCamera::update(float dt)
{
    updateObjects(dt);

    // Auto-scroll along the gameplay angle: s points per frame at 60 frames a second.
    const GEPoint start = getPosition();
    const float angle = m_pGeneralSettings->gameplayAngleDirection() * kRZRadiansPerDegree;
    const float speed = m_pGeneralSettings->gameSpeedCurrent();
    const float step = dt * 60.0f * speed;
    GEPoint position(start.x - step * std::cos(angle), start.y - step * std::sin(-angle));

    // The object frame in camera space; without a banner it reaches lower.
    const float margin = RZAdController::shared()->isBannerVisible() ? 0.0f : kBottomMarginWithoutBanner;
    const GERect frame(m_obObjectFrame.origin.x - position.x, m_obObjectFrame.origin.y - position.y + margin,
                       m_obObjectFrame.size.width, m_obObjectFrame.size.height - margin);

    GEPoint fitted = m_obFocusPoint;
    fitted.x = std::min(std::max(fitted.x, frame.getMinX()), frame.getMaxX());
    fitted.y = std::min(std::max(fitted.y, frame.getMinY()), frame.getMaxY());
    GEPoint overflow = m_obFocusPoint - fitted;

    // Edge rules, each only when the overflow leaves by that edge.
    GEPoint push;
    bool killed = false;
    int deadlyEdge = 0;
    auto edge = [&](int index, float& component, float& pushComponent) {
        switch (m_pGeneralSettings->objectFrameEdgeState(index)) {
        case RZModelGeneralSettings::EdgeBlock: // the characters are pushed back, the camera does not follow
            pushComponent -= component;
            component = 0.0f;
            break;
        case RZModelGeneralSettings::EdgeDeadly:
            if (!killed)
                deadlyEdge = index;
            killed = true;
            overflow = GEPointZero;
            break;
        default: // follow
            break;
        }
    };
    if (overflow.y < 0.0f)
        edge(RZModelGeneralSettings::EdgeBottom, overflow.y, push.y);
    if (overflow.x > 0.0f)
        edge(RZModelGeneralSettings::EdgeRight, overflow.x, push.x);
    if (overflow.y > 0.0f)
        edge(RZModelGeneralSettings::EdgeTop, overflow.y, push.y);
    if (overflow.x < 0.0f)
        edge(RZModelGeneralSettings::EdgeLeft, overflow.x, push.x);
    if (killed)
        RZPInputController::shared()->killAllCharacters(edgeDeathCause(deadlyEdge));
    if (push.x != 0.0f || push.y != 0.0f)
        RZPInputController::shared()->moveCharacters(push.x, push.y);

    position = position - overflow * m_fFollowFactor;
    setPosition(position);
    m_obDeltaMove = start - position;
    if (!killed)
        holdSteeredCharacters(dt);

    requestPass();
}

void RZPGameFieldCamera::holdSteeredCharacters(float dt)
{
    const bool leftDeadly =
        m_pGeneralSettings->objectFrameEdgeState(RZModelGeneralSettings::EdgeLeft) == RZModelGeneralSettings::EdgeDeadly;
    const bool rightDeadly =
        m_pGeneralSettings->objectFrameEdgeState(RZModelGeneralSettings::EdgeRight) == RZModelGeneralSettings::EdgeDeadly;
    RZPInputController* input = RZPInputController::existing();
    const float topSpeed = m_pGeneralSettings->moveSpeed().x;
    // The world's step for the velocities set now (the scene steps by the time scale).
    const float step = m_pGeneralSettings->simulationTimeScale() * dt;
    if ((!leftDeadly && !rightDeadly) || !input || !(topSpeed > 0.0f) || !(step > 0.0f) ||
        m_pGeneralSettings->isFixedPosition())
        return;

    // The side edges of what the player sees of the object frame, in camera space, where they
    // will stand when the next step's move is judged: the focus is taken from the characters'
    // nodes before the objects update, so that move meets the edges two camera moves on.
    GEDirector* director = GEDirector::sharedDirector();
    const GEPoint visibleOrigin = director->getVisibleOrigin();
    const float visibleRight = visibleOrigin.x + director->getVisibleSize().width;
    const float ahead = kSteeringLookAheadMoves * m_obDeltaMove.x - getPositionX();
    const float left = std::max(m_obObjectFrame.getMinX(), visibleOrigin.x) + ahead;
    const float right = std::min(m_obObjectFrame.getMaxX(), visibleRight) + ahead;

    input->forEachCharacter([&](RZPObjectAssetCharacter* character) {
        b2Body* body = character->bodyPhysics();
        const float steering = character->moveVector().x;
        const RZPObjectState state = character->state();
        if (!body || state == RZPObjectStateDead || state == RZPObjectStateDelete)
            return true;
        const b2AABB box = character->physicsBoundingBox();
        const float half = (box.upperBound.x - box.lowerBound.x) / 2.0f;
        const float x = body->GetPosition().x;
        b2Vec2 velocity = body->GetLinearVelocity();
        // The slowest (or fastest) speed that keeps the whole character inside, never beyond the
        // character's own top speed: steering may turn it back up to the edge and hold it there,
        // while a character that something else holds back is still carried off by the scroll.
        if (leftDeadly && steering < 0.0f) {
            const float slowest = (left * kRZMetresPerPoint + half - x) / step;
            velocity.x = std::max(velocity.x, std::min(slowest, topSpeed));
        } else if (rightDeadly && steering > 0.0f) {
            const float fastest = (right * kRZMetresPerPoint - half - x) / step;
            velocity.x = std::min(velocity.x, std::max(fastest, -topSpeed));
        } else {
            return true;
        }
        if (std::isfinite(velocity.x))
            body->SetLinearVelocity(velocity);
        return true;
    });
}

void RZPGameFieldCamera::updateObjects(float dt)
{
    waitForPass();
    // By index over the current size: a mark's state change may add objects (a subscriber that
    // spawns), which then take part in this frame's update below.
    for (size_t i = 0; i < m_objects.size(); i++) {
        RZPObject* object = m_objects[i];
        // A character taken out so dies: its death line says why.
        if (object->isDeletionRequested() && object->hasType(RZPObjectTypeCharacter))
            if (auto* character = geDynamicCast<RZPObjectAssetCharacter>(object))
                character->setDeathCause("it went out of the view beyond the camera's deletion area (the general "
                                         "settings' \"Back Deletion Threshold\" and \"Sides Deletion Threshold\"), "
                                         "which takes it out of the level");
        object->applyDeletionRequest();
    }

    m_deletedObjects.clear();
    for (size_t i = 0; i < m_objects.size(); i++) {
        GERetained<RZPObject> object = m_objects[i];
        object->update(dt);
        if (object->state() == RZPObjectStateDelete)
            m_deletedObjects.push_back(object);
    }

    for (RZPObject* object : m_deletedObjects) {
        auto found = std::find(m_objects.begin(), m_objects.end(), object);
        if (found == m_objects.end())
            continue; // already removed (removeAllObjects during an update)
        if (object->hasType(RZPObjectTypeCharacter)) {
            RZPInputController* controller = RZPInputController::existing();
            auto* character = geDynamicCast<RZPObjectAssetCharacter>(object);
            if (controller && character)
                controller->removeCharacter(character);
        }
        GERetained<RZPObject> held = std::move(*found);
        m_objects.erase(found);
        detachFromParent(held);
    }
    m_deletedObjects.clear();
}

void RZPGameFieldCamera::updateObjectsThreaded()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_condition.wait(lock, [this] { return m_bPassRequested || !m_bRunning; });
        if (!m_bRunning)
            return;
        m_bPassRequested = false;
        lock.unlock();
        runPass();
        lock.lock();
        m_bPassFinished = true;
        m_condition.notify_all();
    }
}

void RZPGameFieldCamera::runPass()
{
    for (RZPObject* object : m_passObjects) {
        object->updateThreaded();
        checkForDeletion(object);
    }
}

void RZPGameFieldCamera::checkForDeletion(RZPObject* object)
{
    const RZPObjectSnapshot& snapshot = object->threadedSnapshot();
    if (snapshot.type == RZPObjectTypeBackgroundLayer || snapshot.type == RZPObjectTypeLevelText ||
        (snapshot.type == RZPObjectTypePowerup && snapshot.state == RZPObjectStateActive))
        return;

    const PassParameters& parameters = m_passParameters;
    // The centre of what the window shows: the window's own centre, shifted as the director shifts
    // the drawing. Without the shift a window widened to several design widths would delete
    // objects on its left while they are still in view.
    const GEPoint centre(parameters.windowSize.width / 2.0f - parameters.contentOffset.x,
                         parameters.windowSize.height / 2.0f - parameters.contentOffset.y);
    const float bx = parameters.windowSize.width / 2.0f + parameters.backDeletionThreshold;
    const float by = parameters.windowSize.height / 2.0f + parameters.sidesDeletionThreshold;
    const float angle = parameters.gameplayAngle * kRZRadiansPerDegree;
    GEPoint corners[4] = {GEPoint(centre.x + bx, centre.y - by), GEPoint(centre.x - bx, centre.y - by),
                          GEPoint(centre.x - bx, centre.y + by), GEPoint(centre.x + bx, centre.y + by)};
    for (GEPoint& corner : corners)
        corner = corner.rotateByAngle(centre, -angle) - parameters.cameraPosition;

    const GERect& rect = snapshot.contentRect;
    const GEPoint middle(rect.getMidX(), rect.getMidY());
    const float width = rect.size.width;
    const float height = rect.size.height;
    // The bottom, back and top edges relative to the gameplay direction; the front is never tested.
    for (int k = 0; k < 3; k++) {
        const float v = -angle - (90.0f + 90.0f * static_cast<float>(k)) * kRZRadiansPerDegree;
        const GEPoint half(width * std::cos(v) / 2.0f, height * std::sin(v) / 2.0f);
        float s = 0.0f;
        if (gepLineIntersect(middle + half, middle - half, corners[k], corners[k + 1], &s, nullptr) && s > 1.0f) {
            object->requestDeletion();
            return;
        }
    }
}

void RZPGameFieldCamera::addObject(RZPObject* object)
{
    if (!object)
        return;
    // No wait for the pass: the worker walks its own copy of the list.
    m_objects.emplace_back(object);
    if (!object->isBatchNode() && !object->getParent())
        GENode::addChild(object, kObjectZOrder);
}

std::vector<RZPObject*> RZPGameFieldCamera::objects() const
{
    return {m_objects.begin(), m_objects.end()};
}

void RZPGameFieldCamera::removeAllObjects()
{
    waitForPass();
    m_passObjects.clear();
    // Detached first: a destructor that runs during the releases sees an empty list.
    std::vector<GERetained<RZPObject>> objects;
    objects.swap(m_objects);
    for (const GERetained<RZPObject>& object : objects) {
        if (object->getParent() == this)
            removeChild(object, true);
    }
}

void RZPGameFieldCamera::addChild(GENode* child, int zOrder)
{
    if (m_bBatchNodeMode && m_pBatchNode) {
        // Only sprites of the atlas's texture can join the batch; others draw on their own.
        auto* sprite = geDynamicCast<GESprite>(child);
        if (sprite && sprite->getTexture() == m_pBatchNode->getTexture()) {
            m_pBatchNode->addChild(sprite, zOrder);
            return;
        }
    }
    GENode::addChild(child, zOrder);
}

void RZPGameFieldCamera::removeAllChildren()
{
    // The sprites given to the batch node are the camera's children too.
    if (m_pBatchNode)
        m_pBatchNode->removeAllChildrenWithCleanup(true);
    GEArray* children = getChildren();
    if (!children)
        return;
    for (unsigned int i = children->count(); i > 0; i--) {
        auto* child = static_cast<GENode*>(children->objectAtIndex(i - 1));
        if (child != m_pBatchNode)
            removeChild(child, true);
    }
}

void RZPGameFieldCamera::setFocusPoint(const GEPoint& point)
{
    if (point.x == 0.0f && point.y == 0.0f)
        return;
    m_obFocusPoint = point;
}

void RZPGameFieldCamera::waitForPass()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_condition.wait(lock, [this] { return m_bPassFinished; });
}

void RZPGameFieldCamera::updateHelper(RZPGameFieldCamera* camera)
{
    camera->updateObjectsThreaded();
}

void RZPGameFieldCamera::requestPass()
{
    waitForPass();
    // No pass runs: the snapshots, the list of the pass and its parameters are the main thread's.
    for (RZPObject* object : m_objects)
        object->takeThreadedSnapshot();
    m_passObjects.assign(m_objects.begin(), m_objects.end());
    m_passParameters.windowSize = GEDirector::sharedDirector()->getWinSize();
    m_passParameters.contentOffset = GEDirector::sharedDirector()->contentOffset();
    m_passParameters.cameraPosition = getPosition();
    m_passParameters.gameplayAngle = m_pGeneralSettings->gameplayAngleDirection();
    m_passParameters.backDeletionThreshold = m_pGeneralSettings->backDeletionThreshold();
    m_passParameters.sidesDeletionThreshold = m_pGeneralSettings->sidesDeletionThreshold();

    if (!m_bThreaded) {
        runPass();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPassFinished = false;
        m_bPassRequested = true;
    }
    m_condition.notify_all();
}

void RZPGameFieldCamera::visit()
{
    m_bCoverPending = true;
    GENode::visit();
    m_bCoverPending = false;
}

void RZPGameFieldCamera::visitChild(GENode* child)
{
    // The children are sorted and the camera's own transform applied by now.
    if (m_bCoverPending) {
        m_bCoverPending = false;
        coverBackgroundLayers();
    }
    child->visit();
}

void RZPGameFieldCamera::coverBackgroundLayers()
{
    if (!m_pChildren)
        return;
    kmMat4 cameraToClip;
    kmGLGetModelViewProjection(&cameraToClip);
    std::vector<GEParallaxScrollNode::Stacked> stack;
    for (GEObject* object : *m_pChildren) {
        auto* layer = dynamic_cast<RZPObjectBackgroundLayer*>(object);
        if (!layer || !layer->parallaxNode() || !layer->isVisible() || layer->getGrid() || layer->hasCamera() ||
            layer->getVertexZ() != 0.0f)
            continue;
        kmMat4 toCamera;
        CGAffineToGL(layer->nodeToParentTransform(), toCamera.mat);
        GEParallaxScrollNode::Stacked stacked{layer->parallaxNode(), {}};
        kmMat4Multiply(&stacked.parentToClip, &cameraToClip, &toCamera);
        stack.push_back(stacked);
    }
    if (!stack.empty())
        GEParallaxScrollNode::coverEachOther(stack);
}
