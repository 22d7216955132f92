/*
 * Packs an atlas's sprite models into a sheet with a binary-tree packer, reads and writes which
 * sprites the atlas holds, and names the files of its prebuilt sheet. pack resets each member to
 * (0, 0), orders members tallest first, and inserts each padded size into one tree rooted at the
 * sheet size; the tree lives only for one pack call, and only the placed positions are kept,
 * written back into the sprites. cleanupSprite and atlasOf search every atlas registered with the
 * model controller by membership in m_pSprites. reportSheetNotLoaded tells a missing sheet from a
 * missing or unreadable picture by whether the sheet file exists.
 */
#include "game/model/media/RZModelAtlas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GEFileUtils.h"
#include "engine/render/GESpriteFrameCache.h"
#include "game/model/RZModelController.h"
#include "game/model/RZModelReferences.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/media/RZModelSprite.h"

using namespace ge;

RZSpriteAtlasPackNode::RZSpriteAtlasPackNode(float width, float height)
    : RZSpriteAtlasPackNode(0.0f, 0.0f, width, height)
{
}

RZSpriteAtlasPackNode::RZSpriteAtlasPackNode(float left, float top, float right, float bottom)
    : m_fLeft(left), m_fTop(top), m_fRight(right), m_fBottom(bottom)
{
}

std::unique_ptr<RZSpriteAtlasPackNode> RZSpriteAtlasPackNode::insert(const RZSpriteAtlasPackNode& node)
{
    const float w = node.width();
    const float h = node.height();
    // Depth first, first child before second, without recursion: a tree of thousands of
    // sprites is as deep as it has members.
    std::vector<RZSpriteAtlasPackNode*> pending{this};
    while (!pending.empty()) {
        RZSpriteAtlasPackNode* current = pending.back();
        pending.pop_back();
        // A node with children has already been split: its own rectangle is taken, so only its
        // children can take more. The second child is pushed first so that the first child is
        // popped and tried first.
        if (current->m_pFirst) {
            pending.push_back(current->m_pSecond.get());
            pending.push_back(current->m_pFirst.get());
            continue;
        }
        // A leaf too small in either direction is passed over, and the search goes on with the
        // next pending node.
        if (w > current->width() || h > current->height())
            continue;
        const float left = current->m_fLeft;
        const float top = current->m_fTop;
        // The placed rectangle's top-left corner is cut out of the leaf. The first child is the
        // strip to its right, as tall as the placed rectangle; the second is everything below it,
        // across the leaf's full width. For example, a 100 x 50 rectangle in a 256 x 256 root
        // gives (100, 0, 256, 50) and (0, 50, 256, 256). A second rectangle of 100 x 60 is too
        // tall for the first child and goes to (0, 50) in the second.
        current->m_pFirst = std::make_unique<RZSpriteAtlasPackNode>(left + w, top, current->m_fRight, top + h);
        current->m_pSecond = std::make_unique<RZSpriteAtlasPackNode>(left, top + h, current->m_fRight, current->m_fBottom);
        return std::make_unique<RZSpriteAtlasPackNode>(left, top, left + w, top + h);
    }
    return nullptr;
}

RZModelAtlas::RZModelAtlas(const GEString& name) : RZModel("RZModelAtlas", name), m_pSprites(GERetained<GEArray>::adopt(new GEArray()))
{
    // The member array starts empty, so an atlas read without "sprites" holds no members.
    m_pSprites->init();
    // The limits clamp what is read or set, not the default 0.
    const RZPFloatLimits sheetLimits{.min = 128.0f, .max = 4096.0f, .appliesToDefault = false};
    m_pWidth = addFloatAttribute("width", 0.0f, sheetLimits);
    m_pHeight = addFloatAttribute("height", 0.0f, sheetLimits);
    m_pPadding = addFloatAttribute("padding", 0.0f);
}

RZModelAtlas::~RZModelAtlas() = default;

void RZModelAtlas::initConnectionsWithDictionary(GEDictionary* dictionary)
{
    rzAppendReferencedModels<RZModelSprite>(dictionary, "sprites", RZIdReading::Signed, m_pSprites);
}

GEDictionary* RZModelAtlas::getConnectionsDictionary()
{
    GEDictionary* dictionary = RZModel::getConnectionsDictionary();
    dictionary->setObject(rzIdArray(m_pSprites, RZIdReading::Signed), "sprites");
    return dictionary;
}

