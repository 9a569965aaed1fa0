// The short list of configuration areas that changed between two configurations, stored with
// each automatic version and shown as its caption.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"
#include "Hosting/Settings/SettingsField.h"

#include <string>
#include <vector>

namespace vorlane {

class HistoryDiff final {
public:
    HistoryDiff() = delete;

    static constexpr const char* initialSnapshotLabel = "initial snapshot";

    // Without a previous configuration the one label "initial snapshot"; otherwise the label of
    // each area whose value differs, in this order: "layout", "tower", "chrome strategy",
    // "chrome", "sections", "sources", "extension settings". Equal configurations give none.
    static std::vector<std::string> summarize(const ConfigSnapshot* from, const ConfigSnapshot& to);

    // Every setting whose value differs, is set in only one of the two, or is gone: the keys of
    // the settings bag of each strategy, source and extension that both configurations hold under
    // the same identifier, in the order of `to` and, within one bag, by key; then the chrome
    // record's numbers and flags, under the settings behind them. What has no setting of its own
    // in both (a strategy swapped for another, the record's other fields, the sections) is not
    // listed.
    static std::vector<SettingsField> changedSettings(const ConfigSnapshot& from,
                                                      const ConfigSnapshot& to);
};

} // namespace vorlane
