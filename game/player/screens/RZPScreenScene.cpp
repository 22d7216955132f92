#include "game/player/screens/RZPScreenScene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/GEArray.h"
#include "engine/nodes/GEDirector.h"
#include "engine/render/GESprite.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/interface/RZModelObjectLabel.h"
#include "game/model/level/RZModelLevelSection.h"
#include "game/model/level/RZModelLinker.h"
#include "game/model/media/RZSpriteUtils.h"
#include "game/model/objects/RZModelObject.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/RZPContactListener.h"
#include "game/player/RZPGameFieldCamera.h"
#include "game/player/RZPInputController.h"
#include "game/player/objects/RZPObjectAsset.h"
#include "game/player/objects/RZPObjectAssetCharacter.h"
#include "game/player/objects/RZPObjectAssetFactory.h"
#include "game/player/objects/effects/RZNoise.h"
#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"
#include "game/player/objects/interface/RZPObjectText.h"

using namespace ge;

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
constexpr int kVelocityIterations = 6;
constexpr int kPositionIterations = 6;
constexpr float kFlashSpriteScale = 1.2f;
constexpr float kShakeAmplitude = 70.0f;
// Placements remembered per section: far more than a run can still have on the field.
constexpr size_t kPlacementsPerSection = 32;

// A world that outlived its scene because some object still holds one of its bodies, kept with
// the listeners it calls until its last body is gone.
struct RetiredWorld {
    std::unique_ptr<b2World> world;
    std::unique_ptr<RZPContactListener> contactListener;
    std::unique_ptr<RZPDestructionListener> destructionListener;
};

std::vector<RetiredWorld>& retiredWorlds()
{
    static std::vector<RetiredWorld> worlds;
    return worlds;
}

unsigned int s_keptWorlds = 0;

void deleteEmptyRetiredWorlds()
{
    std::vector<RetiredWorld>& worlds = retiredWorlds();
    if (worlds.empty())
        return;
    worlds.erase(std::remove_if(worlds.begin(), worlds.end(),
                                [](const RetiredWorld& retired) { return retired.world->GetBodyCount() == 0; }),
                 worlds.end());
}

// The node's transform into the camera's space. A node without a parent counts as lying directly
// under the camera: objects whose sprites went into the camera's batch node are not children.
GEAffineTransform nodeToCameraTransform(GENode* node, const GENode* camera)
{
    GEAffineTransform transform = node->nodeToParentTransform();
    for (GENode* parent = node->getParent(); parent && parent != camera; parent = parent->getParent())
        transform = GEAffineTransformConcat(transform, parent->nodeToParentTransform());
    return transform;
}

// The rotation (degrees) of a combined transform as atan(-b / a), which folds every angle into
// -90..90 (the placement keeps the scales positive); where d is 0 it is atan(c / d), whose limits
// are +-90. The zero divisions are taken as their limits.
float rotationOfTransform(const GEAffineTransform& t)
{
    constexpr float kQuarterTurn = 1.5707964f;
    float radians;
    if (t.d == 0.0f)
        radians = t.c == 0.0f ? 0.0f : std::copysign(kQuarterTurn, t.c);
    else if (t.a == 0.0f)
        radians = t.b == 0.0f ? 0.0f : std::copysign(kQuarterTurn, -t.b);
    else
        radians = std::atan(-t.b / t.a);
    const float degrees = radians * kRZDegreesPerRadian;
    return std::isfinite(degrees) ? degrees : 0.0f;
}

// The object's own transform combined with the parent's (object first): translation, rotation and
// the two scales.
struct Placement {
    GEPoint position;
    float rotation;
    float scaleX;
    float scaleY;
    GEAffineTransform combined;
};

Placement placeUnder(GENode* object, GENode* parent, const GENode* camera)
{
    Placement placement;
    const GEAffineTransform t =
        GEAffineTransformConcat(object->nodeToParentTransform(), nodeToCameraTransform(parent, camera));
    placement.combined = t;
    placement.position = GEPoint(t.tx, t.ty);
    placement.rotation = rotationOfTransform(t);
    placement.scaleX = std::sqrt(t.a * t.a + t.b * t.b);
    placement.scaleY = std::sqrt(t.c * t.c + t.d * t.d);
    return placement;
}

