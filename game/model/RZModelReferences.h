#pragma once
// The reference lists of connections entries ("children", "childLinkers", "sprites",
// "components"): arrays of id texts that name registered models, read in order and written back.
#include <string>

#include "engine/base/GEArray.h"
#include "engine/base/GEDictionary.h"
#include "game/model/RZModel.h"

// How an id text is read: as a signed integer (most lists) or as an unsigned one ("components").
enum class RZIdReading { Signed, Unsigned };

// Calls visit(model) for every element of the array under the key that is a text naming a
// registered model, in order. Elements that are not texts and unknown ids are skipped. Returns
// false when the entry has no array under the key.
template <typename Visit>
bool rzForEachReferencedModel(const ge::GEDictionary* dictionary, const std::string& key, RZIdReading reading,
                              Visit visit);

// Appends to the array each model of that class the list under the key names, in order; models
// of other classes are skipped.
template <typename Model>
void rzAppendReferencedModels(const ge::GEDictionary* dictionary, const std::string& key, RZIdReading reading,
                              ge::GEArray* models)
{
    rzForEachReferencedModel(dictionary, key, reading, [models](RZModel* model) {
        if (auto* typed = ge::geDynamicCast<Model>(model))
            models->addObject(typed);
    });
}

// An autoreleased array of the models' ids formatted with "%d" (Signed) or "%u" (Unsigned).
ge::GEArray* rzIdArray(const ge::GEArray* models, RZIdReading writing);
// An autoreleased array holding the same objects (the engine's copies are deep).
ge::GEArray* rzShallowCopy(const ge::GEArray* objects);

// The model registered under the id text (read as the reading says); null for none.
RZModel* rzReferencedModel(const ge::GEObject* idText, RZIdReading reading);

template <typename Visit>
bool rzForEachReferencedModel(const ge::GEDictionary* dictionary, const std::string& key, RZIdReading reading,
                              Visit visit)
{
    ge::GEArray* ids = dictionary ? dictionary->arrayForKey(key) : nullptr;
    if (!ids)
        return false;
    for (ge::GEObject* id : *ids) {
        if (RZModel* model = rzReferencedModel(id, reading))
            visit(model);
    }
    return true;
}
