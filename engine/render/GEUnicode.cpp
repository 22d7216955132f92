#include "engine/render/GEUnicode.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace ge {

namespace {

constexpr char16_t kReplacementUnit = 0xFFFF;

// Bytes of the sequence that the lead byte begins.
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    if (lead < 0xFC)
        return 5;
    if (lead < 0xFE)
        return 6;
    return 1;
}

// Bytes that the character at text takes, never more than remain (remaining > 0).
size_t stepLength(const unsigned char* text, size_t remaining)
{
    size_t length = sequenceLength(text[0]);
    return length < remaining ? length : remaining;
}

// The unit of the sequence of step bytes at text.
char16_t decodeSequence(const unsigned char* text, size_t step)
{
    unsigned char lead = text[0];
    if (lead < 0x80)
        return lead;
    size_t length = sequenceLength(lead);
    // A continuation byte or 0xFE/0xFF as lead, or a sequence the end of the text cut short.
    if (length == 1 || step < length)
        return kReplacementUnit;
    static const unsigned char leadMask[7] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    uint32_t value = lead & leadMask[length];
    for (size_t k = 1; k < length; k++) {
        unsigned char continuation = text[k];
        if ((continuation & 0xC0) != 0x80)
            return kReplacementUnit;
        value = (value << 6) | (continuation & 0x3F);
    }
    // Only the single byte 0 may stand for 0: a longer form (overlong, or a value whose low 16
    // bits are 0) would end the converted text early.
    char16_t unit = static_cast<char16_t>(value & 0xFFFF);
    return unit == 0 ? kReplacementUnit : unit;
}

size_t byteLength(const char* text, int length)
{
    return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

} // namespace

int ge_wcslen(const char16_t* str)
{
    if (!str)
        return 0;
    int length = 0;
    while (str[length] != 0 && length < INT_MAX)
        length++;
    return length;
}

long ge_utf8_strlen(const char* text, int length)
{
    if (!text)
        return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t remaining = byteLength(text, length);
    long count = 0;
    while (remaining > 0) {
        size_t step = stepLength(bytes, remaining);
        bytes += step;
        remaining -= step;
        count++;
    }
    return count;
}

void geUTF8ToUTF16(const char* text, size_t length, std::u16string& out)
{
    out.clear();
    if (!text)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t remaining = length;
    while (remaining > 0) {
        size_t step = stepLength(bytes, remaining);
        out.push_back(decodeSequence(bytes, step));
        bytes += step;
        remaining -= step;
    }
}

char16_t* ge_utf8_to_utf16(const char* text, int length, int* utf16Size)
{
    if (utf16Size)
        *utf16Size = 0;
    if (!text)
        return nullptr;
    size_t bytes = byteLength(text, length);
    // Counted with the same steps as the conversion below, so the array is exactly the size used.
    long count = ge_utf8_strlen(text, static_cast<int>(bytes > INT_MAX ? INT_MAX : bytes));
    auto* units = new char16_t[static_cast<size_t>(count) + 1];
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    size_t remaining = bytes > INT_MAX ? INT_MAX : bytes;
    long written = 0;
    while (remaining > 0 && written < count) {
        size_t step = stepLength(p, remaining);
        units[written++] = decodeSequence(p, step);
        p += step;
        remaining -= step;
    }
    units[written] = 0;
    if (utf16Size)
        *utf16Size = static_cast<int>(written);
    return units;
}

std::vector<char16_t> ge_utf16_vec_from_utf16_str(const char16_t* str)
{
    int length = ge_wcslen(str);
    return std::vector<char16_t>(str, str + length);
}

bool isspace_unicode(char16_t unit)
{
    return (unit >= 9 && unit <= 13) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
           unit == 0x205F || unit == 0x3000;
}

void ge_utf8_trim_ws(std::vector<char16_t>* str)
{
    if (!str)
        return;
    size_t keep = str->size();
    while (keep > 0 && isspace_unicode((*str)[keep - 1]))
        keep--;
    str->resize(keep);
}

int ge_utf8_find_last_not_char(const std::vector<char16_t>& str, char16_t unit)
{
    for (size_t i = str.size(); i > 0; i--) {
        if (str[i - 1] != unit)
            return static_cast<int>(i - 1);
    }
    return -1;
}

} // namespace ge
