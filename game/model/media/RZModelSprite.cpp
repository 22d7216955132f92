#include "game/model/media/RZModelSprite.h"

#include <string>

#include "engine/base/GEDictionary.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrameCache.h"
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
    m_position = rzPointForKey(dictionary, "pos");
    m_offset = rzPointForKey(dictionary, "offset");
    m_size = rzSizeForKey(dictionary, "size");
    m_sourceSize = rzSizeForKey(dictionary, "sourceSize");
    m_sourceRect = rzRectForKey(dictionary, "sourceRect");
}

GEDictionary* RZModelSprite::getDictionary()
{
    GEDictionary* dictionary = RZModel::getDictionary();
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
    RZModelAtlas::cleanupSprite(this);
    RZModel::cleanup();
}

GESpriteFrame* RZModelSprite::getSpriteFrame() const
{
    std::string name = "RZModelSprite_ID" + std::to_string(static_cast<int>(id()));
    return GESpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

GESprite* RZModelSprite::getSprite() const
{
    GESpriteFrame* frame = getSpriteFrame();
    if (!frame)
        return nullptr;
    GESprite* sprite = GESprite::createWithSpriteFrame(frame);
    if (!sprite)
        return nullptr;
    sprite->setAnchorPoint(GEPoint(0.5f, 0.5f));
    sprite->setOpacity(static_cast<unsigned char>(255.0f * m_fOpacityFactor));
    return sprite;
}
