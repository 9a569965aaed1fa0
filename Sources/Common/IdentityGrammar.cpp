// Building and parsing the window and group identity tokens and the traits that carry states and
// window counts.
#include "Sources/Common/IdentityGrammar.h"

#include "Platform/Text/NumberText.h"

namespace vorlane {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::optional<std::string> WindowIdentity::bundleID(std::string_view token) {
    if (!startsWith(token, prefix)) {
        return std::nullopt;
    }
    const std::string_view rest = token.substr(prefix.size());
    const auto lastColon = rest.rfind(':');
    if (lastColon == std::string_view::npos || lastColon == 0) {
        return std::nullopt;
    }
    return std::string(rest.substr(0, lastColon));
}

std::string GroupIdentity::spaceGroupToken(std::string_view spaceID) {
    return std::string(spaceGroupPrefix) + std::string(spaceID);
}

bool GroupIdentity::namesSpaceGroup(std::string_view token) {
    return startsWith(token, spaceGroupPrefix);
}

std::optional<std::string> GroupIdentity::userGroupID(std::string_view token) {
    if (!startsWith(token, userGroupPrefix)) {
        return std::nullopt;
    }
    return std::string(token.substr(userGroupPrefix.size()));
}

std::string GroupIdentity::userGroupToken(std::string_view id) {
    return std::string(userGroupPrefix) + std::string(id);
}

bool GroupIdentity::namesUserGroup(std::string_view token) {
    return startsWith(token, userGroupPrefix);
}

std::string GroupIdentity::frameID(std::string_view token) {
    if (startsWith(token, prefix)) {
        return "item.group." + std::string(token.substr(prefix.size()));
    }
    return "item." + std::string(token);
}

std::vector<std::string> SignifyTraits::stateKeys(const TextSet& traits) {
    std::vector<std::string> keys;
    for (const auto& trait : traits) {
        if (startsWith(trait, prefix)) {
            keys.push_back(trait.substr(prefix.size()));
        }
    }
    return keys;
}

std::string WindowCountTraits::trait(std::int64_t count) {
    return std::string(prefix) + std::to_string(count);
}

std::optional<std::int64_t> WindowCountTraits::count(const TextSet& traits) {
    for (const auto& trait : traits) {
        if (!startsWith(trait, prefix)) {
            continue;
        }
        std::string_view text = std::string_view(trait).substr(prefix.size());
        // A leading "+" is allowed; the integer reader takes only "-".
        if (!text.empty() && text.front() == '+') {
            text.remove_prefix(1);
            if (!text.empty() && text.front() == '-') {
                return std::nullopt;
            }
        }
        return platform::parseInt64(text);
    }
    return std::nullopt;
}

const TextSet& FileItemVerbs::all() {
    static const TextSet verbs{std::string(reveal), std::string(openWith), std::string(trash)};
    return verbs;
}

ItemIdentity trashItemIdentity() {
    return ItemIdentity{"type:trash"};
}

} // namespace vorlane
