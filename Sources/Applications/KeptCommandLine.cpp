// The command line kept with a pin, as a JSON list in one of the pin's item preferences.
#include "Sources/Applications/KeptCommandLine.h"

#include "Engine/Model/ContextKey.h"

#include <nlohmann/json.hpp>

namespace vorlane::KeptCommandLine {

std::string encode(const std::vector<std::string>& arguments) {
    return nlohmann::json(arguments).dump();
}

std::optional<std::vector<std::string>> decode(std::string_view text) {
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_array() || parsed.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    for (const auto& argument : parsed) {
        if (!argument.is_string()) {
            return std::nullopt;
        }
        arguments.push_back(argument.get<std::string>());
    }
    if (arguments.front().empty()) {
        return std::nullopt;
    }
    return arguments;
}

std::optional<std::vector<std::string>> kept(const ItemPreferenceStore& preferences,
                                             std::string_view sourceID, const ItemIdentity& pin) {
    const auto stored = preferences.value(preferenceName, sourceID, pin, ContextKey{});
    return stored ? decode(*stored) : std::nullopt;
}

void keep(ItemPreferenceStore& preferences, std::string_view sourceID, const ItemIdentity& pin,
          const std::optional<std::vector<std::string>>& arguments) {
    preferences.setValue(arguments ? std::optional(encode(*arguments)) : std::nullopt,
                         preferenceName, sourceID, pin, ContextKey{});
}

} // namespace vorlane::KeptCommandLine
