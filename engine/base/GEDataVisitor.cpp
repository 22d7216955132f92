/*
 * Turns engine data objects into text through visitors. GEDataVisitor's typed overloads all fall
 * back to visitObject, so a visitor overrides only the types it treats specially. GEPrettyPrinter
 * appends to m_result: scalars as text, other objects as their address, and arrays, dictionaries
 * and sets as an opening tag, one indented line per element and a closing tag. Each element is
 * printed by a fresh printer at the current depth and its output is appended, so each level of
 * nesting adds one tab of indent. Output accumulates until clear is called.
 */
#include "engine/base/GEDataVisitor.h"

#include <cstdio>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "engine/base/GESet.h"
#include "engine/base/GEString.h"
#include "engine/base/GEValueBox.h"

namespace ge {

// Unless a visitor says otherwise, every data object is just an object.
void GEDataVisitor::visit(const GEBool* value) { visitObject(value); }
void GEDataVisitor::visit(const GEInteger* value) { visitObject(value); }
void GEDataVisitor::visit(const GEFloat* value) { visitObject(value); }
void GEDataVisitor::visit(const GEDouble* value) { visitObject(value); }
void GEDataVisitor::visit(const GEString* value) { visitObject(value); }
void GEDataVisitor::visit(const GEArray* value) { visitObject(value); }
void GEDataVisitor::visit(const GEDictionary* value) { visitObject(value); }
void GEDataVisitor::visit(const GESet* value) { visitObject(value); }

namespace {
template <typename... Args>
std::string format(const char* pattern, Args... args)
{
    // This first call only measures: with a null buffer and size 0, snprintf returns the length it
    // would write. A negative result or zero gives an empty string.
    int needed = std::snprintf(nullptr, 0, pattern, args...);
    if (needed <= 0)
        return std::string();
    std::string text(static_cast<size_t>(needed), '\0');
    // size + 1 lets snprintf put its terminator in the string's own terminating slot, so text
    // holds exactly the needed characters.
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}
} // namespace

GEPrettyPrinter::GEPrettyPrinter(int indentLevel) : m_nIndentLevel(0)
{
    setIndentLevel(indentLevel);
}

void GEPrettyPrinter::clear()
{
    m_result.clear();
}

std::string GEPrettyPrinter::getResult() const
{
    return m_result;
}

void GEPrettyPrinter::setIndentLevel(int indentLevel)
{
    m_nIndentLevel = indentLevel;
    // A negative level keeps its value but gives an empty indent.
    m_indentStr.assign(indentLevel > 0 ? static_cast<size_t>(indentLevel) : 0, '\t');
}

void GEPrettyPrinter::visitObject(const GEObject* object)
{
    m_result += format("%p", static_cast<const void*>(object));
}

void GEPrettyPrinter::visit(const GEBool* value)
{
    m_result += value->getValue() ? "true" : "false";
}

void GEPrettyPrinter::visit(const GEInteger* value)
{
    m_result += format("%d", value->getValue());
}

void GEPrettyPrinter::visit(const GEFloat* value)
{
    m_result += format("%f", static_cast<double>(value->getValue()));
}

void GEPrettyPrinter::visit(const GEDouble* value)
{
    m_result += format("%lf", value->getValue());
}

void GEPrettyPrinter::visit(const GEString* value)
{
    m_result += value->getCString();
}

void GEPrettyPrinter::openContainer(const char* tag)
{
    m_result += "\n";
    m_result += m_indentStr;
    m_result += tag;
    setIndentLevel(m_nIndentLevel + 1);
}

void GEPrettyPrinter::closeContainer(const char* tag)
{
    // The indent drops before the closing tag is written, so the tag lines up with its opening
    // tag.
    setIndentLevel(m_nIndentLevel - 1);
    m_result += "\n";
    m_result += m_indentStr;
    m_result += tag;
}

void GEPrettyPrinter::appendElement(const GEObject* element)
{
    // The inner printer starts at this depth, so a nested container opens one tab deeper. The
    // const_cast is needed because acceptVisitor is non-const.
    GEPrettyPrinter inner(m_nIndentLevel);
    const_cast<GEObject*>(element)->acceptVisitor(inner);
    m_result += inner.getResult();
}

void GEPrettyPrinter::visit(const GEArray* value)
{
    openContainer("<array>\n");
    for (unsigned int i = 0; i < value->count(); i++) {
        const GEObject* element = value->objectAtIndex(i);
        if (!element)
            break;
        if (i > 0)
            m_result += "\n";
        // For [1, 2] at level 0 the output is "\n<array>\n\t00: 1\n\t01: 2\n</array>". Indices are
        // zero-padded to two digits.
        m_result += format("%s%02u: ", m_indentStr.c_str(), i);
        appendElement(element);
    }
    closeContainer("</array>");
}

void GEPrettyPrinter::visit(const GEDictionary* value)
{
    openContainer("<dict>\n");
    bool first = true;
    // Walks the dictionary's element chain through next() and prints each element under its string
    // key.
    for (const GEDictElement* element = value->firstElement(); element; element = element->next()) {
        if (!first)
            m_result += "\n";
        first = false;
        m_result += m_indentStr;
        m_result += element->getStrKey();
        m_result += ": ";
        appendElement(element->getObject());
    }
    closeContainer("</dict>");
}

void GEPrettyPrinter::visit(const GESet* value)
{
    openContainer("<set>\n");
    bool first = true;
    for (const GEObject* member : *value) {
        if (!first)
            m_result += "\n";
        first = false;
        m_result += m_indentStr;
        appendElement(member);
    }
    closeContainer("</set>\n");
}

} // namespace ge
