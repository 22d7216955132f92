/*
 * Stateless helpers: a depth comparator for sorting placed objects, a one-pixel texture stretched
 * into a sprite of one colour, and a projection of a point onto a line.
 */
#include "game/model/media/RZSpriteUtils.h"

#include "engine/render/GESprite.h"
#include "engine/render/GETexture2D.h"
#include "game/model/objects/RZModelObject.h"

using namespace ge;

bool RZSpriteUtils::objectDepthSort(const RZModelObject* a, const RZModelObject* b)
{
    return a->zDepth() < b->zDepth();
}

GESprite* RZSpriteUtils::solidColorSprite(const GESize& size, const _geColor4B& color)
{
    const unsigned char pixel[4] = {color.r, color.g, color.b, color.a};
    auto* texture = new GETexture2D();
    // The single pixel is stretched over the content size. If the texture cannot be made, the new
    // texture is released and null is returned.
    if (!texture->initWithData(pixel, kGETexture2DPixelFormat_RGBA8888, 1, 1, size)) {
        texture->release();
        return nullptr;
    }
    GESprite* sprite = GESprite::createWithTexture(texture, GERect(0.0f, 0.0f, size.width, size.height));
    texture->release();
    return sprite;
}

GEPoint RZSpriteUtils::projectPointOnLine(GEPoint a, const GEPoint& b, const GEPoint& p)
{
    a.x += 0.00001f;
    // m is the slope and c the intercept of the line y = m x + c. Example: for a (0, 0), b (1, 1)
    // and p (2, 0), m is about 1 and c about 0, so the divisor is 2 and the result is about (1,
    // 1).
    const float m = (b.y - a.y) / (b.x - a.x);
    const float c = a.y - a.x * m;
    const float divisor = m * m + 1.0f;
    return GEPoint((p.x + m * p.y - m * c) / divisor, (c + m * p.x + m * m * p.y) / divisor);
}