// The last made node whose tag is the model's id.
GENode* lastMadeWithTag(GEArray* made, const RZModel* model)
{
    const int tag = static_cast<int>(model->id());
    for (unsigned int i = made->count(); i > 0; i--) {
        auto* node = static_cast<GENode*>(made->objectAtIndex(i - 1));
        if (node->getTag() == tag)
            return node;
    }
    return nullptr;
}

bool isAncestorOf(const GENode* candidate, const GENode* node)
{
    for (const GENode* parent = node; parent; parent = parent->getParent())
        if (parent == candidate)
            return true;
    return false;
}

} // namespace

RZPScreenScene::RZPScreenScene()
    : m_pCamera(nullptr), m_pGeneralSettings(nullptr), m_fShakeTime(0.0f),
      m_fFlashTime(0.0f), m_fFlashDuration(0.0f), m_pFlashSprite(nullptr)
{
}

RZPScreenScene::~RZPScreenScene()
{
    RZLog("RZPScreenScene - deallocated");
    // The input controller holds characters, spawners and motors of this scene: they go first.
    if (RZPInputController* controller = RZPInputController::existing())
        controller->removeObjectsOfScene(m_pCamera, m_pWorld.get());
    clearPendingCreations();
    m_pBackgroundLayers.reset();

    // The camera (and with it the objects and their bodies) before the world.
    if (m_pCamera) {
        removeChild(m_pCamera, true);
        m_pCamera = nullptr;
    }
    if (m_pWorld) {
        const int bodies = m_pWorld->GetBodyCount();
        if (bodies > 0) {
            RZLog("RZPScreenScene - world kept until its %d bodies are released", bodies);
            retiredWorlds().push_back(
                {std::move(m_pWorld), std::move(m_pContactListener), std::move(m_pDestructionListener)});
            s_keptWorlds++;
        }
        m_pWorld.reset();
    }
    deleteEmptyRetiredWorlds();
}

unsigned int RZPScreenScene::keptWorldCount()
{
    return s_keptWorlds;
}

bool RZPScreenScene::init()
{
    if (!RZPScreen::init())
        return false;
    m_pBackgroundLayers.set(GEArray::create());
    m_pGeneralSettings =
        geDynamicCast<RZModelGeneralSettings>(RZModelController::shared()->getModel("RZModelGeneralSettings"));
    if (!m_pGeneralSettings)
        m_pGeneralSettings = RZModelGeneralSettings::shared();

    const GEPoint gravity = m_pGeneralSettings->gravity();
    b2Vec2 worldGravity(gravity.x, gravity.y);
    if (!rzIsPhysicsPoint(worldGravity)) {
        RZLog("[RZPScreenScene] gravity %f %f is unusable: no gravity", gravity.x, gravity.y);
        worldGravity.SetZero();
    }
    m_pWorld = std::make_unique<b2World>(worldGravity);
    m_pContactListener = std::make_unique<RZPContactListener>();
    m_pDestructionListener = std::make_unique<RZPDestructionListener>();
    m_pWorld->SetContactListener(m_pContactListener.get());
    m_pWorld->SetDestructionListener(m_pDestructionListener.get());

    m_pCamera = RZPGameFieldCamera::create();
    if (!m_pCamera)
        return false;
    m_pCamera->initPhysics(m_pWorld.get());
    addChild(m_pCamera);

    m_pFlashSprite = RZSpriteUtils::solidColorSprite(flashSize(), _geColor4B{255, 255, 255, 255});
    if (m_pFlashSprite) {
        m_pFlashSprite->setAnchorPoint(GEPoint(0.5f, 0.5f));
        m_pFlashSprite->setOpacity(0);
        addChild(m_pFlashSprite);
        layOutFlash();
    }
    return true;
}

GESize RZPScreenScene::flashSize()
{
    // What the player sees, with a margin beyond each edge that a shake at its widest does not
    // move inside: the visible area, which the resolution policy may make narrower or wider than
    // the window in design points (at 3:2 the fixed-height policy's window is 960 points wide and
    // shows design points 88 to 1048).
    const GESize visible = GEDirector::sharedDirector()->getVisibleSize();
    return GESize(visible.width * kFlashSpriteScale + 2.0f * kShakeAmplitude,
                  visible.height * kFlashSpriteScale + 2.0f * kShakeAmplitude);
}

