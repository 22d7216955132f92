/*
 * Keeps an ordered array of sprite models read from the "sprites" connection and turns them into
 * engine objects. getSprite builds a sprite from the first member and, when two or more members
 * have a usable frame, runs a looping frame animation on it; sourceSize and spriteFrame each pick
 * a single member, by time or by index. Ids that named no sprite are kept, so that getSprite can
 * report them when the array is empty. setExcludeFromAtlas passes its flag down to every member,
 * and imagePath and getTexture use that flag to choose a standalone picture of the first member.
 */
#include "game/model/media/RZModelSpriteContainer.h"

#include <cmath>
#include <string>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/nodes/GEActionInterval.h"
#include "engine/nodes/GEAnimate.h"
#include "engine/render/GEAnimation.h"
#include "engine/render/GESprite.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GETextureCache.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZLog.h"
#include "game/model/RZModelReferences.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/media/RZModelSprite.h"

using namespace ge;

RZModelSpriteContainer::RZModelSpriteContainer(const GEString& name)
    : RZModel("RZModelSpriteContainer", name), m_pSprites(GERetained<GEArray>::adopt(new GEArray())), m_bExcludeFromAtlas(false)
{
    // The array is initialised before the connections pass appends any member to it.
    m_pSprites->init();
    // Five colour attributes are registered with their defaults: 0 for each, except Opacity at 1.
    // Of them, only Opacity is read in this class, through opacity().
    m_pBrightness = addFloatAttribute("Brightness", 0.0f);
    m_pContrast = addFloatAttribute("Contrast", 0.0f);
    m_pHue = addFloatAttribute("Hue", 0.0f);
    m_pSaturation = addFloatAttribute("Saturation", 0.0f);
    m_pOpacity = addFloatAttribute("Opacity", 1.0f);
}

RZModelSpriteContainer::~RZModelSpriteContainer() = default;

void RZModelSpriteContainer::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    // Appends each resolved sprite model in list order. The loop below walks the same list again
    // to keep the ids that did not resolve to a sprite.
    rzAppendReferencedModels<RZModelSprite>(dictionary, "sprites", RZIdReading::Signed, m_pSprites);
    // A null dictionary or a missing key leaves ids null, so the loop does nothing.
    GEArray* ids = dictionary ? dictionary->arrayForKey("sprites") : nullptr;
    for (unsigned int i = 0; ids && i < ids->count(); i++) {
        auto* id = geDynamicCast<GEString>(ids->objectAtIndex(i));
        // Entries that are not text are skipped. A text id counts as unknown when it names no
        // model, or a model that is not an RZModelSprite.
        if (id && !geDynamicCast<RZModelSprite>(rzReferencedModel(id, RZIdReading::Signed)))
            m_unknownSpriteIds.push_back(id->m_sString);
    }
}

GEDictionary* RZModelSpriteContainer::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModel::getConnectionsDictionary();
    // The member ids are written back as signed ids, under the same key that
    // initConnectionsWithDictionary reads.
    dictionary->setObject(rzIdArray(m_pSprites, RZIdReading::Signed), "sprites");
    return dictionary;
}

void RZModelSpriteContainer::cleanup()
{
    // The members may leave the array while they clean up (an atlas drops them): walk a copy.
    GEArray* members = rzShallowCopy(m_pSprites);
    for (GEObject* sprite : *members)
        static_cast<RZModelSprite*>(sprite)->cleanup();
    RZModel::cleanup();
}

unsigned int RZModelSpriteContainer::spriteCount() const
{
    return m_pSprites->count();
}

RZModelSprite* RZModelSpriteContainer::spriteAt(unsigned int index) const
{
    // There is no bounds check: callers keep the index below spriteCount().
    return static_cast<RZModelSprite*>(m_pSprites->objectAtIndex(index));
}

void RZModelSpriteContainer::setExcludeFromAtlas(bool exclude)
{
    // The container's own flag is set first, so imagePath follows it even when there are no
    // members.
    m_bExcludeFromAtlas = exclude;
    for (GEObject* sprite : *m_pSprites)
        static_cast<RZModelSprite*>(sprite)->setExcludeFromAtlas(exclude);
}

float RZModelSpriteContainer::opacity() const
{
    return m_pOpacity->value(0.0f);
}

GESize RZModelSpriteContainer::sourceSize() const
{
    unsigned int count = m_pSprites->count();
    if (count == 0)
        return GESize(0.0f, 0.0f);
    // The frame the container's time shows: int(time x 30) taken as unsigned, modulo the count.
    // Saturating, so that any time (negative, huge, not a number) picks a member.
    auto frame = static_cast<unsigned int>(rzSaturatingInt(static_cast<double>(time()) * 30.0));
    // Example: at time 0.5 with 4 members, 0.5 x 30 = 15, and 15 % 4 = 3, which picks the fourth
    // member.
    return spriteAt(frame % count)->sourceSize();
}

