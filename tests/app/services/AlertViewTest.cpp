#include "app/services/AlertView.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/services/OverlayAlertPresenter.h"
#include "app/ui/OverlayFont.h"
#include "tests/app/ui/OverlayTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using app::services::AlertView;

// The general settings' default reset text, with its two double blanks.
const std::string kResetText = "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  "
                               "Are you sure you want to do that?";

host::AlertRequest warning()
{
    return {"Warning", kResetText, {"Cancel", "OK"}, 0};
}

class AlertViewTest : public overlaytest::OverlayTest {
protected:
    std::shared_ptr<const app::ui::OverlayFont> font() const
    {
        return app::ui::OverlayFont::load(QUORVEL_SAMPLE_GAME_DIR "/data/fonts/RZModelFont_ID10.fnt");
    }
    // The centre of the answer's button, in overlay points.
    static std::pair<float, float> centreOf(const AlertView& view, size_t index)
    {
        const app::ui::OverlayRect panel = view.panel()->frame();
        const app::ui::OverlayRect button = view.button(index)->frame();
        return {panel.x + button.x + button.width / 2, panel.y + button.y + button.height / 2};
    }
};

// The warning is the system dialog's, drawn on the game's panel: its title, its whole message
// (every character, blanks included, across lines that fit the board), Cancel and OK, each a
// finger's size, all inside the view.
TEST_F(AlertViewTest, ShowsTheWholeWarningWithItsButtonsInsideTheView)
{
    for (const bool withFont : {true, false}) {
        SCOPED_TRACE(withFont ? "the game's font" : "the dot font");
        std::shared_ptr<AlertView> dialog =
            AlertView::create(overlay->pointSize(), warning(), [](int) {}, withFont ? font() : nullptr);
        std::string joined;
        for (const std::string& line : dialog->messageLines())
            joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(joined, kResetText);
        EXPECT_GT(dialog->messageLines().size(), 1u);
        const app::ui::OverlayRect panel = dialog->panel()->frame();
        EXPECT_GE(panel.x, 0.0f);
        EXPECT_GE(panel.y, 0.0f);
        EXPECT_LE(panel.x + panel.width, float(kWidth));
        EXPECT_LE(panel.y + panel.height, float(kHeight));
        for (size_t i = 0; i < 2; i++) {
            ASSERT_NE(dialog->button(i), nullptr);
            const app::ui::OverlayRect area = dialog->button(i)->touchArea();
            EXPECT_GE(area.width, app::ui::OverlayButton::kMinimumTouchSide);
            EXPECT_GE(area.height, app::ui::OverlayButton::kMinimumTouchSide);
            EXPECT_LE(panel.x + area.x + area.width, float(kWidth));
        }
        EXPECT_EQ(dialog->button(2), nullptr);
    }
}

// Each way of answering gives its button's index once, from the main-thread queue, and takes the
// dialog away; while it shows the game gets no touch.
struct AnswerCase {
    const char* name;
    int button; // the button tapped; -1: Escape
    int answer;
};

class AlertViewAnswerTest : public AlertViewTest, public testing::WithParamInterface<AnswerCase> {};

TEST_P(AlertViewAnswerTest, AnsweredOnceByItsButtonsOrEscape)
{
    const AnswerCase& c = GetParam();
    std::vector<int> answers;
    std::shared_ptr<AlertView> dialog =
        AlertView::create(overlay->pointSize(), warning(), [&](int index) { answers.push_back(index); }, font());
    overlay->addSubview(dialog);
    drawFrame();
    tap(0, 2, 2);
    EXPECT_TRUE(game->began.empty());
    EXPECT_EQ(dialog->superview(), &overlay->rootView());
    if (c.button >= 0) {
        const auto [x, y] = centreOf(*dialog, size_t(c.button));
        tap(0, x, y);
    } else {
        EXPECT_TRUE(overlay->dismissTopModal());
    }
    EXPECT_EQ(dialog->superview(), nullptr);
    EXPECT_TRUE(answers.empty()) << "answered inside the touch";
    frames(1);
    EXPECT_EQ(answers, std::vector<int>{c.answer});
    // Answered once: Escape again and a second answer do nothing.
    EXPECT_FALSE(overlay->dismissTopModal());
    dialog->answer(1);
    frames(1);
    EXPECT_EQ(answers.size(), 1u);
    tap(0, 2, 2);
    EXPECT_EQ(game->began.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, AlertViewAnswerTest,
                         testing::Values(AnswerCase{"Ok", 1, 1}, AnswerCase{"Cancel", 0, 0}, AnswerCase{"Escape", -1, 0}),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// The presenter puts the dialog over the overlay it is given, in the game's font; with no overlay
// it answers with the cancel button, later, and says so.
TEST_F(AlertViewTest, ThePresenterShowsTheDialogOverTheOverlayOrCancelsWithoutOne)
{
    app::ui::OverlayLayer* layer = overlay.get();
    app::services::OverlayAlertPresenter presenter([&layer] { return layer; }, [this] { return font(); });
    std::vector<int> answers;
    presenter.show(warning(), [&](int index) { answers.push_back(index); });
    std::shared_ptr<AlertView> dialog = presenter.shownView();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(overlay->topModal(), dialog.get());
    const auto [x, y] = centreOf(*dialog, 1);
    tap(0, x, y);
    frames(1);
    EXPECT_EQ(answers, std::vector<int>{1});

    layer = nullptr;
    testsupport::LogCapture log;
    presenter.show(warning(), [&](int index) { answers.push_back(index); });
    EXPECT_EQ(answers.size(), 1u);
    frames(1);
    EXPECT_EQ(answers, (std::vector<int>{1, 0}));
    EXPECT_NE(log.err().find("no view to show the dialog over"), std::string::npos);
}

} // namespace
