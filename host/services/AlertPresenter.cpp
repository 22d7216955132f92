/*
 * Shows alerts as SDL message boxes and hands every answer to a main-thread queue instead of
 * calling it directly. SDLAlertPresenter::show first checks for buttons and a display, then builds
 * SDL's button list with the cancel button bound to Escape. Any failure goes through showWithout,
 * which either passes the request to the fallback presenter or answers with the cancel index.
 * ScriptedAlertPresenter replays queued indices for tests. The standard presenter is a
 * function-local shared pointer, made on first use, with no lock.
 */
#include "host/services/AlertPresenter.h"

#include <SDL2/SDL.h>

#include "host/gl/WindowSystem.h"
#include "host/services/SystemDialogs.h"
#include "host/system/Log.h"
#include "host/system/MainThreadQueue.h"

namespace host {

namespace {

std::shared_ptr<AlertPresenter>& standardPresenter()
{
    static std::shared_ptr<AlertPresenter> presenter;
    return presenter;
}

void deliver(MainThreadQueue* queue, AlertPresenter::Answer answer, int index)
{
    // An empty answer is dropped rather than posted.
    if (!answer)
        return;
    MainThreadQueue& target = queue ? *queue : MainThreadQueue::shared();
    // Posting keeps the answer out of show()'s call stack: it runs only when the queue is drained.
    target.post([answer = std::move(answer), index] { answer(index); });
}

int validCancel(const AlertRequest& request)
{
    // A cancel index outside the buttons falls back to 0, so cancelButton 3 with two buttons gives
    // 0. A request with no buttons also gives 0, which callers must not use as an index.
    if (request.cancelButton >= 0 && request.cancelButton < static_cast<int>(request.buttons.size()))
        return request.cancelButton;
    return 0;
}

} // namespace

std::shared_ptr<AlertPresenter> AlertPresenter::standard()
{
    if (!standardPresenter())
        standardPresenter() = std::make_shared<SDLAlertPresenter>();
    return standardPresenter();
}

void AlertPresenter::setStandard(std::shared_ptr<AlertPresenter> presenter)
{
    standardPresenter() = std::move(presenter);
}

SDLAlertPresenter::SDLAlertPresenter(std::optional<bool> displayAvailable, MainThreadQueue* queue,
                                     std::shared_ptr<AlertPresenter> fallback)
    : m_displayAvailable(displayAvailable), m_queue(queue), m_fallback(std::move(fallback))
{
}

void SDLAlertPresenter::showWithout(const AlertRequest& request, Answer answer, const std::string& cause)
{
    const int cancel = validCancel(request);
    // A request with no buttons never goes to the fallback. It is logged with an empty answer
    // title and answered 0.
    if (m_fallback && !request.buttons.empty()) {
        platformLog("[Alert] %s: %s (%s: shown in the game's own dialog)", request.title.c_str(), request.message.c_str(),
                    cause.c_str());
        m_fallback->show(request, std::move(answer));
        return;
    }
    platformLog("[Alert] %s: %s (%s: answered \"%s\")", request.title.c_str(), request.message.c_str(), cause.c_str(),
                request.buttons.empty() ? "" : request.buttons[size_t(cancel)].c_str());
    deliver(m_queue, std::move(answer), cancel);
}

void SDLAlertPresenter::show(const AlertRequest& request, Answer answer)
{
    const int cancel = validCancel(request);
    if (request.buttons.empty()) {
        showWithout(request, std::move(answer), "no buttons");
        return;
    }
    // The constructor's setting wins; when it is unset, the window system is asked at every call.
    if (!m_displayAvailable.value_or(windowSystemAvailable())) {
        showWithout(request, std::move(answer), "no display");
        return;
    }
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (size_t i = 0; i < request.buttons.size(); i++) {
        Uint32 flags = static_cast<int>(i) == cancel ? SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT : 0;
        buttons.push_back({flags, static_cast<int>(i), request.buttons[i].c_str()});
    }
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.title = request.title.c_str();
    box.message = request.message.c_str();
    box.numbuttons = static_cast<int>(buttons.size());
    box.buttons = buttons.data();
    int chosen = -1;
    // Clears any earlier error so that the text read after a failure comes from this call.
    SDL_ClearError();
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        showWithout(request, std::move(answer), "no system dialog can be shown: " + systemDialogFailure(SDL_GetError()));
        return;
    }
    // Any id outside the buttons, such as a negative one, is answered with the cancel index.
    if (chosen < 0 || chosen >= static_cast<int>(request.buttons.size()))
        chosen = cancel;
    deliver(m_queue, std::move(answer), chosen);
}

ScriptedAlertPresenter::ScriptedAlertPresenter(std::vector<int> answers, MainThreadQueue* queue)
    : m_answers(answers.begin(), answers.end()), m_queue(queue)
{
}

void ScriptedAlertPresenter::show(const AlertRequest& request, Answer answer)
{
    shown.push_back(request);
    // Scripted indices are delivered as they are, without any check against the buttons. Once they
    // run out, the valid cancel index answers.
    int index = validCancel(request);
    if (!m_answers.empty()) {
        index = m_answers.front();
        m_answers.pop_front();
    }
    deliver(m_queue, std::move(answer), index);
}

} // namespace host
