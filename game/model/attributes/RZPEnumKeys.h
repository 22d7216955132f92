#pragma once
// The keys of an enumeration attribute side by side with the kinds a class reads them as. A class
// writes one table per enumeration with rzEnumKeys, offers the attribute's keys from it
// (RZModel::addEnumAttribute) and reads the selection through it (RZPAttributeEnum::selectedKind),
// so that each key text stands next to its kind in one place and nowhere else.
//
// A table lists the kinds from 0 up in the order their enumeration declares them, each once (it
// may stop before the last kind: a class that offers only the first ones), and no key text twice.
// The enumeration's order is therefore the order in which the keys are offered (the first is the
// default selection, and the data-format reference lists them in that order), and rows or
// enumerators reordered on one side only no longer compile: rzEnumKeys refuses the table.
#include <array>
#include <cstddef>

template <typename Kind>
struct RZPEnumKey {
    Kind kind;
    // Shown to an author.
    const char* label;
    // Written in the data files.
    const char* key;
};

template <typename Kind, std::size_t Count>
using RZPEnumKeys = std::array<RZPEnumKey<Kind>, Count>;

// Whether two texts hold the same characters (usable while compiling).
constexpr bool rzSameText(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    return *a == *b;
}

// Whether the rows make a table: row i holds the kind of value i, every row has a label and a
// non-empty key, and no key text comes twice.
template <typename Kind>
constexpr bool rzEnumKeysFollowKinds(const RZPEnumKey<Kind>* rows, std::size_t count)
{
    for (std::size_t i = 0; i < count; i++) {
        if (static_cast<long long>(rows[i].kind) != static_cast<long long>(i))
            return false;
        if (!rows[i].label || !rows[i].key || rows[i].key[0] == '\0')
            return false;
        for (std::size_t j = 0; j < i; j++)
            if (rzSameText(rows[i].key, rows[j].key))
                return false;
    }
    return true;
}

// The table of the rows, made while compiling; rows that do not follow the kinds (see above) stop
// the build at the table's definition. Kind has Unknown = -1, the reading of any other key.
//   constexpr auto kMovementKeys = rzEnumKeys<RZUnitMovement>({{RZUnitMovement::Fixed, "Fixed", "kMovementLinear"},
//                                                             {RZUnitMovement::Physics, "Physics", "kMovementPhysics"}});
template <typename Kind, std::size_t Count>
consteval RZPEnumKeys<Kind, Count> rzEnumKeys(const RZPEnumKey<Kind> (&rows)[Count])
{
    static_assert(static_cast<long long>(Kind::Unknown) == -1, "an enumeration read from keys has Unknown = -1");
    if (!rzEnumKeysFollowKinds(rows, Count))
        throw "enumeration keys: the rows must list the kinds from 0 in their declared order, each key once";
    RZPEnumKeys<Kind, Count> keys{};
    for (std::size_t i = 0; i < Count; i++)
        keys[i] = rows[i];
    return keys;
}
