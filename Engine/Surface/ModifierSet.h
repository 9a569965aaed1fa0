// The modifier keys held during a press or required by a binding, as bits of a 64-bit raw
// value. Bits beyond the four named keys are kept and count like the others.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <initializer_list>

namespace vorlane {

struct ModifierSet {
    std::int64_t rawValue = 0;

    static const ModifierSet shift;   // 1
    static const ModifierSet control; // 2
    static const ModifierSet option;  // 4
    static const ModifierSet command; // 8

    constexpr ModifierSet() = default;
    constexpr explicit ModifierSet(std::int64_t raw) : rawValue(raw) {}
    // The union of the members: ModifierSet{ModifierSet::shift, ModifierSet::command} is 9.
    constexpr ModifierSet(std::initializer_list<ModifierSet> members) {
        for (const auto member : members) {
            rawValue |= member.rawValue;
        }
    }

    constexpr bool isEmpty() const { return rawValue == 0; }
    // Whether every bit of `other` is in this set.
    constexpr bool contains(ModifierSet other) const {
        return (rawValue & other.rawValue) == other.rawValue;
    }
    // Whether this set has no bit that `other` lacks.
    constexpr bool isSubset(ModifierSet other) const { return other.contains(*this); }
    // The number of set bits over all 64.
    int count() const;

    constexpr ModifierSet operator|(ModifierSet other) const {
        return ModifierSet(rawValue | other.rawValue);
    }
    constexpr ModifierSet operator&(ModifierSet other) const {
        return ModifierSet(rawValue & other.rawValue);
    }

    bool operator==(const ModifierSet&) const = default;
};

inline constexpr ModifierSet ModifierSet::shift(std::int64_t{1});
inline constexpr ModifierSet ModifierSet::control(std::int64_t{2});
inline constexpr ModifierSet ModifierSet::option(std::int64_t{4});
inline constexpr ModifierSet ModifierSet::command(std::int64_t{8});

// The raw value as a JSON integer; any integer reads unchanged.
nlohmann::json toJson(ModifierSet value);
void fromJson(const platform::JsonReader& reader, ModifierSet& out);

} // namespace vorlane
