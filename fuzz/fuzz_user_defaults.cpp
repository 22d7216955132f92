// The settings store's file reader and the legacy settings file reader on arbitrary bytes.
// Besides not crashing, whatever the store reads it must write back in a form that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/storage/LegacyUserDefaultFile.h"
#include "host/storage/UserDefaultsStore.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        host::setLogSink([](host::LogStream, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const char* bytes = reinterpret_cast<const char*>(data);

    std::optional<host::UserDefaultsValues> values = host::parseUserDefaults(bytes, size, "input");
    if (values) {
        std::string text = host::userDefaultsText(*values);
        std::optional<host::UserDefaultsValues> again = host::parseUserDefaults(text.data(), text.size(), "rewritten");
        if (!again || *again != *values)
            std::abort();
    }

    for (const char* key : {"K", "coins"}) {
        host::LegacyUserDefaultEntry entry = host::findLegacyUserDefault(bytes, size, key);
        // A document offered for saving must read back, or the entries left in it would be lost.
        if (entry.removable && host::findLegacyUserDefault(entry.documentWithoutEntry.data(),
                                                           entry.documentWithoutEntry.size(), key)
                                       .result == host::LegacyUserDefaultEntry::Result::noRoot)
            std::abort();
    }
    return 0;
}
