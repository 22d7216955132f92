/*
 * Implements the transform attributes, the z depth and the readers of every placed object. The
 * constructor groups position, rotation, scale and opacity under "Transform"; the first three
 * allow random variation. The time-based readers delegate to the attributes, and the image-based
 * readers go through sprite(), which subclasses override. The z depth is read, written and copied
 * alongside the attributes, and duplicated() copies go through registerCopy, which registers each
 * copy before matching it.
 */
#include "game/model/objects/RZModelObject.h"

#include "engine/base/GEDictionary.h"
#include "engine/nodes/GEDirector.h"
#include "game/model/RZDataReading.h"
#include "game/model/RZModelController.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributeGroup.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/media/RZModelSpriteContainer.h"
#include "game/model/settings/RZModelGeneralSettings.h"

using namespace ge;

namespace {

// The interface layout's design size: 1136 x 640, not the general settings' 1156.
constexpr double kInterfaceLongSide = 1136.0;
constexpr double kInterfaceShortSide = 640.0;

// One axis of autoAlignedPosition. The thresholds are compared in double precision, so that a
// float just above 0.7 x 1136 (795.2) counts as beyond it.
float alignToEdge(float value, double designLength, float visibleLength, float visibleOrigin)
{
    // Example in landscape, with a visible width of 1200 and origin x 32: x 1000 is above 795.2,
    // so it becomes (1200 + 32) - (1136 - 1000) = 1096, keeping 136 from the right edge. x 200 is
    // below 340.8, so it becomes 232.
    const double position = value;
    if (position > 0.7 * designLength)
        return (visibleLength + visibleOrigin) - (static_cast<float>(designLength) - value);
    if (position < 0.3 * designLength)
        return value + visibleOrigin;
    // Between the 0.3 and 0.7 thresholds the design value stays as it is, and the origin is not
    // added.
    return value;
}

} // namespace

RZModelObject::RZModelObject(const GEString& className, const GEString& name)
    : RZModel(className, name), m_nZDepth(0)
{
    m_pTransform = addGroupAttribute("Transform");
    // Position, Rotation and Scale are marked as variated, which the variated readers depend on;
    // Opacity is not.
    m_pPosition = addPointAttribute("Position", GEPoint(0.0f, 0.0f), {.group = m_pTransform, .variated = true});
    m_pRotation = addFloatAttribute("Rotation", 0.0f, {.group = m_pTransform, .variated = true});
    m_pScale = addPointAttribute("Scale", GEPoint(1.0f, 1.0f), {.group = m_pTransform, .variated = true});
    m_pOpacity = addFloatAttribute("Opacity", 1.0f, {.group = m_pTransform});
}

void RZModelObject::initWithDictionary(GEDictionary* dictionary)
{
    RZModel::initWithDictionary(dictionary);
    m_nZDepth = dataInt(dictionary, "zDepth");
}

GEDictionary* RZModelObject::getDictionary()
{
    GEDictionary* dictionary = RZModel::getDictionary();
    // The z depth is written as signed decimal text, under the key that initWithDictionary reads.
    dictionary->setObject(GEString::createWithFormat("%d", m_nZDepth), "zDepth");
    return dictionary;
}

void RZModelObject::match(RZModel* other)
{
    RZModel::match(other);
    // Only another placed object carries a z depth; any other model gets only the base match.
    if (auto* object = geDynamicCast<RZModelObject>(other))
        m_nZDepth = object->m_nZDepth;
}

void RZModelObject::registerCopy(RZModel* copy)
{
    // Autoreleasing hands over the construction reference, leaving the controller to hold the
    // copy. The copy is registered before it is matched with this model.
    copy->autorelease();
    RZModelController::shared()->addModel(copy);
    copy->match(this);
}

RZModelObject* RZModelObject::duplicated()
{
    // The copy keeps the class name but takes the name "Untitled"; match then copies the attribute
    // values and the z depth.
    return registeredCopy(new RZModelObject(className(), "Untitled"));
}

float RZModelObject::opacity(float t) const
{
    return m_pOpacity->value(t);
}

void RZModelObject::setPosition(const GEPoint& position)
{
    m_pPosition->setValue(position, 0.0f);
}

GEPoint RZModelObject::position(float t) const
{
    return m_pPosition->value(t);
}

void RZModelObject::setRotation(float angle)
{
    m_pRotation->setValue(angle, 0.0f);
}

float RZModelObject::rotation(float t) const
{
    return m_pRotation->value(t);
}

GEPoint RZModelObject::scale(float t) const
{
    return m_pScale->value(t);
}

void RZModelObject::setScale(const GEPoint& scale)
{
    m_pScale->setValue(scale, 0.0f);
}

float RZModelObject::opacity() const
{
    // This opacity reader ignores the object's own Opacity attribute and returns the image's
    // opacity instead.
    RZModelSpriteContainer* image = sprite();
    return image ? image->opacity() : 1.0f;
}

GESize RZModelObject::contentSize() const
{
    RZModelSpriteContainer* image = sprite();
    // Example: an object without an image reports 100 x 100 as its size for placement.
    return image ? image->sourceSize() : GESize(100.0f, 100.0f);
}

GEPoint RZModelObject::positionVariated() const
{
    return m_pPosition->valueVariated();
}

float RZModelObject::rotationVariated() const
{
    return m_pRotation->valueVariated();
}

GEPoint RZModelObject::scaleVariated() const
{
    return m_pScale->valueVariated();
}

GEPoint RZModelObject::autoAlignedPosition(float t) const
{
    GEPoint p = position(t);
    // The interface design size swaps its sides with the orientation: 1136 wide by 640 high in
    // landscape, 640 by 1136 in portrait.
    const bool landscape =
        RZModelGeneralSettings::shared()->orientation() == RZModelGeneralSettings::OrientationLandscape;
    double width = landscape ? kInterfaceLongSide : kInterfaceShortSide;
    double height = landscape ? kInterfaceShortSide : kInterfaceLongSide;
    GEDirector* director = GEDirector::sharedDirector();
    // The visible size and origin are fetched from the director at each call, so the result
    // follows the current screen.
    GESize visibleSize = director->getVisibleSize();
    GEPoint visibleOrigin = director->getVisibleOrigin();
    p.x = alignToEdge(p.x, width, visibleSize.width, visibleOrigin.x);
    p.y = alignToEdge(p.y, height, visibleSize.height, visibleOrigin.y);
    return p;
}

void RZModelObject::appendDataKeys(std::vector<const char*>& keys) const
{
    RZModel::appendDataKeys(keys);
    keys.insert(keys.end(), {"zDepth"});
}