void RZPScreenScene::layOutFlash()
{
    if (!m_pFlashSprite)
        return;
    // A solid colour scaled to the size looks the same as one made at that size.
    const GESize made = m_pFlashSprite->getContentSize();
    const GESize size = flashSize();
    if (made.width > 0.0f && made.height > 0.0f) {
        m_pFlashSprite->setScaleX(size.width / made.width);
        m_pFlashSprite->setScaleY(size.height / made.height);
    }
    // Centred on the visible area, in the screen's own space (a shake moves the screen, and the
    // flash with it, by at most the margin).
    GEDirector* director = GEDirector::sharedDirector();
    const GEPoint origin = director->getVisibleOrigin();
    const GESize visible = director->getVisibleSize();
    m_pFlashSprite->setPosition(GEPoint(origin.x + visible.width / 2.0f, origin.y + visible.height / 2.0f));
}

void RZPScreenScene::visibleAreaDidChange(GEObject* sender)
{
    RZPScreen::visibleAreaDidChange(sender);
    if (m_pCamera)
        m_pCamera->layOutObjectFrame();
    layOutFlash();
    remakeBackgroundLayers();
}

void RZPScreenScene::update(float dt)
{
    RZPScreen::update(dt);
    deleteEmptyRetiredWorlds();
    if (!m_pWorld || !m_pCamera)
        return;

    // A fixed step whatever the frame took; a time scale that is not a positive number stops time.
    float step = m_pGeneralSettings->simulationTimeScale() * kFixedStep;
    if (!(step > 0.0f) || !std::isfinite(step))
        step = 0.0f;
    m_pWorld->Step(step, kVelocityIterations, kPositionIterations);
    runDeferredPhysics();

    updateCameraObjects(kFixedStep);

    // The flash fades with the frame's real time and ends transparent.
    if (m_fFlashDuration > 0.0f && m_pFlashSprite) {
        if (m_fFlashTime > 0.0f) {
            const float opacity = std::min(std::max(m_fFlashTime / m_fFlashDuration * 255.0f, 0.0f), 255.0f);
            m_pFlashSprite->setOpacity(static_cast<unsigned char>(opacity));
            m_fFlashTime -= dt;
        } else {
            m_pFlashSprite->setOpacity(0);
            m_fFlashDuration = 0.0f;
            m_fFlashTime = 0.0f;
        }
    }

    if (m_fShakeTime > 0.0f) {
        const float t = m_fShakeTime;
        const float d = std::min(std::max(t, 0.0f), 1.0f);
        setPosition(GEPoint(d * kShakeAmplitude * static_cast<float>(noise1((t + 200.0f) * 16.0f)),
                            d * kShakeAmplitude * static_cast<float>(noise1((t + 150.0f) * 16.0f))));
        m_fShakeTime -= dt;
    }

    if (!m_scheduledCreations.empty()) {
        // Creations asked for while these are made wait for the next frame.
        std::vector<RZPScreenSceneAssetCreation> creations;
        creations.swap(m_scheduledCreations);
        for (const RZPScreenSceneAssetCreation& creation : creations) {
            RZPObjectAsset* object = createAssetUnderParent(creation.model, creation.parent, creation.atParentOrigin);
            if (object && creation.made)
                creation.made(object);
        }
    }

    updateObjectCreationQueue();
}

void RZPScreenScene::visit()
{
    RZPScreen::visit();
}

void RZPScreenScene::updateCameraObjects(float dt)
{
    if (m_pCamera)
        m_pCamera->update(dt);
}

void RZPScreenScene::onBackFromChildScreen()
{
    setUiLayerVisible(true);
    reset();
    playBackgroundMusic();
}

RZPObjectAsset* RZPScreenScene::makeAsset(RZModelObject* model)
{
    RZPObjectAsset* object = RZPObjectAssetFactory::create(model);
    if (auto* character = geDynamicCast<RZPObjectAssetCharacter>(object))
        RZPInputController::shared()->addCharacter(character);
    return object;
}

RZPObjectAsset* RZPScreenScene::createAsset(RZModelObject* model, GENode* parent)
{
    return createAssetUnderParent(model, parent, false);
}

