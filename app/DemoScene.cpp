// DEMO, TO BE REPLACED (see DemoScene.h): a coloured layer with a clickable button, drawn with a
// private GL program because the engine's renderer does not exist yet.
#include "app/DemoScene.h"
#include "app/DemoSound.h"

#include <GLES2/gl2.h>

#include "engine/math/kmGL.h"
#include "engine/math/kmMat4.h"
#include "engine/nodes/GEDirector.h"
#include "engine/nodes/GELayer.h"
#include "engine/nodes/GEMenu.h"
#include "engine/nodes/GEMenuItem.h"
#include "engine/nodes/GENodeRGBA.h"
#include "engine/nodes/GEScene.h"
#include "engine/platform/GEEGLView.h"
#include "host/Log.h"

namespace app {

namespace {

// The click count is shared by every DemoLayer and read by DemoApplication::clickCount. A new
// layer starts on the first colour, but its next click continues the cycle from the count so far.
int s_clicks = 0;

// The demo's one GL program: a solid colour over a quad in node space. Made on first use and
// left to the GL context, which goes with the view at exit.
GLuint demoProgram()
{
    // These two statics cache the outcome. Once linked, the program id is returned at once. Once
    // the link has failed, 0 is returned without a retry, so the log line appears once and not on
    // every frame.
    static GLuint program = 0;
    static bool failed = false;
    if (program || failed)
        return program;
    const char* vertexSource = "uniform mat4 u_mvp;\n"
                               "attribute vec2 a_position;\n"
                               "void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); }\n";
    const char* fragmentSource = "precision mediump float;\n"
                                 "uniform vec4 u_color;\n"
                                 "void main() { gl_FragColor = u_color; }\n";
    GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    glShaderSource(vertex, 1, &vertexSource, nullptr);
    glCompileShader(vertex);
    GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    glShaderSource(fragment, 1, &fragmentSource, nullptr);
    glCompileShader(fragment);
    GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    // Binding a_position to attribute 0 before the link lets draw() feed attribute 0 directly,
    // without looking up its location.
    glBindAttribLocation(linked, 0, "a_position");
    glLinkProgram(linked);
    // Under GL rules, shaders deleted while still attached are only flagged for deletion. They
    // stay usable by the linked program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &status);
    // Compile status is not checked on its own. A shader that failed to compile makes the link
    // fail, so this one check covers both steps.
    if (status != GL_TRUE) {
        host::platformLog("demo: the colour program does not link; the demo draws nothing");
        glDeleteProgram(linked);
        failed = true;
        return 0;
    }
    program = linked;
    return program;
}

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
        GLuint program = demoProgram();
        if (!program)
            return;
        kmMat4 projection, modelview, mvp;
        kmGLGetMatrix(KM_GL_PROJECTION, &projection);
        kmGLGetMatrix(KM_GL_MODELVIEW, &modelview);
        // mvp is projection times modelview. Vertices given in node space (0..w by 0..h) therefore
        // map straight to clip space, with the node's position, rotation and anchor applied
        // through the modelview.
        kmMat4Multiply(&mvp, &projection, &modelview);
        const float w = m_obContentSize.width;
        const float h = m_obContentSize.height;
        // The corners are in triangle-strip order: (0,0), (w,0), (0,h), (w,h) make two triangles
        // that fill the rectangle. For example, the 260×96 button covers 0..260 by 0..96 in its
        // own space.
        const GLfloat corners[] = {0, 0, w, 0, 0, h, w, h};
        const ge::_geColor3B& colour = getDisplayedColor();
        // Byte channels are scaled to the 0..1 range the shader expects. For example, 160 becomes
        // about 0.627, and an opacity of 255 becomes 1.0.
        const GLfloat rgba[] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                                getDisplayedOpacity() / 255.0f};
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp.mat);
        glUniform4fv(glGetUniformLocation(program, "u_color"), 1, rgba);
        // Client-side vertices: no buffer (and the default vertex array) bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        // The counter is raised so these quads are included in the engine's count of draws.
        ge::g_uNumberOfDraws++;
    }
};

// The background cycle is indexed by the click count modulo 4, so the first colour returns after
// every fourth click.
const ge::_geColor3B kBackgrounds[] = {{32, 48, 88}, {88, 40, 72}, {30, 84, 60}, {96, 72, 28}};

class DemoLayer : public ge::GELayer {
public:
    static DemoLayer* create()
    {
        auto* layer = new DemoLayer();
        // When init fails, the new layer is released here and create returns null.
        // applicationDidFinishLaunching treats that null as a failed launch.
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

        // The background quad is sized to the visible area and placed at its origin. It sits at z
        // -1, behind the spinner at 0 and the menu at 1.
        m_background = ColourQuad::create(visible, kBackgrounds[0]);
        m_background->setPosition(origin);
        addChild(m_background, -1);

        // The button: a menu item whose images are two quads, alone in a swallowing menu.
        ColourQuad* normal = ColourQuad::create(ge::GESize(260, 96), ge::ge3(230, 160, 40));
        ColourQuad* pressed = ColourQuad::create(ge::GESize(260, 96), ge::ge3(255, 220, 120));
        ge::GEMenuItemSprite* button =
            ge::GEMenuItemSprite::create(normal, pressed, nullptr, this, object_selector(DemoLayer::buttonClicked));
        ge::GEMenu* menu = ge::GEMenu::create(true);
        // With the menu at (0,0), the button's position reads as layer coordinates. For a 1136×640
        // visible area at origin (0,0), the button goes to (568, 320).
        menu->setPosition(ge::GEPoint(0, 0));
        button->setPosition(ge::GEPoint(origin.x + visible.width / 2, origin.y + visible.height / 2));
        menu->addChild(button);
        addChild(menu, 1);

        m_spinner = ColourQuad::create(ge::GESize(60, 60), ge::ge3(240, 240, 240));
        // A centre anchor makes the rotation turn the square about its middle instead of a corner.
        m_spinner->setAnchorPoint(ge::GEPoint(0.5f, 0.5f));
        m_spinner->setPosition(ge::GEPoint(origin.x + visible.width / 2, origin.y + visible.height * 0.2f));
        addChild(m_spinner, 0);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override
    {
        ge::GELayer::update(dt);
        // The turn is scaled by dt, so it runs at 90 degrees per second whatever the frame rate.
        // At dt = 1/60, each frame adds 1.5 degrees.
        m_spinner->setRotation(m_spinner->getRotation() + 90.0f * dt);
    }

    void buttonClicked(ge::GEObject*)
    {
        s_clicks++;
        // Example: the fifth click gives 5 % 4 = 1, which selects the second colour.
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

    ge::GEScene* scene = ge::GEScene::create();
    DemoLayer* layer = DemoLayer::create();
    // If either the scene or the layer cannot be made, the launch reports failure and no scene is
    // run.
    if (!scene || !layer)
        return false;
    scene->addChild(layer);
    director->runWithScene(scene);
    startDemoSound();
    return true;
}

void DemoApplication::applicationDidEnterBackground()
{
    // Frames stop while the program is in the background. applicationWillEnterForeground starts
    // them again and resumes the sound.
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

} // namespace app
