// The bar's sections in bar order, each with its justification, and the section that takes
// items whose placement names no known section.
#pragma once

#include "Engine/Layout/MainAlign.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace vorlane {

struct SectionSpec {
    // The section's name, matched against Placement::section.
    std::string affinity;
    MainAlign justify = MainAlign::start;

    bool operator==(const SectionSpec&) const = default;
};

struct SectionModel {
    std::vector<SectionSpec> sections;
    // Receives items placed in a section not listed (and every item when the list is empty).
    std::string intake;

    bool operator==(const SectionModel&) const = default;
};

// {"affinity": "...", "justify": {"center": {}}}; both required.
nlohmann::json toJson(const SectionSpec& value);
void fromJson(const platform::JsonReader& reader, SectionSpec& out);

// {"sections": [...], "intake": "..."}; both required.
nlohmann::json toJson(const SectionModel& value);
void fromJson(const platform::JsonReader& reader, SectionModel& out);

} // namespace vorlane
