// The tower item checks.
#include "Probes/Spaces/TowerProbes.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/NoArgs.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Windows/WindowSource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace vorlane::probes {

namespace TowerChecks {

namespace {

std::string quotedLabel(const std::string& label) {
    return "\"" + label + "\"";
}

std::vector<std::string> sortedTexts(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<std::string> textsOf(const TextSet& set) {
    return {set.begin(), set.end()};
}

std::string countList(const std::vector<int>& counts) {
    std::string text = "[";
    for (std::size_t index = 0; index < counts.size(); ++index) {
        text += (index ? ", " : "") + std::to_string(counts[index]);
    }
    return text + "]";
}

} // namespace

std::string composedLabel(const SourceItem& item) {
    const auto* composed = item.render.as<RenderSpec::Composed>();
    return composed && composed->attributes.label ? *composed->attributes.label : std::string();
}

int composedBadgeCount(const SourceItem& item) {
    const auto* composed = item.render.as<RenderSpec::Composed>();
    return composed ? static_cast<int>(composed->attributes.badges.size()) : 0;
}

Verdict signifier(const SourceItem& towerItem) {
    const auto states = sortedTexts(SignifyTraits::stateKeys(towerItem.traits));
    const auto traits = sortedTexts(textsOf(towerItem.traits));
    return {!states.empty(), "states=" + quotedTexts(states) + " traits=" + quotedTexts(traits)};
}

Verdict title(const SourceItem& towerItem, std::string_view expectedLabel,
              std::string_view expectedToken) {
    const std::string label = composedLabel(towerItem);
    const bool tokenMatches = towerItem.identity.token == expectedToken;
    return {tokenMatches && label == expectedLabel,
            "label=" + quotedLabel(label) + " expected=" + quotedLabel(std::string(expectedLabel)) +
                " token=" + towerItem.identity.token + " tokenMatches=" + truthText(tokenMatches)};
}

Verdict tile(const SourceItem& tileItem) {
    const std::string label = composedLabel(tileItem);
    const bool hasLabel = !label.empty();
    const bool carriesOnlyAppTrait = tileItem.traits.size() == 1 &&
                                     !textSetContains(tileItem.traits, WindowCountTraits::trait(0));
    return {hasLabel && carriesOnlyAppTrait,
            "label=" + quotedLabel(label) + " hasLabel=" + truthText(hasLabel) +
                " traits=" + quotedTexts(textsOf(tileItem.traits)) +
                " carriesOnlyAppTrait=" + truthText(carriesOnlyAppTrait)};
}

Verdict passthrough(const std::vector<SourceItem>& members,
                    const std::vector<std::string>& expectedTokens,
                    const std::vector<std::string>& expectedLabels) {
    std::vector<std::string> tokens;
    std::vector<std::string> labels;
    std::vector<int> badgeCounts;
    bool vendsWindowVerbs = true;
    for (const auto& member : members) {
        tokens.push_back(member.identity.token);
        labels.push_back(composedLabel(member));
        badgeCounts.push_back(composedBadgeCount(member));
        vendsWindowVerbs = vendsWindowVerbs &&
                           textSetContains(member.capabilities.keys(), WindowSource::closeVerb);
    }
    const bool keysOnWindows = tokens == expectedTokens;
    const bool carriesTitles = labels == expectedLabels;
    const bool carriesFullscreen =
        !members.empty() && textSetContains(members.back().traits, SignifyTraits::fullscreen);
    // Only the full-screen window, the last, wears a badge: the tower's full-screen mark.
    std::vector<int> expectedBadges(expectedTokens.size(), 0);
    if (!expectedBadges.empty()) {
        expectedBadges.back() = 1;
    }
    const bool badgesMatch = badgeCounts == expectedBadges;
    return {keysOnWindows && carriesTitles && vendsWindowVerbs && carriesFullscreen && badgesMatch,
            "tokens=" + quotedTexts(tokens) + " labels=" + quotedTexts(labels) + " keysOnWindows=" +
                truthText(keysOnWindows) + " carriesTitles=" + truthText(carriesTitles) +
                " vendsWindowVerbs=" + truthText(vendsWindowVerbs) + " carriesFullscreen=" +
                truthText(carriesFullscreen) + " badgeCounts=" + countList(badgeCounts)};
}

} // namespace TowerChecks

namespace {

// The window symbol, as the bar names it on this desktop.
constexpr std::string_view windowSymbol = "window";

Placement primaryPlacement() {
    return Placement{std::string(builtin::primarySection), ItemPlacement()};
}

void finish(const ProbeRun& run, std::string_view tag, const TowerChecks::Verdict& verdict) {
    ProbeReport report(run.output);
    report.criterion(tag, verdict.passed, verdict.detail);
    report.finishAfterCleanup(tag, verdict.passed, verdict.detail, {});
}

platform::Task<std::vector<SourceItem>> storedMembers(std::vector<SourceItem> members) {
    co_return members;
}

platform::Task<void> drivePassthrough(ProbeRun run) {
    platform::assertMainThread("TowerWindowPassthroughProbe.run");
    const std::string bundle(towerFixtureBundle);
    const std::string plainToken = "window:" + bundle + ":45528";
    const std::string fullscreenToken = "window:" + bundle + ":46845";
    const TextSet appTraits{AppTrait::make(bundle)};
    TextSet fullscreenTraits = appTraits;
    fullscreenTraits.insert(std::string(SignifyTraits::fullscreen));
    std::vector<SourceItem> windows{towerFixtureWindow("item.window." + plainToken, plainToken,
                                                       "Probe Plain Window", appTraits, true),
                                    towerFixtureWindow("item.window." + fullscreenToken,
                                                       fullscreenToken, "Probe Fullscreen Window",
                                                       fullscreenTraits, true)};
    SourceItem group = towerFixtureMember("item.group.probe", "group:usergroup:probe",
                                          TextSet{std::string("group:member")});
    group.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [windows](NoArgs) { return storedMembers(windows); });
    const SourceItem wrapped = inspection::towerPassingWindowMembers(group);
    // A vend that fails leaves no members, and the lists below then say so.
    std::vector<SourceItem> members;
    try {
        if (auto vended = co_await wrapped.capabilities.invoke<std::vector<SourceItem>>(
                CapabilityKeys::expandable)) {
            members = std::move(*vended);
        }
    } catch (const platform::CancellationError&) {
        throw;
    } catch (...) {
    }
    finish(run, towerPassthroughTag,
           TowerChecks::passthrough(members, {plainToken, fullscreenToken},
                                    {"Probe Plain Window", "Probe Fullscreen Window"}));
}

} // namespace

