// What the settings history checks beside the running bar share: the bar material they edit
// through the settings coordinator, and how they print a setting that may hold nothing.
#pragma once

#include <optional>
#include <string>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

// A setting's value as the checks' details print it: the text, or "nil" when it holds nothing.
std::string nilText(const std::optional<std::string>& value);

// The material an edit gives the bar so that it changes something: "solid-system", or
// "liquidGlass" when the material already is "solid-system".
std::string materialEditTarget(const std::optional<std::string>& before);

// The bar's stored material ("material" of the materials extension); none when it holds none.
std::optional<std::string> materialValue(const BarController& bar);

} // namespace vorlane::probes
