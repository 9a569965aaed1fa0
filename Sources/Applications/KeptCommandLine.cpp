// The command line kept with a pin, as a JSON list in one of the pin's item preferences.
#include "Sources/Applications/KeptCommandLine.h"

#include "Engine/Model/ContextKey.h"
#include "Platform/Json/JsonStringList.h"

namespace vorlane::KeptCommandLine {

std::optional<std::string> encode(const std::vector<std::string>& arguments) {
    return platform::stringListText(arguments);
}

std::optional<std::vector<std::string>> decode(std::string_view text) {
    auto arguments = platform::stringListOf(text);
    if (!arguments || arguments->empty() || arguments->front().empty()) {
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
    preferences.setValue(arguments ? encode(*arguments) : std::nullopt, preferenceName, sourceID,
                         pin, ContextKey{});
}

} // namespace vorlane::KeptCommandLine
