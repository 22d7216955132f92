#include "app/ui/OverlayLayer.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/ui/OverlayButton.h"
#include "app/ui/OverlayImageView.h"
#include "app/ui/OverlayRenderer.h"
#include "host/image/PngWriter.h"
#include "tests/app/ui/OverlayTestSupport.h"

using app::ui::OverlayButton;
using app::ui::OverlayImage;
using app::ui::OverlayImageView;
using app::ui::OverlayView;
using overlaytest::near;
using overlaytest::Pixel;

namespace {

class OverlayLayerTest : public overlaytest::OverlayTest {};

std::shared_ptr<OverlayView> rect(float x, float y, float w, float h, app::ui::OverlayColor colour)
{
    auto view = std::make_shared<OverlayView>(app::ui::OverlayRect{x, y, w, h});
    view->setBackgroundColor(colour);
    return view;
}

TEST_F(OverlayLayerTest, ViewsAreDrawnOverTheSceneWithTheirAlphasAndOffsets)
{
    // The scene alone: the director's black.
    drawFrame();
    EXPECT_TRUE(near(pixel(20, 20), {0, 0, 0, 255}));

    overlay->addSubview(rect(10, 10, 50, 40, {1, 0, 0, 1}));
    auto halfBlue = rect(100, 10, 50, 40, {0, 0, 1, 1});
    halfBlue->setAlpha(0.5f);
    overlay->addSubview(halfBlue);
    // A subview sits at its superview's origin and takes on its alpha.
    auto green = rect(5, 5, 10, 10, {0, 1, 0, 1});
    halfBlue->addSubview(green);
    auto hidden = rect(200, 10, 50, 40, {1, 1, 1, 1});
    hidden->setHidden(true);
    overlay->addSubview(hidden);
    // A picture 4 x 2 pixels drawn at scale 2 is 2 x 1 points, stretched here over 40 x 20.
    std::string png = overlaytest::pngBytes(4, 2, {0, 0, 255, 255}, {255, 255, 0, 255});
    auto image = std::make_shared<OverlayImageView>(OverlayImage::fromBytes(png.data(), png.size(), 2.0f));
    EXPECT_FLOAT_EQ(image->frame().width, 2.0f);
    EXPECT_FLOAT_EQ(image->frame().height, 1.0f);
    image->setFrame({10, 100, 40, 20});
    overlay->addSubview(image);

    drawFrame();
    EXPECT_TRUE(near(pixel(12, 12), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(58, 48), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(61, 20), {0, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(130, 40), {0, 0, 128, 255}));
    // Each view blends on its own: green at half over the half-blue backdrop.
    EXPECT_TRUE(near(pixel(110, 20), {0, 128, 64, 255}));
    EXPECT_TRUE(near(pixel(220, 20), {0, 0, 0, 255}));
    // The picture's top row is at the top.
    EXPECT_TRUE(near(pixel(30, 101), {255, 255, 0, 255}));
    EXPECT_TRUE(near(pixel(30, 118), {0, 0, 255, 255}));
}

// A picture whose every row and column differs, so that a band of rows sent to the wrong place
// shows.
std::shared_ptr<OverlayImage> gradientPicture(int width, int height)
{
    std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            unsigned char* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            p[0] = static_cast<unsigned char>(x * 255 / (width - 1));
            p[1] = static_cast<unsigned char>(y * 255 / (height - 1));
            p[2] = static_cast<unsigned char>((x * 7 + y * 13) % 256);
            p[3] = 255;
        }
    }
    std::vector<unsigned char> png;
    EXPECT_TRUE(host::PngWriter::encode(rgba.data(), size_t(width), size_t(height), png));
    return OverlayImage::fromBytes(png.data(), png.size(), 4.0f);
}

