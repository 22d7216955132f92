#pragma once
// The legacy settings file "UserDefault.xml": an XML document whose root element (of any name)
// holds one child element per setting, named like the key, with the value as the text of its
// first child node. The engine only ever reads it and takes entries out of it, moving each
// setting into the user-defaults store; this is the XML side of that work.
#include <cstddef>
#include <string>

namespace host {

struct LegacyUserDefaultEntry {
    enum class Result {
        noRoot,   // not XML, or no root element
        empty,    // the root holds no child element
        notFound, // no child element is named like the key
        found,
    };
    Result result = Result::noRoot;
    // For found: whether the element has a child node, and that node's text.
    bool hasValue = false;
    std::string value;
    // For found: the whole document without the element, printed as it is saved (indented).
    std::string documentWithoutEntry;
    // For found: whether documentWithoutEntry reads back as a document with a root. The parser
    // accepts some damaged input (stray markup after the root) that it then prints in a form it
    // refuses; saving that would lose every entry still in the file.
    bool removable = false;
};

// Looks the key up among the root's child elements in document order (the first match counts).
// The bytes are parsed exactly as given, with entities processed and white space preserved.
LegacyUserDefaultEntry findLegacyUserDefault(const char* bytes, size_t size, const char* key);

} // namespace host