RZPObjectAsset* RZPScreenScene::createAssetUnderParent(RZModelObject* model, GENode* parent, bool atParentOrigin)
{
    if (!model || !m_pCamera)
        return nullptr;
    RZPObjectAsset* object = makeAsset(model);
    if (!object)
        return nullptr;
    object->setSpawner(object->isSpawner());
    // After addObject, which puts an object that draws itself at the camera's object z.
    m_pCamera->addObject(object);
    object->setZOrder(parent ? parent->getZOrder() : model->zDepth());
    if (parent) {
        if (atParentOrigin)
            object->setPosition(GEPointZero);
        const Placement placement = placeUnder(object, parent, m_pCamera);
        object->setPosition(placement.position);
        object->setRotation(placement.rotation);
        object->setScaleX(placement.scaleX);
        object->setScaleY(placement.scaleY);
    }
    object->setCameraNode(m_pCamera);
    initObjectPhysics(object);
    object->update(0.0f);
    return object;
}

RZPObjectAsset* RZPScreenScene::createAsset(RZModelObject* model, uint32_t sectionId, const GEPoint& offset)
{
    if (!model || !m_pCamera)
        return nullptr;
    RZPObjectAsset* object = makeAsset(model);
    if (!object)
        return nullptr;
    object->setSpawner(model->isSpawner());
    object->setParentLevelSectionId(sectionId);
    object->setPosition(object->getPosition() + offset);
    object->setTag(static_cast<int>(model->id()));
    m_pCamera->addObject(object);
    object->setCameraNode(m_pCamera);
    object->setZOrder(model->zDepth());
    initObjectPhysics(object);
    object->update(0.0f);
    return object;
}

void RZPScreenScene::scheduleCreateAsset(RZModelObject* model, GENode* parent, bool atParentOrigin,
                                         std::function<void(RZPObjectAsset*)> made)
{
    if (!model)
        return;
    m_scheduledCreations.push_back(
        {GERetained<RZModelObject>(model), GERetained<GENode>(parent), atParentOrigin, std::move(made)});
}

void RZPScreenScene::addAsset(RZPObjectAsset* asset, GENode* parent, float angle)
{
    if (!asset || !m_pCamera)
        return;
    m_pCamera->addObject(asset);
    if (parent) {
        const Placement placement = placeUnder(asset, parent, m_pCamera);
        asset->setPosition(placement.position);
        asset->setRotation(angle != 0.0f ? angle * kRZDegreesPerRadian : placement.rotation);
        // atan folds the angle; a mirrored spawner mirrors what it spawns.
        asset->setScaleX(placement.combined.a < 0.0f ? -placement.scaleX : placement.scaleX);
        asset->setScaleY(placement.combined.d < 0.0f ? -placement.scaleY : placement.scaleY);
    }
    asset->setCameraNode(m_pCamera);
    initObjectPhysics(asset);
    asset->update(0.0f);
}

float RZPScreenScene::addLevelSection(RZModelLevelSection* section, float startDistance)
{
    if (!section)
        return 0.0f;
    RZLog("add level section: %u", section->id());
    setPlacedStartDistance(section->id(), startDistance);
    const GEPoint offset = m_pGeneralSettings ? m_pGeneralSettings->gameplayDirection() * startDistance : GEPointZero;
    m_creationQueue.push_back({offset, 0, section, GERetained<GEArray>(GEArray::create())});
    return section->width();
}

