/*
 * Turns image files into GL textures and keeps each one in a dictionary under the file's full
 * path, so later requests get the same texture. addImage looks in the dictionary first, then
 * finishes a prepared upload of the same file, and otherwise loads the file at once with the
 * loader that loaderForPath picks. prepareImage queues GEImageUpload objects in m_prepared,
 * uploadPreparedImage advances one of them per call, and finishUpload moves a finished texture
 * into the dictionary. Lookups resolve their keys through GEFileUtils first, so a relative name
 * and a full name of one file meet the same entry.
 */
#include "engine/render/GETextureCache.h"

#include <cctype>

#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/render/GEImageUpload.h"
#include "engine/render/GETexture2D.h"
#include "host/system/Log.h"

namespace ge {

namespace {

GETextureCache* s_sharedTextureCache = nullptr;

} // namespace

GETextureCache::GETextureCache() : m_pTextures(new GEDictionary())
{
}

GETextureCache::~GETextureCache()
{
    m_prepared.clear();
    GE_SAFE_RELEASE(m_pTextures);
}

GETextureCache* GETextureCache::sharedTextureCache()
{
    if (!s_sharedTextureCache)
        s_sharedTextureCache = new GETextureCache();
    return s_sharedTextureCache;
}

void GETextureCache::purgeSharedTextureCache()
{
    GE_SAFE_RELEASE_NULL(s_sharedTextureCache);
}

// Only the lower-cased part after the last '/' counts, and extensions match as substrings, not
// suffixes: "Maps.png/Hero.PVR.CCZ" becomes "hero.pvr.ccz" and goes to PVR, while "icon.png.bak"
// counts as PNG. The checks run in order, so ".pvr" wins over any later extension in the same
// name.
GETextureLoader GETextureCache::loaderForPath(const std::string& path, GEImage::EImageFormat* imageFormat)
{
    std::string name = path;
    size_t slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    GEImage::EImageFormat format = GEImage::kFormatUnknown;
    GETextureLoader loader = GETextureLoader::Image;
    if (name.find(".pvr") != std::string::npos) {
        loader = GETextureLoader::PVR;
    } else if (name.find(".pkm") != std::string::npos) {
        loader = GETextureLoader::ETC;
    } else if (name.find(".png") != std::string::npos) {
        format = GEImage::kFormatPng;
    } else if (name.find(".jpg") != std::string::npos || name.find(".jpeg") != std::string::npos) {
        format = GEImage::kFormatJpg;
    } else if (name.find(".tif") != std::string::npos) {
        format = GEImage::kFormatTiff;
    } else if (name.find(".webp") != std::string::npos) {
        format = GEImage::kFormatWebp;
    }
    // PVR and ETC paths, and names with no known extension, leave the format unknown.
    if (imageFormat)
        *imageFormat = format;
    return loader;
}

GETexture2D* GETextureCache::addImage(const char* path)
{
    if (!path)
        return nullptr;
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (fullPath.empty())
        return nullptr;
    // Returned without a new reference; the cache keeps it.
    if (auto* cached = static_cast<GETexture2D*>(m_pTextures->objectForKey(fullPath)))
        return cached;
    // A file still being prepared is finished here at once, by stepping it until step reports
    // completion.
    for (size_t i = 0; i < m_prepared.size(); i++) {
        if (m_prepared[i]->path() != fullPath)
            continue;
        while (!m_prepared[i]->step()) {
        }
        // finishUpload erases entry i, so the loop must not go on after it.
        if (GETexture2D* texture = finishUpload(i))
            return texture;
        // Could not be made ahead: loaded below as it always was (which logs why).
        break;
    }

    GEImage::EImageFormat format = GEImage::kFormatUnknown;
    switch (loaderForPath(fullPath, &format)) {
    case GETextureLoader::PVR:
        return addPVRImage(fullPath.c_str());
    case GETextureLoader::ETC:
        return addETCImage(fullPath.c_str());
    case GETextureLoader::Image:
        break;
    }

    auto* image = new GEImage();
    GETexture2D* texture = nullptr;
    if (image->initWithImageFile(fullPath.c_str(), format)) {
        texture = new GETexture2D();
        // A texture without a GL name is refused, so nothing unusable is cached; a stored texture
        // has its creation reference released right after setObject, leaving the cache to keep it.
        if (texture->initWithImage(image) && texture->getName() != 0) {
            m_pTextures->setObject(texture, fullPath);
            texture->release();
        } else {
            texture->release();
            texture = nullptr;
        }
    } else {
        host::platformLog("engine: cannot load image %s", fullPath.c_str());
    }
    image->release();
    return texture;
}

// All checks run before queueing, so there is at most one upload per full path, and only for
// existing, uncached files that the image decoder reads.
void GETextureCache::prepareImage(const char* path)
{
    if (!path)
        return;
    GEFileUtils* fileUtils = GEFileUtils::sharedFileUtils();
    const std::string fullPath = fileUtils->fullPathForFilename(path);
    GEImage::EImageFormat format = GEImage::kFormatUnknown;
    if (fullPath.empty() || !fileUtils->isFileExist(fullPath) || m_pTextures->objectForKey(fullPath) ||
        loaderForPath(fullPath, &format) != GETextureLoader::Image)
        return;
    for (const auto& prepared : m_prepared) {
        if (prepared->path() == fullPath)
            return;
    }
    m_prepared.push_back(std::make_unique<GEImageUpload>(fullPath));
}

// The first entry in preparation order whose decoding is ready gets exactly one step, so each call
// costs one piece of work; true comes back even when that step did not finish the file. A
// finishing step goes through finishUpload, which caches a good texture or drops a failed one.
bool GETextureCache::uploadPreparedImage()
{
    for (size_t i = 0; i < m_prepared.size(); i++) {
        if (!m_prepared[i]->ready())
            continue;
        if (m_prepared[i]->step())
            finishUpload(i);
        return true;
    }
    return false;
}

void GETextureCache::waitForPreparedDecoding() const
{
    for (const auto& prepared : m_prepared)
        prepared->waitForDecoding();
}

// The upload is moved out before the erase so it outlives the dictionary store; later entries
// shift down one index. A texture without a GL name is dropped along with its upload.
GETexture2D* GETextureCache::finishUpload(size_t index)
{
    std::unique_ptr<GEImageUpload> upload = std::move(m_prepared[index]);
    m_prepared.erase(m_prepared.begin() + static_cast<std::ptrdiff_t>(index));
    GETexture2D* texture = upload->texture();
    if (!texture || texture->getName() == 0)
        return nullptr;
    m_pTextures->setObject(texture, upload->path());
    return texture;
}

// Keyed by the path as given; addImage passes a full path, so its entries match its own lookups.
// The creation reference goes to autorelease rather than being released at once.
GETexture2D* GETextureCache::addPVRImage(const char* path)
{
    if (!path)
        return nullptr;
    std::string key = path;
    if (auto* cached = static_cast<GETexture2D*>(m_pTextures->objectForKey(key)))
        return cached;
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(path);
    auto* texture = new GETexture2D();
    if (!fullPath.empty() && texture->initWithPVRFile(fullPath.c_str()) && texture->getName() != 0) {
        m_pTextures->setObject(texture, key);
        texture->autorelease();
        return texture;
    }
    texture->release();
    return nullptr;
}

GETexture2D* GETextureCache::addETCImage(const char* path)
{
    if (!path)
        return nullptr;
    std::string key = path;
    if (auto* cached = static_cast<GETexture2D*>(m_pTextures->objectForKey(key)))
        return cached;
    auto* texture = new GETexture2D();
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(path);
    if (texture->initWithETCFile(fullPath.c_str()) && texture->getName() != 0) {
        m_pTextures->setObject(texture, key);
        texture->autorelease();
        return texture;
    }
    texture->release();
    return nullptr;
}

// With a key, a texture already cached under the key's full path is returned without uploading the
// image again; without a key nothing is cached and the caller keeps the reference from new.
GETexture2D* GETextureCache::addUIImage(GEImage* image, const char* key)
{
    if (!image)
        return nullptr;
    std::string fullPath;
    if (key) {
        fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(key);
        if (auto* cached = static_cast<GETexture2D*>(m_pTextures->objectForKey(fullPath)))
            return cached;
    }
    auto* texture = new GETexture2D();
    if (!texture->initWithImage(image) || texture->getName() == 0) {
        texture->release();
        return nullptr;
    }
    if (key) {
        m_pTextures->setObject(texture, fullPath);
        texture->autorelease();
    }
    return texture;
}

// When the full path is already taken, the given texture is not stored and the cached one is
// returned instead.
GETexture2D* GETextureCache::addTexture(GETexture2D* texture, const char* key)
{
    if (!texture || !key)
        return nullptr;
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(key);
    if (fullPath.empty())
        return nullptr;
    if (auto* cached = static_cast<GETexture2D*>(m_pTextures->objectForKey(fullPath)))
        return cached;
    m_pTextures->setObject(texture, fullPath);
    return texture;
}

GETexture2D* GETextureCache::textureForKey(const char* key)
{
    if (!key)
        return nullptr;
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(key);
    return static_cast<GETexture2D*>(m_pTextures->objectForKey(fullPath));
}

void GETextureCache::removeTextureForKey(const char* key)
{
    if (!key)
        return;
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(key);
    m_pTextures->removeObjectForKey(fullPath);
}

// Pending uploads go too, so none of them lands in the emptied cache later.
void GETextureCache::removeAllTextures()
{
    m_prepared.clear();
    m_pTextures->removeAllObjects();
}

unsigned int GETextureCache::getTextureCount() const
{
    return m_pTextures->count();
}

} // namespace ge
