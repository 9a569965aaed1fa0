// The hover tower turns a group's members into tower items: a window member becomes a window item
// keyed on the window, labelled with its title, offering the window verbs and carrying its state;
// a member without windows becomes an application tile. Four checks of that conversion on items
// made here, without a bar, a store or a real window; each prints its criterion and one verdict
// line.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view towerSignifierTag = "TOWER-SIGNIFIER-1";
inline constexpr std::string_view towerTitleTag = "TOWER-TITLE-1";
inline constexpr std::string_view towerTileTag = "TOWER-TILE-1";
inline constexpr std::string_view towerPassthroughTag = "TOWER-PASSTHROUGH-1";

// Our fixture file manager, whose windows the tile and passthrough checks stand for.
inline constexpr std::string_view towerFixtureBundle = "app.vorlane.fixture.files";

namespace TowerChecks {

// The caption of a composed look; empty for any other look or without one.
std::string composedLabel(const SourceItem& item);
// The number of badges of a composed look; 0 for any other look.
int composedBadgeCount(const SourceItem& item);

struct Verdict {
    bool passed = false;
    std::string detail;
};

// "states=[...] traits=[...]", both sorted; passes when a state came through.
Verdict signifier(const SourceItem& towerItem);
// "label="..." expected="..." token=... tokenMatches=<b>"; passes on the window's title and
// identity.
Verdict title(const SourceItem& towerItem, std::string_view expectedLabel,
              std::string_view expectedToken);
// "label="..." hasLabel=<b> traits=[...] carriesOnlyAppTrait=<b>"; passes on a label and one
// trait that is not the window count.
Verdict tile(const SourceItem& tileItem);
// "tokens=[...] labels=[...] keysOnWindows=<b> carriesTitles=<b> vendsWindowVerbs=<b>
// carriesFullscreen=<b> badgeCounts=[...]" over the vended members, against the tokens and labels
// expected in order; the last member must carry the full-screen state and its one badge.
Verdict passthrough(const std::vector<SourceItem>& members,
                    const std::vector<std::string>& expectedTokens,
                    const std::vector<std::string>& expectedLabels);

} // namespace TowerChecks

// The fixtures: a window look (the "window" icon with a title) and a plain member.
SourceItem towerFixtureWindow(std::string id, std::string token, std::string title, TextSet traits,
                              bool withWindowVerbs);
SourceItem towerFixtureMember(std::string id, std::string token, TextSet traits);

// The entries; each ends the process.
void runTowerSignifierProbe(const ProbeRun& run);
void runTowerTitleProbe(const ProbeRun& run);
void runTowerZeroWindowTileProbe(const ProbeRun& run);
void runTowerWindowPassthroughProbe(const ProbeRun& run);

} // namespace vorlane::probes
