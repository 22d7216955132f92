#pragma once
// The node that shows one textured rectangle: a region of a texture (usually a sprite frame)
// placed inside its untrimmed box, tinted by the node's colour and opacity. Alone it draws its
// quad as a triangle strip from client memory; inside a GESpriteBatchNode it draws nothing itself
// and keeps its transformed quad in the batch's texture atlas instead.
//
// While batched, moving a sprite marks it dirty (its quad is recomputed at the batch's next draw)
// and recolouring it writes its quad into the atlas at once.
#include <string>

#include "engine/base/GEGeometry.h"
#include "engine/nodes/GEAnimate.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/render/GERenderTypes.h"
#include "engine/render/GETextureProtocol.h"

namespace ge {

class GESpriteBatchNode;
class GESpriteFrame;
class GETexture2D;
class GETextureAtlas;

// Atlas index of a sprite that has no slot.
constexpr unsigned int kGESpriteIndexNotInitialized = 0xFFFFFFFF;

class GESprite : public GENodeRGBA, public GETextureProtocol, public GEFrameDisplay {
public:
    static GESprite* create();
    static GESprite* create(const char* fileName);
    static GESprite* create(const char* fileName, const GERect& rect);
    static GESprite* createWithTexture(GETexture2D* texture);
    static GESprite* createWithTexture(GETexture2D* texture, const GERect& rect);
    // Draws, unseen, what a sprite of the texture draws: a few pixels' quad of colour zero, with
    // the texture-and-colour program and premultiplied blending, which leaves the pixels as they
    // are. A software GL driver builds its code generator on the first draw and compiles code for
    // each new combination of drawing states on the first draw that needs it (tens of
    // milliseconds the first time): a screen about to show calls this while it is made, so that
    // its first frame does not pay for it. Any matrices; GL context current.
    static void drawUnseen(GETexture2D* texture);
    static GESprite* createWithSpriteFrame(GESpriteFrame* spriteFrame);
    static GESprite* createWithSpriteFrameName(const char* spriteFrameName);

    GESprite();
    ~GESprite() override;

    bool init() override;
    virtual bool initWithTexture(GETexture2D* texture);
    virtual bool initWithTexture(GETexture2D* texture, const GERect& rect);
    virtual bool initWithTexture(GETexture2D* texture, const GERect& rect, bool rotated);
    virtual bool initWithSpriteFrame(GESpriteFrame* spriteFrame);
    virtual bool initWithSpriteFrameName(const char* spriteFrameName);
    virtual bool initWithFile(const char* fileName);
    virtual bool initWithFile(const char* fileName, const GERect& rect);

    // Transform setters: when batched, they also mark the sprite (and its children) dirty.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;
    void setPosition(const GEPoint& position) override;
    using GENode::setPosition;
    void setSkewX(float skewX) override;
    void setSkewY(float skewY) override;
    void setAnchorPoint(const GEPoint& anchorPoint) override;
    void setVisible(bool visible) override;
    void setRotation(float rotation) override;
    void setRotationX(float rotationX) override;
    void setRotationY(float rotationY) override;
    void setVertexZ(float vertexZ) override;
    void ignoreAnchorPointForPosition(bool ignore) override;

    using GENode::addChild;
    void addChild(GENode* child, int zOrder, int tag) override;
    using GENode::removeChild;
    void removeChild(GENode* child, bool cleanup) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void reorderChild(GENode* child, int zOrder) override;
    void sortAllChildren() override;
    void draw() override;
    void updateTransform() override;

    void setOpacity(unsigned char opacity) override;
    void updateDisplayedOpacity(unsigned char parentOpacity) override;
    void setColor(const _geColor3B& color) override;
    void updateDisplayedColor(const _geColor3B& parentColor) override;
    void setOpacityModifyRGB(bool modify) override;
    bool isOpacityModifyRGB() const override { return m_bOpacityModifyRGB; }

    // Texture and blending.
    void setTexture(GETexture2D* texture) override;
    GETexture2D* getTexture() const override { return m_pobTexture; }
    void setBlendFunc(_geBlendFunc blendFunc) override { m_sBlendFunc = blendFunc; }
    _geBlendFunc getBlendFunc() const override { return m_sBlendFunc; }

    // Batch membership.
    virtual GESpriteBatchNode* getBatchNode() const { return m_pobBatchNode; }
    virtual void setBatchNode(GESpriteBatchNode* batchNode);
    GETextureAtlas* getTextureAtlas() const { return m_pobTextureAtlas; }
    void setTextureAtlas(GETextureAtlas* atlas) { m_pobTextureAtlas = atlas; }
    unsigned int getAtlasIndex() const { return m_uAtlasIndex; }
    void setAtlasIndex(unsigned int atlasIndex) { m_uAtlasIndex = atlasIndex; }

