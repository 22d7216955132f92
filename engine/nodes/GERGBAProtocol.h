#pragma once
// Colour and opacity of nodes that can be tinted and faded. Each such node keeps its real colour
// and opacity (what was set on it) and its displayed ones (what it is drawn with: the real value
// times the parent's displayed value, when cascading is on). Channels multiply as
// parent x own / 255 in double precision, truncated.
namespace ge {

// Three bytes: red, green, blue.
struct _geColor3B {
    unsigned char r;
    unsigned char g;
    unsigned char b;

    bool operator==(const _geColor3B& other) const { return r == other.r && g == other.g && b == other.b; }
};

constexpr _geColor3B geWHITE = {255, 255, 255};
constexpr _geColor3B geBLACK = {0, 0, 0};

inline _geColor3B ge3(unsigned char r, unsigned char g, unsigned char b)
{
    return _geColor3B{r, g, b};
}

class GERGBAProtocol {
public:
    virtual void setColor(const _geColor3B& color) = 0;
    virtual const _geColor3B& getColor() const = 0;
    virtual const _geColor3B& getDisplayedColor() const = 0;
    virtual unsigned char getDisplayedOpacity() const = 0;
    virtual unsigned char getOpacity() const = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    virtual void setOpacityModifyRGB(bool value) = 0;
    virtual bool isOpacityModifyRGB() const = 0;
    virtual bool isCascadeColorEnabled() const = 0;
    virtual void setCascadeColorEnabled(bool enabled) = 0;
    // Recomputes the displayed colour from the parent's displayed colour.
    virtual void updateDisplayedColor(const _geColor3B& parentColor) = 0;
    virtual bool isCascadeOpacityEnabled() const = 0;
    virtual void setCascadeOpacityEnabled(bool enabled) = 0;
    virtual void updateDisplayedOpacity(unsigned char parentOpacity) = 0;

protected:
    ~GERGBAProtocol() = default;
};

} // namespace ge
