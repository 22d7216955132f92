#include "game/model/RZDataFormatReference.h"

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <vector>

#include "engine/base/GEArray.h"
#include "game/model/RZModel.h"
#include "game/model/RZModelRegistry.h"
#include "game/model/attributes/RZPAttributeFloat.h"
#include "game/model/attributes/RZPAttributePoint.h"
#include "game/model/attributes/RZPAttributeShape.h"
#include "game/model/attributes/RZPAttributeValues.h"

namespace {

std::string number(float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string code(const std::string& text)
{
    return "`" + text + "`";
}

struct TypeInfo {
    const char* name;
    // The keys of the attribute's sub-dictionary and what they hold.
    const char* keys;
};

TypeInfo typeInfo(RZPAttributeType type)
{
    switch (type) {
    case RZPAttributeTypeFloat:
        return {"Float", "`value` (number), `variableValue` (random variation, plus or minus), `animationCurve`"};
    case RZPAttributeTypePoint:
        return {"Point",
                "`value` (`{x,y}`), `variableValue` (`{x,y}`, random variation), `animationCurveX`, "
                "`animationCurveY`"};
    case RZPAttributeTypeSprite:
        return {"Sprite", "connections file: `value` = id of an RZModelSpriteContainer"};
    case RZPAttributeTypeAction:
        return {"Action", "none (set by the runtime)"};
    case RZPAttributeTypeString:
        return {"String", "`value` (text)"};
    case RZPAttributeTypeEnum:
        return {"Enum", "`selectedStringValue` (one of the keys)"};
    case RZPAttributeTypeShape:
        return {"Shape", "`shapeType` (1 polygon, 2 circle) and the shape's `points`"};
    case RZPAttributeTypeAnimation:
        return {"Animation", "connections file: `value` = id of an RZModelAnimation or RZModelSpriteContainer"};
    case RZPAttributeTypePath:
        return {"Path", "none"};
    case RZPAttributeTypeAsset:
        return {"Asset", "connections file: `value` = id of an asset model (RZModelAsset...)"};
    case RZPAttributeTypeGroup:
        return {"Group", "none: a heading that groups the attributes after it"};
    case RZPAttributeTypeColor:
        return {"Color", "`r`, `g`, `b`, `a` (numbers; a missing one reads 0)"};
    case RZPAttributeTypeBoolean:
        return {"Boolean", "`value` (`1` or `0`)"};
    case RZPAttributeTypeSound:
        return {"Sound", "connections file: `value` = id of an RZModelSound"};
    case RZPAttributeTypeKey:
        return {"Key", "`value` (key code)"};
    }
    return {"?", ""};
}

std::string defaultOf(RZPAttribute* attribute)
{
    if (auto* f = ge::geDynamicCast<RZPAttributeFloat>(attribute))
        return number(f->defaultValue());
    if (auto* p = ge::geDynamicCast<RZPAttributePoint>(attribute))
        return "{" + number(p->defaultValue().x) + "," + number(p->defaultValue().y) + "}";
    if (auto* b = ge::geDynamicCast<RZPAttributeBoolean>(attribute))
        return b->defaultValue() ? "1" : "0";
    if (auto* s = ge::geDynamicCast<RZPAttributeString>(attribute))
        return s->valueText().empty() ? "(empty)" : "\"" + s->valueText() + "\"";
    if (auto* e = ge::geDynamicCast<RZPAttributeEnum>(attribute))
        return e->stringValueText().empty() ? "(none)" : code(e->stringValueText());
    if (auto* c = ge::geDynamicCast<RZPAttributeColor>(attribute)) {
        const ge::_geColor4F v = c->value();
        return "r " + number(v.r) + ", g " + number(v.g) + ", b " + number(v.b) + ", a " + number(v.a);
    }
    if (auto* k = ge::geDynamicCast<RZPAttributeKey>(attribute))
        return std::to_string(k->value());
    if (auto* shape = ge::geDynamicCast<RZPAttributeShape>(attribute))
        return "shape type " + std::to_string(static_cast<int>(shape->shapeType()));
    return "(none)";
}

std::string limitsOf(RZPAttribute* attribute)
{
    if (auto* e = ge::geDynamicCast<RZPAttributeEnum>(attribute)) {
        std::string keys;
        for (const std::string& key : e->offeredKeys())
            keys += (keys.empty() ? "" : ", ") + code(key);
        return keys;
    }
    auto* f = ge::geDynamicCast<RZPAttributeFloat>(attribute);
    if (!f)
        return "";
    const bool low = f->minValue() > -FLT_MAX;
    const bool high = f->maxValue() < FLT_MAX;
    if (low && high)
        return number(f->minValue()) + " to " + number(f->maxValue());
    if (low)
        return "at least " + number(f->minValue());
    if (high)
        return "at most " + number(f->maxValue());
    return "";
}

void describeClass(std::string& out, const RZModelFactoryEntry& entry)
{
    RZModel* model = entry.create();
    out += "\n## " + std::string(entry.name) + "\n\n";
    if (model->classNameText() != entry.name)
        out += "Made as a model of the class " + model->classNameText() + ".\n\n";
    std::vector<const char*> keys;
    model->appendDataKeys(keys);
    std::string plain;
    for (const char* key : keys)
        plain += (plain.empty() ? "" : ", ") + code(key);
    out += "Keys of the entry besides the attributes: " + plain + ".\n\n";
    out += "| attribute | type | default | limits or keys |\n|---|---|---|---|\n";
    ge::GEArray* attributes = model->attributes();
    for (unsigned int i = 0; attributes && i < attributes->count(); i++) {
        auto* attribute = static_cast<RZPAttribute*>(attributes->objectAtIndex(i));
        out += "| " + attribute->nameText() + " | " + typeInfo(attribute->type()).name + " | " + defaultOf(attribute) +
               " | " + limitsOf(attribute) + " |\n";
    }
    model->release();
}

} // namespace

std::string rzDataFormatReference()
{
    std::vector<RZModelFactoryEntry> classes;
    for (const RZModelFactoryEntry& entry : rzModelFactoryTable())
        if (entry.name && entry.create)
            classes.push_back(entry);
    std::sort(classes.begin(), classes.end(),
              [](const RZModelFactoryEntry& a, const RZModelFactoryEntry& b) { return std::string(a.name) < b.name; });

    std::string out = "# Data format reference\n\n"
                      "Written at build time from the model declarations. A game is a folder `data/` of property-list "
                      "XML files named `<class>.<n>.attributes.xml` and `<class>.<n>.connections.xml` (n = 0, 1, ... "
                      "without gaps; `<class>.<n>.xml` serves both passes). Each file holds under `ROOT` an array of "
                      "entries, one per model: `className` (a class below) and `id` (a decimal number), then one "
                      "sub-dictionary per attribute under the attribute's name, and the other keys the class reads. "
                      "The connections file of a class holds, per `id`, the references: `{\"value\": id}` under a "
                      "reference attribute's name and the id lists below. Every value is text. An attribute whose "
                      "sub-dictionary is missing keeps its default; a key missing from a present sub-dictionary "
                      "reads as 0, false or the empty text. A key that the class does not read is ignored and "
                      "logged once.\n\n"
                      "The general settings (RZModelGeneralSettings) need a game speed: `gameSpeedMin`, "
                      "`gameSpeedMax` and `gameSpeedIncrease`, in points the view scrolls per frame at 60 frames a "
                      "second (3 scrolls 180 points a second); each run starts at the minimum and adds the increase "
                      "every frame up to the maximum. A missing key reads 0, and a game speed that never rises "
                      "above 0 leaves every run standing at 0 m.\n\n"
                      "## Attribute types\n\n| type | keys of its sub-dictionary |\n|---|---|\n";
    for (RZPAttributeType type :
         {RZPAttributeTypeFloat, RZPAttributeTypePoint, RZPAttributeTypeString, RZPAttributeTypeEnum,
          RZPAttributeTypeBoolean, RZPAttributeTypeColor, RZPAttributeTypeKey, RZPAttributeTypeShape,
          RZPAttributeTypeSprite, RZPAttributeTypeAnimation, RZPAttributeTypeAsset, RZPAttributeTypeSound,
          RZPAttributeTypeGroup, RZPAttributeTypeAction, RZPAttributeTypePath}) {
        const TypeInfo info = typeInfo(type);
        out += std::string("| ") + info.name + " | " + info.keys + " |\n";
    }
    out += "\nEvery sub-dictionary may also hold `visible` (`0` hides the attribute and reads its value as 0).\n";
    for (const RZModelFactoryEntry& entry : classes)
        describeClass(out, entry);
    return out;
}
