#pragma once
// The data-file form of every model class that the runtime's registry knows: for each registry
// name, its attributes in constructor order with their types (and, for enumerations, the keys the
// class offers), the plain keys of its attributes entries and the reference keys of its
// connections entries with the classes they may name. The generator checks a description
// against it before writing anything, so a misspelt attribute name, a key the class does not
// offer or a reference to the wrong kind of model never reaches the data files.
#include <map>
#include <string>
#include <vector>

#include "tools/samplegen/GameData.h"

namespace samplegen {

// How an enumeration's selected key is checked.
enum class EnumRule {
    offered,      // one of the keys the class offers
    actionKey,    // a button action key that the screen holding the button binds
    powerupAsset, // the decimal id of a power-up asset
    levelSection, // "kNoBackground" or the decimal id of a level section
    font,         // the decimal id of a font model
};

struct AttrSchema {
    std::string name;
    AttrType type = AttrType::Float;
    EnumRule rule = EnumRule::offered;
    std::vector<std::string> keys;
    // Classes (registry names) a reference may name.
    std::vector<std::string> targets;
    // The sprite is loaded from its own file, not the atlas.
    bool excludedFromAtlas = false;
};

struct ClassSchema {
    std::string name;
    // The class of the model the factory makes (differs only for "RZModelObjectVector").
    std::string madeClass;
    std::vector<AttrSchema> attributes;
    std::vector<std::string> plainKeys;
    // Connections keys holding id lists or single ids, with the classes they may name.
    std::map<std::string, std::vector<std::string>> idLists;
    std::map<std::string, std::vector<std::string>> singleIds;
    // Placed in a scene (an RZModelObject): has a transform and a z depth.
    bool placed = false;

    const AttrSchema* attribute(const std::string& attributeName) const;
};

// The 38 registry names, in loading order (byte-wise).
const std::vector<std::string>& registryNames();
// The schema of a registry name, or null.
const ClassSchema* schemaFor(const std::string& registryName);
// The class a model of the registry name is made as ("RZModelObjectVector" entries are labels);
// the name itself for a name without a schema.
std::string madeClassOf(const std::string& registryName);

// Button action keys bound by each screen key (the keys every screen binds included).
const std::map<std::string, std::vector<std::string>>& screenActionKeys();

// The label action that the model does not offer but the runtime shows: the loading progress.
extern const char* const kLoadingCounterKey;

} // namespace samplegen
