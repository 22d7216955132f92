#pragma once
// A named region of a texture and what is needed to put it back into its untrimmed box: the
// region (pixels and points), whether it is stored turned a quarter turn, the offset of its
// centre from the untrimmed centre, and the untrimmed size. Point values are pixel values
// divided by the director's content scale factor.
#include <string>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"

namespace ge {

class GETexture2D;

class GESpriteFrame : public GEObject {
public:
    GESpriteFrame();
    ~GESpriteFrame() override;

    static GESpriteFrame* createWithTexture(GETexture2D* texture, const GERect& rectInPixels);
    static GESpriteFrame* createWithTexture(GETexture2D* texture, const GERect& rectInPixels, bool rotated,
                                            const GEPoint& offsetInPixels, const GESize& originalSizeInPixels);
    static GESpriteFrame* create(const char* textureFileName, const GERect& rectInPixels, bool rotated,
                                 const GEPoint& offsetInPixels, const GESize& originalSizeInPixels);

    bool initWithTexture(GETexture2D* texture, const GERect& rectInPixels, bool rotated,
                         const GEPoint& offsetInPixels, const GESize& originalSizeInPixels);
    bool initWithTextureFilename(const char* textureFileName, const GERect& rectInPixels, bool rotated,
                                 const GEPoint& offsetInPixels, const GESize& originalSizeInPixels);

    const GERect& getRectInPixels() const { return m_obRectInPixels; }
    bool isRotated() const { return m_bRotated; }
    const GERect& getRect() const { return m_obRect; }
    const GEPoint& getOffsetInPixels() const { return m_obOffsetInPixels; }
    const GEPoint& getOffset() const { return m_obOffset; }
    const GESize& getOriginalSizeInPixels() const { return m_obOriginalSizeInPixels; }
    const GESize& getOriginalSize() const { return m_obOriginalSize; }
    const std::string& getTextureFileName() const { return m_strTextureFilename; }

    // The texture; without one, the texture cache's texture for the file name (not kept here).
    GETexture2D* getTexture();
    void setTexture(GETexture2D* texture);

    GEObject* copyWithZone(GEZone* zone) override;

private:
    void setValues(const GERect& rectInPixels, bool rotated, const GEPoint& offsetInPixels,
                   const GESize& originalSizeInPixels);

    GEPoint m_obOffset;
    GESize m_obOriginalSize;
    GERect m_obRectInPixels;
    bool m_bRotated;
    GERect m_obRect;
    GEPoint m_obOffsetInPixels;
    GESize m_obOriginalSizeInPixels;
    GETexture2D* m_pobTexture;
    std::string m_strTextureFilename;
};

} // namespace ge
