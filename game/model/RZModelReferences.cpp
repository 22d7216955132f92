/*
 * Turns arrays of id texts into models and back. rzReferencedModel reads one text as a signed or
 * unsigned id and asks the shared model controller for it. rzIdArray writes the ids the same way,
 * and rzShallowCopy copies an array's element pointers.
 */
#include "game/model/RZModelReferences.h"

#include "engine/base/GEString.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelController.h"

using namespace ge;

RZModel* rzReferencedModel(const GEObject* idText, RZIdReading reading)
{
    auto* text = geDynamicCast<GEString>(idText);
    if (!text)
        return nullptr;
    // A Signed reading converts the int to uint32_t, so "-1" becomes id 4294967295. rzIdArray with
    // Signed writes that id back as "-1", so the two calls round-trip.
    uint32_t id = reading == RZIdReading::Unsigned ? text->uintValue() : static_cast<uint32_t>(text->intValue());
    return RZModelController::shared()->getModel(id);
}

GEArray* rzIdArray(const GEArray* models, RZIdReading writing)
{
    GEArray* ids = GEArray::createWithCapacity(models ? models->count() : 0);
    if (!models)
        return ids;
    for (GEObject* object : *models) {
        // Unchecked cast: every element of the array must already be an RZModel.
        auto* model = static_cast<RZModel*>(object);
        if (writing == RZIdReading::Unsigned)
            ids->addObject(GEString::createWithFormat("%u", model->id()));
        else
            ids->addObject(GEString::createWithFormat("%d", static_cast<int>(model->id())));
    }
    return ids;
}

GEArray* rzShallowCopy(const GEArray* objects)
{
    GEArray* copy = GEArray::createWithCapacity(objects ? objects->count() : 0);
    if (objects) {
        // Adds each element pointer itself, so both arrays share the same objects.
        for (GEObject* object : *objects)
            copy->addObject(object);
    }
    return copy;
}
