#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/RZModel.h"
#include "game/model/attributes/RZPAttributeValues.h"
#include "game/model/attributes/RZPEnumKeys.h"
#include "tests/game/model/ModelTestSupport.h"

using modeltest::dict;
using modeltest::text;

namespace {

enum class Speed { Unknown = -1, Slow, Steady, Fast };

constexpr auto kSpeedKeys = rzEnumKeys<Speed>({{Speed::Slow, "Slow", "kSpeedSlow"},
                                               {Speed::Steady, "Steady", "kSpeedSteady"},
                                               {Speed::Fast, "Fast", "kSpeedFast"}});
// A class may offer the first kinds only.
constexpr auto kCalmSpeedKeys =
    rzEnumKeys<Speed>({{Speed::Slow, "Slow", "kSpeedSlow"}, {Speed::Steady, "Steady", "kSpeedSteady"}});

// The checker works while compiling, where rzEnumKeys uses it.
static_assert(rzEnumKeysFollowKinds(kSpeedKeys.data(), kSpeedKeys.size()));

// A table is refused unless row i holds kind i, every row has a label and a key, and no key text
// comes twice: a table and its enumeration reordered apart (two rows swapped, or two enumerators)
// cannot be built, so a key never reads as the kind of its neighbour.
TEST(RZPEnumKeys, TheTableFollowsTheKindsInTheirOrderWithEachKeyOnce)
{
    struct Case {
        const char* name;
        std::vector<RZPEnumKey<Speed>> rows;
        bool accepted;
    };
    const Case cases[] = {
        {"every kind in order",
         {{Speed::Slow, "Slow", "kSpeedSlow"}, {Speed::Steady, "Steady", "kSpeedSteady"}, {Speed::Fast, "Fast", "kSpeedFast"}},
         true},
        {"the first kinds only", {{Speed::Slow, "Slow", "kSpeedSlow"}}, true},
        {"two rows swapped",
         {{Speed::Steady, "Steady", "kSpeedSteady"}, {Speed::Slow, "Slow", "kSpeedSlow"}, {Speed::Fast, "Fast", "kSpeedFast"}},
         false},
        {"a kind left out", {{Speed::Slow, "Slow", "kSpeedSlow"}, {Speed::Fast, "Fast", "kSpeedFast"}}, false},
        {"the same kind twice", {{Speed::Slow, "Slow", "kSpeedSlow"}, {Speed::Slow, "Slow", "kSpeedSteady"}}, false},
        {"the same key twice", {{Speed::Slow, "Slow", "kSpeedSlow"}, {Speed::Steady, "Steady", "kSpeedSlow"}}, false},
        {"starting past the first kind", {{Speed::Steady, "Steady", "kSpeedSteady"}}, false},
        {"a row for Unknown", {{Speed::Unknown, "Unknown", "kSpeedUnknown"}}, false},
        {"an empty key", {{Speed::Slow, "Slow", ""}}, false},
        {"no key", {{Speed::Slow, "Slow", nullptr}}, false},
        {"no label", {{Speed::Slow, nullptr, "kSpeedSlow"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rzEnumKeysFollowKinds(c.rows.data(), c.rows.size()), c.accepted);
    }
}

class SpeedModel : public RZModel {
public:
    SpeedModel() : RZModel("RZModelSpeedProbe", "Probe")
    {
        pace = addEnumAttribute("Pace", kSpeedKeys);
        start = addEnumAttribute("Start", kSpeedKeys, Speed::Fast, {.hidden = true});
        calm = addEnumAttribute("Calm", kCalmSpeedKeys);
    }

    RZPAttributeEnum* pace;
    RZPAttributeEnum* start;
    RZPAttributeEnum* calm;
};

class RZPEnumKeysTest : public modeltest::ModelControllerFixture {};

// The attribute offers the table's keys in its order, selects the first (or the default kind's
// key), and reads every selection as the kind beside its key: Unknown for any other text.
TEST_F(RZPEnumKeysTest, TheAttributeOffersTheTableAndReadsTheKindBesideTheSelectedKey)
{
    auto* model = make<SpeedModel>();
    EXPECT_EQ(model->pace->offeredKeys(), (std::vector<std::string>{"kSpeedSlow", "kSpeedSteady", "kSpeedFast"}));
    EXPECT_EQ(model->calm->offeredKeys(), (std::vector<std::string>{"kSpeedSlow", "kSpeedSteady"}));
    EXPECT_EQ(model->pace->stringValueText(), "kSpeedSlow");
    EXPECT_EQ(model->pace->selectedKind(kSpeedKeys), Speed::Slow);
    EXPECT_EQ(model->start->stringValueText(), "kSpeedFast");
    EXPECT_EQ(model->start->selectedKind(kSpeedKeys), Speed::Fast);
    EXPECT_FALSE(model->start->isVisible());

    struct Case {
        const char* key;
        Speed kind;
    };
    const Case cases[] = {
        {"kSpeedSteady", Speed::Steady}, {"kSpeedFast", Speed::Fast}, {"kSpeedSlow", Speed::Slow},
        {"kSpeedfast", Speed::Unknown},  {"", Speed::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        model->pace->setStringValue(c.key);
        EXPECT_EQ(model->pace->selectedKind(kSpeedKeys), c.kind);
        model->pace->setStringValue("kSpeedSlow");
        model->pace->initWithDictionary(dict({{"selectedStringValue", text(c.key)}}));
        EXPECT_EQ(model->pace->selectedKind(kSpeedKeys), c.kind);
    }
    model->calm->setStringValue("kSpeedSteady");
    EXPECT_EQ(model->calm->selectedKind(kCalmSpeedKeys), Speed::Steady);
    // A key of the enumeration that this attribute does not offer.
    model->calm->setStringValue("kSpeedFast");
    EXPECT_EQ(model->calm->selectedKind(kCalmSpeedKeys), Speed::Unknown);
}

} // namespace