SourceItem towerFixtureWindow(std::string id, std::string token, std::string title, TextSet traits,
                              bool withWindowVerbs) {
    SourceItem item;
    item.id = std::move(id);
    item.identity = ItemIdentity{std::move(token)};
    item.placement = primaryPlacement();
    item.render =
        RenderSpec::icon(ImageRef::systemSymbol(std::string(windowSymbol)), std::move(title));
    if (withWindowVerbs) {
        item.capabilities = CapabilitySet(TextSet{std::string(CapabilityKeys::activate),
                                                  std::string(WindowSource::closeVerb),
                                                  std::string(WindowSource::minimizeVerb)});
    }
    item.traits = std::move(traits);
    return item;
}

SourceItem towerFixtureMember(std::string id, std::string token, TextSet traits) {
    SourceItem item;
    item.id = std::move(id);
    item.identity = ItemIdentity{std::move(token)};
    item.placement = primaryPlacement();
    item.render = RenderSpec::composed(RenderAttributes{});
    item.traits = std::move(traits);
    return item;
}

void runTowerSignifierProbe(const ProbeRun& run) {
    platform::assertMainThread("TowerSignifierProbe.run");
    const auto window = towerFixtureWindow("probe.signifier.window", "probe.signifier.window.token",
                                           "Probe Fullscreen Window",
                                           TextSet{std::string(SignifyTraits::fullscreen)}, false);
    const auto member =
        towerFixtureMember("probe.signifier.member", "probe.signifier.member.token", {});
    finish(run, towerSignifierTag,
           TowerChecks::signifier(inspection::towerWindowItem(window, member)));
}

void runTowerTitleProbe(const ProbeRun& run) {
    platform::assertMainThread("TowerTitleProbe.run");
    const auto window =
        towerFixtureWindow("probe.window", "probe.window.token", "Probe Window Title", {}, false);
    const auto member = towerFixtureMember("probe.member", "probe.member.token", {});
    finish(run, towerTitleTag,
           TowerChecks::title(inspection::towerWindowItem(window, member), "Probe Window Title",
                              "probe.window.token"));
}

void runTowerZeroWindowTileProbe(const ProbeRun& run) {
    platform::assertMainThread("TowerZeroWindowTileProbe.run");
    const auto member = towerFixtureMember(
        "probe.member", "probe.member.token",
        TextSet{AppTrait::make(std::string(towerFixtureBundle)), WindowCountTraits::trait(0)});
    finish(run, towerTileTag, TowerChecks::tile(inspection::towerApplicationTile(member)));
}

void runTowerWindowPassthroughProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &drivePassthrough, run).detach();
}

} // namespace vorlane::probes
