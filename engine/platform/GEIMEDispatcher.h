#pragma once
// Keyboard text input: the GL view passes typed text and keyboard show/hide events here, and the
// dispatcher hands them to the text-input delegate that has the keyboard. Nothing in this system
// attaches a delegate and no platform keyboard exists on this host, so every call ends here
// without effect; the path is kept so that a text field could be added later.
#include <vector>

#include "engine/base/GEGeometry.h"

namespace ge {

struct GEIMEKeyboardNotificationInfo {
    GERect begin;
    GERect end;
    float duration = 0.0f;
};

class GEIMEDelegate {
public:
    virtual ~GEIMEDelegate() = default;
    virtual void insertText(const char* text, int length)
    {
        (void)text;
        (void)length;
    }
    virtual void deleteBackward() {}
    virtual void keyboardWillShow(GEIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidShow(GEIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardWillHide(GEIMEKeyboardNotificationInfo& info) { (void)info; }
    virtual void keyboardDidHide(GEIMEKeyboardNotificationInfo& info) { (void)info; }
};

class GEIMEDispatcher {
public:
    static GEIMEDispatcher* sharedDispatcher();

    // Attached delegates hear the keyboard events; the one given the keyboard gets the text.
    void addDelegate(GEIMEDelegate* delegate);
    void removeDelegate(GEIMEDelegate* delegate);
    void setCurrentDelegate(GEIMEDelegate* delegate);

    // Nothing for null text or a length of 0 or less.
    void dispatchInsertText(const char* text, int length);
    void dispatchDeleteBackward();
    void dispatchKeyboardWillShow(GEIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidShow(GEIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(GEIMEKeyboardNotificationInfo& info);
    void dispatchKeyboardDidHide(GEIMEKeyboardNotificationInfo& info);

private:
    GEIMEDispatcher() = default;

    std::vector<GEIMEDelegate*> m_delegates; // not owned, in attachment order
    GEIMEDelegate* m_current = nullptr;
};

} // namespace ge
