#include "host/services/AlertPresenter.h"

#include <gtest/gtest.h>

#include "host/system/MainThreadQueue.h"
#include "tests/support/TestSupport.h"

namespace {

host::AlertRequest warning()
{
    return {"Warning", "Reset everything?", {"Cancel", "OK"}, 0};
}

TEST(AlertPresenterTest, HeadlessDialogsAreLoggedAndAnsweredWithCancelLater)
{
    host::MainThreadQueue queue;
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
    request.cancelButton = 7;
    int answer = -1;
    presenter.show(request, [&](int index) { answer = index; });
    queue.drain(INT64_MAX);
    EXPECT_EQ(answer, 0);
}

} // namespace
