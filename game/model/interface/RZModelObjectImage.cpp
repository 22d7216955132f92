/*
 * Defines the image model's four attributes and, in update, drives its sprite's animation time
 * from the model's own clock. autohideKind maps the stored "Autohide Start" key through the table,
 * so a key outside it reads Unknown.
 */
#include "game/model/interface/RZModelObjectImage.h"

#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeReference.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/media/RZModelSpriteContainer.h"

using namespace ge;

namespace {

constexpr auto kAutohideStartKeys = rzEnumKeys<RZAutohideStart>({{RZAutohideStart::Show, "Show", "kAutohideShow"},
                                                                {RZAutohideStart::Touch, "Touch", "kAutohideTouch"}});

} // namespace

RZModelObjectImage::RZModelObjectImage(const GEString& className) : RZModelObject(className, "Untitled")
{
    m_pImage = addSpriteAttribute("Image", {.connectable = true});
    m_pAutohideStart = addEnumAttribute("Autohide Start", kAutohideStartKeys);
    m_pAutohideTimer = addFloatAttribute("Autohide Timer", 0.0f);
    // "Stick To Edge" defaults to true here, while a label defaults to false.
    m_pStickToEdge = addBooleanAttribute("Stick To Edge", true);
}

// With no image set, nothing is advanced; the frame time always comes from time(), never from the
// elapsed time.
void RZModelObjectImage::update(float)
{
    if (RZModelSpriteContainer* image = sprite())
        image->setTime(time());
}

RZModelObject* RZModelObjectImage::duplicated()
{
    return registeredCopy(new RZModelObjectImage(className()));
}

RZModelSpriteContainer* RZModelObjectImage::sprite() const { return m_pImage->value(); }
GEString RZModelObjectImage::autohideEvent() const { return m_pAutohideStart->stringValue(); }
RZAutohideStart RZModelObjectImage::autohideKind() const { return m_pAutohideStart->selectedKind(kAutohideStartKeys); }
float RZModelObjectImage::autohide() const { return m_pAutohideTimer->value(0.0f); }
bool RZModelObjectImage::isStickToEdge() const { return m_pStickToEdge->value(); }
