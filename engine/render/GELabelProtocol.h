#pragma once
// Nodes that show a text: the label atlas and the bitmap-font label.
namespace ge {

class GELabelProtocol {
public:
    virtual void setString(const char* label) = 0;
    virtual const char* getString() const = 0;

protected:
    ~GELabelProtocol() = default;
};

} // namespace ge
