// The error every registry an extension reaches may throw: which rule was broken, with the
// identifier or kind involved. It carries no sentence for the user; callers word that.
#pragma once

#include "Engine/Contributions/ContributionKind.h"

#include <exception>
#include <string>
#include <utility>
#include <variant>

namespace vorlane {

class ExtensionError : public std::exception {
public:
    struct DuplicateSourceID {
        std::string sourceID;
        bool operator==(const DuplicateSourceID&) const = default;
    };
    struct DuplicateCommandID {
        std::string commandID;
        bool operator==(const DuplicateCommandID&) const = default;
    };
    struct CommandIDPrefixViolation {
        std::string commandID;
        bool operator==(const CommandIDPrefixViolation&) const = default;
    };
    struct DecorationIDPrefixViolation {
        std::string decorationID;
        bool operator==(const DecorationIDPrefixViolation&) const = default;
    };
    struct UndeclaredContribution {
        ContributionKind kind;
        bool operator==(const UndeclaredContribution&) const = default;
    };
    struct DuplicateServiceKey {
        std::string key;
        bool operator==(const DuplicateServiceKey&) const = default;
    };
    struct DuplicateBadgeKind {
        std::string badgeKind;
        bool operator==(const DuplicateBadgeKind&) const = default;
    };
    struct BadgeKindOwnerViolation {
        std::string badgeKind;
        bool operator==(const BadgeKindOwnerViolation&) const = default;
    };
    struct LayoutManagerAlreadyRegistered {
        bool operator==(const LayoutManagerAlreadyRegistered&) const = default;
    };

    // The cases in declaration order.
    using Case =
        std::variant<DuplicateSourceID, DuplicateCommandID, CommandIDPrefixViolation,
                     DecorationIDPrefixViolation, UndeclaredContribution, DuplicateServiceKey,
                     DuplicateBadgeKind, BadgeKindOwnerViolation, LayoutManagerAlreadyRegistered>;

    static ExtensionError duplicateSourceID(std::string sourceID);
    static ExtensionError duplicateCommandID(std::string commandID);
    static ExtensionError commandIDPrefixViolation(std::string commandID);
    static ExtensionError decorationIDPrefixViolation(std::string decorationID);
    static ExtensionError undeclaredContribution(ContributionKind kind);
    static ExtensionError duplicateServiceKey(std::string key);
    static ExtensionError duplicateBadgeKind(std::string badgeKind);
    static ExtensionError badgeKindOwnerViolation(std::string badgeKind);
    static ExtensionError layoutManagerAlreadyRegistered();

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // Same case and equal payload.
    bool operator==(const ExtensionError& other) const { return case_ == other.case_; }

    // For logs only: the case name and its payload, e.g. "duplicateSourceID(app.vorlane.x)".
    const char* what() const noexcept override { return diagnostic_.c_str(); }

private:
    explicit ExtensionError(Case value);

    Case case_;
    std::string diagnostic_;
};

} // namespace vorlane
