#pragma once
// One GL texture with what the engine needs to draw from it: its storage size, pixel format,
// the part that holds image content, whether its colours are premultiplied by alpha, and a
// default program. Made from a decoded image (always 4-byte RGBA pixels), from raw pixels or
// from a PVR file; the texture cache makes and keeps them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <GLES2/gl2.h>

#include "engine/base/GEGeometry.h"
#include "engine/base/GEObject.h"

namespace ge {

class GEGLProgram;
class GEImage;

enum GETexture2DPixelFormat : unsigned int {
    kGETexture2DPixelFormat_RGBA8888 = 0,
    kGETexture2DPixelFormat_RGB888 = 1,
    kGETexture2DPixelFormat_RGB565 = 2,
    kGETexture2DPixelFormat_A8 = 3,
    kGETexture2DPixelFormat_I8 = 4,
    kGETexture2DPixelFormat_AI88 = 5,
    kGETexture2DPixelFormat_RGBA4444 = 6,
    kGETexture2DPixelFormat_RGB5A1 = 7,
    kGETexture2DPixelFormat_PVRTC4 = 8,
    kGETexture2DPixelFormat_PVRTC2 = 9,
    kGETexture2DPixelFormat_Default = kGETexture2DPixelFormat_RGBA8888,
};

class GETexture2D : public GEObject {
public:
    GETexture2D();
    ~GETexture2D() override;

    // Uploads raw pixels as level 0. False (logged, nothing kept) for a format that cannot be
    // uploaded this way (the PVRTC formats, unknown numbers) or zero sizes.
    bool initWithData(const void* data, GETexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const GESize& contentSize);
    // False for a null or empty image or one larger than the GL maximum texture size.
    bool initWithImage(GEImage* image);
    bool initPremultipliedATextureWithImage(GEImage* image, unsigned int width, unsigned int height);
    // The texture of initWithImage made a band of rows at a time, so that no single frame pays
    // for a large upload: beginImageUpload checks the image and makes the texture with its size
    // and pixel format but no pixels yet; uploadImageRows then sends rows [firstRow, firstRow +
    // rowCount) of the same image, converted as initWithImage converts them. Once every row has
    // been sent the texture is the one initWithImage makes.
    bool beginImageUpload(GEImage* image);
    void uploadImageRows(GEImage* image, unsigned int firstRow, unsigned int rowCount);
    // The same for raw RGBA8888 pixels at the texture's size (pixels: the picture's first row),
    // into a texture made by initWithData(nullptr, ...).
    void uploadPixelRows(const unsigned char* pixels, unsigned int firstRow, unsigned int rowCount);
    bool initWithPVRFile(const char* file);
    // ETC textures are not supported here: always false.
    bool initWithETCFile(const char* file);

    virtual GETexture2DPixelFormat getPixelFormat() const { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() const { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    virtual GLuint getName() const { return m_uName; }
    virtual GLfloat getMaxS() const { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() const { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points: the content size in pixels divided by the director's content scale factor.
    virtual GESize getContentSize() const;
    virtual GEGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    virtual void setShaderProgram(GEGLProgram* program);

    const GESize& getContentSizeInPixels() const { return m_tContentSize; }
    // Whether every texel a draw of the region (in pixels of the storage, y down) can sample is
    // fully opaque: the region grown by one texel on each side, as linear filtering reaches the
    // neighbours of its edge texels (clamped to the storage, whose edge texels repeat). Known
    // from the pixels when the texture is made: formats without alpha are opaque everywhere;
    // images with alpha keep one bit per texel; textures of raw pixels with alpha, PVR textures
    // and textures drawn into are never taken for opaque. Drawing uses it to turn blending off
    // where blending could not change a pixel.
    bool isOpaqueInPixelRect(const GERect& pixels) const;
    // The texture's pixels change on the GPU (it is drawn into): nothing counts as opaque any more.
    void forgetOpaqueTexels();
    // Changes whenever what is known of the opacity changes, so that callers may keep answers.
    unsigned int opaqueTexelsGeneration() const { return m_uOpaqueGeneration; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_bHasMipmaps; }

    // The pixel format given to decoded images (they all have alpha).
    static void setDefaultAlphaPixelFormat(GETexture2DPixelFormat format);
    static GETexture2DPixelFormat defaultAlphaPixelFormat();
    // Whether PVR textures count as premultiplied (the file's own flag is not used).
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool PVRImagesHavePremultipliedAlphaSetting();

    // Bits per pixel of a format (0 for an unknown number).
    static unsigned int bitsPerPixelForFormat(GETexture2DPixelFormat format);
    // GL_UNPACK_ALIGNMENT for rows of that many bytes: 8, 4, 2 or 1.
    static GLint unpackAlignmentForRowSize(size_t rowBytes);
    // The format a decoded image becomes: the default alpha format when it has alpha, else
    // RGB888 (8 or more bits per component) or RGB565.
    static GETexture2DPixelFormat formatForImage(bool hasAlpha, int bitsPerComponent);
    // Converts pixelCount 4-byte RGBA pixels to format into out (16-bit values in native byte
    // order). False when the format keeps the pixels as they are (RGBA8888 and the formats
    // that are never converted): the caller uploads the source unchanged.
    static bool convertRGBA8888Pixels(const unsigned char* rgba, size_t pixelCount, GETexture2DPixelFormat format,
                                      std::vector<unsigned char>& out);

protected:
    // What is known of the texels' opacity.
    enum OpaqueTexels : unsigned char {
        kOpaqueTexelsNone,  // nothing known: no texel counts as opaque
        kOpaqueTexelsAll,   // a format without alpha, or every texel's alpha at 255
        kOpaqueTexelsMap,   // one bit per texel in m_opaqueTexelBits
    };
    // Starts the map of a texture made from an image with alpha: no texel opaque yet.
    void beginOpaqueTexelMap();
    // Marks the texels of the rows whose alpha is 255, from the image's 4-byte RGBA rows.
    void noteOpaqueTexelRows(const unsigned char* rgba, unsigned int firstRow, unsigned int rowCount);

    GETexture2DPixelFormat m_ePixelFormat;
    unsigned int m_uPixelsWide;
    unsigned int m_uPixelsHigh;
    GLuint m_uName;
    GLfloat m_fMaxS;
    GLfloat m_fMaxT;
    GESize m_tContentSize;
    bool m_bHasPremultipliedAlpha;
    bool m_bHasMipmaps;
    GEGLProgram* m_pShaderProgram;
    OpaqueTexels m_eOpaqueTexels = kOpaqueTexelsNone;
    // Rows of m_uOpaqueRowWords 64-bit words, bit (x % 64) of word (x / 64) for texel x.
    std::vector<uint64_t> m_opaqueTexelBits;
    size_t m_uOpaqueRowWords = 0;
    size_t m_uOpaqueTexelCount = 0;
    unsigned int m_uOpaqueGeneration;
};

} // namespace ge
