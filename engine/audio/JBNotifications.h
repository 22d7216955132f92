#pragma once
// The music stack's notifications, posted with no object through the engine's notification
// centre, on the main thread.
#include "engine/nodes/GESelector.h"

namespace ge {

extern const char* const kJBN_AudioManagerInitialised;
extern const char* const kJBN_BadAlContext;
extern const char* const kJBN_AsynchLoadComplete;

void JBPostNotification(const char* name);
void JBAddObserver(GEObject* target, ObjectFunction selector, const char* name);
void JBRemoveObserver(GEObject* target, const char* name);

} // namespace ge
