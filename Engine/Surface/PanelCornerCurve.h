// The shape of the panel's rounded corners: quarter circles, or continuous (smooth) curves.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class PanelCornerCurve { circular, continuous };

// "circular" or "continuous".
const std::string& toString(PanelCornerCurve value);
// Exactly one of the two texts (letter case counts), else nullopt.
std::optional<PanelCornerCurve> parsePanelCornerCurve(std::string_view text);
// Both cases, in declaration order.
const std::vector<PanelCornerCurve>& allPanelCornerCurves();

// The text as a JSON string. Reading is strict: a string other than the two texts fails with
// dataCorrupted, any other JSON type with typeMismatch. (The chrome record reads its own key more
// leniently.)
nlohmann::json toJson(PanelCornerCurve value);
void fromJson(const platform::JsonReader& reader, PanelCornerCurve& out);

} // namespace vorlane
