/*
 * Keeps the named sprite frames of every loaded sheet, plus format-3 aliases, in two dictionaries.
 * A sheet loads directly in three steps: readSheet, then addImage for its texture, then
 * addSpriteFramesWithDictionary. It can also be prepared first: the sheet is read and a
 * GEImageUpload decodes its texture ahead. uploadPreparedTexture advances one upload step per
 * call, and uploadStep stores the finished texture in the texture cache under its full path, where
 * addImage later finds it. addSpriteFramesWithFile finishes a prepared sheet's remaining steps,
 * takes over its dictionary and marks the plist loaded only once frames were added.
 */
#include "engine/render/GESpriteFrameCache.h"

#include <algorithm>
#include <cmath>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/base/GEString.h"
#include "engine/render/GEImageUpload.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GETexture2D.h"
#include "engine/render/GETextureCache.h"
#include "host/system/Log.h"

namespace ge {

namespace {

// Created by the first sharedSpriteFrameCache call. Purging releases it, and the next call makes a
// fresh, empty cache.
GESpriteFrameCache* s_sharedSpriteFrameCache = nullptr;

// The string stored under key, or null when it is missing or of another type (sheets come from
// outside: every value is checked).
const GEString* stringFor(GEDictionary* dictionary, const char* key)
{
    return geDynamicCast<GEString>(dictionary->objectForKey(key));
}

// These helpers read a missing or non-string value as 0, false or zero geometry rather than
// failing.
float floatFor(GEDictionary* dictionary, const char* key)
{
    const GEString* text = stringFor(dictionary, key);
    return text ? text->floatValue() : 0.0f;
}

int intFor(GEDictionary* dictionary, const char* key)
{
    const GEString* text = stringFor(dictionary, key);
    return text ? text->intValue() : 0;
}

bool boolFor(GEDictionary* dictionary, const char* key)
{
    const GEString* text = stringFor(dictionary, key);
    return text ? text->boolValue() : false;
}

GERect rectFor(GEDictionary* dictionary, const char* key)
{
    const GEString* text = stringFor(dictionary, key);
    return text ? GERectFromString(text->getCString()) : GERectZero;
}

GEPoint pointFor(GEDictionary* dictionary, const char* key)
{
    const GEString* text = stringFor(dictionary, key);
    return text ? GEPointFromString(text->getCString()) : GEPointZero;
}

GESize sizeFor(GEDictionary* dictionary, const char* key)
{
    const GEString* text = stringFor(dictionary, key);
    return text ? GESizeFromString(text->getCString()) : GESizeZero;
}

// Missing metadata, or metadata without a format, counts as format 0.
int formatOf(GEDictionary* sheet)
{
    GEDictionary* metadata = geDynamicCast<GEDictionary>(sheet->objectForKey("metadata"));
    return metadata ? intFor(metadata, "format") : 0;
}

} // namespace

// A sheet read ahead, with its texture file being decoded on a worker and then made into a
// texture a piece at a time.
struct GESpriteFrameCache::PreparedSheet {
    // The plist name as the caller gave it; later prepare and add calls match on this exact
    // string.
    std::string plist;
    GEDictionary* sheet = nullptr;
    // The path later given to addImage. It becomes the full path only when an upload is made,
    // because uploadStep stores the texture under that same key.
    std::string texturePath;
    // Null once the texture is in the texture cache, or when there was nothing to make: a file
    // that could not be read or decoded leaves no texture, and addImage then tries and logs.
    std::unique_ptr<GEImageUpload> upload;

