/*
 * Reads the promotion feed with one forward-only cursor, then checks each entry's values before
 * use. nextId and readDetails share field's search, so an entry's fields are found only when read
 * in order right after its id. A missing marker moves the cursor to the end, which ends the walk.
 */
#include "app/promo/InterstitielFeed.h"

#include <climits>

#include "host/net/UrlLoader.h"

namespace app::promo {

bool InterstitielFeedScanner::field(std::string_view marker, std::string& value)
{
    size_t found = m_text.find(marker, m_cursor);
    if (found == std::string_view::npos) {
        m_cursor = m_text.size();
        return false;
    }
    // The cursor stops just past the marker, not past the ';', so the next marker search also
    // covers this value's text. A value with no ';' runs to the end of the feed.
    m_cursor = found + marker.size();
    size_t end = m_text.find(';', m_cursor);
    if (end == std::string_view::npos)
        end = m_text.size();
    value.assign(m_text.substr(m_cursor, end - m_cursor));
    return true;
}

bool InterstitielFeedScanner::nextId(std::string& id)
{
    return field("Id:", id);
}

bool InterstitielFeedScanner::readDetails(InterstitielFeedEntry& entry)
{
    return field("Repeat:", entry.repeat) && field("Link:", entry.link) && field("Itunesid:", entry.itunesId) &&
           field("Image:", entry.image) && field("Appname:", entry.appName);
}

bool isPrintableAscii(std::string_view text, size_t maxLength)
{
    if (text.size() > maxLength)
        return false;
    for (char c : text) {
        // A byte of 0x80 or above fails whether char is signed (it is below 0x20) or unsigned (it
        // is above 0x7e).
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

bool isValidPromotionId(std::string_view id)
{
    return !id.empty() && isPrintableAscii(id, kMaxPromotionIdLength);
}

std::string problemWithEntry(const InterstitielFeedEntry& entry)
{
    if (!isValidPromotionId(entry.id))
        return "the id is not 1 to 64 printable ASCII characters";
    if (!host::isHttpUrl(entry.image))
        return "the image is not an http or https address";
    if (!entry.link.empty() && !host::isHttpUrl(entry.link))
        return "the link is not an http or https address";
    if (!isPrintableAscii(entry.repeat, kMaxShortFieldLength) ||
        !isPrintableAscii(entry.itunesId, kMaxShortFieldLength) ||
        !isPrintableAscii(entry.appName, kMaxShortFieldLength))
        return "a field is too long or holds control characters";
    return {};
}

int integerValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        i++;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + (text[i] - '0');
        // Clamping at INT_MAX + 1 lets "-2147483648" give exactly INT_MIN with a 32-bit int, while
        // "2147483648" gives INT_MAX. For example, "  -12x" gives -12 and "" gives 0.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
    return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

} // namespace app::promo