    // Region, in points.
    virtual void setTextureRect(const GERect& rect);
    virtual void setTextureRect(const GERect& rect, bool rotated, const GESize& untrimmedSize);
    virtual void setVertexRect(const GERect& rect) { m_obRect = rect; }
    const GERect& getTextureRect() const { return m_obRect; }
    bool isTextureRectRotated() const { return m_bRectRotated; }
    const GEPoint& getOffsetPosition() const { return m_obOffsetPosition; }
    const _geV3F_C4B_T2F_Quad& getQuad() const { return m_sQuad; }

    // Frames.
    virtual void setDisplayFrame(GESpriteFrame* frame);
    virtual bool isFrameDisplayed(GESpriteFrame* frame);
    // A new autoreleased frame of what the sprite shows now.
    virtual GESpriteFrame* displayFrame();
    // Frame number index of the animation cached under name; unknown names or indices change
    // nothing.
    virtual void setDisplayFrameWithAnimationName(const char* animationName, int frameIndex);

    virtual bool isDirty() const { return m_bDirty; }
    virtual void setDirty(bool dirty) { m_bDirty = dirty; }
    virtual void setTextureCoords(const GERect& rect);
    virtual void updateBlendFunc();
    virtual void setReorderChildDirtyRecursively();
    virtual void setDirtyRecursively(bool value);
    bool isReorderChildDirty() const { return m_bReorderChildDirty; }
    bool shouldBeHidden() const { return m_bShouldBeHidden; }
    // Whether every fragment of the quad has alpha 1 under the texture-and-colour program: every
    // vertex colour has alpha 255 and every texel the region can sample is opaque. Blending with
    // either alpha pair then gives the source colour unchanged, as no blending does.
    bool quadIsOpaque();
    // Whether the sprite, drawn alone now, writes exactly what it would write with blending off:
    // an opaque quad, drawn with one of the two alpha pairs and the texture-and-colour program.
    bool drawsOpaque();
    // Whether the sprite, drawn alone now, would leave every pixel as it is: every vertex colour
    // has alpha 0 (and colour 0 under the premultiplied pair, which adds the source colour),
    // drawn with one of the two alpha pairs and a program that multiplies by the vertex colour.
    bool drawsNothing();
    // How far up from its quad's bottom edge the sprite, drawn alone now, writes only opaque
    // pixels, in the quad's units: under the terms of drawsOpaque(), the height of the bottom rows
    // of its region whose texels (and the texel round them that filtering reaches) are all opaque.
    // 0 when no row is or the region lies turned in its texture; the quad's height when it is
    // opaque throughout.
    float opaqueHeightFromBottom();

    // GEFrameDisplay, for the animate action.
    void setDisplayFrameObject(GEObject* spriteFrame) override;
    GEObject* displayFrameObject() override;

protected:
    void updateColor();
    // The quad's positions for drawing alone: the region at the offset position, z 0.
    void setQuadPositionsUnbatched();
    void markDirtyForBatch();
    // Whether the region's texels are all opaque, kept until the texture, its opacity, the
    // region or the rotation change.
    bool regionIsOpaque(GETexture2D* texture);

    GETextureAtlas* m_pobTextureAtlas;
    unsigned int m_uAtlasIndex;
    GESpriteBatchNode* m_pobBatchNode;
    bool m_bDirty;
    bool m_bRecursiveDirty;
    bool m_bHasChildren;
    bool m_bShouldBeHidden;
    GEAffineTransform m_transformToBatch;
    _geBlendFunc m_sBlendFunc;
    GETexture2D* m_pobTexture;
    GERect m_obRect;
    bool m_bRectRotated;
    GEPoint m_obOffsetPosition;
    GEPoint m_obUnflippedOffsetPositionFromCenter;
    _geV3F_C4B_T2F_Quad m_sQuad;
    bool m_bOpacityModifyRGB;
    // The last answer of regionIsOpaque and what it was for.
    const GETexture2D* m_pOpaqueAnswerTexture = nullptr;
    unsigned int m_uOpaqueAnswerGeneration = 0;
    GERect m_obOpaqueAnswerRect;
    bool m_bOpaqueAnswerRotated = false;
    bool m_bOpaqueAnswer = false;
    // The last count of opaque bottom rows, in texels, and the texture coordinates it was for.
    const GETexture2D* m_pOpaqueRowsTexture = nullptr;
    unsigned int m_uOpaqueRowsGeneration = 0;
    _geTex2F m_obOpaqueRowsBottomLeft{};
    _geTex2F m_obOpaqueRowsTopRight{};
    float m_fOpaqueRows = 0.0f;
    float m_fRegionRows = 0.0f;
};

} // namespace ge
