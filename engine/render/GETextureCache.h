#pragma once
// The one place where image files become textures: every texture it makes is kept under the
// file's full path, so a file is decoded and uploaded once. The loader is chosen from the file
// name: PVR files (plain, .ccz, .gz) go to the PVR reader, .pkm files to the ETC holder (always
// null here), everything else to the image decoder.
#include <string>

#include "engine/base/GEObject.h"
#include "engine/platform/GEImage.h"

namespace ge {

class GEDictionary;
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

    // The loader and decoder format for a path, decided on the lower-cased file name alone
    // (folder names never count): ".pvr" anywhere in it, then ".pkm", then the image extensions.
    static GETextureLoader loaderForPath(const std::string& path, GEImage::EImageFormat* imageFormat);

private:
    GEDictionary* m_pTextures;
};

} // namespace ge
