/*
 * Reads and writes a sprite model's frame geometry and builds display sprites from the cache frame
 * named after the model's id. getSprite looks the frame up. When the frame is missing, it asks
 * RZModelAtlas which atlas lists the sprite, to word its report. When the frame is found, it
 * compares the frame rectangle and the stored size with the pixel size of the atlas texture before
 * making the sprite. cleanup takes the sprite out of its atlases before the base cleanup.
 */
#include "game/model/media/RZModelSprite.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/GEDictionary.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "engine/render/GETexture2D.h"
#include "game/model/RZDataReading.h"
#include "game/model/media/RZModelAtlas.h"

using namespace ge;

RZModelSprite::RZModelSprite(const GEString& name)
    : RZModel("RZModelSprite", name), m_fOpacityFactor(1.0f), m_bExcludeFromAtlas(false)
{
}

void RZModelSprite::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    // The geometry is read from plain keys after the base reading.
    m_position = rzPointForKey(dictionary, "pos");
    m_offset = rzPointForKey(dictionary, "offset");
    m_size = rzSizeForKey(dictionary, "size");
    m_sourceSize = rzSizeForKey(dictionary, "sourceSize");
    m_sourceRect = rzRectForKey(dictionary, "sourceRect");
}

GEDictionary* RZModelSprite::getDictionary()
{
    GEDictionary* dictionary = RZModel::getDictionary();
    // Values are written with two decimals, so the position (1.5, 20) becomes "{1.50,20.00}".
    dictionary->setObject(GEString::createWithFormat("{%.2f,%.2f}", m_position.x, m_position.y), "pos");
    dictionary->setObject(GEString::createWithFormat("{%.2f,%.2f}", m_offset.x, m_offset.y), "offset");
    dictionary->setObject(GEString::createWithFormat("{%.2f,%.2f}", m_size.width, m_size.height), "size");
    dictionary->setObject(GEString::createWithFormat("{%.2f,%.2f}", m_sourceSize.width, m_sourceSize.height),
                          "sourceSize");
    dictionary->setObject(GEString::createWithFormat("{{%.2f,%.2f},{%.2f,%.2f}}", m_sourceRect.origin.x,
                                                     m_sourceRect.origin.y, m_sourceRect.size.width,
                                                     m_sourceRect.size.height),
                          "sourceRect");
    return dictionary;
}

void RZModelSprite::cleanup()
{
    // The sprite leaves its atlases first, and each of them packs its remaining members again.
    RZModelAtlas::cleanupSprite(this);
    RZModel::cleanup();
}

GESpriteFrame* RZModelSprite::getSpriteFrame() const
{
    // The id is written as an int, so id 12 looks up "RZModelSprite_ID12".
    std::string name = "RZModelSprite_ID" + std::to_string(static_cast<int>(id()));
    return GESpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

GESprite* RZModelSprite::getSprite() const
{
    GESpriteFrame* frame = getSpriteFrame();
    if (!frame) {
        // Said by where the frame should have come from. An atlas whose sheet is not loaded has
        // said so for all its sprites when the loading step tried it (or is not loaded yet).
        const std::string frameName = "no frame \"RZModelSprite_ID" + std::to_string(static_cast<int>(id())) + "\"";
        // A sprite that some atlas lists is reported only when that atlas's sheet is loaded. A
        // sprite that no atlas lists is always reported.
        if (const RZModelAtlas* atlas = RZModelAtlas::atlasOf(this)) {
            if (atlas->isSheetLoaded())
                reportOnce("RZModelSprite", frameName + " in " + atlas->sheetFile() + ", the sheet of " +
                                                atlas->logName() +
                                                ": add one (a sprite larger than its atlas sheet is left out of it): it "
                                                "is not shown");
        } else {
            reportOnce("RZModelSprite", frameName + " in the loaded atlases: no RZModelAtlas lists it under "
                                                    "\"sprites\"; add its id there and its frame to that atlas's "
                                                    "sheet: it is not shown");
        }
        return nullptr;
    }
    if (GETexture2D* texture = frame->getTexture()) {
        const GERect rect = frame->getRectInPixels();
        const float sheetWidth = static_cast<float>(texture->getPixelsWide());
        const float sheetHeight = static_cast<float>(texture->getPixelsHigh());
        // A rectangle that starts outside the texture, runs past its edge, or a stored size larger
        // than the texture is reported. For example, a frame at x 400 with width 150 on a
        // 512-pixel-wide sheet ends at 550 and is reported. The sprite is still made.
        if (rect.origin.x < 0.0f || rect.origin.y < 0.0f || rect.origin.x + rect.size.width > sheetWidth ||
            rect.origin.y + rect.size.height > sheetHeight || m_size.width > sheetWidth ||
            m_size.height > sheetHeight) {
            char fault[200];
            std::snprintf(fault, sizeof fault,
                          "its picture of %.0f x %.0f pixels does not fit its atlas sheet of %.0f x %.0f pixels: "
                          "it is shown cut",
                          std::max(rect.size.width, m_size.width), std::max(rect.size.height, m_size.height),
                          sheetWidth, sheetHeight);
            reportOnce("RZModelSprite", fault);
        }
    }
    GESprite* sprite = GESprite::createWithSpriteFrame(frame);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint(GEPoint(0.5f, 0.5f));
    // An opacity factor of 1 gives 255; 0.5 gives 127, since 127.5 is cut to an unsigned char.
    sprite->setOpacity(static_cast<unsigned char>(255.0f * m_fOpacityFactor));
    return sprite;
}

void RZModelSprite::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    keys.insert(keys.end(), {"pos", "offset", "size", "sourceSize", "sourceRect"});
}