    // Releases the dictionary unless addSpriteFramesWithFile has already swapped it out.
    ~PreparedSheet() { GE_SAFE_RELEASE(sheet); }
};

GESpriteFrameCache::GESpriteFrameCache()
    : m_pSpriteFrames(new GEDictionary()), m_pSpriteFramesAliases(new GEDictionary())
{
}

GESpriteFrameCache::~GESpriteFrameCache()
{
    // Prepared sheets are dropped first, releasing their dictionaries and any upload still
    // pending.
    m_prepared.clear();
    GE_SAFE_RELEASE(m_pSpriteFrames);
    GE_SAFE_RELEASE(m_pSpriteFramesAliases);
}

GESpriteFrameCache* GESpriteFrameCache::sharedSpriteFrameCache()
{
    if (!s_sharedSpriteFrameCache)
        s_sharedSpriteFrameCache = new GESpriteFrameCache();
    return s_sharedSpriteFrameCache;
}

void GESpriteFrameCache::purgeSharedSpriteFrameCache()
{
    GE_SAFE_RELEASE_NULL(s_sharedSpriteFrameCache);
}

std::string GESpriteFrameCache::defaultTexturePath(const std::string& plist)
{
    // Only a dot after the last slash counts as an extension. "ui/hero.plist" gives "ui/hero.png",
    // while "ui.v2/hero" keeps its whole name and gives "ui.v2/hero.png".
    std::string path = plist;
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return path + ".png";
}

bool GESpriteFrameCache::readSheet(const char* plist, GEDictionary*& sheet, std::string& texturePath)
{
    GEFileUtils* fileUtils = GEFileUtils::sharedFileUtils();
    std::string fullPath = fileUtils->fullPathForFilename(plist);
    // A name that does not resolve yields no dictionary and takes the failure branch below.
    sheet = fullPath.empty() ? nullptr : GEDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!sheet) {
        host::platformLog("engine: cannot read sprite sheet %s", plist);
        return false;
    }
    GEDictionary* metadata = geDynamicCast<GEDictionary>(sheet->objectForKey("metadata"));
    // A texture name in the metadata is resolved relative to the plist. An empty or non-string
    // name falls back to the plist's own name with ".png".
    const GEString* textureName = metadata ? stringFor(metadata, "textureFileName") : nullptr;
    if (textureName && textureName->length() > 0)
        texturePath = fileUtils->fullPathFromRelativeFile(textureName->getCString(), plist);
    else
        texturePath = defaultTexturePath(plist);
    return true;
}

void GESpriteFrameCache::prepareSpriteFramesWithFile(const char* plist)
{
    // Sheets already loaded, and sheets already queued (checked next), are not prepared twice.
    if (!plist || isLoaded(plist))
        return;
    for (const auto& prepared : m_prepared) {
        if (prepared->plist == plist)
            return;
    }
    auto prepared = std::make_unique<PreparedSheet>();
    prepared->plist = plist;
    // A sheet that cannot be read has been logged; the unfinished entry is destroyed here and
    // nothing is queued.
    if (!readSheet(plist, prepared->sheet, prepared->texturePath))
        return;
    // Only files the image decoder reads, and only when no texture is cached for them yet.
    const std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(prepared->texturePath.c_str());
    GEImage::EImageFormat format = GEImage::kFormatUnknown;
    // No upload is started when the path does not resolve, when loaderForPath does not pick the
    // image loader, or when a texture is already cached. The read sheet is still queued either
    // way, so a later add skips reading it again.
    if (fullPath.empty() || GETextureCache::loaderForPath(fullPath, &format) != GETextureLoader::Image ||
        GETextureCache::sharedTextureCache()->textureForKey(fullPath.c_str())) {
        // Nothing to make ahead.
    } else {
        prepared->texturePath = fullPath;
        prepared->upload = std::make_unique<GEImageUpload>(fullPath);
    }
    // Queued in preparation order, which is the order uploadPreparedTexture serves them.
    m_prepared.push_back(std::move(prepared));
}

bool GESpriteFrameCache::uploadStep(PreparedSheet& prepared)
{
    // A sheet with nothing to upload counts as done.
    if (!prepared.upload)
        return true;
    if (!prepared.upload->step())
        return false;
    // A failed decode or upload yields no texture. The sheet still ends as done, and addImage
    // later tries the file itself and logs.
    if (GETexture2D* texture = prepared.upload->texture())
        GETextureCache::sharedTextureCache()->addTexture(texture, prepared.texturePath.c_str());
    // Resetting the upload is what removes this sheet from pendingPreparedTextures.
    prepared.upload.reset();
    return true;
}

