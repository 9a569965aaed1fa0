// Who decides whether a badge kind is drawn: another extension's settings, under a condition of
// its own, or a visibility row of the kind's own.
#pragma once

#include "Engine/Model/SettingsCondition.h"

#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class BadgeVisibilityDeclaration {
public:
    struct ClaimedBy {
        std::string extensionID;
        SettingsCondition condition; // the badge is drawn while it holds
        bool operator==(const ClaimedBy&) const = default;
    };
    struct OwnRow {
        bool operator==(const OwnRow&) const = default;
    };

    using Case = std::variant<ClaimedBy, OwnRow>;

    BadgeVisibilityDeclaration() : case_(OwnRow{}) {}

    static BadgeVisibilityDeclaration claimedBy(std::string extensionID,
                                                SettingsCondition condition) {
        return BadgeVisibilityDeclaration(ClaimedBy{std::move(extensionID), std::move(condition)});
    }
    static BadgeVisibilityDeclaration ownRow() { return BadgeVisibilityDeclaration(OwnRow{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case; for a claim, the same identifier (exact text) and an equal condition.
    bool operator==(const BadgeVisibilityDeclaration&) const = default;

private:
    explicit BadgeVisibilityDeclaration(Case value) : case_(std::move(value)) {}

    Case case_;
};

} // namespace vorlane
