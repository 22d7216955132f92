/*
 * Reads XML property lists with expat as a stream of calls to a PlistHandler, builds PlistNode
 * trees from that stream, and writes trees back as indented XML. PlistReader owns a State that
 * feeds input from memory or an InputFile in pieces cut just before a '<'. Each piece passes
 * through ControlReferences, and expat's callbacks check the nesting rules on a stack of Frames.
 * The first error stops the parser and is kept. read() runs until the input ends, a failure occurs
 * or pause() is called, and a later read() resumes. TreeBuilder is one handler; TextWriter escapes
 * values so what it writes reads back the same.
 */
#include "host/storage/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <locale.h>
#include <utility>

#include <expat.h>

#include "host/storage/AtomicFile.h"
#include "host/storage/FileReading.h"
#include "host/system/Log.h"

namespace host {
namespace {

// "<name>" for messages.
std::string tag(const char* name)
{
    std::string text(1, '<');
    text += name;
    text += '>';
    return text;
}

bool isXmlSpace(char c)
{
    // Only these four bytes count as XML white space; a UTF-8 non-breaking space is content.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(std::string_view text)
{
    for (char c : text)
        if (!isXmlSpace(c))
            return false;
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal integer that fits 64 bits (signed, or unsigned when positive), optional sign.
bool isIntegerText(std::string_view text)
{
    if (text.empty())
        return false;
    std::string_view digits = text;
    bool negative = false;
    // Both signs are allowed, so "+5" and "-5" are integers.
    if (digits[0] == '+' || digits[0] == '-') {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    for (char c : digits)
        if (c < '0' || c > '9')
            return false;
    const char* end = digits.data() + digits.size();
    // The signed parse starts at the '-' so that the most negative value fits.
    // "-9223372036854775808" passes; "-9223372036854775809" is out of range and fails.
    if (negative) {
        long long value = 0;
        auto result = std::from_chars(text.data(), end, value);
        return result.ec == std::errc() && result.ptr == end;
    }
    // from_chars takes no '+', so the digits alone are parsed, as unsigned: "18446744073709551615"
    // passes.
    unsigned long long value = 0;
    auto result = std::from_chars(digits.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

locale_t cLocale()
{
    // Made once and used for every parse, so '.' is the decimal point whatever setlocale has
    // chosen.
    static locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Reads a <real> text the way strtod does in the C locale (so "1e999" is infinity, as atof would
// read it) and gives the shortest text that reads back to the same double.
bool normalisedRealText(std::string_view text, std::string& out)
{
    text = trimmed(text);
    // The limit keeps the copy plus its terminator inside the 1025-byte buffer.
    if (text.empty() || text.size() > 1024)
        return false;
    char buffer[1025];
    // strtod_l needs a terminated string, and the view is not one.
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    double value = ::strtod_l(buffer, &end, cLocale());
    // The whole trimmed text must be consumed: "1.5x" is refused and " 1.5 " is accepted.
    if (end != buffer + text.size())
        return false;
    char digits[64];
    // The shortest text that reads back to the same double: "1.50" becomes "1.5", "0x1p3" becomes
    // "8" and "1e999" becomes "inf".
    auto result = std::to_chars(digits, digits + sizeof(digits), value);
    out.assign(digits, result.ptr);
    return true;
}

// What an open element is, for the property-list rules.
enum class ElementKind : unsigned char { plist, dict, array, key, string, integer, real, boolTrue, boolFalse, date, data };

bool named(const char* name, const char* expected, size_t length)
{
    // The compare includes the terminator, so "dicts" does not match "dict".
    return std::memcmp(name, expected, length + 1) == 0;
}

// The element kind of a name, or false for names that are not property-list elements.
bool elementKindOf(const char* name, ElementKind& kind)
{
    switch (name[0]) {
    case 'd':
        // The comma expression stores the kind and then returns true.
        if (named(name, "dict", 4))
            return kind = ElementKind::dict, true;
        if (named(name, "date", 4))
            return kind = ElementKind::date, true;
        if (named(name, "data", 4))
            return kind = ElementKind::data, true;
        return false;
    case 'k':
        return named(name, "key", 3) ? (kind = ElementKind::key, true) : false;
    case 's':
        return named(name, "string", 6) ? (kind = ElementKind::string, true) : false;
    case 'i':
        return named(name, "integer", 7) ? (kind = ElementKind::integer, true) : false;
    case 'r':
        return named(name, "real", 4) ? (kind = ElementKind::real, true) : false;
    case 't':
        return named(name, "true", 4) ? (kind = ElementKind::boolTrue, true) : false;
    case 'f':
        return named(name, "false", 5) ? (kind = ElementKind::boolFalse, true) : false;
    case 'a':
        return named(name, "array", 5) ? (kind = ElementKind::array, true) : false;
    case 'p':
        return named(name, "plist", 5) ? (kind = ElementKind::plist, true) : false;
    default: return false;
    }
}

const char* elementName(ElementKind kind)
{
    switch (kind) {
    case ElementKind::plist: return "plist";
    case ElementKind::dict: return "dict";
    case ElementKind::array: return "array";
    case ElementKind::key: return "key";
    case ElementKind::string: return "string";
    case ElementKind::integer: return "integer";
    case ElementKind::real: return "real";
    case ElementKind::boolTrue: return "true";
    case ElementKind::boolFalse: return "false";
    case ElementKind::date: return "date";
    case ElementKind::data: return "data";
    }
    return "?";
}

bool isContainer(ElementKind kind)
{
    // Containers hold only elements and white space; every other kind holds only text.
    return kind == ElementKind::plist || kind == ElementKind::dict || kind == ElementKind::array;
}

// Pieces in which input is handed to the XML parser: small enough that the parser's own buffer
// stays small, large enough that the per-piece cost does not count.
constexpr size_t kPieceSize = 16 * 1024;

// XML 1.0 has no way to hold control characters other than tab, line feed and carriage return,
// not even as character references, yet our writer has always written them as "&#7;" so that
// any text (a settings value from a network feed, say) survives a save. The parser refuses such
// references, so they are turned into a processing instruction of our own before parsing, and
// the reader puts the character back. Only references in text count: inside comments and CDATA
// sections "&#7;" stays the literal text it is. Input is handed over in pieces that end just
// before a '<', so no reference, "<!--", "<![CDATA[", "-->" or "]]>" is ever cut in two.
const char* const kControlInstruction = "quorvel-control";

class ControlReferences {
public:
    // The piece as the parser should see it: the piece itself when nothing needs changing
    // (almost always), else `rewritten`.
    std::string_view filter(std::string_view piece, std::string& rewritten)
    {
        // The fast path applies only in text state: inside a comment or CDATA the closing marker
        // must still be found.
        if (m_state == State::text && !contains(piece, "&#") && !contains(piece, "<!"))
            return piece;
        // The returned view may point into rewritten, so it is valid only until the next call.
        rewritten.clear();
        size_t i = 0;
        while (i < piece.size()) {
            if (m_state != State::text) {
                const char* end = m_state == State::comment ? "-->" : "]]>";
                size_t close = piece.find(end, i);
                // Up to and including "-->" or "]]>"; without one, the whole rest is copied and
                // the state carries into the next piece.
                size_t stop = close == std::string_view::npos ? piece.size() : close + 3;
                rewritten.append(piece.substr(i, stop - i));
                if (close != std::string_view::npos)
                    m_state = State::text;
                i = stop;
                continue;
            }
            // Outside comments and CDATA only '&' and '<' can start something to change.
            size_t special = piece.find_first_of("&<", i);
            if (special == std::string_view::npos) {
                rewritten.append(piece.substr(i));
                break;
            }
            rewritten.append(piece.substr(i, special - i));
            i = special;
            std::string_view rest = piece.substr(i);
            if (rest.substr(0, 4) == "<!--") {
                m_state = State::comment;
                rewritten.append("<!--");
                i += 4;
            } else if (rest.substr(0, 9) == "<![CDATA[") {
                m_state = State::cdata;
                rewritten.append("<![CDATA[");
                i += 9;
            } else if (int length = 0, value = controlReference(rest, length); length > 0) {
                rewritten += "<?";
                rewritten += kControlInstruction;
                rewritten += ' ';
                rewritten += std::to_string(value);
                rewritten += "?>";
                i += static_cast<size_t>(length);
            } else {
                rewritten += piece[i];
                i++;
            }
        }
        return rewritten;
    }

private:
    // The state lasts across pieces, since a comment may span several.
    enum class State { text, comment, cdata };

    // Whether the two-character pattern occurs: its second character is rare in property lists
    // ('#', '!'), so memchr finds the candidates fast.
    static bool contains(std::string_view text, const char* pattern)
    {
        const char* at = text.data();
        const char* end = at + text.size();
        while (at < end) {
            // memchr finds each second character, and the byte before it is then checked; a match
            // at the very start has no byte before it.
            const char* found = static_cast<const char*>(std::memchr(at, pattern[1], static_cast<size_t>(end - at)));
            if (!found)
                return false;
            if (found > text.data() && found[-1] == pattern[0])
                return true;
            at = found + 1;
        }
        return false;
    }

    // A reference "&#N;" or "&#xN;" to a control character that XML refuses: its value, with its
    // length in length (0 when the text starts with something else).
    static int controlReference(std::string_view text, int& length)
    {
        length = 0;
        // "&#N;" needs at least 4 bytes.
        if (text.size() < 4 || text[0] != '&' || text[1] != '#')
            return 0;
        // Only a lowercase 'x' marks hex, so "&#X7;" has no digits here and is left as it is.
        bool hex = text[2] == 'x';
        size_t i = hex ? 3 : 2;
        int value = 0;
        size_t digits = 0;
        // At most 4 digits, which also bounds value. "&#00007;" stops with '7' where ';' is needed
        // and is left as it is.
        for (; i < text.size() && digits < 4; i++, digits++) {
            char c = text[i];
            int digit = c >= '0' && c <= '9' ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
            if (digit < 0)
                break;
            value = value * (hex ? 16 : 10) + digit;
        }
        if (digits == 0 || i >= text.size() || text[i] != ';')
            return 0;
        // Tab, line feed and carriage return are legal references, and 0 or anything above 31 is
        // not a control character here; these are left to the parser.
        if (value < 1 || value > 31 || value == '\t' || value == '\n' || value == '\r')
            return 0;
        // The length includes the ';': "&#x1B;" is 6 bytes.
        length = static_cast<int>(i + 1);
        return value;
    }

    State m_state = State::text;
};

} // namespace

// The streaming reader: expat parses, and the callbacks below check the property-list rules on
// the stack of open elements and hand the values to the handler.
struct PlistReader::State {
    struct Frame {
        ElementKind kind;
        // dict: a key was read and its value has not begun; plist: its value has begun.
        bool flag;
    };

    // Only a reference is kept, so the handler must outlive the reader.
    explicit State(PlistHandler& handler) : handler(handler) {}
    ~State()
    {
        if (parser)
            XML_ParserFree(parser);
    }

    PlistHandler& handler;
    XML_Parser parser = nullptr;
    std::string sourceName;
    // Memory input, or a file read a piece at a time.
    const char* bytes = nullptr;
    size_t size = 0;
    // Counts input bytes handed to the parser, before any control reference was rewritten.
    size_t fed = 0;
    InputFile file;
    bool fromFile = false;
    // Set once the last piece has gone to the parser with isFinal set; run() feeds until then.
    bool finalFed = false;
    // Set when expat returned SUSPENDED after pause(); the next run() resumes instead of feeding.
    bool suspended = false;
    // File input: the bytes read but not yet handed to the parser (the tail after the last '<').
    std::string pending;
    bool fileEnded = false;
    ControlReferences controls;
    std::string rewritten;

    // The first failure only; fail() keeps it against any later one.
    PlistStatus status = PlistStatus::ok;
    // What a callback threw, until settle() throws it again.
    std::exception_ptr thrown;
    bool finished = false;
    std::string error;
    unsigned long errorLine = 0;

    std::vector<Frame> open;
    // Counts open dict and array frames only, against kMaxPlistDepth.
    int depth = 0;
    // A scalar's characters, gathered across calls, since expat may split one text into several.
    std::string text;
    std::string normalised;

    bool start()
    {
        // A null encoding lets the document's own declaration choose.
        parser = XML_ParserCreate(nullptr);
        if (!parser)
            return false;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &State::onStart, &State::onEnd);
        XML_SetCharacterDataHandler(parser, &State::onText);
        // Property lists declare no entities: a declaration is refused before it can be used
        // (no entity expansion bombs), and a reference the parser cannot resolve (possible
        // only because the DOCTYPE names an external DTD, which is never read) is refused too.
        XML_SetEntityDeclHandler(parser, &State::onEntityDeclaration);
        XML_SetSkippedEntityHandler(parser, &State::onSkippedEntity);
        // Receives the instructions ControlReferences writes, among any others.
        XML_SetProcessingInstructionHandler(parser, &State::onInstruction);
        return true;
    }

    // Stops the parse for good. Returns false so that callers can `return fail(...)`.
    bool fail(PlistStatus why, std::string message = std::string())
    {
        if (status == PlistStatus::ok) {
            status = why;
            error = std::move(message);
            // The line expat was on when the first failure happened.
            errorLine = parser ? XML_GetCurrentLineNumber(parser) : 0;
        }
        if (parser)
            XML_StopParser(parser, XML_FALSE);
        return false;
    }

    bool failMalformed(std::string message) { return fail(PlistStatus::malformed, std::move(message)); }
    bool reject() { return fail(PlistStatus::rejected); }
    bool stopped() const { return status != PlistStatus::ok; }

    bool beginValue(ElementKind kind, const char* name)
    {
        switch (kind) {
        case ElementKind::dict:
        case ElementKind::array:
            // The level that would pass kMaxPlistDepth fails before the handler is told of it.
            if (++depth > kMaxPlistDepth)
                return failMalformed("nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
            // A handler's refusal is reported as rejected, not as malformed input.
            if (!(kind == ElementKind::dict ? handler.beginDictionary() : handler.beginArray()))
                return reject();
            open.push_back({kind, false});
            return true;
        // A <key> reaches this point only under an array or <plist>, since dictionaries take keys
        // before calling here.
        case ElementKind::key: return failMalformed("<key> outside a dictionary");
        case ElementKind::plist: return failMalformed("<plist> inside a value");
        // A scalar is announced only at its end tag, with its gathered text.
        default:
            text.clear();
            open.push_back({kind, false});
            (void)name;
            return true;
        }
    }

    void startElement(const char* name)
    {
        if (stopped())
            return;
        ElementKind kind = ElementKind::plist;
        bool known = elementKindOf(name, kind);
        // The first element must be <plist>; its flag stays false until its value begins.
        if (open.empty()) {
            if (!known || kind != ElementKind::plist) {
                failMalformed("the root element is <" + std::string(name) + ">, not <plist>");
                return;
            }
            open.push_back({ElementKind::plist, false});
            return;
        }
        Frame& parent = open.back();
        // A scalar frame holds text only, so "<string><b/></string>" is malformed.
        if (!isContainer(parent.kind)) {
            failMalformed(tag(elementName(parent.kind)) + " holds markup");
            return;
        }
        if (!known) {
            failMalformed("unknown element <" + std::string(name) + ">");
            return;
        }
        if (parent.kind == ElementKind::plist) {
            // <plist> holds exactly one value.
            if (parent.flag) {
                failMalformed("<plist> holds more than one value");
                return;
            }
            parent.flag = true;
        } else if (parent.kind == ElementKind::dict) {
            // A dictionary alternates key and value: while the flag is false a <key> must come
            // next.
            if (!parent.flag) {
                if (kind != ElementKind::key) {
                    failMalformed("<dict> holds <" + std::string(name) + "> where a <key> is expected");
                    return;
                }
                text.clear();
                open.push_back({ElementKind::key, false});
                return;
            }
            if (kind == ElementKind::key) {
                failMalformed("<key> without a value");
                return;
            }
            // The value uses up the key, so the next element must again be a <key>.
            parent.flag = false;
        }
        beginValue(kind, name);
    }

    void endElement()
    {
        if (stopped() || open.empty())
            return;
        // Copied before the pop, because the key case then marks the frame beneath it.
        Frame frame = open.back();
        open.pop_back();
        std::string_view value;
        switch (frame.kind) {
        case ElementKind::plist:
            // "<plist/>" and "<plist></plist>" both fail here.
            if (!frame.flag)
                failMalformed("<plist> holds no value");
            return;
        case ElementKind::dict:
            depth--;
            // For example "<dict><key>a</key></dict>" ends while a value is still owed.
            if (frame.flag) {
                failMalformed("<key> without a value");
                return;
            }
            if (!handler.endDictionary())
                reject();
            return;
        case ElementKind::array:
            depth--;
            if (!handler.endArray())
                reject();
            return;
        case ElementKind::key:
            // The dictionary now waits for the key's value.
            open.back().flag = true;
            if (!handler.key(text))
                reject();
            return;
        // A string keeps its text exactly, white space at either end included, and goes to the
        // shared call after the switch.
        case ElementKind::string: value = text; break;
        case ElementKind::integer:
            // An integer may be padded: " 42 " is handed on as "42".
            value = trimmed(text);
            if (!isIntegerText(value)) {
                // The quoted text is cut to 64 bytes so that a huge value cannot flood the log.
                failMalformed("<integer> holds '" + std::string(value.substr(0, 64)) + "'");
                return;
            }
            if (!handler.scalar(PlistScalar::integer, value))
                reject();
            return;
        case ElementKind::real:
            // The handler gets the normalised text: "1.50" arrives as "1.5".
            if (!normalisedRealText(text, normalised)) {
                failMalformed("<real> holds '" + text.substr(0, 64) + "'");
                return;
            }
            if (!handler.scalar(PlistScalar::real, normalised))
                reject();
            return;
        case ElementKind::boolTrue:
        case ElementKind::boolFalse:
            if (!isBlank(text)) {
                failMalformed(tag(elementName(frame.kind)) + " is not empty");
                return;
            }
            // Booleans arrive as "1" or "0"; white space inside <true> or <false> is allowed.
            if (!handler.scalar(PlistScalar::boolean, frame.kind == ElementKind::boolTrue ? "1" : "0"))
                reject();
            return;
        case ElementKind::date:
        case ElementKind::data:
            // Date and data text is handed on as written, unchecked and untrimmed.
            if (!handler.scalar(frame.kind == ElementKind::date ? PlistScalar::date : PlistScalar::data, text))
                reject();
            return;
        }
        if (!handler.scalar(PlistScalar::string, value))
            reject();
    }

    void characters(const char* data, int length)
    {
        if (stopped() || open.empty())
            return;
        const Frame& frame = open.back();
        // Text for a scalar is gathered, while a container may hold only white space: "<array> x
        // </array>" is malformed.
        if (!isContainer(frame.kind)) {
            text.append(data, static_cast<size_t>(length));
            return;
        }
        if (!isBlank(std::string_view(data, static_cast<size_t>(length))))
            failMalformed("text inside " + tag(elementName(frame.kind)));
    }

    // Runs a callback's work. No exception may cross expat's C frames (a std::bad_alloc of the
    // handler's containers above all): it stops the parse and is thrown again by settle(), once
    // expat has returned.
    template <class Work>
    static void guarded(void* self, Work&& work)
    {
        State& state = *static_cast<State*>(self);
        try {
            // Any exception becomes a rejected status so the parse stops, and it is kept for
            // settle().
            work(state);
        } catch (...) {
            state.thrown = std::current_exception();
            state.fail(PlistStatus::rejected);
        }
    }

    static void XMLCALL onStart(void* self, const XML_Char* name, const XML_Char**)
    {
        guarded(self, [name](State& state) { state.startElement(name); });
    }
    static void XMLCALL onEnd(void* self, const XML_Char*)
    {
        guarded(self, [](State& state) { state.endElement(); });
    }
    static void XMLCALL onText(void* self, const XML_Char* data, int length)
    {
        guarded(self, [data, length](State& state) { state.characters(data, length); });
    }
    static void XMLCALL onEntityDeclaration(void* self, const XML_Char* name, int, const XML_Char*, int,
                                            const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        guarded(self,
                [name](State& state) { state.failMalformed("declares the entity '" + std::string(name) + "'"); });
    }
    void instruction(const char* target, const char* data)
    {
        // Instructions before or after the root element are ignored.
        if (stopped() || open.empty())
            return; // around the root: allowed and meaningless
        const Frame& frame = open.back();
        // A control character inside a container is refused: "<array>&#7;</array>" fails with
        // "unexpected markup inside <array>".
        if (isContainer(frame.kind)) {
            failMalformed("unexpected markup inside " + tag(elementName(frame.kind)));
            return;
        }
        // Any other instruction target gives 0 and so counts as markup inside the scalar.
        int value = std::strcmp(target, kControlInstruction) == 0 ? std::atoi(data) : 0;
        if (value < 1 || value > 31) {
            failMalformed(tag(elementName(frame.kind)) + " holds markup");
            return;
        }
        // The character goes back in its place: "a&#7;b" reaches text as "a", then 7, then "b".
        text += static_cast<char>(value);
    }

    static void XMLCALL onInstruction(void* self, const XML_Char* target, const XML_Char* data)
    {
        guarded(self, [target, data](State& state) { state.instruction(target, data); });
    }
    static void XMLCALL onSkippedEntity(void* self, const XML_Char* name, int)
    {
        guarded(self, [name](State& state) { state.failMalformed("unknown entity '&" + std::string(name) + ";'"); });
    }

    // The outcome of one parser call.
    bool settle(enum XML_Status result)
    {
        // Rethrown first, so the exception leaves read() itself; exchange clears it so it is
        // thrown only once.
        if (thrown)
            std::rethrow_exception(std::exchange(thrown, nullptr));
        // A pause stops feeding but is not a failure; conclude() reports it as paused.
        if (result == XML_STATUS_SUSPENDED) {
            suspended = true;
            return false;
        }
        if (result == XML_STATUS_ERROR) {
            // Expat's own message is used only when no callback had already failed.
            if (!stopped())
                failMalformed(XML_ErrorString(XML_GetErrorCode(parser)));
            return false;
        }
        return true;
    }

    // Where a piece of text should end: just before its last '<' (see ControlReferences), or at
    // its end when it has none or is the last.
    static size_t pieceEnd(std::string_view text, bool last)
    {
        if (last)
            return text.size();
        // A '<' at index 0 would give an empty piece that never advances, so the whole text is
        // used instead.
        size_t cut = text.rfind('<');
        return cut == std::string_view::npos || cut == 0 ? text.size() : cut;
    }

    bool parsePiece(std::string_view piece, bool last)
    {
        std::string_view parsed = controls.filter(piece, rewritten);
        finalFed = last;
        return settle(XML_Parse(parser, parsed.data(), static_cast<int>(parsed.size()), last ? XML_TRUE : XML_FALSE));
    }

    // Hands the next piece of input to the parser; false when the parse stopped or paused.
    bool feed()
    {
        if (!fromFile) {
            size_t length = std::min(kPieceSize, size - fed);
            // The last piece is the one that reaches the end of the input.
            bool last = fed + length == size;
            std::string_view piece(bytes + fed, length);
            piece = piece.substr(0, pieceEnd(piece, last));
            // Only the kept part counts as fed; the tail from the cut '<' is taken again by the
            // next call.
            fed += piece.size();
            return parsePiece(piece, last);
        }
        // Fill up to a piece's worth after what is still pending.
        size_t kept = pending.size();
        if (!fileEnded && kept < kPieceSize) {
            // Grown to a full piece for the read, then shrunk to the bytes actually read.
            pending.resize(kPieceSize);
            long got = file.read(pending.data() + kept, kPieceSize - kept);
            if (got < 0) {
                // A read error ends the parse as unreadable, already logged by InputFile.
                status = PlistStatus::unreadable;
                return false;
            }
            pending.resize(kept + static_cast<size_t>(got));
            // A read of 0 marks the end, so this piece goes as the last one, even when empty.
            fileEnded = got == 0;
            // Only the first read of the file is checked for the binary signature.
            if (fed == 0 && kept == 0 && isBinary(pending.data(), pending.size()))
                return false;
        }
        bool last = fileEnded;
        size_t end = pieceEnd(pending, last);
        std::string piece = pending.substr(0, end);
        pending.erase(0, end);
        fed += piece.size();
        return parsePiece(piece, last);
    }

    bool isBinary(const char* start, size_t length)
    {
        // The "bplist" signature starts a binary property list, which is refused before expat sees
        // it.
        if (length >= 6 && std::memcmp(start, "bplist", 6) == 0) {
            status = PlistStatus::malformed;
            error = "a binary property list (only XML property lists are read)";
            errorLine = 0;
            return true;
        }
        return false;
    }

    PlistStatus run()
    {
        // After the end, every read() gives the same status without parsing again.
        if (finished)
            return status;
        // No parser means setBytes failed or refused the input, so its status stands.
        if (!parser) {
            finished = true;
            return status;
        }
        if (suspended) {
            suspended = false;
            // Resuming finishes the piece expat was given; if that succeeds, feeding carries on
            // below.
            if (!settle(XML_ResumeParser(parser)))
                return conclude();
        }
        while (!finalFed) {
            if (!feed())
                return conclude();
        }
        return conclude();
    }

    PlistStatus conclude()
    {
        // Paused only while suspended and not failed; a failure during the pause wins.
        if (suspended && !stopped())
            return PlistStatus::paused;
        finished = true;
        if (status == PlistStatus::malformed)
            platformLog("PropertyList: '%s' is malformed: %s (line %lu)", sourceName.c_str(), error.c_str(), errorLine);
        return status;
    }
};

// The State lives on the heap because expat keeps its address as user data, and so it must never
// move.
PlistReader::PlistReader(PlistHandler& handler) : m_state(std::make_unique<State>(handler)) {}

PlistReader::~PlistReader() = default;

void PlistReader::setBytes(const char* bytes, size_t size, const std::string& sourceName)
{
    State& state = *m_state;
    state.sourceName = sourceName;
    // Null bytes are read as empty input, which the parser then reports as malformed.
    state.bytes = bytes ? bytes : "";
    state.size = bytes ? size : 0;
    // Too large is decided before any parser exists; read() logs it through conclude().
    if (state.size > kMaxPlistFileSize) {
        state.status = PlistStatus::malformed;
        state.error = std::to_string(size) + " bytes is more than the limit of " + std::to_string(kMaxPlistFileSize);
        return;
    }
    if (state.isBinary(state.bytes, state.size))
        return;
    if (!state.start())
        state.fail(PlistStatus::unreadable);
}

PlistStatus PlistReader::openFile(const std::string& path, size_t maxSize)
{
    State& state = *m_state;
    state.sourceName = path;
    state.fromFile = true;
    // The smaller of the caller's limit and kMaxPlistFileSize applies, and an oversized file is
    // reported as unreadable.
    switch (state.file.open(path, std::min(maxSize, kMaxPlistFileSize), "PropertyList")) {
    case FileReadStatus::ok: break;
    case FileReadStatus::missing: state.status = PlistStatus::missing; break;
    default: state.status = PlistStatus::unreadable; break;
    }
    state.size = state.file.size();
    if (state.status == PlistStatus::ok && !state.start())
        state.status = PlistStatus::unreadable;
    // Marked finished, so read() returns this status without parsing.
    if (state.status != PlistStatus::ok)
        state.finished = true;
    return state.status;
}

PlistStatus PlistReader::read()
{
    // A status of malformed set before any parsing, for input too large or binary, is logged once
    // through conclude().
    if (!m_state->finished && m_state->status == PlistStatus::malformed)
        return m_state->conclude();
    return m_state->run();
}

void PlistReader::pause()
{
    // The resumable stop makes the current XML_Parse return SUSPENDED; expat can do this only
    // while it is parsing, so it is meant for handler callbacks.
    if (m_state->parser && !m_state->stopped())
        XML_StopParser(m_state->parser, XML_TRUE);
}

size_t PlistReader::bytesRead() const
{
    return m_state->fed;
}

size_t PlistReader::position() const
{
    if (!m_state->parser)
        return 0;
    // Expat counts within the text it was given, after control references were rewritten. It gives
    // -1 outside a parse, where fed is used instead.
    XML_Index index = XML_GetCurrentByteIndex(m_state->parser);
    return index < 0 ? m_state->fed : static_cast<size_t>(index);
}

size_t PlistReader::size() const
{
    // The memory size, or the file's size when it was opened.
    return m_state->size;
}

namespace {

// Builds a PlistNode tree.
class TreeBuilder : public PlistHandler {
public:
    bool beginDictionary() override { return open(PlistNode::dictionary()); }
    bool beginArray() override { return open(PlistNode::array()); }
    bool endDictionary() override { return close(); }
    bool endArray() override { return close(); }

    bool key(std::string_view key) override
    {
        // Kept until the next value is placed under it.
        m_key.assign(key.data(), key.size());
        return true;
    }

    bool scalar(PlistScalar type, std::string_view text) override
    {
        PlistNode node;
        // Date and data become Kind::other; integer, real and boolean values stay Kind::string
        // with their scalarType.
        node.kind = type == PlistScalar::date || type == PlistScalar::data ? PlistNode::Kind::other
                                                                          : PlistNode::Kind::string;
        node.scalarType = type;
        node.text.assign(text.data(), text.size());
        place(std::move(node));
        return true;
    }

    std::unique_ptr<PlistNode> takeRoot() { return std::move(m_root); }

private:
    PlistNode* place(PlistNode&& node)
    {
        if (m_open.empty()) {
            // The first value becomes the root; <plist> holds only one.
            m_root = std::make_unique<PlistNode>(std::move(node));
            return m_root.get();
        }
        // Only the innermost open container grows, so the pointers to the outer ones stay valid.
        PlistNode* parent = m_open.back();
        if (parent->isDictionary())
            return &parent->add(std::move(m_key), std::move(node));
        return &parent->append(std::move(node));
    }

    bool open(PlistNode&& node)
    {
        // The container is placed first, and then becomes the innermost open one.
        m_open.push_back(place(std::move(node)));
        return true;
    }

    bool close()
    {
        // Relies on the reader's checks that every end matches a begin.
        m_open.pop_back();
        return true;
    }

    std::unique_ptr<PlistNode> m_root;
    std::vector<PlistNode*> m_open;
    std::string m_key;
};

// Text escaped for element content. Control characters other than tab and line feed are written
// as character references (a raw carriage return would be read back as a line feed), and a text
// of white space alone gets its first character as a reference so that the reader keeps it.
void appendEscaped(std::string& out, std::string_view text)
{
    size_t start = 0;
    // For example "  " is written "&#32; ".
    if (!text.empty() && isBlank(text)) {
        out += "&#" + std::to_string(static_cast<unsigned char>(text[0])) + ";";
        start = 1;
    }
    for (size_t i = start; i < text.size(); i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\t':
        case '\n': out += static_cast<char>(c); break;
        default:
            // For example '\r' is written "&#13;", which XML reads back itself, and 7 is written
            // "&#7;", which ControlReferences turns into its instruction. Bytes of 0x80 and above
            // pass as they are.
            if (c < 0x20)
                out += "&#" + std::to_string(c) + ";";
            else
                out += static_cast<char>(c);
        }
    }
}

class TextWriter {
public:
    // indent is the number of tabs. depth uses the reader's limit, so what is written can be read
    // back.
    bool write(const PlistNode& node, int indent, int depth)
    {
        switch (node.kind) {
        case PlistNode::Kind::dictionary:
            if (depth >= kMaxPlistDepth)
                return tooDeep();
            // An empty container is written self-closed, which the reader accepts as a begin and
            // an end.
            if (node.entries.empty()) {
                line(indent, "<dict/>");
                return true;
            }
            line(indent, "<dict>");
            // Entries are written in stored order, duplicates included.
            for (const PlistEntry& entry : node.entries) {
                tabs(indent + 1);
                m_out += "<key>";
                appendEscaped(m_out, entry.key);
                m_out += "</key>\n";
                if (!write(entry.value, indent + 1, depth + 1))
                    return false;
            }
            line(indent, "</dict>");
            return true;
        case PlistNode::Kind::array:
            if (depth >= kMaxPlistDepth)
                return tooDeep();
            if (node.items.empty()) {
                line(indent, "<array/>");
                return true;
            }
            line(indent, "<array>");
            for (const PlistNode& item : node.items)
                if (!write(item, indent + 1, depth + 1))
                    return false;
            line(indent, "</array>");
            return true;
        case PlistNode::Kind::string:
        case PlistNode::Kind::other:
            return writeScalar(node, indent);
        }
        return false;
    }

    std::string& text() { return m_out; }

private:
    bool tooDeep()
    {
        platformLog("PropertyList: cannot write a property list nested deeper than %d levels", kMaxPlistDepth);
        return false;
    }

    void tabs(int indent) { m_out.append(static_cast<size_t>(indent), '\t'); }

    void line(int indent, const char* text)
    {
        tabs(indent);
        m_out += text;
        m_out += '\n';
    }

    void element(int indent, const char* name, std::string_view text)
    {
        tabs(indent);
        m_out += '<';
        m_out += name;
        m_out += '>';
        appendEscaped(m_out, text);
        m_out += "</";
        m_out += name;
        m_out += ">\n";
    }

    bool writeScalar(const PlistNode& node, int indent)
    {
        std::string normalised;
        switch (node.scalarType) {
        case PlistScalar::string: element(indent, "string", node.text); return true;
        case PlistScalar::integer:
            // Checked untrimmed: " 5" is refused here although the reader would accept it.
            if (!isIntegerText(node.text)) {
                platformLog("PropertyList: cannot write '%s' as an integer", node.text.c_str());
                return false;
            }
            element(indent, "integer", node.text);
            return true;
        case PlistScalar::real:
            // Normalised as the reader does: "2.50" is written "2.5".
            if (!normalisedRealText(node.text, normalised)) {
                platformLog("PropertyList: cannot write '%s' as a real", node.text.c_str());
                return false;
            }
            element(indent, "real", normalised);
            return true;
        case PlistScalar::boolean:
            // Any text but "" or "0" is true, so "false" is written <true/>.
            line(indent, node.text.empty() || node.text == "0" ? "<false/>" : "<true/>");
            return true;
        // Date and data are written unchecked, escaped like any other text.
        case PlistScalar::date: element(indent, "date", node.text); return true;
        case PlistScalar::data: element(indent, "data", node.text); return true;
        }
        return false;
    }

    std::string m_out;
};

} // namespace

PlistStatus readPropertyList(const char* bytes, size_t size, const std::string& sourceName, PlistHandler& handler)
{
    PlistReader reader(handler);
    reader.setBytes(bytes, size, sourceName);
    return reader.read();
}

PlistStatus readPropertyListFile(const std::string& path, PlistHandler& handler)
{
    PlistReader reader(handler);
    PlistStatus status = reader.openFile(path);
    // A file that cannot be opened is reported without parsing.
    return status == PlistStatus::ok ? reader.read() : status;
}

PlistNode PlistNode::dictionary()
{
    PlistNode node;
    node.kind = Kind::dictionary;
    return node;
}

PlistNode PlistNode::array()
{
    PlistNode node;
    node.kind = Kind::array;
    return node;
}

PlistNode PlistNode::string(std::string text)
{
    PlistNode node;
    node.text = std::move(text);
    return node;
}

// The decimal text passes isIntegerText, so it can be written.
PlistNode PlistNode::integer(long long value)
{
    PlistNode node;
    node.scalarType = PlistScalar::integer;
    node.text = std::to_string(value);
    return node;
}

PlistNode PlistNode::real(double value)
{
    PlistNode node;
    node.scalarType = PlistScalar::real;
    char digits[64];
    // The shortest round-trip text, as the reader gives for a <real>.
    auto result = std::to_chars(digits, digits + sizeof(digits), value);
    node.text.assign(digits, result.ptr);
    return node;
}

PlistNode PlistNode::boolean(bool value)
{
    PlistNode node;
    node.scalarType = PlistScalar::boolean;
    // "1" or "0", as the reader delivers booleans.
    node.text.assign(1, value ? '1' : '0');
    return node;
}

const PlistNode* PlistNode::find(std::string_view key) const
{
    // Searched from the end, so the last of duplicate keys wins.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->key == key)
            return &entry->value;
    return nullptr;
}

PlistNode& PlistNode::add(std::string key, PlistNode value)
{
    entries.push_back(PlistEntry{std::move(key), std::move(value)});
    // The reference stays valid only until the next add.
    return entries.back().value;
}

PlistNode& PlistNode::append(PlistNode value)
{
    items.push_back(std::move(value));
    return items.back();
}

std::unique_ptr<PlistNode> readPropertyListTree(const char* bytes, size_t size, const std::string& sourceName,
                                                PlistStatus* status)
{
    TreeBuilder builder;
    PlistStatus result = readPropertyList(bytes, size, sourceName, builder);
    if (status)
        *status = result;
    // On any failure the partial tree is dropped.
    return result == PlistStatus::ok ? builder.takeRoot() : nullptr;
}

std::unique_ptr<PlistNode> readPropertyListTreeFile(const std::string& path, PlistStatus* status)
{
    TreeBuilder builder;
    PlistStatus result = readPropertyListFile(path, builder);
    if (status)
        *status = result;
    return result == PlistStatus::ok ? builder.takeRoot() : nullptr;
}

std::string propertyListText(const PlistNode& root)
{
    TextWriter writer;
    writer.text() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                    "<plist version=\"1.0\">\n";
    // An empty result signals failure; a successful text is never empty because of this header.
    if (!writer.write(root, 0, 0))
        return std::string();
    writer.text() += "</plist>\n";
    return std::move(writer.text());
}

bool writePropertyListFile(const std::string& path, const PlistNode& root)
{
    std::string text = propertyListText(root);
    if (text.empty()) {
        platformLog("PropertyList: cannot write '%s'", path.c_str());
        return false;
    }
    return writeFileAtomically(path, text);
}

} // namespace host