void GESpriteFrameCache::uploadPrepared(PreparedSheet& prepared)
{
    // Runs steps until uploadStep reports the last one; used when the sheet is needed at once.
    while (!uploadStep(prepared)) {
    }
}

bool GESpriteFrameCache::uploadPreparedTexture()
{
    for (const auto& prepared : m_prepared) {
        // Only the first sheet, in preparation order, whose decoding is ready gets a step, so the
        // work spreads over calls. True means a step was taken, even when more remain.
        if (prepared->upload && prepared->upload->ready()) {
            uploadStep(*prepared);
            return true;
        }
    }
    return false;
}

void GESpriteFrameCache::waitForPreparedDecoding() const
{
    for (const auto& prepared : m_prepared)
        if (prepared->upload)
            prepared->upload->waitForDecoding();
}

unsigned int GESpriteFrameCache::pendingPreparedTextures() const
{
    unsigned int pending = 0;
    for (const auto& prepared : m_prepared)
        pending += prepared->upload ? 1u : 0u;
    return pending;
}

void GESpriteFrameCache::addSpriteFramesWithFile(const char* plist)
{
    if (!plist || isLoaded(plist))
        return;
    GEDictionary* sheet = nullptr;
    std::string texturePath;
    auto prepared = m_prepared.begin();
    while (prepared != m_prepared.end() && (*prepared)->plist != plist)
        ++prepared;
    // A prepared sheet is finished here: every upload step left runs now, and the dictionary is
    // swapped out so that erasing the entry does not release it.
    if (prepared != m_prepared.end()) {
        uploadPrepared(**prepared);
        std::swap(sheet, (*prepared)->sheet);
        texturePath = (*prepared)->texturePath;
        m_prepared.erase(prepared);
    } else if (!readSheet(plist, sheet, texturePath)) {
        return;
    }

    // For a prepared sheet this finds the uploaded texture under its full path; otherwise addImage
    // loads the file now.
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    if (texture) {
        addSpriteFramesWithDictionary(sheet, texture);
        // Marked loaded only on success. A texture that fails leaves the sheet unloaded, and its
        // prepared entry is already gone, so a later call reads the sheet again.
        m_loadedFileNames.insert(plist);
    } else {
        host::platformLog("engine: sprite sheet %s: cannot load its texture %s", plist, texturePath.c_str());
    }
    // Drops the reference that readSheet or the prepared entry held.
    sheet->release();
}

void GESpriteFrameCache::addSpriteFramesWithFile(const char* plist, const char* textureFileName)
{
    if (!plist || !textureFileName || isLoaded(plist))
        return;
    // This form loads the texture before reading the sheet and does not look at prepared sheets.
    GETexture2D* texture = GETextureCache::sharedTextureCache()->addImage(textureFileName);
    if (!texture) {
        host::platformLog("engine: sprite sheet %s: cannot load its texture %s", plist, textureFileName);
        return;
    }
    std::string fullPath = GEFileUtils::sharedFileUtils()->fullPathForFilename(plist);
    GEDictionary* sheet = fullPath.empty() ? nullptr : GEDictionary::createWithContentsOfFileThreadSafe(fullPath.c_str());
    if (!sheet) {
        host::platformLog("engine: cannot read sprite sheet %s", plist);
        return;
    }
    addSpriteFramesWithDictionary(sheet, texture);
    m_loadedFileNames.insert(plist);
    sheet->release();
}

