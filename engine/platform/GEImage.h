#pragma once
// A decoded image: plain RGBA8888 pixels, rows top first, that the texture code uploads. PNG and
// JPEG files (or their bytes in memory) go through the host decoder, which recognises the format
// from the bytes; raw RGBA8888 data is copied as it is; WebP is not supported.
#include <cstddef>
#include <cstdint>

#include "engine/base/GEObject.h"

namespace host {
struct DecodedImage;
struct ImageDecodeOptions;
} // namespace host

namespace ge {

class GEImage : public GEObject {
public:
    // The texture cache picks a number by file extension; every value other than WebP and raw data
    // means "a file for the decoder", which ignores the number and reads the bytes.
    enum EImageFormat {
        kFormatJpg = 0,
        kFormatPng = 1,
        kFormatTiff = 2,
        kFormatWebp = 3,
        kFormatRawData = 4,
        kFormatUnknown = 5,
    };

    // Largest width and height an image may have: the sizes are kept in 16 bits, and the decoder
    // refuses anything larger before it allocates.
    static constexpr int kMaxImageSide = 16384;

    GEImage();
    ~GEImage() override;

    // Reads the whole file (resolved through the file utilities) and decodes it. False when the
    // file cannot be read, is empty or does not decode.
    bool initWithImageFile(const char* path, EImageFormat imageType = kFormatPng);
    // Decodes bytes, or copies raw RGBA8888 data of width x height pixels (format kFormatRawData;
    // dataLen must hold at least width x height x 4 bytes).
    bool initWithImageData(const void* data, long dataLen, EImageFormat imageType = kFormatUnknown, int width = 0,
                           int height = 0, int bitsPerComponent = 8);
    // Takes over the pixels of an image the host decoder made (with decodeOptions(), perhaps on
    // another thread): the same image as decoding the same bytes here. False for an empty or
    // oversized one, which is left as it was.
    bool initWithDecodedImage(host::DecodedImage& decoded);
    // The decoder options every image file is decoded with: premultiplied, at most kMaxImageSide.
    static host::ImageDecodeOptions decodeOptions();

    virtual unsigned short getWidth() { return m_nWidth; }
    virtual unsigned short getHeight() { return m_nHeight; }
    virtual int getBitsPerComponent() { return m_nBitsPerComponent; }

    // width x height x 4 bytes, or null for an empty image.
    unsigned char* getData() { return m_pData; }
    size_t getDataLen() const { return size_t(m_nWidth) * m_nHeight * 4; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }

protected:
    bool _initWithWebpData(const void* data, long dataLen);
    bool _initWithRawData(const void* data, long dataLen, int width, int height, int bitsPerComponent,
                          bool preMulti);

    // Back to the empty state: no data, sizes 0, both flags false.
    void clear();

    uint16_t m_nWidth;
    uint16_t m_nHeight;
    int m_nBitsPerComponent;
    unsigned char* m_pData;
    bool m_bHasAlpha;
    bool m_bPreMulti;
};

} // namespace ge
