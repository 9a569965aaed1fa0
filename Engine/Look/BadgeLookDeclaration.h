// The looks a badge (or a badge kind) allows and the one it prefers. The preferred look is
// always among the permitted ones, so the permitted set is never empty.
#pragma once

#include "Engine/Look/BadgeLook.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <set>

namespace vorlane {

class BadgeLookDeclaration {
public:
    // Permits only the value look.
    BadgeLookDeclaration() : BadgeLookDeclaration(BadgeLook::value) {}
    // Permits the alternates and the preferred look.
    explicit BadgeLookDeclaration(BadgeLook preferred, std::set<BadgeLook> alternates = {});

    const std::set<BadgeLook>& permitted() const { return permitted_; }
    BadgeLook preferred() const { return preferred_; }
    bool permits(BadgeLook look) const { return permitted_.count(look) != 0; }

    // Equal permitted sets and equal preferred looks.
    bool operator==(const BadgeLookDeclaration&) const = default;
    // Over the permitted set, then the preferred look's text.
    std::size_t hash() const;

private:
    std::set<BadgeLook> permitted_;
    BadgeLook preferred_;
};

// {"permitted":[..],"preferred":..}, the permitted looks in no defined order. Reading repairs
// any declaration to one whose preferred look is permitted: a missing or null "permitted" is
// empty, texts that name no look are dropped, duplicates collapse; a "preferred" that is missing,
// null, names no look or names one not permitted gives way to the first permitted of value,
// dot, picture (value when none is); the preferred look is then added to the permitted ones.
// An array holding anything but strings, or a non-string "preferred", is a typeMismatch.
nlohmann::json toJson(const BadgeLookDeclaration& value);
void fromJson(const platform::JsonReader& reader, BadgeLookDeclaration& out);

} // namespace vorlane

template <> struct std::hash<vorlane::BadgeLookDeclaration> {
    std::size_t operator()(const vorlane::BadgeLookDeclaration& value) const {
        return value.hash();
    }
};
