/*
 * Writes NoArgs through object(), since a default-constructed json would be null.
 */
#include "Engine/Resolution/NoArgs.h"

#include <nlohmann/json.hpp>

namespace vorlane {

nlohmann::json toJson(const NoArgs&) {
    return nlohmann::json::object();
}

} // namespace vorlane
