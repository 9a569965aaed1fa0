#include "Platform/Json/JsonStringList.h"

#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace vorlane::platform {

std::optional<std::string> stringListText(const std::vector<std::string>& texts) {
    try {
        return dumpCompact(nlohmann::json(texts));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> stringListOf(std::string_view text) {
    nlohmann::json document;
    try {
        document = JsonReader::parse(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!document.is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    texts.reserve(document.size());
    for (const auto& element : document) {
        if (!element.is_string()) {
            return std::nullopt;
        }
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

} // namespace vorlane::platform
