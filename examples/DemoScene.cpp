// DEMO, TO BE REPLACED (see DemoScene.h): the sprite demo with a clickable button, a title band
// and a turning square on top, drawn with the engine's drawing primitives.
#include "examples/DemoScene.h"
#include "examples/DemoSound.h"
#include "examples/LabelDemo.h"
#include "examples/SpriteDemo.h"

#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GELayer.h"
#include "engine/nodes/GEMenu.h"
#include "engine/nodes/GEMenuItem.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEEGLView.h"
#include "engine/render/GEDrawingPrimitives.h"
#include "host/system/Log.h"

namespace examples {

namespace {

int s_clicks = 0;

// A node drawn as one solid rectangle of its content size, in its displayed colour and opacity.
class ColourQuad : public ge::GENodeRGBA {
public:
    static ColourQuad* create(const ge::GESize& size, const ge::_geColor3B& colour)
    {
        auto* quad = new ColourQuad();
        quad->init();
        quad->setContentSize(size);
        quad->setColor(colour);
        quad->autorelease();
        return quad;
    }

    void draw() override
    {
        const ge::_geColor3B& colour = getDisplayedColor();
        const ge::_geColor4F rgba{colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                                  getDisplayedOpacity() / 255.0f};
        ge::geDrawSolidRect(ge::GEPoint(0, 0), ge::GEPoint(m_obContentSize.width, m_obContentSize.height), rgba);
    }
};

constexpr float kBandHeight = 20.0f;
const ge::_geColor3B kBackgrounds[] = {{32, 48, 88}, {88, 40, 72}, {30, 84, 60}, {96, 72, 28}};

class DemoLayer : public ge::GELayer {
public:
    static DemoLayer* create()
    {
        auto* layer = new DemoLayer();
        if (!layer->init()) {
            layer->release();
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    bool init() override
    {
        if (!ge::GELayer::init())
            return false;
        ge::GEDirector* director = ge::GEDirector::sharedDirector();
        const ge::GESize visible = director->getVisibleSize();
        const ge::GEPoint origin = director->getVisibleOrigin();

        // A title band along the top edge whose colour follows the clicks.
        m_background = ColourQuad::create(ge::GESize(visible.width, kBandHeight), kBackgrounds[0]);
        m_background->setPosition(ge::GEPoint(origin.x, origin.y + visible.height - kBandHeight));
        addChild(m_background, -1);

        // The button: a menu item whose images are two quads, alone in a swallowing menu.
        ColourQuad* normal = ColourQuad::create(ge::GESize(260, 96), ge::ge3(230, 160, 40));
        ColourQuad* pressed = ColourQuad::create(ge::GESize(260, 96), ge::ge3(255, 220, 120));
        ge::GEMenuItemSprite* button =
            ge::GEMenuItemSprite::create(normal, pressed, nullptr, this, object_selector(DemoLayer::buttonClicked));
        ge::GEMenu* menu = ge::GEMenu::create(true);
        menu->setPosition(ge::GEPoint(0, 0));
        button->setPosition(ge::GEPoint(origin.x + visible.width / 2, origin.y + visible.height / 2));
        menu->addChild(button);
        addChild(menu, 1);

        m_spinner = ColourQuad::create(ge::GESize(60, 60), ge::ge3(240, 240, 240));
        m_spinner->setAnchorPoint(ge::GEPoint(0.5f, 0.5f));
        m_spinner->setPosition(ge::GEPoint(origin.x + visible.width / 2, origin.y + visible.height * 0.2f));
        addChild(m_spinner, 0);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override
    {
        ge::GELayer::update(dt);
        m_spinner->setRotation(m_spinner->getRotation() + 90.0f * dt);
    }

    void buttonClicked(ge::GEObject*)
    {
        s_clicks++;
        m_background->setColor(kBackgrounds[s_clicks % 4]);
        host::consoleLog("demo: button clicked (%d)\n", s_clicks);
        playDemoBlip();
    }

private:
    ColourQuad* m_background = nullptr;
    ColourQuad* m_spinner = nullptr;
};

} // namespace

bool DemoApplication::applicationDidFinishLaunching()
{
    ge::GEDirector* director = ge::GEDirector::sharedDirector();
    ge::GEEGLView* view = ge::GEEGLView::sharedOpenGLView();
    director->setOpenGLView(view);
    // The game's landscape design size, widened to the window's shape.
    view->setDesignResolutionSize(1136, 640, ge::kPolicyFixedHeight);

    // The sprite demo underneath (a plain scene when its sheet cannot be made), the button on top.
    ge::GEScene* scene = createSpriteDemoScene();
    if (!scene)
        scene = ge::GEScene::create();
    DemoLayer* layer = DemoLayer::create();
    if (!scene || !layer)
        return false;
    if (ge::GENode* labels = createLabelDemo(labelDemoFontPath()))
        scene->addChild(labels, 5);
    scene->addChild(layer, 10);
    director->runWithScene(scene);
    startDemoSound();
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    ge::GEDirector::sharedDirector()->stopAnimation();
    pauseDemoSound();
}

void DemoApplication::applicationWillEnterForeground()
{
    ge::GEDirector::sharedDirector()->startAnimation();
    resumeDemoSound();
}

int DemoApplication::clickCount()
{
    return s_clicks;
}

} // namespace examples
