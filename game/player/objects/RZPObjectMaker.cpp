/*
 * Forwards each create call to the one function pointer that install stored, or logs and returns
 * null.
 */
#include "game/player/objects/RZPObjectMaker.h"

#include "game/model/RZLog.h"
#include "game/model/objects/RZModelObject.h"

namespace {

// Set while the program starts, before anything is made.
constinit RZPObjectMaker::Create s_create = nullptr;

} // namespace

RZPObjectAsset* RZPObjectMaker::create(RZModelObject* model)
{
    if (!s_create) {
        RZLog("[RZPObjectMaker] no object factory installed: %s not made",
              model ? model->logName().c_str() : "no model");
        return nullptr;
    }
    return s_create(model);
}

bool RZPObjectMaker::install(Create create)
{
    // A later install replaces the earlier one; installing null makes create log and return null
    // again.
    s_create = create;
    return true;
}
