// The user's corner for a badge kind: automatic (its badges keep the corner their source
// declared) or pinned to one corner; and laying those pins over an item's badges before
// arbitration, which keeps pinned kinds at their corner.
#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/CodableBadge.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class BadgePlacement {
public:
    struct Placed {
        BadgeCorner corner;
        bool operator==(const Placed&) const = default;
    };
    struct Automatic {
        bool operator==(const Automatic&) const = default;
    };

    using Case = std::variant<Placed, Automatic>;

    static constexpr std::string_view automaticToken = "automatic";

    static BadgePlacement placed(BadgeCorner corner) { return BadgePlacement(Placed{corner}); }
    static BadgePlacement automatic() { return BadgePlacement(Automatic{}); }

    // Nothing stored, "automatic", or any text that is no corner token: automatic. Never fails.
    static BadgePlacement fromSettingsToken(const std::optional<std::string>& token);

    // "automatic", or the corner's own token ("end-start": main end first).
    std::string settingsToken() const;

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const BadgePlacement&) const = default;
    std::size_t hash() const;

private:
    explicit BadgePlacement(Case value) : case_(std::move(value)) {}

    Case case_;
};

class BadgePlacementPolicy final {
public:
    BadgePlacementPolicy() = delete;

    struct Resolved {
        // The input badges, same count and order, pinned corners applied.
        std::vector<CodableBadge> badges;
        // The kinds whose badges took a pinned corner.
        BadgeKinds literalKinds;

        bool operator==(const Resolved&) const = default;
    };

    // Each badge of a registered kind that is pinned to a corner moves there, and its kind
    // becomes literal (even when the pin is the corner it declared); every other badge stays as
    // it is. Nothing is removed, reordered or merged.
    static Resolved apply(const std::vector<CodableBadge>& badges,
                          const BadgeKinds& registeredKinds,
                          const std::unordered_map<std::string, BadgePlacement>& placements);
};

} // namespace vorlane

template <> struct std::hash<vorlane::BadgePlacement> {
    std::size_t operator()(const vorlane::BadgePlacement& value) const { return value.hash(); }
};
