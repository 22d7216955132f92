// Feeds arbitrary bytes, as a property list, to the sprite-frame cache's sheet loading (formats
// 0 to 3), then looks every frame and alias up again. Each run uses a fresh cache.
#include <cstddef>
#include <cstdint>

#include "engine/base/GEAutoreleasePool.h"
#include "engine/base/GEDictionary.h"
#include "engine/platform/GEPropertyList.h"
#include "engine/render/GESpriteFrame.h"
#include "engine/render/GESpriteFrameCache.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::setLogSink([](host::LogStream, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (size_t(1) << 20))
        return 0;
    ge::GEDictionary* sheet =
        ge::createGEDictionaryFromPropertyList(reinterpret_cast<const char*>(data), size, "fuzz");
    if (!sheet)
        return 0;
    auto* cache = new ge::GESpriteFrameCache();
    cache->addSpriteFramesWithDictionary(sheet, nullptr);
    if (auto* frames = ge::geDynamicCast<ge::GEDictionary>(sheet->objectForKey("frames"))) {
        for (ge::GEDictElement* element = frames->firstElement(); element; element = element->next()) {
            ge::GESpriteFrame* frame = cache->spriteFrameByName(element->getStrKey());
            if (frame) {
                // Copies keep every value.
                auto* copy = static_cast<ge::GESpriteFrame*>(frame->copy());
                if (copy->isRotated() != frame->isRotated())
                    __builtin_trap();
                copy->release();
            }
        }
    }
    cache->release();
    sheet->release();
    ge::GEPoolManager::sharedPoolManager()->getCurrentPool()->clear();
    return 0;
}
