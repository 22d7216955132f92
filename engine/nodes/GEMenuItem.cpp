/*
 * Implements the button nodes. The base item keeps a selected flag and runs its callback when
 * enabled. The sprite item also shows one of its image children for its state. Each image setter
 * adds the new node, removes the old one and calls updateImagesVisibility. That call shows the
 * disabled image when the item is disabled and has one, otherwise the normal image. During a
 * press, selected and unselected swap the normal and selected images, and a menu calls unselected
 * before activate.
 */
#include "engine/nodes/GEMenuItem.h"

namespace ge {

// --- GEMenuItem ---------------------------------------------------------------------------------

GEMenuItem::GEMenuItem() : m_bSelected(false), m_bEnabled(false)
{
}

GEMenuItem::~GEMenuItem() = default;

void GEMenuItem::activate()
{
    // A disabled item ignores activation, so a button disabled while held does nothing when
    // released.
    if (m_bEnabled)
        m_callback(this);
}

void GEMenuItem::selected()
{
    m_bSelected = true;
}

void GEMenuItem::unselected()
{
    m_bSelected = false;
}

GERect GEMenuItem::rect() const
{
    // The box is the position minus the anchor share of the size, without scale or rotation.
    // Example: position (100, 50), size 40x20, anchor (0.5, 0.5) gives the rect (80, 40, 40, 20).
    return GERect(m_obPosition.x - m_obContentSize.width * m_obAnchorPoint.x,
                  m_obPosition.y - m_obContentSize.height * m_obAnchorPoint.y, m_obContentSize.width,
                  m_obContentSize.height);
}

void GEMenuItem::setTarget(GEObject* target, ObjectFunction selector)
{
    // Replaces any earlier target and selector.
    m_callback = ObjectSelector(target, selector);
}

// --- GEMenuItemSprite ---------------------------------------------------------------------------

GEMenuItemSprite* GEMenuItemSprite::create(GENode* normalSprite, GENode* selectedSprite, GENode* disabledSprite,
                                           GEObject* target, ObjectFunction selector)
{
    auto* item = new GEMenuItemSprite();
    // A failed init gives the object back through release and returns null.
    if (!item->initWithNormalSprite(normalSprite, selectedSprite, disabledSprite, target, selector)) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

GEMenuItemSprite::GEMenuItemSprite() : m_pNormalImage(nullptr), m_pSelectedImage(nullptr), m_pDisabledImage(nullptr)
{
}

GEMenuItemSprite::~GEMenuItemSprite() = default;

bool GEMenuItemSprite::initWithNormalSprite(GENode* normalSprite, GENode* selectedSprite, GENode* disabledSprite,
                                            GEObject* target, ObjectFunction selector)
{
    // Initialised as a plain RGBA node. The constructor leaves the item disabled, and it is
    // enabled just below.
    if (!GENodeRGBA::init())
        return false;
    setAnchorPoint(GEPoint(0.5f, 0.5f));
    setTarget(target, selector);
    m_bSelected = false;
    m_bEnabled = true;
    // The normal image is set first. The other two setters compare against it, and the content
    // size is taken from it.
    setNormalImage(normalSprite);
    setSelectedImage(selectedSprite);
    setDisabledImage(disabledSprite);
    if (m_pNormalImage)
        setContentSize(m_pNormalImage->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void GEMenuItemSprite::setNormalImage(GENode* image)
{
    if (image == m_pNormalImage)
        return;
    if (image) {
        // The new image is added before the old one is removed. Its (0, 0) anchor puts its
        // lower-left corner at the item's origin, so it covers the item's box.
        addChild(image, 0, kNormalTag);
        image->setAnchorPoint(GEPoint(0.0f, 0.0f));
    }
    if (m_pNormalImage)
        removeChild(m_pNormalImage, true);
    m_pNormalImage = image;
    // The item takes the normal image's size; setting a null normal image leaves the old size.
    if (m_pNormalImage)
        setContentSize(m_pNormalImage->getContentSize());
    updateImagesVisibility();
}

void GEMenuItemSprite::setSelectedImage(GENode* image)
{
    // The same node cannot be a child twice.
    if (image == m_pNormalImage || image == m_pSelectedImage)
        return;
    if (image) {
        addChild(image, 0, kSelectedTag);
        image->setAnchorPoint(GEPoint(0.0f, 0.0f));
    }
    if (m_pSelectedImage)
        removeChild(m_pSelectedImage, true);
    m_pSelectedImage = image;
    updateImagesVisibility();
}

void GEMenuItemSprite::setDisabledImage(GENode* image)
{
    if (image == m_pNormalImage || image == m_pDisabledImage)
        return;
    if (image) {
        addChild(image, 0, kDisabledTag);
        image->setAnchorPoint(GEPoint(0.0f, 0.0f));
    }
    if (m_pDisabledImage)
        removeChild(m_pDisabledImage, true);
    m_pDisabledImage = image;
    updateImagesVisibility();
}

void GEMenuItemSprite::selected()
{
    GEMenuItem::selected();
    // Without a normal image only the flag changes and no image is shown or hidden.
    if (!m_pNormalImage)
        return;
    if (m_pDisabledImage)
        m_pDisabledImage->setVisible(false);
    if (m_pSelectedImage) {
        m_pNormalImage->setVisible(false);
        m_pSelectedImage->setVisible(true);
    } else {
        // With no selected image, a pressed item keeps showing its normal image.
        m_pNormalImage->setVisible(true);
    }
}

void GEMenuItemSprite::unselected()
{
    GEMenuItem::unselected();
    // Every state image is reset here, including a disabled image left showing.
    if (!m_pNormalImage)
        return;
    m_pNormalImage->setVisible(true);
    if (m_pSelectedImage)
        m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage)
        m_pDisabledImage->setVisible(false);
}

void GEMenuItemSprite::setEnabled(bool enabled)
{
    // Setting the same value returns early, so image visibility is not reset mid-press.
    if (m_bEnabled == enabled)
        return;
    GEMenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void GEMenuItemSprite::updateImagesVisibility()
{
    // A disabled item without a disabled image falls through and shows its normal image. Either
    // branch hides the selected image, even if the item is held.
    if (!m_bEnabled && m_pDisabledImage) {
        if (m_pNormalImage)
            m_pNormalImage->setVisible(false);
        if (m_pSelectedImage)
            m_pSelectedImage->setVisible(false);
        m_pDisabledImage->setVisible(true);
        return;
    }
    if (m_pNormalImage)
        m_pNormalImage->setVisible(true);
    if (m_pSelectedImage)
        m_pSelectedImage->setVisible(false);
    if (m_pDisabledImage)
        m_pDisabledImage->setVisible(false);
}

} // namespace ge
