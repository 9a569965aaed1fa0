// Building and parsing the identity forms and the application trait.
#include "Engine/Model/ItemIdentityForms.h"

#include <charconv>
#include <limits>
#include <vector>

namespace vorlane {

namespace {

// The text after `prefix` when `text` begins with it.
std::optional<std::string_view> after(std::string_view text, std::string_view prefix) {
    if (!text.starts_with(prefix)) {
        return std::nullopt;
    }
    // The result is a view into `text`, so callers that keep it copy it into a string first.
    return text.substr(prefix.size());
}

// The same as a string of its own, possibly empty.
std::optional<std::string> remainder(std::string_view text, std::string_view prefix) {
    const auto rest = after(text, prefix);
    return rest ? std::optional<std::string>(*rest) : std::nullopt;
}

// "prefix" and the value, unchecked.
std::string joined(std::string_view prefix, std::string_view value) {
    return std::string(prefix) + std::string(value);
}

// The token split at every ":", empty fields kept unless `keepEmpty` is false.
std::vector<std::string_view> fields(std::string_view text, bool keepEmpty = true) {
    // The parts are views into `text` as well. "a::b" gives "a", "" and "b", a trailing ":" gives
    // a last empty part, and an empty text gives one empty part when empties are kept.
    std::vector<std::string_view> parts;
    for (;;) {
        const auto colon = text.find(':');
        // Without a colon the count is npos, which takes all that is left as the last part.
        const auto part = text.substr(0, colon);
        if (keepEmpty || !part.empty()) {
            parts.push_back(part);
        }
        if (colon == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(colon + 1);
    }
}

// Decimal digits only, no sign, within 32 bits.
std::optional<std::uint32_t> decimal32(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // Parsed in 64 bits so that 4294967296, one past the 32-bit maximum, is read and then refused
    // by the range check; digits too many even for 64 bits come back as an error. Leading zeros
    // pass: "007" gives 7.
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() ||
        value > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

} // namespace

std::string AppTrait::make(std::string_view bundleID) {
    return joined(prefix, bundleID);
}

std::optional<std::string> AppTrait::bundleID(std::string_view trait) {
    return remainder(trait, prefix);
}

std::optional<std::string> AppTrait::bundleID(const TextSet& traits) {
    for (const auto& trait : traits) {
        // Tests presence, not length: a bare "app:" trait ends the search with an empty
        // identifier.
        if (auto found = bundleID(std::string_view(trait))) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<std::string> AppTrait::find(const TextSet& traits) {
    for (const auto& trait : traits) {
        if (trait.starts_with(prefix)) {
            return trait;
        }
    }
    return std::nullopt;
}

// The owner goes in unchecked. One that holds ":" still makes a token, which `bundleID` can read
// back but `parse` refuses.
std::string WindowIdentity::token(std::string_view ownerBundleID, std::uint32_t windowNumber) {
    std::string text(prefix);
    text += ownerBundleID;
    text += ':';
    text += std::to_string(windowNumber);
    return text;
}

ItemIdentity WindowIdentity::identity(std::string_view ownerBundleID, std::uint32_t windowNumber) {
    return ItemIdentity{token(ownerBundleID, windowNumber)};
}

std::optional<WindowIdentityParts> WindowIdentity::parse(std::string_view token) {
    const auto parts = fields(token);
    // "window:a:7" passes. "window:a:b:7" has four parts and "window::7" an empty owner, so both
    // are refused.
    if (parts.size() != 3 || parts[0] != "window" || parts[1].empty()) {
        return std::nullopt;
    }
    const auto number = decimal32(parts[2]);
    if (!number) {
        return std::nullopt;
    }
    return WindowIdentityParts{std::string(parts[1]), *number};
}

std::optional<std::string> WindowIdentity::bundleID(std::string_view token) {
    const auto rest = after(token, prefix);
    if (!rest) {
        return std::nullopt;
    }
    // Searching from the end leaves colons inside the owner alone: "window:a:b:7" gives "a:b".
    // Position 0 means an empty owner, as in "window::7".
    const auto lastColon = rest->rfind(':');
    if (lastColon == std::string_view::npos || lastColon == 0) {
        return std::nullopt;
    }
    return std::string(rest->substr(0, lastColon));
}

std::optional<std::uint32_t> WindowIdentity::captureNumber(std::string_view token) {
    // Dropping empty parts lets "window:a::7" and "window:a:7:" both give 7, though `parse`
    // refuses them. "window::7" is left with two parts and gives nothing.
    const auto parts = fields(token, false);
    if (parts.size() < 3 || parts.front() != "window") {
        return std::nullopt;
    }
    return decimal32(parts.back());
}

ItemIdentity BundleIdentity::make(std::string_view bundleID) {
    return ItemIdentity{joined(prefix, bundleID)};
}

std::optional<std::string> BundleIdentity::bundleID(std::string_view token) {
    const auto rest = after(token, prefix);
    // Unlike the trait and group readers, which return an empty text for a bare prefix, this one
    // treats "bundle:" alone as naming no application.
    if (!rest || rest->empty()) {
        return std::nullopt;
    }
    return std::string(*rest);
}

std::string GroupIdentity::appGroupToken(std::string_view bundleID) {
    return joined(appGroupPrefix, bundleID);
}

std::optional<std::string> GroupIdentity::appGroupBundleID(std::string_view token) {
    return remainder(token, appGroupPrefix);
}

std::string GroupIdentity::spaceGroupToken(std::string_view spaceID) {
    return joined(spaceGroupPrefix, spaceID);
}

bool GroupIdentity::namesSpaceGroup(std::string_view token) {
    // Only the prefix is tested, so a bare "group:space:" counts too.
    return token.starts_with(spaceGroupPrefix);
}

std::optional<std::string> GroupIdentity::userGroupID(std::string_view token) {
    return remainder(token, userGroupPrefix);
}

std::string GroupIdentity::userGroupToken(std::string_view id) {
    return joined(userGroupPrefix, id);
}

bool GroupIdentity::namesUserGroup(std::string_view token) {
    return token.starts_with(userGroupPrefix);
}

std::string GroupIdentity::frameID(std::string_view token) {
    // "group:app:x" becomes "item.group.app:x", while "bundle:x" becomes "item.bundle:x".
    if (const auto rest = after(token, prefix)) {
        return "item.group." + std::string(*rest);
    }
    return "item." + std::string(token);
}

std::optional<std::string> namedApplication(const ItemIdentity& identity) {
    const auto parts = fields(identity.token);
    std::string_view found;
    // The part counts are exact, so an identifier that holds ":" matches no shape: "bundle:a:b"
    // has three parts and gives none here, while `BundleIdentity::bundleID` answers "a:b" for it.
    if (parts.size() == 2 && parts[0] == "bundle") {
        found = parts[1];
    } else if (parts.size() == 3 && parts[0] == "window") {
        found = parts[1];
    } else if (parts.size() == 3 && parts[0] == "group" && parts[1] == "app") {
        found = parts[2];
    }
    // One test covers both cases: `found` stays empty when no shape matched, and is empty when the
    // matching shape has an empty identifier.
    if (found.empty()) {
        return std::nullopt;
    }
    return std::string(found);
}

} // namespace vorlane
