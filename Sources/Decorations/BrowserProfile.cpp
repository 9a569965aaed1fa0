// The browser profile rules.
#include "Sources/Decorations/BrowserProfile.h"

#include "Platform/Text/UnicodeText.h"
#include "Sources/Decorations/DecorationSupport.h"

#include <algorithm>
#include <utility>

namespace vorlane::BrowserProfilePolicy {

CodableColor fallbackTint() {
    return DecorationColors::profileGrey;
}

std::vector<std::string> displayNames(const BrowserProfile& profile) {
    const std::string name = platform::trimmingHorizontalWhitespace(profile.name);
    const std::string account =
        platform::trimmingHorizontalWhitespace(profile.accountName.value_or(""));
    const std::string given =
        platform::trimmingHorizontalWhitespace(profile.accountGivenName.value_or(""));
    std::vector<std::string> names;
    if (!given.empty() && !name.empty()) {
        names.push_back(given + " (" + name + ")");
    }
    if (!account.empty() && !name.empty()) {
        names.push_back(account + " (" + name + ")");
    }
    if (!account.empty()) {
        names.push_back(account);
    }
    if (!given.empty()) {
        names.push_back(given);
    }
    if (!name.empty()) {
        names.push_back(name);
    }
    std::ranges::stable_sort(names, [](const std::string& a, const std::string& b) {
        return platform::graphemeCount(a) > platform::graphemeCount(b);
    });
    return names;
}

std::optional<BrowserProfile> profile(const std::string& windowTitle,
                                      const std::vector<BrowserProfile>& profiles) {
    const auto separator = windowTitle.rfind(" - ");
    if (separator == std::string::npos) {
        return std::nullopt;
    }
    const std::string named =
        platform::trimmingHorizontalWhitespace(std::string_view(windowTitle).substr(separator + 3));
    if (named.empty()) {
        return std::nullopt;
    }
    for (const auto& candidate : profiles) {
        for (const auto& displayName : displayNames(candidate)) {
            if (platform::canonicallyEqual(displayName, named)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

std::optional<BrowserProfileMark> mark(const std::string& windowTitle,
                                       const std::vector<BrowserProfile>& profiles) {
    if (profiles.size() < minimumProfilesForABadge) {
        return std::nullopt;
    }
    const auto found = profile(windowTitle, profiles);
    if (!found) {
        return std::nullopt;
    }
    std::string letters = initials(found->name);
    if (letters.empty()) {
        return std::nullopt;
    }
    return BrowserProfileMark{std::move(letters), found->highlightColor.value_or(fallbackTint())};
}

std::string initials(const std::string& profileName) {
    const auto words = platform::splitAtWhitespace(profileName);
    if (words.empty()) {
        return {};
    }
    if (words.size() == 1) {
        const std::string& word = words.front();
        return platform::uppercased(
            platform::graphemeCount(word) > 2 ? platform::graphemePrefix(word, 1) : word);
    }
    return platform::uppercased(platform::graphemePrefix(words[0], 1) +
                                platform::graphemePrefix(words[1], 1));
}

CodableColor color(std::int64_t packedARGB) {
    const auto bits = static_cast<std::uint32_t>(static_cast<std::uint64_t>(packedARGB));
    const auto channel = [bits](int shift) {
        return static_cast<double>((bits >> shift) & 0xFFu) / 255.0;
    };
    return CodableColor{channel(16), channel(8), channel(0), channel(24)};
}

} // namespace vorlane::BrowserProfilePolicy
