// The Space preview checks' fixture and readings.
#include "Probes/Members/SpacePreviewFixture.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Grouping/GroupingSettingsExtension.h"

#include <algorithm>

namespace vorlane::probes {

// Supplies a home and an away Space as two recording doubles, with the lookups and record readings
// that judge a bar built on them. The window double asks the Space double for the current Space's
// windows at each call, so its answer follows the Space that is current then. Callers build the
// services, make a bar from them, end early if the configuration can't show previews, and then
// find the container. The records live in the doubles and pile up until cleared.
TwoSpaceServices twoSpaceServices(std::vector<WindowInfo> home, std::vector<WindowInfo> away) {
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(homeSpace);
    // Copied here because the same list is moved into the window service below; moving it twice
    // would leave one of the two empty.
    spaces->rosterBySpace[std::string(homeSpace)] = home;
    spaces->rosterBySpace[std::string(awaySpace)] = std::move(away);
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = std::move(home);
    // A weak pointer lets the provider sit inside the window service without keeping the Space
    // service alive. Once that service is gone, the provider answers with an empty list.
    std::weak_ptr<DragProbeSpaceService> weakSpaces = spaces;
    windows->spaceAwareProvider = [weakSpaces] {
        const auto held = weakSpaces.lock();
        return held ? held->windows(held->currentSpaceID) : std::vector<WindowInfo>{};
    };
    return {std::move(windows), std::move(spaces)};
}

// True means the run is over: the bar is stopped, the stores are restored and the report is
// finished, so the caller must return at once. A null bar gives false and is left to the caller.
bool endedUnconfigured(const std::shared_ptr<BarController>& bar, ProbeReport& report,
                       const ProbeOutput& output, std::string_view tag) {
    const auto reason = bar ? spacePreviewUnconfigured(*bar) : std::nullopt;
    if (!reason) {
        return false;
    }
    // Stopping and restoring come before the report is finished, since the finished run ends the
    // process and later steps might not happen.
    probeBarStopper(bar)();
    if (output.restoreStores) {
        output.restoreStores();
    }
    report.finishUnmeasured(tag, *reason);
    return true;
}

TwoSpaceServices twoSpaceWindows() {
    return twoSpaceServices(
        {makeDragProbeWindow("home.a", "HOME-A"), makeDragProbeWindow("home.b", "HOME-B")},
        {makeDragProbeWindow("away.a", "AWAY-A"), makeDragProbeWindow("away.b", "AWAY-B")});
}

// An empty result means that previews can be measured; otherwise the text is the reason they
// can't.
std::optional<std::string> spacePreviewUnconfigured(const BarController& bar) {
    const auto configuration = inspection::liveConfiguration(bar);
    // Without a live configuration the source list is empty, none_of is true, and the bar counts
    // as unconfigured.
    const auto& sources =
        configuration ? configuration->config.sources : std::vector<SourceSelection>{};
    // The live configuration names the Space switcher by its extension, a stored one by its
    // source.
    if (std::none_of(sources.begin(), sources.end(), [](const SourceSelection& source) {
            return source.id == builtin::spacesSource || source.id == builtin::spaces;
        })) {
        return "the configuration names no Spaces source (" + builtin::spacesSource + ")";
    }
    const auto choice = inspection::storedSetting(
        bar, builtin::groupingSettings,
        std::string(GroupingSettingsExtension::groupingChoiceSettingsKey));
    // Only a stored choice of no grouping stops the run; with nothing stored the check passes.
    if (choice && *choice == GroupingSettingsExtension::ungroupedToken) {
        return "the configuration's automatic grouping is none";
    }
    return std::nullopt;
}

// Every member must belong to the given set, so a view that mixes in a home window is passed over.
// A view showing two of three away windows still matches.
std::optional<inspection::ItemViewReading>
previewContainerOver(const BarController& bar, const std::set<std::string>& identities) {
    for (auto& view : inspection::itemViews(bar)) {
        // The emptiness test is needed because all_of is true for no members: without it the first
        // plain item would be taken for the container.
        if (!view.members.empty() &&
            std::all_of(view.members.begin(), view.members.end(),
                        [&](const auto& member) { return identities.contains(member.identity); })) {
            return std::move(view);
        }
    }
    return std::nullopt;
}

// Looser than the lookup above: one matching member is enough, whatever else the view holds. The
// first match in view order wins.
std::optional<inspection::ItemViewReading> containerShowing(const BarController& bar,
                                                            const std::string& identity) {
    for (auto& view : inspection::itemViews(bar)) {
        if (std::any_of(view.members.begin(), view.members.end(),
                        [&](const auto& member) { return member.identity == identity; })) {
            return std::move(view);
        }
    }
    return std::nullopt;
}

std::string topLevelIdentities(const BarController& bar) {
    std::vector<std::string> identities;
    for (const auto& view : inspection::itemViews(bar)) {
        identities.push_back(view.identity);
    }
    return joinedTexts(identities, ",");
}

// Both lists are written out in recorded order, so a repeated switch appears twice in the text.
std::string recordText(const TwoSpaceServices& services) {
    std::vector<std::string> raised;
    for (const auto& identity : services.windows->raised) {
        raised.push_back(identity.token);
    }
    return "switches=" + quotedTexts(services.spaces->switchRequests) +
           " raised=" + quotedTexts(raised);
}

// Comparing whole lists checks number and target together: no request, a second one, or one to the
// home Space all give false.
bool switchedAwayOnce(const DragProbeSpaceService& spaces) {
    return spaces.switchRequests == std::vector<std::string>{std::string(awaySpace)};
}

// Empties the two records only; the rosters and the current Space stay as they are.
void clearRecords(const TwoSpaceServices& services) {
    services.spaces->switchRequests.clear();
    services.windows->raised.clear();
}

} // namespace vorlane::probes
