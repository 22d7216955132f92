#pragma once
// Every sprite frame by name, read from sprite-sheet property lists (formats 0 to 3) and found by
// name or, for format 3, by alias. A sheet is read once: its name is remembered after its frames
// were added (a failed load is tried again next time). A frame name already known keeps its
// first frame.
#include <set>
#include <string>

#include "engine/base/GEObject.h"

namespace ge {

class GEDictionary;
class GESpriteFrame;
class GETexture2D;

class GESpriteFrameCache : public GEObject {
public:
    GESpriteFrameCache();
    ~GESpriteFrameCache() override;

    static GESpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    // Reads the sheet and its texture (the metadata's "textureFileName" next to the sheet, else
    // the sheet's name with ".png"). Nothing happens when either cannot be loaded.
    void addSpriteFramesWithFile(const char* plist);
    // The same with a texture file named by the caller.
    void addSpriteFramesWithFile(const char* plist, const char* textureFileName);
    // Adds the frames of an already read sheet, all on texture. Entries of the wrong type are
    // skipped.
    void addSpriteFramesWithDictionary(GEDictionary* dictionary, GETexture2D* texture);
    // Stores a frame under name (replacing one of that name).
    void addSpriteFrame(GESpriteFrame* frame, const char* frameName);
    // The frame by name, or by alias; null when neither is known.
    GESpriteFrame* spriteFrameByName(const char* name);

    unsigned int getFrameCount() const;
    bool isLoaded(const char* plist) const { return plist && m_loadedFileNames.count(plist) > 0; }

    // The texture path a sheet uses when its metadata names none: the sheet's file name with its
    // extension replaced by ".png".
    static std::string defaultTexturePath(const std::string& plist);

private:
    GEDictionary* m_pSpriteFrames;
    GEDictionary* m_pSpriteFramesAliases;
    std::set<std::string> m_loadedFileNames;
};

} // namespace ge
