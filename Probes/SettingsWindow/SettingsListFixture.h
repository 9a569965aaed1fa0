// The list data the settings list checks feed the settings window's list controls with, and the
// small stand-ins those controls talk to: no bar, no extension registry and no stored state. Five
// kinds of list (the section overview, compaction strategies, focus exclusions, installed
// extensions, saved groups), each as a short fixed list and a tall generated one of twelve rows.
#pragma once

#include "Probes/Seam/BarReadings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::settings_list {

inline constexpr int tallRows = 12;

// A saved group: its identity token and name, `members` member items of which the first
// `present` are on the bar.
struct GroupFixture {
    std::string token;
    std::string name;
    int members = 1;
    int present = 0;
};

struct ListFixtures {
    std::vector<SectionOverviewRow> sections;
    std::vector<SectionOverviewRow> tallSections;
    std::vector<CompactionStrategyRow> strategies;
    std::vector<CompactionStrategyRow> tallStrategies;
    std::vector<SettingsListRow> focusRows;
    std::vector<SettingsListRow> tallFocusRows;
    std::vector<InstalledExtension> installs;
    std::vector<InstalledExtension> tallInstalls;
    std::vector<GroupFixture> groups;
    std::vector<GroupFixture> tallGroups;
};
ListFixtures listFixtures();

// "e.<n>", "Extension <n>", trusted, enabled, removable, active, its image at "/tmp/e.<n>".
InstalledExtension makeInstall(int n);
// "group:usergroup:<n>", "Group <n>", two members, both present for an even n, none for an odd.
GroupFixture makeGroup(int n);
// The saved groups' rows as the settings window lists them: members "<token>.<k>", the first
// `present` of each group on the bar.
std::vector<GroupSettingsProjection::Row> projectGroups(const std::vector<GroupFixture>& groups);

// A feed that answers these lists, captured now; a reorder answers the rows named, in the order
// named (names no row has are skipped), and changes nothing; every write does nothing.
inspection::SettingsListFeed makeListFeed(std::vector<SectionOverviewRow> sections,
                                          std::vector<CompactionStrategyRow> strategies,
                                          std::vector<SettingsListRow> focusRows,
                                          std::vector<GroupSettingsProjection::Row> groupRows,
                                          std::vector<InstalledExtension> installs);

// The window's side of the extensions' row menus: each request recorded as "consent:",
// "reveal:" or "remove:" and the identifier, consent and removal answering `rows`.
struct StubListHost {
    std::vector<std::string> calls;
    std::vector<SettingsListRow> rows;
};
inspection::SettingsListWindowCalls windowCallsOf(const std::shared_ptr<StubListHost>& host);

// The installed extensions a live list reads and rewrites.
struct LiveInstall {
    std::vector<InstalledExtension> rows;
    // The record with that identifier enabled or not (active or inactive with it, its version
    // gone, removable); every other record and the order stay.
    void setEnabled(bool enabled, const std::string& id);
};

// The saved groups a live list reads, deletes from and chooses surfaces for.
struct GroupMenuSupport {
    std::vector<GroupSettingsProjection::Row> rows;
    std::map<std::string, std::string> choices;
    void deleteGroup(const std::string& token);
    std::optional<std::string> choice(const std::string& token) const;
    void setChoice(const std::string& token, const std::optional<std::string>& choice);
};

} // namespace vorlane::probes::settings_list
