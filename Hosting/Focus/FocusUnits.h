// What Focus mode keeps on screen and how the bar shows it: the unit kept beside the focused
// application, the bundle identifiers a keep set resolves to, the visible set the add-to-set
// click grows, the never-hide list's stored text and the modifier of the add-to-set click.
// Everything here is pure.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Surface/ModifierSet.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// What stays on screen beside the focused application: the application alone, or every
// application of the first user group that holds it.
enum class FocusUnit { app, group };

enum class FocusAddModifier { off, option, control, shift, command };

std::string_view toString(FocusUnit unit);
std::string_view toString(FocusAddModifier modifier);
// The exact raw value ("app", "group"); any other text gives nothing.
std::optional<FocusUnit> parseFocusUnit(std::string_view raw);
std::optional<FocusAddModifier> parseFocusAddModifier(std::string_view raw);
// None for off; the modifier of the same name otherwise.
std::optional<ModifierSet> modifierSet(FocusAddModifier modifier);

// The application an item identity names: "bundle:" + id, "window:" + id + ":" + number or
// "group:app:" + id (the token split at every ":", empty parts kept); none otherwise and for an
// empty identifier.
std::optional<std::string> bundleIDOfIdentityToken(const ItemIdentity& identity);

namespace FocusUnitResolution {

// No focused application: `alwaysVisible` alone. app: it plus the focused one. group: it plus
// every application of the first group (in order) with a member of the focused application, or
// plus the focused one when no group holds it.
std::set<std::string> keptBundleIDs(FocusUnit unit,
                                    const std::optional<std::string>& focusedBundleID,
                                    const std::vector<std::vector<ItemIdentity>>& groups,
                                    const std::set<std::string>& alwaysVisible);
// "group:app:" + the one application the members name; none when they name none or several.
std::optional<ItemIdentity> resolvedApplicationIdentity(const std::vector<ItemIdentity>& members);
// A compact JSON array of the identifiers in ascending order.
std::string encodeExclusions(const std::set<std::string>& bundleIDs);
// A JSON array of strings, empty ones dropped; no text, text that is no such array (a single
// element of another kind included) gives the empty set.
std::set<std::string> decodeExclusions(const std::optional<std::string>& stored);

} // namespace FocusUnitResolution

namespace FocusVisibleSet {

std::set<std::string> reset();
// The set plus a present, non-empty identifier; otherwise the set unchanged.
std::set<std::string> adding(std::set<std::string> set, const std::optional<std::string>& bundleID);

} // namespace FocusVisibleSet

} // namespace vorlane
