/*
 * Parses the legacy settings bytes with tinyxml2 and finds the first root child named like the
 * key, keeping its first child node's value. It then deletes that child, prints the rest and
 * parses that print again to tell whether saving it would keep a readable document.
 */
#include "host/storage/LegacyUserDefaultFile.h"

#include <cstring>

#include <tinyxml2.h>

namespace host {

LegacyUserDefaultEntry findLegacyUserDefault(const char* bytes, size_t size, const char* key)
{
    LegacyUserDefaultEntry entry;
    if (!bytes || !key)
        return entry;
    // The argument true turns on entity processing, and whitespace is preserved, so values keep
    // their spaces.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(bytes, size) != tinyxml2::XML_SUCCESS)
        return entry;
    tinyxml2::XMLElement* root = document.RootElement();
    if (!root)
        return entry;
    tinyxml2::XMLElement* element = root->FirstChildElement();
    if (!element) {
        entry.result = LegacyUserDefaultEntry::Result::empty;
        return entry;
    }
    while (element && std::strcmp(element->Name(), key) != 0)
        element = element->NextSiblingElement();
    if (!element) {
        entry.result = LegacyUserDefaultEntry::Result::notFound;
        return entry;
    }
    entry.result = LegacyUserDefaultEntry::Result::found;
    if (const tinyxml2::XMLNode* child = element->FirstChild()) {
        entry.hasValue = true;
        entry.value = child->Value() ? child->Value() : "";
    }
    root->DeleteChild(element);
    // Not compact, so the printed text is indented as the file is saved.
    tinyxml2::XMLPrinter printer(nullptr, false);
    document.Print(&printer);
    entry.documentWithoutEntry = printer.CStr();
    tinyxml2::XMLDocument check(true, tinyxml2::PRESERVE_WHITESPACE);
    entry.removable = check.Parse(entry.documentWithoutEntry.data(), entry.documentWithoutEntry.size()) ==
                          tinyxml2::XML_SUCCESS &&
                      check.RootElement() != nullptr;
    return entry;
}

} // namespace host
