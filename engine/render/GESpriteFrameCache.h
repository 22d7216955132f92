#pragma once
// Every sprite frame by name, read from sprite-sheet property lists (formats 0 to 3) and found by
// name or, for format 3, by alias. A sheet is read once: its name is remembered after its frames
// were added (a failed load is tried again next time). A frame name already known keeps its
// first frame.
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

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

    // Reading a sheet ahead of addSpriteFramesWithFile, so that no single frame pays for a large
    // texture: the sheet is read now and its texture file is decoded on a worker thread (host code
    // only: it touches no engine object); uploadPreparedTexture makes the textures on this, the
    // GL, thread one at a time, and addSpriteFramesWithFile then finds sheet and texture ready
    // (waiting for the decoding, and uploading, only what is not done yet). A sheet already
    // loaded or prepared, or one that cannot be read, is not prepared. Drawing is unchanged: the
    // texture is the one addImage would have made from the same file.
    void prepareSpriteFramesWithFile(const char* plist);
    // One step of making the texture of a prepared sheet whose decoding has finished: the image,
    // then the texture, then a band of rows (GEImageUpload's steps); false when no sheet is
    // ready. Never waits.
    bool uploadPreparedTexture();
    // Blocks until the worker has decoded the texture file of every sheet prepared so far (see
    // GETextureCache::waitForPreparedDecoding).
    void waitForPreparedDecoding() const;
    // Prepared sheets whose texture is not uploaded yet.
    unsigned int pendingPreparedTextures() const;

    unsigned int getFrameCount() const;
    bool isLoaded(const char* plist) const { return plist && m_loadedFileNames.count(plist) > 0; }

    // The texture path a sheet uses when its metadata names none: the sheet's file name with its
    // extension replaced by ".png".
    static std::string defaultTexturePath(const std::string& plist);

private:
    struct PreparedSheet;
    // The sheet dictionary (retained) and the full path of its texture; false, logged, when the
    // sheet cannot be read.
    bool readSheet(const char* plist, GEDictionary*& sheet, std::string& texturePath);
    // One step of uploadPreparedTexture on the sheet; true once its texture is made (or failed).
    bool uploadStep(PreparedSheet& prepared);
    // Every step left, at once.
    void uploadPrepared(PreparedSheet& prepared);

    std::vector<std::unique_ptr<PreparedSheet>> m_prepared;
    GEDictionary* m_pSpriteFrames;
    GEDictionary* m_pSpriteFramesAliases;
    std::set<std::string> m_loadedFileNames;
};

} // namespace ge
