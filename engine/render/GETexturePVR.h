#pragma once
// Reader of PowerVR texture files (version 2 and 3 headers; plain, ".ccz" or gzip-compressed)
// that creates a GL texture with all their mipmap levels. It lives only while a texture loads:
// GETexture2D::initWithPVRFile takes its GL name and releases it.
//
// Level data is checked against the file before anything reaches GL: a level shorter than its
// size ends the load. PVRTC data needs a GPU that has it; this platform's does not, so such files
// fail cleanly.
#include <cstddef>
#include <cstdint>

#include <GLES2/gl2.h>

#include "engine/base/GEObject.h"
#include "engine/render/GETexture2D.h"

namespace ge {

struct GEPVRMipmap {
    const unsigned char* address;
    size_t len;
};

// One row of the table of supported kinds of data.
struct GEPVRTexturePixelFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    uint32_t bpp;
    bool compressed;
    bool alpha;
    GETexture2DPixelFormat ccPixelFormat;
};

// What the device offers; read from the configuration unless a test sets it.
struct GEPVRSupport {
    bool pvrtc = false;
    bool bgra8888 = false;
    bool npot = false;

    static GEPVRSupport fromConfiguration();
};

constexpr unsigned int kGEPVRMipmapMax = 16;

class GETexturePVR : public GEObject {
public:
    GETexturePVR();
    ~GETexturePVR() override;

    // Reads the file, unpacks it and creates the texture. On failure the reader releases itself
    // and returns false: its creator must not release it again.
    bool initWithContentsOfFile(const char* path);

    // Recognise one header version and fill the level table with addresses into data (which
    // must outlive the levels). False when the data is not of that version, its format is not
    // supported or a level is cut short.
    bool unpackPVRv2Data(const unsigned char* data, size_t length);
    bool unpackPVRv3Data(const unsigned char* data, size_t length);
    // Uploads the levels (nothing without levels); false on a GL error or PVRTC data without
    // device support.
    bool createGLTexture();

    // The device support used by the unpacking (the configuration's, from construction on).
    void setSupport(const GEPVRSupport& support) { m_support = support; }

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool isForcePremultipliedAlpha() const { return m_bForcePremultipliedAlpha; }
    GETexture2DPixelFormat getFormat() const { return m_eFormat; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    const GEPVRMipmap& getMipmap(unsigned int index) const { return m_asMipmaps[index]; }
    const GEPVRTexturePixelFormatInfo* getPixelFormatInfo() const { return m_pPixelFormatInfo; }
    bool isRetainName() const { return m_bRetainName; }
    void setRetainName(bool retainName) { m_bRetainName = retainName; }

    // Loads the data through the reader the file name asks for: ".ccz" and ".gz" in the name
    // (not in the folders) choose the decompressors. -1 when it cannot be read; else the length
    // with a buffer to free with delete[].
    static long loadFileData(const char* path, unsigned char** out);

private:
    void resetLevels();

    GEPVRMipmap m_asMipmaps[kGEPVRMipmapMax];
    unsigned int m_uNumberOfMipmaps;
    unsigned int m_uWidth;
    unsigned int m_uHeight;
    GLuint m_uName;
    bool m_bHasAlpha;
    bool m_bHasPremultipliedAlpha;
    bool m_bForcePremultipliedAlpha;
    bool m_bRetainName;
    GETexture2DPixelFormat m_eFormat;
    const GEPVRTexturePixelFormatInfo* m_pPixelFormatInfo;
    GEPVRSupport m_support;
};

} // namespace ge
