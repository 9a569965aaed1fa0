// The JSON form of a decoration request.
#include "Hosting/RunnerLink/DecorationRequest.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

// Writing each member may throw EncodingError, and then no object is returned.
nlohmann::json toJson(const DecorationRequest& value) {
    nlohmann::json object = nlohmann::json::object();
    object["attributes"] = toJson(value.attributes);
    object["facts"] = toJson(value.facts);
    return object;
}

void fromJson(const platform::JsonReader& reader, DecorationRequest& out) {
    // Both members are decoded before out is assigned, so a failing one leaves out as it was;
    // braces evaluate in order, so attributes fails first.
    DecorationRequest request{decodeMember<RenderAttributes>(reader, "attributes"),
                              decodeMember<ItemFacts>(reader, "facts")};
    out = std::move(request);
}

} // namespace vorlane
