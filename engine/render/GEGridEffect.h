#pragma once
// The drawing half of a grid effect, as a node's visit reaches it (GEGridBase): while active,
// the node is drawn into the grid texture through a grabber with a 2D projection, and the
// captured picture is then drawn in its place by blit(), which each kind of grid provides. This
// system defines no kind of grid, so no node ever has an active one.
#include <GLES2/gl2.h>

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GEGridBase.h"

namespace ge {

class GEGrabber;
class GETexture2D;

class GEGridEffect : public GEGridBase {
public:
    GEGridEffect();
    ~GEGridEffect() override;

    // The grid draws into texture (retained) through a new grabber; false when it cannot.
    bool initWithTexture(GETexture2D* texture);

    bool isActive() const override { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }
    GLuint getGrabberFramebuffer() const;
    void beforeDraw() override;
    void afterDraw(GENode* target) override;
    // Draws the captured texture.
    virtual void blit() = 0;

    // Viewport of the window in pixels, orthographic projection over it, identity model-view.
    void set2DProjection();

protected:
    bool m_bActive;
    GETexture2D* m_pTexture;
    GEGrabber* m_pGrabber;
    geDirectorProjection m_directorProjection;
};

} // namespace ge
