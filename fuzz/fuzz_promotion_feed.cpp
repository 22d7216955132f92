// The cross-promotion feed scanner and its field checks on arbitrary bytes, walked the way the
// interstitial walks a feed (some entries read in full, some passed over after their id). Besides
// not crashing or looping: every id that passes the check makes a key of printable ASCII of at
// most "ad_" + 64 characters, and every entry that passes uses only http(s) addresses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/promo/AdWebViewController.h"
#include "app/promo/InterstitielFeed.h"
#include "host/net/UrlLoader.h"
#include "host/system/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        host::setLogSink([](host::LogStream, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);

    app::promo::InterstitielFeedScanner scanner(text);
    std::string id;
    size_t entries = 0;
    while (scanner.nextId(id)) {
        if (++entries > size + 1)
            std::abort(); // every step moves forward: never more entries than bytes
        if (!app::promo::isValidPromotionId(id))
            continue;
        std::string key = "ad_" + id;
        if (key.size() > 3 + app::promo::kMaxPromotionIdLength || !app::promo::isPrintableAscii(key, 100))
            std::abort();
        // Every other entry is passed over after its id, as a known record would be.
        if (entries % 2 == 0)
            continue;
        app::promo::InterstitielFeedEntry entry;
        entry.id = id;
        if (!scanner.readDetails(entry))
            break;
        if (app::promo::problemWithEntry(entry).empty()) {
            if (!host::isHttpUrl(entry.image) || (!entry.link.empty() && !host::isHttpUrl(entry.link)))
                std::abort();
            (void)app::promo::integerValue(entry.repeat);
        }
    }
    (void)app::promo::AdWebViewController::storeItemId(text);
    return 0;
}
