/*
 * Declares a double-dispatch interface for walking data objects: an object's acceptVisitor calls
 * visitor.visit(this), so overload resolution on the object's own class picks the matching
 * handler. GEPrettyPrinter implements every handler and builds its text in one string buffer at a
 * tracked indent level.
 */
#pragma once
// Visitor over the engine's data objects (strings, number boxes and containers), and the pretty
// printer that dumps such a tree as indented text.
#include <string>

namespace ge {

class GEObject;
class GEBool;
class GEInteger;
class GEFloat;
class GEDouble;
class GEString;
class GEArray;
class GEDictionary;
class GESet;

class GEDataVisitor {
public:
    virtual ~GEDataVisitor() = default;

    // Pure virtual, so every concrete visitor must handle objects that have no typed overload
    // here.
    virtual void visitObject(const GEObject* object) = 0;
    virtual void visit(const GEBool* value);
    virtual void visit(const GEInteger* value);
    virtual void visit(const GEFloat* value);
    virtual void visit(const GEDouble* value);
    virtual void visit(const GEString* value);
    virtual void visit(const GEArray* value);
    virtual void visit(const GEDictionary* value);
    virtual void visit(const GESet* value);
};

class GEPrettyPrinter : public GEDataVisitor {
public:
    explicit GEPrettyPrinter(int indentLevel = 0);

    // Call between dumps; otherwise getResult keeps accumulating text from earlier visits.
    void clear();
    // Returns a copy of the text built so far; the printer keeps its own buffer.
    std::string getResult() const;
    void setIndentLevel(int indentLevel);

    void visitObject(const GEObject* object) override;
    void visit(const GEBool* value) override;
    void visit(const GEInteger* value) override;
    void visit(const GEFloat* value) override;
    void visit(const GEDouble* value) override;
    void visit(const GEString* value) override;
    void visit(const GEArray* value) override;
    void visit(const GEDictionary* value) override;
    void visit(const GESet* value) override;

private:
    void openContainer(const char* tag);
    void closeContainer(const char* tag);
    void appendElement(const GEObject* element);

    // Grows across visits until clear empties it.
    std::string m_result;
    int m_nIndentLevel;
    std::string m_indentStr;
};

} // namespace ge
