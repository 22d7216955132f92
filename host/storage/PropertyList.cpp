#include "host/storage/PropertyList.h"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml2.h>

#include "host/storage/AtomicFile.h"
#include "host/system/Log.h"

namespace host {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;
using tinyxml2::XMLText;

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
    if (negative) {
        long long value = 0;
        auto result = std::from_chars(text.data(), end, value);
        return result.ec == std::errc() && result.ptr == end;
    }
    unsigned long long value = 0;
    auto result = std::from_chars(digits.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

locale_t cLocale()
{
    static locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Reads a <real> text the way strtod does in the C locale (so "1e999" is infinity, as atof would
// read it) and gives the shortest text that reads back to the same double.
bool normalisedRealText(std::string_view text, std::string& out)
{
    text = trimmed(text);
    if (text.empty() || text.size() > 1024)
        return false;
    char buffer[1025];
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    double value = ::strtod_l(buffer, &end, cLocale());
    if (end != buffer + text.size())
        return false;
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof(digits), value);
    out.assign(digits, result.ptr);
    return true;
}

// Walks a parsed document and hands its values to the handler, checking the property-list rules.
class Walker {
public:
    explicit Walker(PlistHandler& handler) : m_handler(handler) {}

    PlistStatus walkDocument(const tinyxml2::XMLDocument& document)
    {
        const XMLElement* root = nullptr;
        for (const XMLNode* node = document.FirstChild(); node; node = node->NextSibling()) {
            if (const XMLElement* element = node->ToElement()) {
                if (root)
                    return fail(element, "more than one root element");
                root = element;
            } else if (const XMLText* text = node->ToText()) {
                if (!isBlank(text->Value()))
                    return fail(node, "text outside the root element");
            }
            // The XML declaration, a DOCTYPE and comments are allowed around the root.
        }
        if (!root)
            return fail(nullptr, "no root element");
        if (std::strcmp(root->Name(), "plist") != 0)
            return fail(root, "the root element is <" + std::string(root->Name()) + ">, not <plist>");
        const XMLElement* value = nullptr;
        const XMLNode* cursor = root->FirstChild();
        if (!nextElement(cursor, root, value))
            return m_status;
        if (!value)
            return fail(root, "<plist> holds no value");
        const XMLElement* extra = nullptr;
        if (!nextElement(cursor, root, extra))
            return m_status;
        if (extra)
            return fail(extra, "<plist> holds more than one value");
        if (!walkValue(value, 0))
            return m_status;
        return PlistStatus::ok;
    }

    const std::string& error() const { return m_error; }
    int errorLine() const { return m_errorLine; }

private:
    PlistStatus fail(const XMLNode* where, const std::string& message)
    {
        m_error = message;
        m_errorLine = where ? where->GetLineNum() : 0;
        m_status = PlistStatus::malformed;
        return m_status;
    }

    bool failed(const XMLNode* where, const std::string& message)
    {
        fail(where, message);
        return false;
    }

    bool rejected()
    {
        m_status = PlistStatus::rejected;
        return false;
    }

    // Moves cursor to the next element among its siblings (skipping comments); element is null
    // when there is none. Text other than white space between the elements is an error.
    bool nextElement(const XMLNode*& cursor, const XMLElement* parent, const XMLElement*& element)
    {
        element = nullptr;
        for (; cursor; cursor = cursor->NextSibling()) {
            if (const XMLElement* found = cursor->ToElement()) {
                element = found;
                cursor = cursor->NextSibling();
                return true;
            }
            if (const XMLText* text = cursor->ToText()) {
                if (!isBlank(text->Value()))
                    return failed(cursor, "text inside <" + std::string(parent->Name()) + ">");
            } else if (!cursor->ToComment()) {
                return failed(cursor, "unexpected markup inside <" + std::string(parent->Name()) + ">");
            }
        }
        return true;
    }

    // The text content of a scalar element: its text and CDATA parts joined, comments skipped.
    // The view lives until the next call.
    bool textOf(const XMLElement* element, std::string_view& text)
    {
        const XMLNode* first = element->FirstChild();
        if (!first) {
            text = std::string_view();
            return true;
        }
        if (first->ToText() && !first->NextSibling()) {
            text = first->Value();
            return true;
        }
        m_scratch.clear();
        for (const XMLNode* node = first; node; node = node->NextSibling()) {
            if (node->ToText())
                m_scratch += node->Value();
            else if (!node->ToComment())
                return failed(node, tag(element->Name()) + " holds markup");
        }
        text = m_scratch;
        return true;
    }

    bool walkValue(const XMLElement* element, int depth)
    {
        const char* name = element->Name();
        std::string_view text;
        if (std::strcmp(name, "dict") == 0)
            return walkDictionary(element, depth + 1);
        if (std::strcmp(name, "array") == 0)
            return walkArray(element, depth + 1);
        if (std::strcmp(name, "string") == 0) {
            if (!textOf(element, text))
                return false;
            return m_handler.scalar(PlistScalar::string, text) || rejected();
        }
        if (std::strcmp(name, "integer") == 0) {
            if (!textOf(element, text))
                return false;
            text = trimmed(text);
            if (!isIntegerText(text))
                return failed(element, "<integer> holds '" + std::string(text.substr(0, 64)) + "'");
            return m_handler.scalar(PlistScalar::integer, text) || rejected();
        }
        if (std::strcmp(name, "real") == 0) {
            if (!textOf(element, text))
                return false;
            std::string normalised;
            if (!normalisedRealText(text, normalised))
                return failed(element, "<real> holds '" + std::string(text.substr(0, 64)) + "'");
            return m_handler.scalar(PlistScalar::real, normalised) || rejected();
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            if (!textOf(element, text))
                return false;
            if (!isBlank(text))
                return failed(element, tag(name) + " is not empty");
            return m_handler.scalar(PlistScalar::boolean, name[0] == 't' ? "1" : "0") || rejected();
        }
        if (std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            if (!textOf(element, text))
                return false;
            PlistScalar type = name[3] == 'e' ? PlistScalar::date : PlistScalar::data;
            return m_handler.scalar(type, text) || rejected();
        }
        if (std::strcmp(name, "key") == 0)
            return failed(element, "<key> outside a dictionary");
        return failed(element, "unknown element <" + std::string(name) + ">");
    }

    bool walkDictionary(const XMLElement* dictionary, int depth)
    {
        if (depth > kMaxPlistDepth)
            return failed(dictionary, "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
        if (!m_handler.beginDictionary())
            return rejected();
        const XMLNode* cursor = dictionary->FirstChild();
        while (true) {
            const XMLElement* keyElement = nullptr;
            if (!nextElement(cursor, dictionary, keyElement))
                return false;
            if (!keyElement)
                break;
            if (std::strcmp(keyElement->Name(), "key") != 0)
                return failed(keyElement, "<dict> holds <" + std::string(keyElement->Name()) +
                                              "> where a <key> is expected");
            std::string_view key;
            if (!textOf(keyElement, key))
                return false;
            if (!m_handler.key(key))
                return rejected();
            const XMLElement* valueElement = nullptr;
            if (!nextElement(cursor, dictionary, valueElement))
                return false;
            if (!valueElement || std::strcmp(valueElement->Name(), "key") == 0)
                return failed(keyElement, "<key> without a value");
            if (!walkValue(valueElement, depth))
                return false;
        }
        return m_handler.endDictionary() || rejected();
    }

    bool walkArray(const XMLElement* array, int depth)
    {
        if (depth > kMaxPlistDepth)
            return failed(array, "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
        if (!m_handler.beginArray())
            return rejected();
        const XMLNode* cursor = array->FirstChild();
        while (true) {
            const XMLElement* item = nullptr;
            if (!nextElement(cursor, array, item))
                return false;
            if (!item)
                break;
            if (!walkValue(item, depth))
                return false;
        }
        return m_handler.endArray() || rejected();
    }

    PlistHandler& m_handler;
    PlistStatus m_status = PlistStatus::ok;
    std::string m_error;
    int m_errorLine = 0;
    std::string m_scratch;
};

// Reads a whole regular file of at most kMaxPlistFileSize bytes.
PlistStatus readWholeFile(const std::string& path, std::string& bytes)
{
    // O_NONBLOCK keeps a named pipe from blocking the open; it does not matter for regular files.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return PlistStatus::missing;
        platformLog("PropertyList: cannot open '%s': %s", path.c_str(), std::strerror(errno));
        return PlistStatus::unreadable;
    }
    struct stat info;
    PlistStatus status = PlistStatus::ok;
    if (::fstat(fd, &info) != 0) {
        platformLog("PropertyList: cannot read '%s': %s", path.c_str(), std::strerror(errno));
        status = PlistStatus::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        platformLog("PropertyList: cannot read '%s': not a regular file", path.c_str());
        status = PlistStatus::unreadable;
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxPlistFileSize) {
        platformLog("PropertyList: cannot read '%s': %lld bytes is more than the limit of %zu", path.c_str(),
                    static_cast<long long>(info.st_size), kMaxPlistFileSize);
        status = PlistStatus::unreadable;
    } else {
        bytes.resize(static_cast<size_t>(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                platformLog("PropertyList: cannot read '%s': %s", path.c_str(), std::strerror(errno));
                status = PlistStatus::unreadable;
                break;
            }
            if (got == 0)
                break; // the file shrank while being read: parse what is there
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return status;
}

// Builds a PlistNode tree.
class TreeBuilder : public PlistHandler {
public:
    bool beginDictionary() override { return open(PlistNode::dictionary()); }
    bool beginArray() override { return open(PlistNode::array()); }
    bool endDictionary() override { return close(); }
    bool endArray() override { return close(); }

    bool key(std::string_view key) override
    {
        m_key.assign(key.data(), key.size());
        return true;
    }

    bool scalar(PlistScalar type, std::string_view text) override
    {
        PlistNode node;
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
        m_open.push_back(place(std::move(node)));
        return true;
    }

    bool close()
    {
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
            if (c < 0x20)
                out += "&#" + std::to_string(c) + ";";
            else
                out += static_cast<char>(c);
        }
    }
}

class TextWriter {
public:
    bool write(const PlistNode& node, int indent, int depth)
    {
        switch (node.kind) {
        case PlistNode::Kind::dictionary:
            if (depth >= kMaxPlistDepth)
                return tooDeep();
            if (node.entries.empty()) {
                line(indent, "<dict/>");
                return true;
            }
            line(indent, "<dict>");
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
            if (!isIntegerText(node.text)) {
                platformLog("PropertyList: cannot write '%s' as an integer", node.text.c_str());
                return false;
            }
            element(indent, "integer", node.text);
            return true;
        case PlistScalar::real:
            if (!normalisedRealText(node.text, normalised)) {
                platformLog("PropertyList: cannot write '%s' as a real", node.text.c_str());
                return false;
            }
            element(indent, "real", normalised);
            return true;
        case PlistScalar::boolean:
            line(indent, node.text.empty() || node.text == "0" ? "<false/>" : "<true/>");
            return true;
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
    if (size > kMaxPlistFileSize) {
        platformLog("PropertyList: '%s' is malformed: %zu bytes is more than the limit of %zu", sourceName.c_str(),
                    size, kMaxPlistFileSize);
        return PlistStatus::malformed;
    }
    // The XML parser reads a C string: a NUL byte would silently end the document early.
    if (size > 0 && std::memchr(bytes, '\0', size)) {
        platformLog("PropertyList: '%s' is malformed: it holds a NUL byte", sourceName.c_str());
        return PlistStatus::malformed;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (size == 0 || document.Parse(bytes, size) != tinyxml2::XML_SUCCESS) {
        platformLog("PropertyList: '%s' is malformed: %s (line %d)", sourceName.c_str(),
                    size == 0 ? "empty" : document.ErrorName(), size == 0 ? 0 : document.ErrorLineNum());
        return PlistStatus::malformed;
    }
    Walker walker(handler);
    PlistStatus status = walker.walkDocument(document);
    if (status == PlistStatus::malformed)
        platformLog("PropertyList: '%s' is malformed: %s (line %d)", sourceName.c_str(), walker.error().c_str(),
                    walker.errorLine());
    return status;
}

PlistStatus readPropertyListFile(const std::string& path, PlistHandler& handler)
{
    std::string bytes;
    PlistStatus status = readWholeFile(path, bytes);
    if (status != PlistStatus::ok)
        return status;
    return readPropertyList(bytes.data(), bytes.size(), path, handler);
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
    auto result = std::to_chars(digits, digits + sizeof(digits), value);
    node.text.assign(digits, result.ptr);
    return node;
}

PlistNode PlistNode::boolean(bool value)
{
    PlistNode node;
    node.scalarType = PlistScalar::boolean;
    node.text.assign(1, value ? '1' : '0');
    return node;
}

const PlistNode* PlistNode::find(std::string_view key) const
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->key == key)
            return &entry->value;
    return nullptr;
}

PlistNode& PlistNode::add(std::string key, PlistNode value)
{
    entries.push_back(PlistEntry{std::move(key), std::move(value)});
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
