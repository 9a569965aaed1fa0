// The never-hide list's rows.
#include "Hosting/Settings/FocusExclusionRows.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <utility>

namespace vorlane {

namespace FocusExclusionRows {

std::vector<SettingsListRow> rows(const std::vector<FocusExclusionCandidate>& running,
                                  const std::set<std::string>& excluded) {
    std::vector<std::pair<std::string, const FocusExclusionCandidate*>> sorted;
    sorted.reserve(running.size());
    for (const auto& candidate : running) {
        sorted.emplace_back(platform::lowercased(candidate.name), &candidate);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SettingsListRow> result;
    std::set<std::string> listed;
    for (const auto& [key, candidate] : sorted) {
        // Several processes of one application (two terminals) are one application to protect.
        if (listed.count(candidate->bundleID) > 0) {
            continue;
        }
        SettingsListRow row;
        row.id = candidate->bundleID;
        row.title = candidate->name;
        row.secondaryText = candidate->bundleID;
        row.isOn = excluded.count(candidate->bundleID) > 0;
        row.showsControl = true;
        result.push_back(std::move(row));
        listed.insert(candidate->bundleID);
    }
    for (const auto& bundle : excluded) {
        if (listed.count(bundle) > 0) {
            continue;
        }
        SettingsListRow row;
        row.id = bundle;
        row.title = bundle;
        row.tags = {SettingsListTag{std::string(notRunningTag), SettingsListTagTone::neutral}};
        row.isOn = true;
        row.showsControl = true;
        result.push_back(std::move(row));
    }
    return result;
}

std::set<std::string> toggled(std::set<std::string> set, const std::string& bundleID,
                              bool isExcluded) {
    if (isExcluded) {
        set.insert(bundleID);
    } else {
        set.erase(bundleID);
    }
    return set;
}

} // namespace FocusExclusionRows

} // namespace vorlane
