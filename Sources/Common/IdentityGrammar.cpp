// The traits that carry states and window counts.
#include "Sources/Common/IdentityGrammar.h"

#include "Platform/Text/NumberText.h"

namespace vorlane {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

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