int RZPScreenScene::updateObjectCreationQueue()
{
    if (m_creationQueue.empty())
        return 1;
    // A copy: it keeps the made objects alive even if a new run empties the queue while these
    // objects are made.
    RZPScreenSceneCreationQueue entry = m_creationQueue.front();
    GEArray* children = entry.section->children();
    const unsigned int count = children ? children->count() : 0;
    if (count == 0 && entry.nextChildIndex == 0)
        RZLog("level section %u has no objects", entry.section->id());

    unsigned int handled = 0;
    for (unsigned int i = entry.nextChildIndex; i < count && handled < kObjectsPerFrame; i++, handled++) {
        auto* child = geDynamicCast<RZModelObject>(children->objectAtIndex(i));
        if (!child)
            continue;
        if (child->isKindOf("RZModelObjectLabel")) {
            RZPObjectText* text = RZPObjectText::create(geDynamicCast<RZModelObjectLabel>(child));
            if (!text)
                continue;
            text->setPosition(text->getPosition() + entry.offset);
            text->setTag(static_cast<int>(child->id()));
            m_pCamera->addChild(text, child->zDepth());
            m_pCamera->addObject(text);
            text->setCameraNode(m_pCamera);
            text->update(0.0f);
            entry.madeObjects->addObject(text);
        } else if (RZPObjectAsset* object = createAsset(child, entry.section->id(), entry.offset)) {
            entry.madeObjects->addObject(object);
        }
    }

    // Objects made here may have changed the queue (a section queued from an object's update).
    auto front = std::find_if(m_creationQueue.begin(), m_creationQueue.end(),
                              [&](const RZPScreenSceneCreationQueue& queued) {
                                  return queued.madeObjects.get() == entry.madeObjects.get();
                              });
    if (front == m_creationQueue.end())
        return 1; // the queue was emptied meanwhile (a new run)
    m_creationQueue.erase(front);

    // Twenty handled: the section goes to the back, even when nothing is left (exactly twenty).
    if (handled == kObjectsPerFrame) {
        entry.nextChildIndex += kObjectsPerFrame;
        m_creationQueue.push_back(std::move(entry));
        return 0;
    }

    connectLinkers(entry);
    return 1;
}

void RZPScreenScene::connectLinkers(const RZPScreenSceneCreationQueue& entry)
{
    GEArray* linkers = entry.section->childLinkers();
    GEArray* made = entry.madeObjects;
    for (unsigned int i = 0; linkers && i < linkers->count() && made->count() > 0; i++) {
        auto* linker = geDynamicCast<RZModelLinker>(linkers->objectAtIndex(i));
        if (!linker || !linker->objectA || !linker->objectB)
            continue;
        GENode* nodeA = lastMadeWithTag(made, linker->objectA);
        GENode* nodeB = lastMadeWithTag(made, linker->objectB);
        if (!nodeA || !nodeB)
            continue;
        if (nodeA == nodeB) {
            RZLog("[RZPScreenScene] linker %u joins an object to itself", linker->id());
            continue;
        }

        auto* objectB = geDynamicCast<RZPObject>(nodeB);
        auto* assetB = geDynamicCast<RZPObjectAsset>(nodeB);
        const bool levelText = objectB && objectB->isType(RZPObjectTypeLevelText);
        if (levelText || (assetB && (assetB->isMovementTypeLinear() || assetB->isSpawner()))) {
            attachLinked(nodeA, nodeB, linker);
            if (!levelText && assetB)
                assetB->setLinked(true);
            continue;
        }

        auto* assetA = geDynamicCast<RZPObjectAsset>(nodeA);
        b2Body* bodyA = assetA ? assetA->bodyPhysics() : nullptr;
        b2Body* bodyB = assetB ? assetB->bodyPhysics() : nullptr;
        if (!bodyA || !bodyB || bodyA == bodyB)
            continue;
        joinWithMotor(bodyA, bodyB, nodeB, linker);
    }
}

