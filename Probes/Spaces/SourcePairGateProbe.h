// Window items come from one of a pair of built-in sources, the plain window source or the
// grouped one, and the configuration picks the half. A disable of the picked half (the grouped
// source) on the Extensions page is recorded and must win over the picking: a grouping toggle and
// the load of a shipped preset that groups windows leave it off, its row stays listed, and
// enabling it again on the page makes it live at once. The check runs on a fixture bar with no
// windows; one readings line, then its verdict.
#pragma once

#include "Engine/Loading/ActivationStatus.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view sourcePairGateTag = "source-pair-gate";

namespace SourcePairGateChecks {

struct Reading {
    std::optional<ActivationStatus> disabledStatus;
    std::optional<ActivationStatus> statusAfterToggle;
    bool liveAfterToggle = false;
    std::optional<ActivationStatus> statusAfterPreset;
    bool liveAfterPreset = false;
    bool stillRecordedAsRow = false;
    std::optional<ActivationStatus> statusAfterEnable;
    bool liveAfterEnable = false;
};

// "nil", or "Optional(<case>)".
std::string statusText(const std::optional<ActivationStatus>& status);
// Off and not active through the toggle and the preset, listed, and live and active again once
// enabled.
bool passed(const Reading& reading);
// "SOURCE-PAIR-GATE: disabledStatus=... statusAfterToggle=... liveAfterToggle=... ...".
std::string line(const Reading& reading);

} // namespace SourcePairGateChecks

void runSourcePairEnableGateProbe(const ProbeRun& run);

} // namespace vorlane::probes
