// Feeds arbitrary bytes to the property-list reader and converts what it accepts into engine
// containers, both as a dictionary and as an array; everything built is released again.
#include <cstddef>
#include <cstdint>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/platform/GEPropertyList.h"
#include "host/storage/PropertyList.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refusals are logged on every malformed input: keep the fuzzer's output readable.
    host::setLogSink([](host::LogStream, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    if (ge::GEDictionary* dictionary = ge::createGEDictionaryFromPropertyList(bytes, size, "fuzz"))
        dictionary->release();
    if (ge::GEArray* array = ge::createGEArrayFromPropertyList(bytes, size, "fuzz"))
        array->release();
    // The tree reader, and the writer on what it accepted: its text must read back.
    if (auto tree = host::readPropertyListTree(bytes, size, "fuzz")) {
        std::string text = host::propertyListText(*tree);
        if (!text.empty() && !host::readPropertyListTree(text.data(), text.size(), "fuzz-rewritten"))
            __builtin_trap();
    }
    return 0;
}
