#pragma once
// Menu items: the nodes a menu selects and activates. GEMenuItem has the selected and enabled
// flags and the activation callback (a target, not retained, and a member function taking the
// item). GEMenuItemSprite shows one of three image nodes (normal, selected, disabled; children
// with the tags 1, 2 and 3) for its state; every on-screen button of the game derives from it.
#include "engine/nodes/GENodeRGBA.h"
#include "engine/nodes/GESelector.h"

namespace ge {

class GEMenuItem : public GENodeRGBA {
public:
    GEMenuItem();
    ~GEMenuItem() override;

    // Calls the callback with this item when the item is enabled and a callback is set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual bool isEnabled() const { return m_bEnabled; }
    virtual void setEnabled(bool enabled) { m_bEnabled = enabled; }
    virtual bool isSelected() const { return m_bSelected; }

    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

    // The item's box in its parent's space.
    GERect rect() const;
    void setTarget(GEObject* target, ObjectFunction selector);

protected:
    bool m_bSelected;
    bool m_bEnabled;
    ObjectSelector m_callback;
};

class GEMenuItemSprite : public GEMenuItem {
public:
    static constexpr int kNormalTag = 1;
    static constexpr int kSelectedTag = 2;
    static constexpr int kDisabledTag = 3;

    // Selected and disabled may be null; null when there is no director.
    static GEMenuItemSprite* create(GENode* normalSprite, GENode* selectedSprite, GENode* disabledSprite,
                                    GEObject* target = nullptr, ObjectFunction selector = nullptr);

    GEMenuItemSprite();
    ~GEMenuItemSprite() override;

    bool initWithNormalSprite(GENode* normalSprite, GENode* selectedSprite, GENode* disabledSprite,
                              GEObject* target, ObjectFunction selector);

    virtual GENode* getNormalImage() const { return m_pNormalImage; }
    virtual void setNormalImage(GENode* image);
    virtual GENode* getSelectedImage() const { return m_pSelectedImage; }
    virtual void setSelectedImage(GENode* image);
    virtual GENode* getDisabledImage() const { return m_pDisabledImage; }
    virtual void setDisabledImage(GENode* image);

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() const override { return false; }

protected:
    virtual void updateImagesVisibility();

    // Children of the item, held through its children array.
    GENode* m_pNormalImage;
    GENode* m_pSelectedImage;
    GENode* m_pDisabledImage;
};

} // namespace ge
