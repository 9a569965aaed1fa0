// The notice render probe of a damaged configuration file.
#include "Probes/Stores/DamagedStoreNoticeRenderProbe.h"

#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeReport.h"

#include <exception>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view damagedNoticeTag = "DAMAGED-STORE-NOTICE";

} // namespace

StoreDamage handMadeConfigDamage(const fs::path& configPath, const fs::path& renamedPath) {
    const auto declaration = DamagedStoreDeclarations::configDeclaration(configPath);
    StoreDamage damage;
    damage.storeKey = declaration.storeKey;
    damage.subject = std::string(DamagedStoreDeclarations::configSubject);
    damage.consequence = declaration.consequence;
    damage.refusal = std::string(DamagedStoreDeclarations::shapeRefusal);
    damage.remedy = declaration.remedy;
    damage.fileURL = renamedPath;
    damage.wasPreserved = true;
    return damage;
}

std::optional<fs::path> noticeRevealTarget(const std::vector<StatusMenuNotice>& rows) {
    platform::assertMainThread("noticeRevealTarget");
    for (const auto& row : rows) {
        if (row.revealURL) {
            return row.revealURL;
        }
    }
    return std::nullopt;
}

void runDamagedStoreNoticeRenderProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const auto output = run.launch.variable(damagedStoreNoticePngVariable);
    if (!output) {
        report.endWith("UNMEASURED DAMAGED-STORE-NOTICE no PNG path given", 2);
        return;
    }
    const fs::path renamed(noticeProbeRenamedPath);
    StatusMenuNoticeFacts facts;
    facts.storeDamages.push_back(handMadeConfigDamage(fs::path(noticeProbeConfigPath), renamed));
    const auto rows = StatusMenuNoticeText::notices(facts);
    const auto png = noticeRowsImage(
        rows, [](const StatusMenuNotice& row) { return row.revealURL.has_value(); });
    if (!png) {
        report.endWith("FAIL DAMAGED-STORE-NOTICE PNG encode failed", 1);
        return;
    }
    try {
        platform::writeFileAtomically(fs::path(*output), *png);
    } catch (const std::exception& error) {
        report.endWith(std::string("FAIL DAMAGED-STORE-NOTICE write failed: ") + error.what(), 1);
        return;
    }
    const auto target = noticeRevealTarget(rows);
    // The rows are worth looking at only when one of them leads to the renamed file.
    const bool namesRenamed = target && *target == renamed;
    report.criterion("the-notice-reveals-the-renamed-file", namesRenamed,
                     "rows=" + std::to_string(rows.size()) +
                         " target=" + (target ? target->string() : std::string("none")));
    if (!namesRenamed) {
        report.endWith("FAIL DAMAGED-STORE-NOTICE the notice names no renamed file", 1);
        return;
    }
    report.endWith(std::string("OK ") + std::string(damagedNoticeTag) + " " +
                       std::to_string(rows.size()) + " rows written to " + *output +
                       ", Files row targets " + target->string(),
                   0);
}

} // namespace vorlane::probes
