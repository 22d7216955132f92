#pragma once
// The small UTF-8 and UTF-16 helpers of the bitmap-font label. Text arrives as UTF-8 and is laid
// out as UTF-16 code units: a character beyond U+FFFF is cut to 16 bits (no surrogate pairs).
//
// Every UTF-8 step is bounded by the text's length: a sequence whose lead byte promises more
// bytes than remain takes only the bytes that remain. Counting (ge_utf8_strlen) and converting
// (ge_utf8_to_utf16) walk the bytes with the same step, so they always agree on the number of
// units, however malformed the text.
#include <string>
#include <vector>

namespace ge {

// UTF-16 units before the terminating 0; 0 for null.
int ge_wcslen(const char16_t* str);

// Characters in the first length bytes of text (length -1: up to the terminating 0). The length
// of a sequence comes from its lead byte: 0x00-0xBF 1, 0xC0-0xDF 2, 0xE0-0xEF 3, 0xF0-0xF7 4,
// 0xF8-0xFB 5, 0xFC-0xFD 6, 0xFE-0xFF 1. A null text has 0 characters.
long ge_utf8_strlen(const char* text, int length);

// A new zero-terminated UTF-16 array (free it with delete[]) of the first length bytes of text
// (length -1: up to the terminating 0), one unit per character: bytes below 0x80 as they are,
// a lead byte with its continuation bytes decoded and cut to 16 bits, 0xFFFF for a bad lead byte,
// a bad continuation byte or a sequence cut short by the end of the text. A sequence of several
// bytes whose 16-bit result is 0 also gives 0xFFFF, so a converted text is never cut short by a
// 0 unit.
// The number of units (without the 0) goes to *utf16Size when it is given. Null for a null text.
char16_t* ge_utf8_to_utf16(const char* text, int length = -1, int* utf16Size = nullptr);

// The same conversion into out (its storage is reused), for the label's every-frame texts.
void geUTF8ToUTF16(const char* text, size_t length, std::u16string& out);

// The units before the terminating 0, as a vector.
std::vector<char16_t> ge_utf16_vec_from_utf16_str(const char16_t* str);

// White space of Unicode: 9-13, 0x20, 0x85, 0xA0, 0x1680, 0x2000-0x200A, 0x2028, 0x2029,
// 0x202F, 0x205F, 0x3000.
bool isspace_unicode(char16_t unit);

// Removes the trailing run of white-space units.
void ge_utf8_trim_ws(std::vector<char16_t>* str);

// Index of the last unit different from unit; -1 when there is none.
int ge_utf8_find_last_not_char(const std::vector<char16_t>& str, char16_t unit);

} // namespace ge
