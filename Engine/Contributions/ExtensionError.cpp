// Construction of extension errors and their diagnostic text for logs.
#include "Engine/Contributions/ExtensionError.h"

namespace vorlane {

namespace {

// Turns each broken-rule case into an exception whose log text is built once, at construction. The
// static factories are the way in, since the constructor is private: each wraps its argument in
// the matching case struct, and the constructor stores it and visits it with this functor.
// std::visit needs an overload for every alternative, so a case added to the variant in the header
// does not compile until it has one here.
struct Diagnostic {
    std::string operator()(const ExtensionError::DuplicateSourceID& c) const {
        return "duplicateSourceID(" + c.sourceID + ")";
    }
    std::string operator()(const ExtensionError::DuplicateCommandID& c) const {
        return "duplicateCommandID(" + c.commandID + ")";
    }
    std::string operator()(const ExtensionError::CommandIDPrefixViolation& c) const {
        return "commandIDPrefixViolation(" + c.commandID + ")";
    }
    std::string operator()(const ExtensionError::DecorationIDPrefixViolation& c) const {
        return "decorationIDPrefixViolation(" + c.decorationID + ")";
    }
    std::string operator()(const ExtensionError::UndeclaredContribution& c) const {
        // The one payload that is not already a string, hence toString.
        return "undeclaredContribution(" + toString(c.kind) + ")";
    }
    std::string operator()(const ExtensionError::DuplicateServiceKey& c) const {
        return "duplicateServiceKey(" + c.key + ")";
    }
    std::string operator()(const ExtensionError::DuplicateBadgeKind& c) const {
        return "duplicateBadgeKind(" + c.badgeKind + ")";
    }
    std::string operator()(const ExtensionError::BadgeKindOwnerViolation& c) const {
        return "badgeKindOwnerViolation(" + c.badgeKind + ")";
    }
    // This case has no payload, so its text has no parentheses.
    std::string operator()(const ExtensionError::LayoutManagerAlreadyRegistered&) const {
        return "layoutManagerAlreadyRegistered";
    }
};

} // namespace

// Relies on case_ being declared before diagnostic_: the visit must read the stored case, since
// value has been moved from. A duplicate source "app.vorlane.x" yields
// "ExtensionError.duplicateSourceID(app.vorlane.x)". Storing the text lets what() return a pointer
// without allocating; the pointer is valid only as long as the exception object.
ExtensionError::ExtensionError(Case value)
    : case_(std::move(value)), diagnostic_("ExtensionError." + std::visit(Diagnostic{}, case_)) {}

ExtensionError ExtensionError::duplicateSourceID(std::string sourceID) {
    return ExtensionError(DuplicateSourceID{std::move(sourceID)});
}

ExtensionError ExtensionError::duplicateCommandID(std::string commandID) {
    return ExtensionError(DuplicateCommandID{std::move(commandID)});
}

ExtensionError ExtensionError::commandIDPrefixViolation(std::string commandID) {
    return ExtensionError(CommandIDPrefixViolation{std::move(commandID)});
}

ExtensionError ExtensionError::decorationIDPrefixViolation(std::string decorationID) {
    return ExtensionError(DecorationIDPrefixViolation{std::move(decorationID)});
}

ExtensionError ExtensionError::undeclaredContribution(ContributionKind kind) {
    return ExtensionError(UndeclaredContribution{kind});
}

ExtensionError ExtensionError::duplicateServiceKey(std::string key) {
    return ExtensionError(DuplicateServiceKey{std::move(key)});
}

ExtensionError ExtensionError::duplicateBadgeKind(std::string badgeKind) {
    return ExtensionError(DuplicateBadgeKind{std::move(badgeKind)});
}

ExtensionError ExtensionError::badgeKindOwnerViolation(std::string badgeKind) {
    return ExtensionError(BadgeKindOwnerViolation{std::move(badgeKind)});
}

ExtensionError ExtensionError::layoutManagerAlreadyRegistered() {
    return ExtensionError(LayoutManagerAlreadyRegistered{});
}

} // namespace vorlane
