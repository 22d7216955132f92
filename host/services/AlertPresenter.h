#pragma once
// Two-choice dialogs, the stand-in for the phone's alert view. Where a display exists the dialog
// is an SDL message box. Where no system dialog can be shown (no display, or SDL cannot show one:
// neither zenity nor a font for its own X11 dialog) the dialog goes to a fallback presenter (the
// game's own overlay, which the shell gives), the log naming the real cause; without a fallback it
// is logged and answered with its cancel button.
// The answer always reaches the caller later, from the main-thread queue, never from inside
// show(), as the phone's alert answers after the call that showed it has returned.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host {

class MainThreadQueue;

struct AlertRequest {
    std::string title;
    std::string message;
    // Button titles by index.
    std::vector<std::string> buttons;
    // The button that closing the dialog in any other way answers.
    int cancelButton = 0;
};

class AlertPresenter {
public:
    using Answer = std::function<void(int buttonIndex)>;

    virtual ~AlertPresenter() = default;
    // Main thread. The answer runs on the main thread with the chosen button's index.
    virtual void show(const AlertRequest& request, Answer answer) = 0;

    // The process's presenter (SDLAlertPresenter), unless replaced. Main thread.
    static std::shared_ptr<AlertPresenter> standard();
    static void setStandard(std::shared_ptr<AlertPresenter> presenter);
};

class SDLAlertPresenter : public AlertPresenter {
public:
    // displayAvailable unset: asked of the window system at each dialog. Null queue: the shared one.
    // fallback: shows the dialogs that no system dialog can show (null: they are answered cancel).
    explicit SDLAlertPresenter(std::optional<bool> displayAvailable = std::nullopt, MainThreadQueue* queue = nullptr,
                               std::shared_ptr<AlertPresenter> fallback = nullptr);
    // With a display, waits for the player's choice (the message box is modal).
    void show(const AlertRequest& request, Answer answer) override;

private:
    // Where no system dialog could be shown: the fallback, or the cancel answer.
    void showWithout(const AlertRequest& request, Answer answer, const std::string& cause);

    std::optional<bool> m_displayAvailable;
    MainThreadQueue* m_queue;
    std::shared_ptr<AlertPresenter> m_fallback;
};

// Answers with scripted button indices, in order, then with the cancel button; records every
// request. For tests.
class ScriptedAlertPresenter : public AlertPresenter {
public:
    explicit ScriptedAlertPresenter(std::vector<int> answers = {}, MainThreadQueue* queue = nullptr);
    void show(const AlertRequest& request, Answer answer) override;

    std::vector<AlertRequest> shown;

private:
    std::deque<int> m_answers;
    MainThreadQueue* m_queue;
};

} // namespace host
