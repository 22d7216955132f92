/*
 * Checks how the alert presenters answer a dialog; the answer reaches the callback through the
 * MainThreadQueue, so each test drains the queue before reading it. Without a display
 * SDLAlertPresenter logs the title and message and answers with the request's cancel button, or
 * with button 0 when that index is out of range; given a fallback it passes the request on
 * unchanged and logs why. ScriptedAlertPresenter answers from its list in order and records each
 * request in shown.
 */
#include "host/services/AlertPresenter.h"

#include <gtest/gtest.h>

#include "host/system/MainThreadQueue.h"
#include "tests/support/MachineProbes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbServer.h"

namespace {

// A two-button request shared by the tests; a test that needs another cancel button changes it on
// its own copy.
host::AlertRequest warning()
{
    return {"Warning", "Reset everything?", {"Cancel", "OK"}, 0};
}

TEST(AlertPresenterTest, HeadlessDialogsAreLoggedAndAnsweredWithCancelLater)
{
    host::MainThreadQueue queue;
    // With false and no fallback nothing can be shown, so the answer is the cancel button set
    // below, 1.
    host::SDLAlertPresenter presenter(false, &queue);
    testsupport::LogCapture log;
    int answer = -1;
    host::AlertRequest request = warning();
    request.cancelButton = 1;
    presenter.show(request, [&](int index) { answer = index; });
    EXPECT_EQ(answer, -1) << "the answer must not arrive inside show()";
    queue.drain(INT64_MAX);
    EXPECT_EQ(answer, 1);
    EXPECT_NE(log.err().find("Warning: Reset everything?"), std::string::npos);
}

TEST(AlertPresenterTest, ScriptedAnswersInOrderThenCancel)
{
    host::MainThreadQueue queue;
    // Three shows against a script of {1, 0}: the first two take 1 and 0, and the third finds the
    // script used up and gets 0.
    host::ScriptedAlertPresenter presenter({1, 0}, &queue);
    std::vector<int> answers;
    for (int i = 0; i < 3; i++)
        presenter.show(warning(), [&](int index) { answers.push_back(index); });
    queue.drain(INT64_MAX);
    EXPECT_EQ(answers, (std::vector<int>{1, 0, 0}));
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(presenter.shown[0].buttons, (std::vector<std::string>{"Cancel", "OK"}));
}

TEST(AlertPresenterTest, AnOutOfRangeCancelButtonAnswersTheFirst)
{
    host::MainThreadQueue queue;
    host::SDLAlertPresenter presenter(false, &queue);
    host::AlertRequest request = warning();
    // The request has only buttons 0 and 1, so 7 names neither and the answer falls to 0.
    request.cancelButton = 7;
    int answer = -1;
    presenter.show(request, [&](int index) { answer = index; });
    queue.drain(INT64_MAX);
    EXPECT_EQ(answer, 0);
}

// Where no system dialog can be shown, the dialog goes, as it is, to the fallback (the game's own
// overlay in the program), and the log says why: no display, or what stopped SDL's message box on
// a machine with neither zenity nor X fonts (an X server with only its built-in fonts, no zenity
// on the path).
TEST(AlertPresenterTest, WithoutADisplayTheDialogGoesToTheFallback)
{
    host::MainThreadQueue queue;
    auto fallback = std::make_shared<host::ScriptedAlertPresenter>(std::vector<int>{1}, &queue);
    // The answer 1 below comes from the fallback's script, not from the cancel button, which shows
    // that the fallback answered.
    host::SDLAlertPresenter presenter(false, &queue, fallback);
    testsupport::LogCapture log;
    int answer = -1;
    presenter.show(warning(), [&](int index) { answer = index; });
    queue.drain(INT64_MAX);
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(fallback->shown.size(), 1u);
    EXPECT_EQ(fallback->shown[0].title, "Warning");
    EXPECT_EQ(fallback->shown[0].message, "Reset everything?");
    EXPECT_EQ(fallback->shown[0].buttons, (std::vector<std::string>{"Cancel", "OK"}));
    EXPECT_NE(log.err().find("[Alert] Warning: Reset everything? (no display: shown in the game's own dialog)"),
              std::string::npos)
        << log.err();
}

TEST(AlertPresenterTest, WhenSDLCannotShowItsDialogTheFallbackShowsItAndTheLogNamesTheCause)
{
    QUORVEL_REQUIRE_MACHINE(testsupport::machineHasProgram("Xvfb"), "Xvfb (a private X server)");
    testsupport::XvfbServer server(640, 480, {"-fp", "built-ins"});
    QUORVEL_REQUIRE_MACHINE(!server.display().empty(), "an X server that Xvfb can start");
    testsupport::TempDir empty;
    // The dialog can only go to the private X server: WAYLAND_DISPLAY is removed and PATH holds
    // just an empty folder, so no zenity is found.
    testsupport::ScopedEnvironment display("DISPLAY", server.display().c_str());
    testsupport::ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    testsupport::ScopedEnvironment path("PATH", empty.str().c_str());
    host::MainThreadQueue queue;
    auto fallback = std::make_shared<host::ScriptedAlertPresenter>(std::vector<int>{1}, &queue);
    // true lets the presenter try SDL's message box, which fails on this server and sends the
    // request to the fallback.
    host::SDLAlertPresenter presenter(true, &queue, fallback);
    testsupport::LogCapture log;
    int answer = -1;
    presenter.show(warning(), [&](int index) { answer = index; });
    queue.drain(INT64_MAX);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(fallback->shown.size(), 1u);
    const std::string line = log.err();
    EXPECT_NE(line.find("no system dialog can be shown: zenity is not installed"), std::string::npos) << line;
    EXPECT_NE(line.find("offers no core font for SDL's own dialog"), std::string::npos) << line;
    EXPECT_NE(line.find("shown in the game's own dialog"), std::string::npos) << line;
}

} // namespace
