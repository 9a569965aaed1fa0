#include "Hosting/Settings/SectionOverview.h"

#include <unordered_map>

namespace vorlane {

std::vector<SectionOverviewRow>
SectionOverview::rows(const std::vector<std::string>& order,
                      const std::vector<SectionEntry>& entries,
                      const std::map<std::string, std::string>& providerNames,
                      const std::set<std::string>& protectedSections) {
    std::unordered_map<std::string, const SectionEntry*> byAffinity;
    for (const auto& entry : entries) {
        byAffinity.try_emplace(entry.affinity, &entry);
    }
    std::vector<SectionOverviewRow> result;
    for (const auto& affinity : order) {
        const auto found = byAffinity.find(affinity);
        if (found == byAffinity.end()) {
            continue;
        }
        const auto& entry = *found->second;
        std::string provider(builtInProviderLabel);
        if (entry.registrant) {
            const auto name = providerNames.find(*entry.registrant);
            provider = name != providerNames.end() ? name->second : *entry.registrant;
        }
        result.push_back(SectionOverviewRow{affinity, entry.displayName, std::move(provider),
                                            !protectedSections.contains(affinity)});
    }
    return result;
}

} // namespace vorlane