void RZPScreenScene::attachLinked(GENode* nodeA, GENode* nodeB, const RZModelLinker* linker)
{
    // B under A would make a loop when A already hangs below B.
    if (isAncestorOf(nodeB, nodeA)) {
        RZLog("[RZPScreenScene] linker %u would attach an object below itself", linker->id());
        return;
    }
    const GEAffineTransform toA = nodeToCameraTransform(nodeA, m_pCamera);
    if (toA.a * toA.d - toA.b * toA.c == 0.0f) {
        RZLog("[RZPScreenScene] linker %u: the object to attach to has no extent", linker->id());
        return;
    }
    // B's origin and its point (1, 0), through the camera's space into A's.
    const GEAffineTransform fromB = nodeToCameraTransform(nodeB, m_pCamera);
    const GEAffineTransform intoA = GEAffineTransformInvert(toA);
    const GEPoint origin = __GEPointApplyAffineTransform(__GEPointApplyAffineTransform(GEPointZero, fromB), intoA);
    const GEPoint unit =
        __GEPointApplyAffineTransform(__GEPointApplyAffineTransform(GEPoint(1.0f, 0.0f), fromB), intoA);
    // The engine turns clockwise: the rotation is minus the angle of B's x axis in A's space.
    const float rotation = -std::atan2(unit.y - origin.y, unit.x - origin.x) * kRZDegreesPerRadian;
    const int zOrder = nodeB->getZOrder() - nodeA->getZOrder();
    const float scaleX = nodeA->getScaleX() != 0.0f ? nodeB->getScaleX() / nodeA->getScaleX() : nodeB->getScaleX();
    const float scaleY = nodeA->getScaleY() != 0.0f ? nodeB->getScaleY() / nodeA->getScaleY() : nodeB->getScaleY();

    nodeB->retain();
    if (nodeB->getParent())
        nodeB->removeFromParentAndCleanup(false);
    nodeA->addChild(nodeB, zOrder);
    // A batched object stands outside the scene graph (its sprites draw through the camera's batch
    // node), so an object that draws itself would never be drawn under it, nor placed by the
    // camera's transform: the carrier joins the camera node, where it draws nothing of its own.
    auto* carried = dynamic_cast<RZPObject*>(nodeB);
    if (!nodeA->getParent() && carried && !carried->isBatchNode())
        m_pCamera->addChild(nodeA, RZPGameFieldCamera::kObjectZOrder);
    nodeB->setPosition(origin);
    nodeB->setRotation(rotation);
    nodeB->setScaleX(scaleX);
    nodeB->setScaleY(scaleY);
    nodeB->release();
}

void RZPScreenScene::joinWithMotor(b2Body* bodyA, b2Body* bodyB, GENode* nodeB, RZModelLinker* linker)
{
    const GEPoint position = __GEPointApplyAffineTransform(GEPointZero, nodeToCameraTransform(nodeB, m_pCamera));
    const b2Vec2 anchor = rzToPhysics(position);
    if (!rzIsPhysicsPoint(anchor) || rzIsWorldLocked(m_pWorld.get())) {
        RZLog("[RZPScreenScene] linker %u: no joint at %f %f", linker->id(), position.x, position.y);
        return;
    }
    b2RevoluteJointDef definition;
    definition.Initialize(bodyA, bodyB, anchor);
    definition.collideConnected = false;
    definition.enableLimit = false;
    definition.maxMotorTorque = linker->torque();
    const bool controlled = linker->isControlled();
    if (controlled) {
        definition.enableMotor = true;
    } else {
        definition.enableMotor = linker->speed() != 0.0f;
        definition.motorSpeed = -linker->speed();
    }
    auto* joint = static_cast<b2RevoluteJoint*>(m_pWorld->CreateJoint(&definition));
    if (controlled)
        RZPInputController::shared()->addMotor(joint, linker);
    RZLog("Created motor at: %f %f", nodeB->getPosition().x, nodeB->getPosition().y);
}

void RZPScreenScene::loadBackgroundObjects()
{
    GEArray* models = RZModelController::shared()->getModelArray("RZModelObjectBackground");
    if (!models || !m_pCamera)
        return;
    for (unsigned int i = 0; i < models->count(); i++) {
        auto* model = geDynamicCast<RZModelObjectBackground>(models->objectAtIndex(i));
        if (!model)
            continue;
        // A scale that is not positive (or not a number) would tile without end.
        GEPoint scale = model->scale(0.0f);
        if (!(scale.x > 0.0f) || !(scale.y > 0.0f)) {
            if (!(scale.x > 0.0f))
                scale.x = 0.1f;
            if (!(scale.y > 0.0f))
                scale.y = 0.1f;
            model->setScale(scale);
        }
        RZPObjectBackgroundLayer* layer = RZPObjectBackgroundLayer::create(model);
        if (!layer)
            continue;
        // The layer stands on screen where its model puts it, wherever the camera stands (a
        // restored checkpoint moves the camera before the layers are made).
        layer->setPosition(layer->getPosition() - m_pCamera->getPosition());
        m_pCamera->addChild(layer, model->zDepth());
        m_pBackgroundLayers->addObject(layer);
    }
}

