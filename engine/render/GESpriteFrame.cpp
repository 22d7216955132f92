/*
 * Holds one frame of a texture. setValues stores the rect, offset and untrimmed size in pixels,
 * then derives the point versions by dividing by the director's content scale factor at init time.
 * A frame holds either a retained texture or only a file name: initWithTexture clears the name,
 * and initWithTextureFilename drops the texture. getTexture prefers the texture and otherwise asks
 * the texture cache for the file. The create functions return autoreleased frames, while
 * copyWithZone returns its copy still holding the reference from new.
 */
#include "engine/render/GESpriteFrame.h"

#include "engine/nodes/GEDirector.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"

namespace ge {

GESpriteFrame::GESpriteFrame() : m_bRotated(false), m_pobTexture(nullptr)
{
}

GESpriteFrame::~GESpriteFrame()
{
    GE_SAFE_RELEASE(m_pobTexture);
}

GESpriteFrame* GESpriteFrame::createWithTexture(GETexture2D* texture, const GERect& rectInPixels)
{
    return createWithTexture(texture, rectInPixels, false, GEPointZero, rectInPixels.size);
}

GESpriteFrame* GESpriteFrame::createWithTexture(GETexture2D* texture, const GERect& rectInPixels, bool rotated,
                                                const GEPoint& offsetInPixels, const GESize& originalSizeInPixels)
{
    auto* frame = new GESpriteFrame();
    frame->initWithTexture(texture, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

GESpriteFrame* GESpriteFrame::create(const char* textureFileName, const GERect& rectInPixels, bool rotated,
                                     const GEPoint& offsetInPixels, const GESize& originalSizeInPixels)
{
    auto* frame = new GESpriteFrame();
    frame->initWithTextureFilename(textureFileName, rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    frame->autorelease();
    return frame;
}

void GESpriteFrame::setValues(const GERect& rectInPixels, bool rotated, const GEPoint& offsetInPixels,
                              const GESize& originalSizeInPixels)
{
    // The scale is read once, at init, so a frame keeps the point values of the factor current
    // then. With scale 2, pixel rect (10, 20, 64, 32) gives point rect (5, 10, 32, 16).
    float scale = GEDirector::sharedDirector()->getContentScaleFactor();
    m_obRectInPixels = rectInPixels;
    m_obRect = GERect(rectInPixels.origin.x / scale, rectInPixels.origin.y / scale, rectInPixels.size.width / scale,
                      rectInPixels.size.height / scale);
    m_obOffsetInPixels = offsetInPixels;
    m_obOffset = offsetInPixels / scale;
    m_obOriginalSizeInPixels = originalSizeInPixels;
    m_obOriginalSize = GESize(originalSizeInPixels.width / scale, originalSizeInPixels.height / scale);
    m_bRotated = rotated;
}

bool GESpriteFrame::initWithTexture(GETexture2D* texture, const GERect& rectInPixels, bool rotated,
                                    const GEPoint& offsetInPixels, const GESize& originalSizeInPixels)
{
    setTexture(texture);
    m_strTextureFilename.clear();
    setValues(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

bool GESpriteFrame::initWithTextureFilename(const char* textureFileName, const GERect& rectInPixels, bool rotated,
                                            const GEPoint& offsetInPixels, const GESize& originalSizeInPixels)
{
    setTexture(nullptr);
    // A null name is stored as empty, and getTexture then returns null for this frame.
    m_strTextureFilename = textureFileName ? textureFileName : "";
    setValues(rectInPixels, rotated, offsetInPixels, originalSizeInPixels);
    return true;
}

GETexture2D* GESpriteFrame::getTexture()
{
    if (m_pobTexture)
        return m_pobTexture;
    // The cache's texture is not retained or stored here, so each call goes through addImage
    // again.
    if (!m_strTextureFilename.empty())
        return GETextureCache::sharedTextureCache()->addImage(m_strTextureFilename.c_str());
    return nullptr;
}

void GESpriteFrame::setTexture(GETexture2D* texture)
{
    // Setting the current texture again returns before the release below, which could otherwise
    // free a texture this frame still points at.
    if (texture == m_pobTexture)
        return;
    GE_SAFE_RETAIN(texture);
    GE_SAFE_RELEASE(m_pobTexture);
    m_pobTexture = texture;
}

GEObject* GESpriteFrame::copyWithZone(GEZone*)
{
    auto* copy = new GESpriteFrame();
    // The copy is built from the file name and then given the same texture, so its getTexture
    // answers as this frame's does. It is returned with the reference from new, not autoreleased.
    copy->initWithTextureFilename(m_strTextureFilename.c_str(), m_obRectInPixels, m_bRotated, m_obOffsetInPixels,
                                  m_obOriginalSizeInPixels);
    copy->setTexture(m_pobTexture);
    return copy;
}

} // namespace ge
