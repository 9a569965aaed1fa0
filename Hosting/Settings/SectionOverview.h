// The rows of the settings window's section overview: each bar section in bar order, who
// provides it, and whether it compacts under pressure (protected sections do not).
#pragma once

#include "Hosting/Interaction/SectionEntry.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct SectionOverviewRow {
    std::string affinity;
    std::string displayName;
    std::string provider;
    bool compacts = true;

    bool operator==(const SectionOverviewRow&) const = default;
};

namespace SectionOverview {

inline constexpr std::string_view builtInProviderLabel = "Built in";

// One row per affinity of `order` that names an entry (the first entry of an affinity counts):
// the provider is "Built in" for an entry without registrant, else the registrant's name from
// `providerNames`, or the registrant itself when the map lacks it.
std::vector<SectionOverviewRow> rows(const std::vector<std::string>& order,
                                     const std::vector<SectionEntry>& entries,
                                     const std::map<std::string, std::string>& providerNames,
                                     const std::set<std::string>& protectedSections);

} // namespace SectionOverview

} // namespace vorlane