void RZPScreenScene::remakeBackgroundLayers()
{
    if (!m_pCamera || !m_pBackgroundLayers || m_pBackgroundLayers->count() == 0)
        return;
    GEArray* remade = GEArray::create();
    for (unsigned int i = 0; i < m_pBackgroundLayers->count(); i++) {
        auto* old = static_cast<RZPObjectBackgroundLayer*>(m_pBackgroundLayers->objectAtIndex(i));
        RZModelObjectBackground* model = old->backgroundModel();
        RZPObjectBackgroundLayer* layer = model ? RZPObjectBackgroundLayer::create(model) : nullptr;
        if (!layer || old->getParent() != m_pCamera) {
            remade->addObject(old);
            continue;
        }
        layer->setPosition(layer->getPosition() - m_pCamera->getPosition());
        const int z = old->getZOrder();
        m_pCamera->addChild(layer, z);
        layer->continueScrollOf(old);
        m_pCamera->removeChild(old, true);
        remade->addObject(layer);
    }
    m_pBackgroundLayers.set(remade);
}

void RZPScreenScene::cameraShake(float seconds)
{
    RZLog("[RZPScreenScene] - shake: %f", seconds);
    m_fShakeTime = seconds;
    if (!(seconds > 0.0f))
        setPosition(GEPointZero);
}

void RZPScreenScene::cameraFlash(float seconds)
{
    RZLog("[RZPScreenScene] - flash: %f", seconds);
    m_fFlashTime = seconds;
    m_fFlashDuration = seconds;
    if (!(seconds > 0.0f) && m_pFlashSprite)
        m_pFlashSprite->setOpacity(0);
}

void RZPScreenScene::initObjectPhysics(RZPObjectAsset* object)
{
    if (!object || !m_pWorld)
        return;
    if (rzIsWorldLocked(m_pWorld.get())) {
        m_deferredPhysics.emplace_back(object);
        return;
    }
    object->initPhysics(m_pWorld.get());
}

float RZPScreenScene::placedStartDistance(uint32_t sectionId) const
{
    auto found = m_placedStartDistances.find(sectionId);
    return found == m_placedStartDistances.end() || found->second.empty() ? 0.0f : found->second.back();
}

void RZPScreenScene::setPlacedStartDistance(uint32_t sectionId, float distance)
{
    std::vector<float>& placements = m_placedStartDistances[sectionId];
    if (placements.size() >= kPlacementsPerSection)
        placements.erase(placements.begin());
    placements.push_back(distance);
}

float RZPScreenScene::placedStartDistanceAt(uint32_t sectionId, const GEPoint& point) const
{
    auto found = m_placedStartDistances.find(sectionId);
    if (found == m_placedStartDistances.end() || found->second.empty())
        return 0.0f;
    auto* section = geDynamicCast<RZModelLevelSection>(RZModelController::shared()->getModel(sectionId));
    const float width = section && std::isfinite(section->width()) ? std::max(section->width(), 0.0f) : 0.0f;
    const GEPoint direction = m_pGeneralSettings ? m_pGeneralSettings->gameplayDirection() : GEPoint(1.0f, 0.0f);
    const float along = point.x * direction.x + point.y * direction.y;

    // The placement whose stretch [start, start + width] lies nearest; the latest among equals.
    float best = found->second.back();
    float bestGap = INFINITY;
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
        const float start = *it;
        const float gap = along < start ? start - along : (along > start + width ? along - start - width : 0.0f);
        if (gap < bestGap) {
            bestGap = gap;
            best = start;
        }
    }
    return best;
}

void RZPScreenScene::clearPlacedStartDistances()
{
    m_placedStartDistances.clear();
}

void RZPScreenScene::runDeferredPhysics()
{
    if (m_deferredPhysics.empty())
        return;
    std::vector<GERetained<RZPObjectAsset>> objects;
    objects.swap(m_deferredPhysics);
    for (const GERetained<RZPObjectAsset>& object : objects)
        initObjectPhysics(object);
}

void RZPScreenScene::clearPendingCreations()
{
    // Moved out first: releasing what they hold may queue or schedule again.
    std::vector<RZPScreenSceneCreationQueue> queue;
    queue.swap(m_creationQueue);
    queue.clear();
    std::vector<RZPScreenSceneAssetCreation> creations;
    creations.swap(m_scheduledCreations);
    creations.clear();
    std::vector<GERetained<RZPObjectAsset>> objects;
    objects.swap(m_deferredPhysics);
    objects.clear();
}
