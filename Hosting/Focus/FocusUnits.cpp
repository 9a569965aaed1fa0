// Focus mode's keep sets, visible set and never-hide list.
#include "Hosting/Focus/FocusUnits.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>
#include <utility>

namespace vorlane {

// Converts Focus mode's choices between enumerators and text, and computes sets of bundle
// identifiers from item identities. Every step that needs an item's application goes through
// bundleIDOfIdentityToken, so finding a group, expanding it and testing for a single application
// agree on what an item names. The functions keep no state between calls. Text that cannot be read
// ends as nullopt or an empty set.
std::string_view toString(FocusUnit unit) {
    return unit == FocusUnit::group ? "group" : "app";
}

std::string_view toString(FocusAddModifier modifier) {
    switch (modifier) {
    case FocusAddModifier::off:
        return "off";
    case FocusAddModifier::option:
        return "option";
    case FocusAddModifier::control:
        return "control";
    case FocusAddModifier::shift:
        return "shift";
    case FocusAddModifier::command:
        return "command";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast. With no default
    // case, a compiler can warn when a new enumerator is not handled.
    return "off";
}

std::optional<FocusUnit> parseFocusUnit(std::string_view raw) {
    for (const auto unit : {FocusUnit::app, FocusUnit::group}) {
        if (raw == toString(unit)) {
            return unit;
        }
    }
    return std::nullopt;
}

std::optional<FocusAddModifier> parseFocusAddModifier(std::string_view raw) {
    // Comparing with toString keeps each spelling in one place. A new enumerator must join this
    // list too, or its text parses to nullopt.
    for (const auto modifier :
         {FocusAddModifier::off, FocusAddModifier::option, FocusAddModifier::control,
          FocusAddModifier::shift, FocusAddModifier::command}) {
        if (raw == toString(modifier)) {
            return modifier;
        }
    }
    return std::nullopt;
}

std::optional<ModifierSet> modifierSet(FocusAddModifier modifier) {
    switch (modifier) {
    // Off is nullopt rather than an empty modifier set, so a caller can tell it from a click with
    // no modifier held.
    case FocusAddModifier::off:
        return std::nullopt;
    case FocusAddModifier::option:
        return ModifierSet::option;
    case FocusAddModifier::control:
        return ModifierSet::control;
    case FocusAddModifier::shift:
        return ModifierSet::shift;
    case FocusAddModifier::command:
        return ModifierSet::command;
    }
    return std::nullopt;
}

std::optional<std::string> bundleIDOfIdentityToken(const ItemIdentity& identity) {
    return namedApplication(identity);
}

namespace FocusUnitResolution {

std::set<std::string> keptBundleIDs(FocusUnit unit,
                                    const std::optional<std::string>& focusedBundleID,
                                    const std::vector<std::vector<ItemIdentity>>& groups,
                                    const std::set<std::string>& alwaysVisible) {
    auto kept = alwaysVisible;
    if (!focusedBundleID) {
        return kept;
    }
    // Inserted before the unit is looked at, so group mode still keeps the focused application
    // when no group holds it.
    kept.insert(*focusedBundleID);
    if (unit != FocusUnit::group) {
        return kept;
    }
    for (const auto& members : groups) {
        const bool holdsFocused =
            std::any_of(members.begin(), members.end(), [&](const ItemIdentity& member) {
                // The focused identifier is present by now, so a member that names no application
                // gives nullopt and cannot match.
                return bundleIDOfIdentityToken(member) == focusedBundleID;
            });
        if (!holdsFocused) {
            continue;
        }
        for (const auto& member : members) {
            if (auto bundle = bundleIDOfIdentityToken(member)) {
                kept.insert(std::move(*bundle));
            }
        }
        // Only the first match counts: with mail focused and the groups {mail, notes} and {mail,
        // maps}, notes is kept and maps is not.
        break;
    }
    return kept;
}

std::optional<ItemIdentity> resolvedApplicationIdentity(const std::vector<ItemIdentity>& members) {
    // The set folds duplicates, so "bundle:x" and "window:x:7" count as one application and give
    // "group:app:x". Members that name none are skipped and do not prevent a result.
    std::set<std::string> named;
    for (const auto& member : members) {
        if (auto bundle = bundleIDOfIdentityToken(member)) {
            named.insert(std::move(*bundle));
        }
    }
    if (named.size() != 1) {
        return std::nullopt;
    }
    return ItemIdentity{"group:app:" + *named.begin()};
}

std::string encodeExclusions(const std::set<std::string>& bundleIDs) {
    // A set iterates in plain string order already.
    nlohmann::json array = nlohmann::json::array();
    for (const auto& bundle : bundleIDs) {
        array.push_back(bundle);
    }
    try {
        return platform::dumpCompact(array);
    } catch (const std::exception&) {
        return "[]";
    }
}

std::set<std::string> decodeExclusions(const std::optional<std::string>& stored) {
    if (!stored) {
        return {};
    }
    try {
        const auto document = platform::JsonReader::parse(*stored);
        if (!document.is_array()) {
            return {};
        }
        std::set<std::string> result;
        for (const auto& element : document) {
            if (!element.is_string()) {
                // One element of another kind discards what was already gathered: ["x", 1] gives
                // the empty set, while ["x", ""] gives {"x"}.
                return {};
            }
            auto text = element.get<std::string>();
            if (!text.empty()) {
                result.insert(std::move(text));
            }
        }
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace FocusUnitResolution

namespace FocusVisibleSet {

std::set<std::string> reset() {
    return {};
}

std::set<std::string> adding(std::set<std::string> set,
                             const std::optional<std::string>& bundleID) {
    // The set arrives by value, so the caller's own copy changes only if it assigns the result.
    // Adding an identifier already present has no effect.
    if (bundleID && !bundleID->empty()) {
        set.insert(*bundleID);
    }
    return set;
}

} // namespace FocusVisibleSet

} // namespace vorlane
