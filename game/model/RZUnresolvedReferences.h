#pragma once
// References read from connections files that name an id no model has. Until the loading queue
// finishes such a reference may still resolve: the files read early at start-up name models
// (music, sounds) that the queue builds later, when it reads those connections again. The log
// lines of these references are kept while the model controller reads connections before the
// queue's end, and logged once loading is complete for the ids that still name no model. At any
// other time (a reference set up by code, or data read after loading) the line is logged at once.
// Main thread only, like the model controller.
#include <cstdint>
#include <functional>
#include <string>

class RZUnresolvedReferences {
public:
    // True when the line is kept for the end of loading; false: the caller logs it now.
    static bool defer(uint32_t id, const std::string& logLine);

    // The model controller: around each connections entry it reads; at the queue's end, with
    // whether an id names a model now; and when it starts over (a new loading follows).
    static void setReadingConnections(bool reading);
    static void loadingFinished(const std::function<bool(uint32_t)>& isKnown);
    static void restart();
};
