// The status menu's rows about a damaged configuration file, drawn as an image so their wording
// and their reveal row can be looked at without damaging a real store: one report made by hand
// as the damage machinery records a file it renamed aside, its rows as labels on a
// window-coloured view, written as a PNG to the path the operator names.
#pragma once

#include "Hosting/Stores/StatusMenuNotice.h"
#include "Hosting/Stores/StoreDamage.h"
#include "Probes/Kit/NoticeRowsImage.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view damagedStoreNoticeVariable = "VORLANE_PROBE_DAMAGED_STORE_NOTICE";
inline constexpr std::string_view damagedStoreNoticePngVariable =
    "VORLANE_PROBE_DAMAGED_STORE_NOTICE_PNG";

// Neither is looked at on disk: the rows only name them.
inline constexpr std::string_view noticeProbeConfigPath =
    "/tmp/vorlane-probe-notice/config.vorlanepreset";
inline constexpr std::string_view noticeProbeRenamedPath =
    "/tmp/vorlane-probe-notice/config (unreadable).vorlanepreset";

// The report of a configuration at `configPath` that was renamed aside to `renamedPath`.
StoreDamage handMadeConfigDamage(const std::filesystem::path& configPath,
                                 const std::filesystem::path& renamedPath);

// The file of the first row, in order, that reveals one; none when no row does.
std::optional<std::filesystem::path> noticeRevealTarget(const std::vector<StatusMenuNotice>& rows);

void runDamagedStoreNoticeRenderProbe(const ProbeRun& run);

} // namespace vorlane::probes