GESprite* RZModelSpriteContainer::getSprite(float speed)
{
    unsigned int count = m_pSprites->count();
    if (count == 0) {
        // An empty container gets one of two reports: one when no ids were listed at all, another
        // when ids were listed but none of them resolved to a sprite.
        if (m_unknownSpriteIds.empty()) {
            reportOnce("RZModelSpriteContainer", "null sprite or sprites count: it has no sprites; list the ids of its "
                                                 "RZModelSprite entries under \"sprites\" in its connections entry");
            return nullptr;
        }
        // The ids are listed: the sprites they name were not read (or are no sprites).
        std::string listed;
        // At most three ids are named. For example, five unknown ids a to e give "a, b, c, ...".
        for (size_t i = 0; i < m_unknownSpriteIds.size() && i < 3; i++)
            listed += (i > 0 ? ", " : "") + m_unknownSpriteIds[i];
        if (m_unknownSpriteIds.size() > 3)
            listed += ", ...";
        reportOnce("RZModelSpriteContainer", "null sprite or sprites count: no RZModelSprite was read with the ids its "
                                             "\"sprites\" lists (" + listed + "): it has no sprites; add RZModelSprite "
                                             "entries of these ids");
        return nullptr;
    }
    // A sprite without a picture has said why (or its atlas has): nothing more to say here.
    GESprite* sprite = spriteAt(0)->getSprite();
    if (!sprite)
        return nullptr;
    // The extra retain is the caller's reference. Every path below returns this same sprite, so it
    // is taken once, before all of them.
    sprite->retain();
    // With a single member the sprite is still: no animation is run.
    if (count < 2)
        return sprite;

    // Frames are gathered from every member, including the first, in member order.
    GEArray* frames = GEArray::createWithCapacity(count);
    for (unsigned int i = 0; i < count; i++) {
        if (GESpriteFrame* frame = spriteAt(i)->getSpriteFrame())
            frames->addObject(frame);
        else
            RZLog("[RZModelSpriteContainer] frame of sprite %u missing: left out of the animation", spriteAt(i)->id());
    }
    // When fewer than two frames remain, the sprite stays still rather than animating a single
    // frame.
    if (frames->count() < 2)
        return sprite;
    // NaN and the infinities fail isfinite; zero and negative speeds fail speed > 0.
    if (!std::isfinite(speed) || !(speed > 0.0f))
        speed = 1.0f;
    // Example: speed 2 gives (1/30) / 2, about 0.0167 s per frame (60 frames a second); speed 0.5
    // gives about 0.0667 s.
    const double delay = (1.0 / 30.0) / static_cast<double>(speed);
    GEAnimation* animation = GEAnimation::createWithSpriteFrames(frames, static_cast<float>(delay));
    // If the animation cannot be made, the sprite is returned without any action.
    GEActionInterval* loop = animation ? GERepeatForever::create(GEAnimate::create(animation)) : nullptr;
    if (loop) {
        // The tag lets other code find or stop this animation on the sprite.
        loop->setTag(kAnimationActionTag);
        sprite->runAction(loop);
    }
    return sprite;
}

GESpriteFrame* RZModelSpriteContainer::spriteFrame(int index) const
{
    int count = static_cast<int>(m_pSprites->count());
    if (count == 0)
        return nullptr;
    // Example: with 3 members, index -2 gives member 0 and index 7 gives member 2.
    int clamped = index < 0 ? 0 : index >= count ? count - 1 : index;
    return spriteAt(static_cast<unsigned int>(clamped))->getSpriteFrame();
}

std::string RZModelSpriteContainer::imagePath() const
{
    if (!m_bExcludeFromAtlas || m_pSprites->count() == 0)
        return std::string();
    // Example: a first member with id 12 gives "data/images/RZModelSprite_ID12.png".
    return "data/images/RZModelSprite_ID" + std::to_string(static_cast<int>(spriteAt(0)->id())) + ".png";
}

GETexture2D* RZModelSpriteContainer::getTexture() const
{
    const std::string path = imagePath();
    // The empty path doubles as the no-texture case, so the texture cache is never asked for an
    // empty name.
    if (path.empty())
        return nullptr;
    return GETextureCache::sharedTextureCache()->addImage(path.c_str());
}

void RZModelSpriteContainer::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    // This is the same key that the connections are read from and written to.
    keys.insert(keys.end(), {"sprites"});
}
