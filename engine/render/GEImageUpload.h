#pragma once
// An image file made into a texture over several calls, so that no single frame pays for it:
// the file is read and decoded on a worker thread (host code only: no engine object is touched
// there; when no worker can be started, the first step decodes it), then each step() on the main
// thread does one piece: the image once decoded; for a large image, kBytesPerStep more of the
// memory its storage will take, touched ahead
// (host::PageReserve: the driver's storage then reuses pages already mapped instead of faulting
// them all in one frame); the texture's storage; then a band of rows of at most kBytesPerStep
// bytes. The texture draws the same as one made at once from the file
// (GETexture2D::beginImageUpload/uploadImageRows).
#include <cstddef>
#include <future>
#include <string>

#include "host/image/ImageDecoder.h"
#include "host/system/PageReserve.h"

namespace ge {

class GEImage;
class GETexture2D;

class GEImageUpload {
public:
    static constexpr size_t kBytesPerStep = 512 * 1024;

    // Starts decoding the file at the full path on a worker (when one can be started).
    explicit GEImageUpload(std::string fullPath);
    // Waits for the worker, if it still runs.
    ~GEImageUpload();
    GEImageUpload(const GEImageUpload&) = delete;
    GEImageUpload& operator=(const GEImageUpload&) = delete;

    const std::string& path() const { return m_sPath; }
    // Whether the next step would not wait for the worker.
    bool ready() const;
    // Blocks until the worker has decoded the file (returns at once when it has, or when no
    // worker runs): the next step is then ready.
    void waitForDecoding() const;
    // One piece of the work (waiting for the worker when it has not finished). True once there
    // is nothing left: texture() then holds the texture, or null when the file could not be read,
    // decoded or made into a texture.
    bool step();
    bool finished() const { return m_bFinished; }
    // The texture made, owned by this upload until taken (retain it to keep it).
    GETexture2D* texture() const { return m_pTexture; }

private:
    std::string m_sPath;
    std::future<host::DecodedImage> m_decoding;
    GEImage* m_pImage = nullptr;
    GETexture2D* m_pTexture = nullptr;
    host::PageReserve m_storageReserve;
    unsigned int m_uRowsSent = 0;
    bool m_bFinished = false;
};

} // namespace ge
