// The fixture bar the panel surface probes drive: a full bar over empty service stand-ins, its
// stores private to a scratch folder that holds a copy of the stored configuration, built on the
// stage's screen (off every screen unless the launch allows on-screen running) and started.
#pragma once

#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Vorlane/Shell/ProbeLaunch.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The stored configuration the fixture copies: its bytes; none when there is no file (the
// fixture then starts on the defaults); unreadable when a file is there and cannot be read.
struct PanelFixtureSource {
    std::optional<std::vector<std::uint8_t>> bytes;
    bool unreadable = false;
};
PanelFixtureSource readPanelFixtureSource();

// "FAIL <tag> the developer's config.vorlanepreset could not be read as the fixture source".
std::string unreadableFixtureLine(std::string_view tag);

// The start of a panel check driven over a live controller: standard error says what it drives
// (`driving`) and whether a stored configuration is there; a stored file that does not read
// ends the report (FAIL, 1), and so does a refused evidence folder (UNMEASURED, 2). Otherwise
// the evidence folder `evidenceVariable` names, or a private one starting with `folderPrefix`.
std::optional<std::filesystem::path> beginPanelCheck(ProbeReport& report, const ProbeLaunch& launch,
                                                     std::string_view tag, std::string_view driving,
                                                     std::string_view evidenceVariable,
                                                     std::string_view folderPrefix);

// The started fixture bar, or why there is none: a scratch folder that could not be made is a
// refusal (status 2), a bar that could not be built a failure. The stores stay redirected
// while the bar lives; stopPanelFixtureBar undoes both.
struct PanelFixtureBar {
    std::shared_ptr<BarController> bar;
    bool refused = false;
};
// The scratch folder is a private "vorlane-probe-<name>-XXXXXX"; the Space "probe.space.<name>".
PanelFixtureBar startPanelFixtureBar(std::string_view name, const PanelFixtureSource& source);
void stopPanelFixtureBar(const std::shared_ptr<BarController>& bar);

} // namespace vorlane::probes
