// The forms identity tokens and the application trait take, each with its one builder and its
// parsers: a window ("window:" + owner application + ":" + window number), a kept application
// ("bundle:" + application), the groups ("group:" + key, among them "group:app:",
// "group:space:" and "group:usergroup:"), and the "app:" trait that names an item's
// application. Everything here is pure; anything that reads or writes these strings goes
// through it.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

// The trait every application and window item carries: "app:" and the bundle identifier.
namespace AppTrait {

inline constexpr std::string_view prefix = "app:";

// "app:" and the bundle identifier, unchecked.
std::string make(std::string_view bundleID);
// The text after "app:" (possibly empty); absent for a trait that does not begin with it.
std::optional<std::string> bundleID(std::string_view trait);
// The bundle identifier of the first trait, in the set's own order, that begins with "app:".
std::optional<std::string> bundleID(const TextSet& traits);
// The first trait, in the set's own order, that begins with "app:", whole.
std::optional<std::string> find(const TextSet& traits);

} // namespace AppTrait

struct WindowIdentityParts {
    std::string ownerBundleID;
    std::uint32_t windowNumber = 0;

    bool operator==(const WindowIdentityParts&) const = default;
};

namespace WindowIdentity {

inline constexpr std::string_view prefix = "window:";

// "window:", the owner's bundle identifier, ":" and the window number in decimal.
std::string token(std::string_view ownerBundleID, std::uint32_t windowNumber);
ItemIdentity identity(std::string_view ownerBundleID, std::uint32_t windowNumber);
// The window a token names, as the window services act on it: exactly three ":"-separated
// parts (empty ones kept), "window", a non-empty bundle identifier (so one that holds ":" is
// refused) and a decimal 32-bit window number.
std::optional<WindowIdentityParts> parse(std::string_view token);
// The owner as grouping reads it: everything between the prefix and the last ":", which may
// itself hold ":"; the number is not read. Absent for another prefix, for no ":" after the
// prefix, and for an empty bundle identifier.
std::optional<std::string> bundleID(std::string_view token);
// The number a capture takes, the loosest reading: the token split at ":" with empty parts
// dropped, at least three parts, the first "window" and the last a decimal 32-bit number.
std::optional<std::uint32_t> captureNumber(std::string_view token);

} // namespace WindowIdentity

// What keeping an application on the bar pins: "bundle:" and the bundle identifier.
namespace BundleIdentity {

inline constexpr std::string_view prefix = "bundle:";

ItemIdentity make(std::string_view bundleID);
// The text after "bundle:" when the token begins with it and the rest is not empty.
std::optional<std::string> bundleID(std::string_view token);

} // namespace BundleIdentity

namespace GroupIdentity {

inline constexpr std::string_view prefix = "group:";
inline constexpr std::string_view appGroupPrefix = "group:app:";
inline constexpr std::string_view spaceGroupPrefix = "group:space:";
inline constexpr std::string_view userGroupPrefix = "group:usergroup:";

// "group:app:" and the bundle identifier, unchecked.
std::string appGroupToken(std::string_view bundleID);
// The text after "group:app:" (possibly empty), or absent for any other token.
std::optional<std::string> appGroupBundleID(std::string_view token);
// "group:space:" and the identifier, unchecked.
std::string spaceGroupToken(std::string_view spaceID);
bool namesSpaceGroup(std::string_view token);
// The text after "group:usergroup:" (possibly empty), or absent for any other token.
std::optional<std::string> userGroupID(std::string_view token);
// "group:usergroup:" and the identifier, unchecked.
std::string userGroupToken(std::string_view id);
bool namesUserGroup(std::string_view token);
// The item identifier a group producer gives the item it builds for a token: "item.group." and
// the rest of a "group:" token, otherwise "item." and the whole token.
std::string frameID(std::string_view token);

} // namespace GroupIdentity

// The application an identity names, read field by field (the token split at every ":", empty
// fields kept): "bundle:" + id, "window:" + id + ":" + number, or "group:app:" + id; none for
// every other shape and for an empty identifier. The window's number is not read.
std::optional<std::string> namedApplication(const ItemIdentity& identity);

} // namespace vorlane
