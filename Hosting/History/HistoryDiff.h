// The short list of configuration areas that changed between two configurations, stored with
// each automatic version and shown as its caption.
#pragma once

#include "Engine/Configuration/ConfigSnapshot.h"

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
};

} // namespace vorlane
