// The folder expansion probe's judgements: the two files' names make name order and date order
// disagree, so a sort that never took the verbs fails the newest-first frame and a date sort
// fails the default frame; the menu needs all three folder rows; the off presentation passes only
// without "expandable" and with "activate", and an item that did not resolve fails. Its row in
// start-up's chain starts it.
#include "Probes/FileItems/FolderExpansionProbe.h"

#include "Probes/ProbeTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vorlane::probes::FolderExpansionChecks {
namespace {

TEST(FolderExpansionChecks, NameOrderAndDateOrderDisagreeSoNeitherSortPassesForTheOther) {
    EXPECT_EQ(expectedDefaultOrder(),
              (std::vector<std::string>{"aaa-written-first.txt", "zzz-written-second.txt"}));
    EXPECT_EQ(expectedNewestFirstOrder(),
              (std::vector<std::string>{"zzz-written-second.txt", "aaa-written-first.txt"}));
    EXPECT_TRUE(defaultSort(expectedDefaultOrder()).passed);
    EXPECT_FALSE(defaultSort(expectedNewestFirstOrder()).passed);
    EXPECT_TRUE(newestFirst(expectedNewestFirstOrder()).passed);
    // A folder still listed by name after the verbs: the verbs did nothing.
    EXPECT_FALSE(newestFirst(expectedDefaultOrder()).passed);
    // Fewer entries than written (a tower that had not filled in time) fail both.
    EXPECT_FALSE(defaultSort({"aaa-written-first.txt"}).passed);
    EXPECT_FALSE(newestFirst({}).passed);
}

TEST(FolderExpansionChecks, TheFramesDetailsNameWhatWasRead) {
    EXPECT_EQ(defaultSort({"b", "a"}).detail,
              "shipped default is name ascending, read=[\"b\", \"a\"]");
    EXPECT_EQ(newestFirst({}).detail,
              "newest-first by date modified reads=[] (the file written second is newest)");
    EXPECT_EQ(gridOpens(false), (Verdict{false, "the grid presentation still opens on hover"}));
    EXPECT_EQ(offRestOpensNothing(true),
              (Verdict{false, "resting on an off folder opens nothing at all"}));
    EXPECT_TRUE(offRestOpensNothing(false).passed);
}

TEST(FolderExpansionChecks, TheMenuNeedsEachOfTheThreeFolderRows) {
    const std::vector<std::string> rows = {
        "Open", "", "Show as Grid", "Sort by Kind", "Show in Files", "Don't Open on Hover"};
    const auto held = menuReachable(rows);
    EXPECT_TRUE(held.passed);
    EXPECT_EQ(held.detail, "the folder's own right-click menu carries FolderPreferenceMenu's rows, "
                           "titles=[\"Open\", \"\", \"Show as Grid\", \"Sort by Kind\", "
                           "\"Show in Files\", \"Don't Open on Hover\"]");
    for (const std::string missing : {"Show as Grid", "Sort by Kind", "Don't Open on Hover"}) {
        std::vector<std::string> without = rows;
        without.erase(std::find(without.begin(), without.end(), missing));
        EXPECT_FALSE(menuReachable(without).passed) << missing;
    }
}

TEST(FolderExpansionChecks, OffPassesOnlyWithoutExpandableAndWithActivate) {
    struct Case {
        std::optional<TextSet> keys;
        bool passed;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {TextSet{"activate", "app.vorlane.file.reveal"}, true,
         "off: expandable vended=false, activate still vended=true"},
        {TextSet{"activate", "expandable"}, false,
         "off: expandable vended=true, activate still vended=true"},
        {TextSet{}, false, "off: expandable vended=false, activate still vended=false"},
        {std::nullopt, false, "off: expandable vended=true, activate still vended=false"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(offCapabilities(c.keys), (Verdict{c.passed, c.detail})) << c.detail;
    }
}

TEST(FolderExpansionEntry, StartUpsChainStartsTheProbeAsATask) {
    const auto& chain = launchProbeChain();
    const auto row = std::find_if(chain.begin(), chain.end(), [](const LaunchChainRow& candidate) {
        return candidate.variable == folderExpansionVariable;
    });
    ASSERT_NE(row, chain.end());
    EXPECT_EQ(row->entry.run, &runFolderExpansionProbe);
    EXPECT_EQ(row->mode, LaunchChainMode::task);
}

} // namespace
} // namespace vorlane::probes::FolderExpansionChecks