void GESpriteFrameCache::addSpriteFramesWithDictionary(GEDictionary* dictionary, GETexture2D* texture)
{
    if (!dictionary)
        return;
    GEDictionary* frames = geDynamicCast<GEDictionary>(dictionary->objectForKey("frames"));
    // A sheet without a frames dictionary, or with an empty one, adds nothing and logs nothing.
    if (!frames || frames->count() == 0)
        return;
    int format = formatOf(dictionary);
    if (format < 0 || format > 3) {
        host::platformLog("engine: sprite sheet format %d is not supported", format);
        return;
    }

    for (GEDictElement* element = frames->firstElement(); element; element = element->next()) {
        const char* frameName = element->getStrKey();
        auto* frameDict = geDynamicCast<GEDictionary>(element->getObject());
        if (!frameName || !frameDict)
            continue;
        // A name already present keeps its first frame. Because this skip comes first, that name's
        // aliases in this sheet are not recorded either.
        if (m_pSpriteFrames->objectForKey(frameName))
            continue;

        GERect rect;
        bool rotated = false;
        GEPoint offset;
        GESize originalSize;
        if (format == 0) {
            rect = GERect(floatFor(frameDict, "x"), floatFor(frameDict, "y"), floatFor(frameDict, "width"),
                          floatFor(frameDict, "height"));
            offset = GEPoint(floatFor(frameDict, "offsetX"), floatFor(frameDict, "offsetY"));
            // Negative sizes count as their absolute values (computed in float: no overflow).
            originalSize = GESize(std::fabs(static_cast<float>(intFor(frameDict, "originalWidth"))),
                                  std::fabs(static_cast<float>(intFor(frameDict, "originalHeight"))));
        } else if (format == 1 || format == 2) {
            rect = rectFor(frameDict, "frame");
            // Format 1 never rotates; only format 2 reads the rotated flag.
            rotated = format == 2 && boolFor(frameDict, "rotated");
            offset = pointFor(frameDict, "offset");
            originalSize = sizeFor(frameDict, "sourceSize");
        } else {
            // Each alias maps to the frame's name as a string, resolved at lookup time; entries
            // that are not strings are skipped.
            if (GEArray* aliases = geDynamicCast<GEArray>(frameDict->objectForKey("aliases"))) {
                for (GEObject* object : *aliases) {
                    auto* alias = geDynamicCast<GEString>(object);
                    if (!alias)
                        continue;
                    auto* target = new GEString(frameName);
                    m_pSpriteFramesAliases->setObject(target, alias->getCString());
                    target->release();
                }
            }
            GESize spriteSize = sizeFor(frameDict, "spriteSize");
            GERect textureRect = rectFor(frameDict, "textureRect");
            // Format 3 places the frame at the textureRect origin but gives it the spriteSize as
            // its size.
            rect = GERect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
            rotated = boolFor(frameDict, "textureRotated");
            offset = pointFor(frameDict, "spriteOffset");
            originalSize = sizeFor(frameDict, "spriteSourceSize");
        }

        auto* frame = new GESpriteFrame();
        // Every frame of the sheet shares the one texture passed in; the rect is in pixels, and
        // the frame derives its point values.
        frame->initWithTexture(texture, rect, rotated, offset, originalSize);
        m_pSpriteFrames->setObject(frame, frameName);
        frame->release();
    }
}

void GESpriteFrameCache::addSpriteFrame(GESpriteFrame* frame, const char* frameName)
{
    // Unlike sheet loading, this replaces any frame already stored under the name.
    if (frame && frameName)
        m_pSpriteFrames->setObject(frame, frameName);
}

GESpriteFrame* GESpriteFrameCache::spriteFrameByName(const char* name)
{
    if (!name)
        return nullptr;
    if (auto* frame = geDynamicCast<GESpriteFrame>(m_pSpriteFrames->objectForKey(name)))
        return frame;
    // An alias resolves one level only: it must name a stored frame directly.
    auto* alias = geDynamicCast<GEString>(m_pSpriteFramesAliases->objectForKey(name));
    if (!alias)
        return nullptr;
    return geDynamicCast<GESpriteFrame>(m_pSpriteFrames->objectForKey(alias->getCString()));
}

unsigned int GESpriteFrameCache::getFrameCount() const
{
    return m_pSpriteFrames->count();
}

} // namespace ge
