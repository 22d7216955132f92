#pragma once
// The cross-promotion feed: plain text (not XML) in which each promoted app is an entry that
// begins at "Id:" and whose fields follow in a fixed order, each introduced by its marker and
// ending at the next ';': "Id:", "Repeat:", "Link:", "Itunesid:", "Image:", "Appname:". Markers
// are case-sensitive and each is searched after the previous one, so other text may lie between
// fields (and "Itunesid:" never counts as an "Id:").
//
// The feed comes unauthenticated from the network, so nothing of it is used before it passes the
// checks below: a promotion id becomes part of a settings key only as printable ASCII of at most
// 64 characters, addresses are http or https URLs of bounded length, and every other field is
// short printable ASCII. Numbers are read the way the platform reads them (leading blanks, a
// sign, digits up to the first other character) but saturate instead of overflowing.
#include <cstddef>
#include <string>
#include <string_view>

namespace app::promo {

struct InterstitielFeedEntry {
    std::string id;
    std::string repeat;
    std::string link;
    std::string itunesId;
    std::string image;
    std::string appName;
};

// Walks a feed from the start. nextId finds the next entry; readDetails then reads the rest of
// that entry. Without readDetails the next entry is searched right after the current "Id:".
class InterstitielFeedScanner {
public:
    explicit InterstitielFeedScanner(std::string_view text) : m_text(text) {}

    // The next entry's Id (the text after "Id:" up to the next ';' or the end). False when there
    // is no further "Id:".
    bool nextId(std::string& id);
    // Repeat, Link, Itunesid, Image and Appname of the current entry, in that order. The scan then
    // goes on after "Appname:". False when a marker is missing (the scan is then at the end).
    bool readDetails(InterstitielFeedEntry& entry);

private:
    // The value after marker, searched from the cursor; the cursor moves past the marker.
    bool field(std::string_view marker, std::string& value);

    std::string_view m_text;
    size_t m_cursor = 0;
};

// Longest promotion id, and longest text of the short fields (Repeat, Itunesid, Appname).
constexpr size_t kMaxPromotionIdLength = 64;
constexpr size_t kMaxShortFieldLength = 64;

// Printable ASCII (0x20 to 0x7e) of at most maxLength bytes.
bool isPrintableAscii(std::string_view text, size_t maxLength);
// A promotion id that may become the settings key "ad_<id>": 1 to 64 printable ASCII characters.
bool isValidPromotionId(std::string_view id);
// Why a freshly read entry may not be used (empty when it may): the image must be an http(s)
// URL, the link empty or one, the other fields short printable ASCII.
std::string problemWithEntry(const InterstitielFeedEntry& entry);

// The platform's integer reading of text, saturated to the range of int.
int integerValue(std::string_view text);

} // namespace app::promo
