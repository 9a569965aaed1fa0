/*
 * Encodes NoResult with object(), because an empty json value would be null.
 */
#include "Engine/Resolution/NoResult.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const NoResult&) {
    return nlohmann::json::object();
}

} // namespace vorlane
