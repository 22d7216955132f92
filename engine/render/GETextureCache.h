#pragma once
// The one place where image files become textures: every texture it makes is kept under the
// file's full path, so a file is decoded and uploaded once. The loader is chosen from the file
// name: PVR files (plain, .ccz, .gz) go to the PVR reader, .pkm files to the ETC holder (always
// null here), everything else to the image decoder.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GEObject.h"
#include "engine/platform/GEImage.h"

namespace ge {

class GEDictionary;
class GEImageUpload;
class GETexture2D;

// How addImage loads a file.
enum class GETextureLoader { PVR, ETC, Image };

class GETextureCache : public GEObject {
public:
    GETextureCache();
    ~GETextureCache() override;

    static GETextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    // The texture for an image file, owned by the cache; null when it cannot be made.
    GETexture2D* addImage(const char* path);
    // A PVR file, stored under the path exactly as given.
    GETexture2D* addPVRImage(const char* path);
    // Always null here.
    GETexture2D* addETCImage(const char* path);
    // A texture from a decoded image. With a key: cached under the key's full path (and returned
    // from the cache next time). Without: the caller owns the returned texture's reference.
    GETexture2D* addUIImage(GEImage* image, const char* key);
    // Keeps a texture made elsewhere (from the file the key names) under the key's full path, as
    // addImage would have; a texture already cached there is kept and returned instead.
    GETexture2D* addTexture(GETexture2D* texture, const char* key);
    GETexture2D* textureForKey(const char* key);
    void removeTextureForKey(const char* key);
    void removeAllTextures();
    unsigned int getTextureCount() const;

    // Makes the texture of an image file ahead, over later calls of uploadPreparedImage: the file
    // is decoded on a worker now, and each call then does one piece of the upload (see
    // GEImageUpload), so that a loading screen can spread the textures a game draws later over
    // its frames. Nothing happens for a file that is cached already, being prepared, missing, or
    // not one the image decoder reads. addImage of a file still being prepared finishes it at
    // once; the texture is cached as addImage would have made it.
    void prepareImage(const char* path);
    // One step of the oldest prepared file whose decoding has finished; false when none could
    // make progress without waiting.
    bool uploadPreparedImage();
    // Blocks until the worker has decoded every file prepared so far, so that each of them is
    // ready for its next upload step. Loading never calls it (a slow decoding leaves the file to
    // be finished when first used); it is for a caller that must see the uploads go on frame by
    // frame whatever the machine's load.
    void waitForPreparedDecoding() const;
    // Files prepared and not yet cached.
    unsigned int pendingPreparedImages() const { return static_cast<unsigned int>(m_prepared.size()); }

    // The loader and decoder format for a path, decided on the lower-cased file name alone
    // (folder names never count): ".pvr" anywhere in it, then ".pkm", then the image extensions.
    static GETextureLoader loaderForPath(const std::string& path, GEImage::EImageFormat* imageFormat);

private:
    // Caches the finished upload's texture and forgets the upload.
    GETexture2D* finishUpload(size_t index);

    GEDictionary* m_pTextures;
    std::vector<std::unique_ptr<GEImageUpload>> m_prepared;
};

} // namespace ge
