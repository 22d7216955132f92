#include "game/player/objects/effects/RZPObjectBackgroundLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GEArray.h"
#include "engine/render/GESprite.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelController.h"
#include "game/model/interface/RZModelObjectBackground.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"
#include "game/physics/RZPhysicsUnits.h"
#include "game/player/objects/effects/GEParallaxScrollNode.h"

using namespace ge;

namespace {

// More tiles than any screen needs: a tile narrower than this share of the covered width (a tiny
// image or scale, or a tiling offset that eats the width) ends the row instead of filling memory.
constexpr unsigned int kMaxTiles = 256;

// Where the segment p-q crosses the segment a-b, when it does.
bool crossing(const GEPoint& p, const GEPoint& q, const GEPoint& a, const GEPoint& b, GEPoint* at)
{
    const GEPoint r = q - p;
    const GEPoint s = b - a;
    const float denominator = r.x * s.y - r.y * s.x;
    if (denominator == 0.0f || !std::isfinite(denominator))
        return false;
    const GEPoint pa = a - p;
    const float t = (pa.x * s.y - pa.y * s.x) / denominator;
    const float u = (pa.x * r.y - pa.y * r.x) / denominator;
    if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f))
        return false;
    *at = p + r * t;
    return true;
}

} // namespace

RZPObjectBackgroundLayer* RZPObjectBackgroundLayer::create(RZModelObjectBackground* model)
{
    auto* layer = new RZPObjectBackgroundLayer(model);
    layer->autorelease();
    return layer;
}

RZPObjectBackgroundLayer::RZPObjectBackgroundLayer(RZModelObjectBackground* model)
    : m_pBackgroundModel(model)
{
    m_uType = RZPObjectTypeBackgroundLayer;
    m_pParallaxNode.set(GEParallaxScrollNode::create());
    if (!m_pParallaxNode)
        return;
    m_pParallaxNode->setAnchorPoint(GEPoint(0.5f, 0.5f));

    RZModelSpriteContainer* image = model ? model->sprite() : nullptr;
    if (!image)
        return;

    const GESize source = image->sourceSize();
    const GEPoint scale = model->scale(0.0f);
    // A mirrored layer covers the same width as an unmirrored one.
    const GEPoint extent(std::fabs(scale.x), std::fabs(scale.y));
    const float rotation = model->rotation(0.0f);
    const GEPoint origin = model->position(0.0f);
    const float leftReach = boudningRectWidth(-1);
    const float rightReach = boudningRectWidth(1);

    // The row starts one tile beyond the left reach, on the layer's own line through its position.
    GEPoint start(origin.x - (leftReach + source.width * extent.x), origin.y);
    start = start.rotateByAngle(origin, rzRotationToAngle(rotation));
    m_obStartPosition = start;
    setPosition(start);
    setRotation(rotation);

    const float cover = leftReach + rightReach + 3.0f * source.width * extent.x;
    const float opacity = std::min(std::max(model->opacity(), 0.0f), 1.0f);
    GEArray* sprites = GEArray::create();
    for (float covered = 0.0f; cover >= covered;) {
        GESprite* sprite = image->getSprite(1.0f);
        if (!sprite)
            break;
        if (sprite->getContentSize().width == 0.0f) {
            sprite->release();
            break;
        }
        sprite->setAnchorPoint(GEPoint(0.5f, 0.5f));
        sprite->setScaleX(scale.x);
        sprite->setScaleY(scale.y);
        sprite->setContentSize(source);
        sprite->setOpacity(static_cast<unsigned char>(opacity * 255.0f));
        sprites->addObject(sprite);
        sprite->release();

        const float step = model->tilingOffset() + sprite->getContentSize().width * extent.x;
        if (!(step > 0.0f) || !std::isfinite(step)) {
            RZLog("[RZPObjectBackgroundLayer] tiles of width %f do not advance: one tile", step);
            break;
        }
        if (sprites->count() >= kMaxTiles) {
            RZLog("[RZPObjectBackgroundLayer] %u tiles do not cover %f points: the row ends there", kMaxTiles, cover);
            break;
        }
        covered += step;
    }

    if (model->isFixedImageRotation())
        m_pParallaxNode->setSpritesAngle(-rotation);
    m_pParallaxNode->addInfiniteScrollWithObjects(sprites, 0, GEPoint(model->speed(), 0.0f),
                                                  GEPoint(0.0f, -0.5f * source.height * extent.y), GEPoint(1.0f, 0.0f),
                                                  GEPoint(0.0f, 0.0f),
                                                  GEPoint(model->tilingOffset() * extent.x - 1.0f, 0.0f));
    m_pParallaxNode->setScrollSize(GESize(cover, 0.0f));
    addChild(m_pParallaxNode);
}

RZPObjectBackgroundLayer::~RZPObjectBackgroundLayer() = default;

void RZPObjectBackgroundLayer::update(float dt)
{
    if (m_pParallaxNode && m_pParallaxNode->getChildrenCount() > 0)
        m_pParallaxNode->updateWithVelocity(GEPoint(-1.0f, -1.0f), dt * 0.03125f);
}

void RZPObjectBackgroundLayer::scroll(float a, float b)
{
    if (m_pParallaxNode && m_pParallaxNode->getChildrenCount() > 0)
        m_pParallaxNode->updateWithVelocity(GEPoint(-a, -a), b);
}

float RZPObjectBackgroundLayer::boudningRectWidth(int direction)
{
    if (!m_pBackgroundModel || direction == 0)
        return 0.0f;
    auto* settings =
        geDynamicCast<RZModelGeneralSettings>(RZModelController::shared()->getModel("RZModelGeneralSettings"));
    if (!settings)
        return 0.0f;
    const GESize design = settings->designResolution();
    const GEPoint from = m_pBackgroundModel->position(0.0f);
    GEPoint to(direction < 0 ? -1000.0f : 2136.0f, from.y);
    to = to.rotateByAngle(from, rzRotationToAngle(m_pBackgroundModel->rotation(0.0f)));

    const GEPoint corners[] = {GEPoint(0.0f, 0.0f), GEPoint(0.0f, design.height), GEPoint(design.width, design.height),
                               GEPoint(design.width, 0.0f)};
    for (int edge = 0; edge < 4; edge++) {
        GEPoint at;
        if (crossing(from, to, corners[edge], corners[(edge + 1) % 4], &at)) {
            const GEPoint d = at - from;
            return std::sqrt(d.x * d.x + d.y * d.y);
        }
    }
    return 0.0f;
}