TEST_F(OverlayLayerTest, APictureMadeAheadAPieceAtATimeDrawsAsOneMadeWhenFirstDrawn)
{
    // 640 x 400 pixels, 1 MB: larger than a piece, so its storage's memory is touched ahead in
    // pieces, then the storage is made, then the rows go in bands. 160 x 100 points at scale 4.
    auto ahead = gradientPicture(640, 400);
    auto atOnce = gradientPicture(640, 400);
    ASSERT_TRUE(ahead && atOnce);
    int calls = 1;
    while (!ahead->prepareTexture()) {
        EXPECT_FALSE(ahead->hasTexture());
        ASSERT_LT(++calls, 100) << "the texture is never finished";
    }
    EXPECT_TRUE(ahead->hasTexture());
    // At least two pieces of the reserve, the storage and two bands of rows.
    static_assert(640 * 400 * 4 > OverlayImage::kBytesPerPiece);
    EXPECT_GE(calls, 5);
    EXPECT_FALSE(atOnce->hasTexture());

    for (const auto& [picture, x] : {std::pair{ahead, 0.0f}, std::pair{atOnce, 160.0f}}) {
        auto view = std::make_shared<OverlayImageView>(picture);
        view->setFrame({x, 0, 160, 100});
        overlay->addSubview(view);
    }
    drawFrame();
    int differing = 0;
    for (int y = 0; y < 100; y++) {
        for (int x = 0; x < 160; x++)
            differing += pixel(x, y) != pixel(x + 160, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(pixel(150, 90)[0], 200); // the gradient, not black
    EXPECT_GT(pixel(150, 90)[1], 200);
}

TEST_F(OverlayLayerTest, WarmingTheRendererUpChangesNoPixel)
{
    overlay->addSubview(rect(10, 10, 200, 150, {0.2f, 0.6f, 1.0f, 0.7f}));
    auto picture = gradientPicture(64, 48);
    auto view = std::make_shared<OverlayImageView>(picture);
    view->setFrame({150, 100, 160, 120});
    overlay->addSubview(view);
    drawFrame();
    std::vector<unsigned char> before;
    ASSERT_TRUE(this->view->readPixels(before));

    // What a view about to appear does in the frame before: drawn into the same framebuffer, at
    // whatever place the scene's matrices put it.
    app::ui::OverlayRenderer().warmUp(nullptr);
    app::ui::OverlayRenderer().warmUp(picture.get());
    std::vector<unsigned char> after;
    ASSERT_TRUE(this->view->readPixels(after));
    EXPECT_TRUE(before == after);
}

TEST_F(OverlayLayerTest, AlphaAnimatesOnTheFrameClockAndItsEndMayChangeTheTree)
{
    auto view = rect(0, 0, 100, 100, {1, 1, 1, 1});
    view->setAlpha(0);
    overlay->addSubview(view);
    int done = 0;
    view->animateAlpha(1.0f, 0.5, [&] {
        done++;
        view->animateAlpha(0.0f, 0.5, [&] {
            done++;
            view->removeFromSuperview();
        });
    });
    frames(15); // a quarter of a second
    EXPECT_NEAR(view->alpha(), 0.5f, 0.05f);
    frames(15);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(view->alpha(), 1.0f);
    frames(30);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(overlay->rootView().subviews().empty());

    // A replaced animation never reports its end.
    bool replacedDone = false;
    view->animateAlpha(1.0f, 0.5, [&] { replacedDone = true; });
    view->setAlpha(0.3f);
    overlay->addSubview(view);
    frames(40);
    EXPECT_FALSE(replacedDone);
    EXPECT_FLOAT_EQ(view->alpha(), 0.3f);
}

TEST_F(OverlayLayerTest, OnlyTouchesThatBeginOnAButtonAreTaken)
{
    drawFrame();
    // An empty overlay passes every touch to the game.
    tap(0, 50, 50);
    EXPECT_EQ(game->began, (std::vector<int>{0}));
    EXPECT_EQ(game->ended, (std::vector<int>{0}));

    // A backdrop over everything takes nothing; a button on it takes the touches that begin on it.
    overlay->addSubview(rect(0, 0, 320, 240, {0, 0, 0, 0.8f}));
    auto button = std::make_shared<OverlayButton>(app::ui::OverlayRect{100, 100, 50, 50});
    int pressed = 0;
    button->setAction([&] { pressed++; });
    overlay->addSubview(button);

    game->forget();
    tap(0, 120, 120);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(game->began.empty());

    // Released outside: no action, and the touch stays the button's to its end.
    touch(host::TouchPhase::began, {{1, 120, 120}});
    EXPECT_TRUE(button->isHighlighted());
    touch(host::TouchPhase::moved, {{1, 300, 200}});
    EXPECT_FALSE(button->isHighlighted());
    touch(host::TouchPhase::ended, {{1, 300, 200}});
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(game->began.empty());
    EXPECT_TRUE(game->ended.empty());

    // One event, two fingers: the one off the button reaches the game.
    touch(host::TouchPhase::began, {{0, 120, 120}, {2, 10, 10}});
    touch(host::TouchPhase::ended, {{0, 120, 120}, {2, 10, 10}});
    EXPECT_EQ(pressed, 2);
    ASSERT_EQ(game->beganAt.size(), 1u);
    EXPECT_NEAR(game->beganAt[0].x, 10.0f, 1.0f);
    EXPECT_NEAR(game->beganAt[0].y, 230.0f, 1.0f);
    EXPECT_EQ(game->ended.size(), 1u);

    // Hidden, faded out or not interactive: the button takes nothing.
    auto reset = [&] { game->forget(); };
    button->setHidden(true);
    reset();
    tap(0, 120, 120);
    EXPECT_EQ(game->began.size(), 1u);
    button->setHidden(false);
    button->setAlpha(0);
    reset();
    tap(0, 120, 120);
    EXPECT_EQ(game->began.size(), 1u);
    button->setAlpha(1);
    button->setUserInteractionEnabled(false);
    reset();
    tap(0, 120, 120);
    EXPECT_EQ(game->began.size(), 1u);
    EXPECT_EQ(pressed, 2);
}

TEST_F(OverlayLayerTest, AButtonWhoseActionClosesItsScreenSurvivesItsOwnTouch)
{
    auto screen = std::make_shared<OverlayView>(app::ui::OverlayRect{0, 0, 320, 240});
    auto close = std::make_shared<OverlayButton>(app::ui::OverlayRect{10, 10, 40, 40});
    OverlayView* screenAddress = screen.get();
    close->setAction([screenAddress] { screenAddress->removeFromSuperview(); });
    screen->addSubview(close);
    overlay->addSubview(screen);
    screen.reset();
    close.reset();
    tap(0, 20, 20);
    EXPECT_TRUE(overlay->rootView().subviews().empty());
    tap(0, 20, 20);
    EXPECT_EQ(game->began.size(), 1u);
}

// A modal view over the whole overlay that takes no touch itself and counts how often it is
// closed the way its close control would close it.
class ModalView : public OverlayView {
public:
    explicit ModalView(const app::ui::OverlayRect& frame) : OverlayView(frame) {}
    bool isModal() const override { return true; }
    bool dismiss() override
    {
        dismissed++;
        removeFromSuperview();
        return true;
    }
    int dismissed = 0;
};

std::shared_ptr<OverlayButton> countingButton(float x, float y, int* presses)
{
    auto button = std::make_shared<OverlayButton>(app::ui::OverlayRect{x, y, 50, 50});
    button->setAction([presses] { (*presses)++; });
    return button;
}

TEST_F(OverlayLayerTest, WhileAModalViewShowsNothingBehindItTakesATouch)
{
    int behind = 0;
    int onModal = 0;
    int inFront = 0;
    overlay->addSubview(countingButton(100, 100, &behind));
    auto modal = std::make_shared<ModalView>(app::ui::OverlayRect{0, 0, 320, 240});
    modal->setBackgroundColor({0, 0, 0, 0.5f});
    modal->addSubview(countingButton(10, 10, &onModal));
    overlay->addSubview(modal);
    overlay->addSubview(countingButton(200, 150, &inFront));
    EXPECT_EQ(overlay->topModal(), modal.get());

    // On the button behind, beside everything, on the modal view's button, on the one in front.
    tap(0, 120, 120);
    tap(0, 5, 200);
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(game->began.empty());
    tap(0, 20, 20);
    EXPECT_EQ(onModal, 1);
    tap(0, 220, 170);
    EXPECT_EQ(inFront, 1);
    // Two fingers in one event: neither reaches the game.
    touch(host::TouchPhase::began, {{0, 5, 200}, {1, 300, 10}});
    touch(host::TouchPhase::ended, {{0, 5, 200}, {1, 300, 10}});
    EXPECT_TRUE(game->began.empty());

    // Hidden, the modal view keeps nothing; gone, neither.
    modal->setHidden(true);
    EXPECT_EQ(overlay->topModal(), nullptr);
    tap(0, 120, 120);
    EXPECT_EQ(behind, 1);
    modal->setHidden(false);
    tap(0, 120, 120);
    EXPECT_EQ(behind, 1);
    modal->removeFromSuperview();
    tap(0, 5, 200);
    EXPECT_EQ(game->began.size(), 1u);
}

// A finger that was down before a modal view appeared never presses anything under it: the game
// gets the touch cancelled (at the next frame, or at the finger's next event if that comes first)
// and none of the rest of it; a button behind is let go without its action.
struct ModalArrivalCase {
    const char* name;
    bool onButtonBehind;
    bool frameBeforeTheNextEvent;
};

class OverlayModalArrivalTest : public overlaytest::OverlayTest, public testing::WithParamInterface<ModalArrivalCase> {};

TEST_P(OverlayModalArrivalTest, AFingerDownWhenAModalViewAppearsIsCancelledUnderIt)
{
    const ModalArrivalCase& c = GetParam();
    int behind = 0;
    auto button = countingButton(100, 100, &behind);
    overlay->addSubview(button);
    const float x = c.onButtonBehind ? 120.0f : 5.0f;
    const float y = c.onButtonBehind ? 120.0f : 200.0f;
    touch(host::TouchPhase::began, {{0, x, y}});
    EXPECT_EQ(game->began.size(), c.onButtonBehind ? 0u : 1u);
    EXPECT_EQ(button->isHighlighted(), c.onButtonBehind);

    auto modal = std::make_shared<ModalView>(app::ui::OverlayRect{0, 0, 320, 240});
    overlay->addSubview(modal);
    if (c.frameBeforeTheNextEvent) {
        frames(2);
        EXPECT_EQ(game->cancelled.size(), c.onButtonBehind ? 0u : 1u);
        EXPECT_FALSE(button->isHighlighted());
    }
    touch(host::TouchPhase::moved, {{0, x + 1, y}});
    touch(host::TouchPhase::ended, {{0, x + 1, y}});
    EXPECT_EQ(behind, 0);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(game->ended.empty());
    EXPECT_EQ(game->cancelled.size(), c.onButtonBehind ? 0u : 1u);
    // Cancelled once, not again at the next frame.
    frames(2);
    EXPECT_EQ(game->cancelled.size(), c.onButtonBehind ? 0u : 1u);

    // Once the modal view has gone, fingers reach the game and the button again.
    modal->removeFromSuperview();
    game->forget();
    tap(0, 5, 200);
    EXPECT_EQ(game->ended.size(), 1u);
    tap(0, 120, 120);
    EXPECT_EQ(behind, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OverlayModalArrivalTest,
                         testing::Values(ModalArrivalCase{"GameFingerThenItsEvent", false, false},
                                         ModalArrivalCase{"GameFingerThenAFrame", false, true},
                                         ModalArrivalCase{"ButtonFingerThenItsEvent", true, false},
                                         ModalArrivalCase{"ButtonFingerThenAFrame", true, true}),
                         [](const testing::TestParamInfo<ModalArrivalCase>& info) { return std::string(info.param.name); });

TEST_F(OverlayLayerTest, DismissingClosesTheModalViewOnTopOnly)
{
    auto lower = std::make_shared<ModalView>(app::ui::OverlayRect{0, 0, 320, 240});
    auto upper = std::make_shared<ModalView>(app::ui::OverlayRect{0, 0, 320, 240});
    auto plain = rect(0, 0, 50, 50, {1, 1, 1, 1});
    overlay->addSubview(lower);
    overlay->addSubview(upper);
    overlay->addSubview(plain);
    EXPECT_TRUE(overlay->dismissTopModal());
    EXPECT_EQ(upper->dismissed, 1);
    EXPECT_EQ(lower->dismissed, 0);
    EXPECT_EQ(upper->superview(), nullptr);
    // A hidden modal view is not on top.
    auto hidden = std::make_shared<ModalView>(app::ui::OverlayRect{0, 0, 320, 240});
    hidden->setHidden(true);
    overlay->addSubview(hidden);
    EXPECT_TRUE(overlay->dismissTopModal());
    EXPECT_EQ(lower->dismissed, 1);
    EXPECT_EQ(hidden->dismissed, 0);
    EXPECT_FALSE(overlay->dismissTopModal());
    EXPECT_EQ(plain->superview(), &overlay->rootView());
}

// A button's touch area is at least a finger's size, whatever its drawn size.
TEST_F(OverlayLayerTest, ASmallButtonTakesTouchesOverAFingersSize)
{
    int presses = 0;
    auto button = std::make_shared<OverlayButton>(app::ui::OverlayRect{100, 100, 10, 10});
    button->setAction([&] { presses++; });
    overlay->addSubview(button);
    const float reach = (OverlayButton::kMinimumTouchSide - 10) / 2;
    tap(0, 100 - reach + 1, 100 - reach + 1);
    tap(0, 110 + reach - 1, 110 + reach - 1);
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(game->began.empty());
    tap(0, 100 - reach - 2, 105);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(game->began.size(), 1u);
    // Released beside the drawn box but inside the area: still a press.
    touch(host::TouchPhase::began, {{0, 105, 105}});
    touch(host::TouchPhase::ended, {{0, 110 + reach - 2, 105}});
    EXPECT_EQ(presses, 3);
}

} // namespace