void RZModelAtlas::pack()
{
    std::vector<RZModelSprite*> members;
    for (GEObject* object : *m_pSprites) {
        auto* sprite = static_cast<RZModelSprite*>(object);
        // Every member is reset first, so a member that no longer fits does not keep a position
        // from an earlier pack.
        sprite->setPosition(GEPoint(0.0f, 0.0f));
        members.push_back(sprite);
    }
    std::sort(members.begin(), members.end(), [](RZModelSprite* a, RZModelSprite* b) { return a->id() > b->id(); });
    // Not stable, as the authoring tool sorts: members of equal height come in no defined order.
    // A height that is not a number sorts last, so that the order stays a strict weak ordering.
    auto height = [](RZModelSprite* sprite) {
        float h = sprite->size().height;
        // The sort is descending, so minus infinity puts NaN heights after every real height.
        return std::isnan(h) ? -INFINITY : h;
    };
    std::sort(members.begin(), members.end(),
              [&height](RZModelSprite* a, RZModelSprite* b) { return height(a) > height(b); });

    RZSpriteAtlasPackNode root(static_cast<float>(m_pWidth->intValue(0.0f)),
                               static_cast<float>(m_pHeight->intValue(0.0f)));
    const float padding = static_cast<float>(m_pPadding->intValue(0.0f));
    for (RZModelSprite* sprite : members) {
        // Padding is added to width and height only, so it shows as a gap to the right of and
        // below each member. A 30 x 20 sprite with padding 2 takes 32 x 22.
        const float w = sprite->size().width + padding;
        const float h = sprite->size().height + padding;
        // A NaN size compares false against every leaf in insert and would be placed in the first
        // one, so such members are skipped here.
        if (!std::isfinite(w) || !std::isfinite(h) || w < 0.0f || h < 0.0f)
            continue;
        if (std::unique_ptr<RZSpriteAtlasPackNode> placed = root.insert(RZSpriteAtlasPackNode(w, h)))
            sprite->setPosition(GEPoint(placed->left(), placed->top()));
    }
}

void RZModelAtlas::cleanupSprite(RZModelSprite* sprite)
{
    GEArray* atlases = RZModelController::shared()->getModelArray("RZModelAtlas");
    // Returns early on a null sprite or when no atlas is registered.
    if (!sprite || !atlases)
        return;
    for (GEObject* object : *rzShallowCopy(atlases)) {
        auto* atlas = geDynamicCast<RZModelAtlas>(object);
        if (atlas && atlas->m_pSprites->containsObject(sprite)) {
            atlas->m_pSprites->removeObject(sprite);
            // Only atlases that held the sprite are packed again; the positions in the other
            // atlases stay as they were.
            atlas->pack();
        }
    }
}

void RZModelAtlas::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    keys.insert(keys.end(), {"sprites"});
}

std::string RZModelAtlas::sheetFile() const
{
    return "data/atlases/atlas_ID" + std::to_string(id()) + ".plist";
}

std::string RZModelAtlas::pictureFile() const
{
    return "data/atlases/atlas_ID" + std::to_string(id()) + ".png";
}

bool RZModelAtlas::isSheetLoaded() const
{
    return GESpriteFrameCache::sharedSpriteFrameCache()->isLoaded(sheetFile().c_str());
}

void RZModelAtlas::reportSheetNotLoaded() const
{
    GEFileUtils* files = GEFileUtils::sharedFileUtils();
    const std::string sheet = sheetFile();
    const unsigned int count = m_pSprites->count();
    // The wording follows the member count: one sprite gives "its sprite is not shown", three give
    // "its 3 sprites are not shown".
    const std::string shown = count == 1 ? "its sprite is not shown"
                                         : "its " + std::to_string(count) + " sprites are not shown";
    // When the sheet file exists, the failure is put down to its picture, so the report names the
    // .png instead.
    if (!files->isFileExist(files->fullPathForFilename(sheet.c_str())))
        reportOnce("RZModelAtlas", "its sheet " + sheet + " is missing: " + shown +
                                       "; add it, with a frame \"RZModelSprite_ID<id>\" for each");
    else
        reportOnce("RZModelAtlas", pictureFile() + ", the picture of its sheet, is missing or no image: " + shown +
                                       "; add it beside the sheet");
}

RZModelAtlas* RZModelAtlas::atlasOf(const RZModelSprite* sprite)
{
    GEArray* atlases = RZModelController::shared()->getModelArray("RZModelAtlas");
    // A registry that is missing ends the loop at once and gives null. Otherwise the atlases are
    // checked in registry order, and the first one that holds the sprite is returned.
    for (unsigned int i = 0; atlases && i < atlases->count(); i++) {
        auto* atlas = geDynamicCast<RZModelAtlas>(atlases->objectAtIndex(i));
        if (atlas && atlas->m_pSprites->containsObject(sprite))
            return atlas;
    }
    return nullptr;
}

