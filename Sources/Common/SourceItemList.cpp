// Lists of source items in JSON.
#include "Sources/Common/SourceItemList.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Common/NestedEncoding.h"

#include <nlohmann/json.hpp>

#include <string>

namespace vorlane {

nlohmann::json toJson(const std::vector<SourceItem>& items) {
    nlohmann::json array = nlohmann::json::array();
    for (std::size_t index = 0; index < items.size(); ++index) {
        array.push_back(encodeNested(platform::CodingPathComponent::index(index),
                                     [&] { return toJson(items[index]); }));
    }
    return array;
}

void fromJson(const platform::JsonReader& reader, std::vector<SourceItem>& out) {
    out = decodeArray<SourceItem>(reader);
}

} // namespace vorlane
