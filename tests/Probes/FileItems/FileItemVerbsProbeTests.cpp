// The file item verbs probe: its guard of the fixture root, its scratch trash, its readings of the
// item menu and its lines, and the whole run on virtual time over the live document and folder
// services in a scratch fixture root (a passing run, an escaping fixture entry refused before
// anything is removed, a refused evidence folder).
#include "Probes/FileItems/FileItemVerbsProbe.h"

#include "Hosting/Files/LiveDocumentService.h"
#include "Hosting/Files/LiveFolderService.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Sources/Files/FileUrl.h"
#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

struct InsideCase {
    std::string root;
    std::string path;
    bool inside;
};

TEST(FileItemVerbsGuard, ComparesWholeComponentsOfTheRoot) {
    const std::vector<InsideCase> cases{
        {"/nowhere/a", "/nowhere/a/held-968.txt", true},
        {"/nowhere/a/", "/nowhere/a/held-968.txt", true},
        {"/nowhere/a", "/nowhere/a/Folder968/entry-968.txt", true},
        // A sibling whose name begins with the root's: the unseparated prefix would pass it.
        {"/nowhere/a", "/nowhere/ab/held-968.txt", false},
        {"/nowhere/a", "/nowhere/a", false},
        {"/nowhere/a", "/nowhere/a/../held-968.txt", false},
        {"/nowhere/a", "/elsewhere/held-968.txt", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(fixturePathsStayInside(each.root, {each.path}), each.inside)
            << each.root << " " << each.path;
    }
}

TEST(FileItemVerbsGuard, RefusesEntriesThatLeadOutOfTheRoot) {
    vorlane::test_support::ScratchFolder scratch;
    const auto root = scratch.path() / "root";
    const auto outside = scratch.path() / "outside";
    fs::create_directories(root);
    fs::create_directories(outside);
    const auto fixture = FileItemVerbsFixture::under(root);
    EXPECT_TRUE(fixturePathsStayInside(root, fixture.allPaths()));

    // A fixture name that is a link out, and a folder of the fixture that is one.
    fs::create_directory_symlink(outside, fixture.trash);
    EXPECT_FALSE(fixturePathsStayInside(root, {fixture.trash}));
    EXPECT_FALSE(fixturePathsStayInside(root, {fixture.trash / "trashme-968.txt"}));
    fs::remove(fixture.trash);
    fs::create_symlink(outside / "held.txt", fixture.held);
    EXPECT_FALSE(fixturePathsStayInside(root, fixture.allPaths())) << "a dangling link too";

    // A root reached through a link of its own is still the root.
    fs::remove(fixture.held);
    const auto linkedRoot = scratch.path() / "linked";
    fs::create_directory_symlink(root, linkedRoot);
    EXPECT_TRUE(
        fixturePathsStayInside(linkedRoot, FileItemVerbsFixture::under(linkedRoot).allPaths()));
}

TEST(FileItemVerbsTrash, MovesTheFileIntoTheScratchTrashOnly) {
    vorlane::test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "trashme-968.txt";
    const auto trash = scratch.path() / "Trash968";
    write(file, "fixture to move\n");
    EXPECT_FALSE(moveIntoScratchTrash(file.string(), trash)) << "no trash folder yet";
    EXPECT_TRUE(fs::exists(file));

    fs::create_directories(trash);
    EXPECT_TRUE(moveIntoScratchTrash(file.string(), trash));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(contents(trash / "trashme-968.txt"), "fixture to move\n");
    EXPECT_FALSE(moveIntoScratchTrash(file.string(), trash)) << "nothing left to move";
}

TEST(FileItemVerbsReadings, RoutedExactlyOnceToTheFile) {
    const fs::path held = "/scratch/a b/held-968.txt";
    const std::string url = FileUrl::fromPath(held.string());
    EXPECT_TRUE(routedExactlyTo({url}, held));
    EXPECT_FALSE(routedExactlyTo({}, held));
    EXPECT_FALSE(routedExactlyTo({url, url}, held));
    EXPECT_FALSE(routedExactlyTo({FileUrl::fromPath("/scratch/a b/gone-968.txt")}, held));
    EXPECT_FALSE(routedExactlyTo({"https://example.invalid/held-968.txt"}, held));
}

TEST(FileItemVerbsReadings, FileVerbsAmongTheKeys) {
    EXPECT_EQ(fileVerbsAmong({"activate", "app.vorlane.file.reveal", "app.vorlane.file.trash"}),
              (TextSet{"app.vorlane.file.reveal", "app.vorlane.file.trash"}));
    EXPECT_TRUE(fileVerbsAmong({"activate", "expandable"}).empty());
}

TEST(FileItemVerbsReadings, TheMenuGrowsByExactlyTheThreeRows) {
    const std::vector<std::string> before{"Open", "Customize Item\u2026"};
    const std::vector<std::string> after{"Open", "Reveal in Files", "Open With\u2026",
                                         "Move to Trash", "Customize Item\u2026"};
    EXPECT_TRUE(titlesMissingFrom(before, after).empty());
    const auto added = titlesMissingFrom(after, before);
    EXPECT_EQ(added,
              (std::vector<std::string>{"Reveal in Files", "Open With\u2026", "Move to Trash"}));
    EXPECT_TRUE(addedExactlyTheVerbRows(added));

    EXPECT_EQ(titlesMissingFrom(before, {"Open"}),
              (std::vector<std::string>{"Customize Item\u2026"}));
    EXPECT_FALSE(addedExactlyTheVerbRows({"Reveal in Files", "Open With\u2026"}));
    EXPECT_FALSE(addedExactlyTheVerbRows(
        {"Reveal in Files", "Open With\u2026", "Move to Trash", "Show in Files"}));
    EXPECT_FALSE(addedExactlyTheVerbRows({"Reveal in Finder", "Open With...", "Move to Trash"}));
}

struct RowOffCase {
    std::vector<std::string> off;
    bool holds;
};

TEST(FileItemVerbsReadings, TheRevealRowLeavesAloneAndNothingElseChanges) {
    const std::vector<std::string> shown{"Open", "Reveal in Files", "Open With\u2026",
                                         "Move to Trash"};
    const std::vector<RowOffCase> cases{
        {{"Open", "Open With\u2026", "Move to Trash"}, true},
        {shown, false},
        {{"Open", "Move to Trash"}, false},
        {{"Open", "Move to Trash", "Open With\u2026"}, false},
        {{"Open", "Open With\u2026", "Move to Trash", "Reveal in Files"}, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(onlyTheRowLeft(shown, each.off, "Reveal in Files"), each.holds)
            << ::testing::PrintToString(each.off);
    }
}

TEST(FileItemVerbsLines, SummaryAndLiveCheckSkip) {
    EXPECT_EQ(fileItemVerbsSummary({}, {}, "/r"), "failed=[] unmeasured=[] fixtureRoot=/r");
    EXPECT_EQ(fileItemVerbsSummary({"a", "b"}, {"c"}, "/r"),
              "failed=[\"a\", \"b\"] unmeasured=[\"c\"] fixtureRoot=/r");

    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    std::vector<std::string> unmeasured{"earlier"};
    reportProbeCriterionNeedsLiveCheck(report, "reveal-x", "would open\na window", unmeasured);
    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{
                  "PROBE reveal-x: SKIP needs:live-check (would open\\na window)"}));
    EXPECT_EQ(unmeasured, (std::vector<std::string>{"earlier", "reveal-x"}));
    EXPECT_TRUE(report.passed());
    EXPECT_FALSE(report.measuredAnything());
}

class FileItemVerbsRunTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        clearProbeStoreOverrides();
        ProbeKitSuite::TearDown();
    }

    std::vector<std::string> runProbe(std::map<std::string, std::string> environment) {
        environment.emplace(std::string(fileItemVerbsVariable), "");
        ProbeRun run;
        run.launch = test_support::launchOf(std::move(environment));
        run.output = recorded.output();
        run.executor = &executor;
        run.desktop = desktop->services();
        run.tag = std::string(fileItemVerbsTag);
        FileItemVerbsStage staged;
        staged.bar = stage();
        // The program's base with the live document and folder services over the scratch root.
        staged.bar.base = [this]() -> std::optional<ProgramBarBase> {
            auto made = base();
            made.services.documents = std::make_shared<LiveDocumentService>(opener);
            made.services.folders = std::make_shared<LiveFolderService>(worker, opener);
            return made;
        };
        staged.trashWorker = trashWorker;
        staged.opener = trashOpener;
        staged.sounds = sounds;
        runFileItemVerbsProbeOn(run, std::move(staged));
        for (int step = 0; step < 400 && recorded.exits.empty(); ++step) {
            executor.runUntilIdle();
            if (recorded.exits.empty()) {
                executor.advanceBy(50ms);
            }
        }
        return recorded.lines();
    }

    class CountingSounds final : public TrashSoundPlaying {
    public:
        void playMoveToTrash() override { ++moves; }
        void playEmptyTrash() override { ++empties; }
        int moves = 0;
        int empties = 0;
    };

    fs::path root() const { return scratch.path() / "fixture root"; }

    vorlane::test_support::RecordingOpener opener;
    std::shared_ptr<platform::InlineWorker> trashWorker =
        std::make_shared<platform::InlineWorker>();
    std::shared_ptr<vorlane::test_support::RecordingOpener> trashOpener =
        std::make_shared<vorlane::test_support::RecordingOpener>();
    std::shared_ptr<CountingSounds> sounds = std::make_shared<CountingSounds>();
    test_support::RecordedOutput recorded;
};

TEST_F(FileItemVerbsRunTest, EveryCriterionHoldsAndOnlyItsOwnEntriesAreRebuilt) {
    write(root() / "keep-me.txt", "the user's own\n");
    write(root() / "held-968.txt", "stale\n");
    write(root() / "Trash968" / "left-from-before.txt", "stale\n");
    write(root() / "Folder968" / "stale-entry.txt", "stale\n");
    const auto lines = runProbe({{std::string(fileItemVerbsDirVariable), root().string()}});
    ASSERT_FALSE(lines.empty());

    const std::string summaryStart =
        "OK FILE-ITEM-VERBS failed=[] unmeasured=[\"reveal-actually-opens-a-finder-window\", "
        "\"open-with-actually-presents-the-picker-and-launches\"] fixtureRoot=";
    EXPECT_EQ(lines.back(), summaryStart + root().string()) << ::testing::PrintToString(lines);
    EXPECT_EQ(recorded.exits, std::vector<int>{0});

    std::vector<std::string> criteria;
    for (const auto& line : lines) {
        if (line.starts_with("PROBE ")) {
            criteria.push_back(line.substr(6, line.find(':') - 6));
        }
    }
    EXPECT_EQ(criteria, (std::vector<std::string>{
                            "held-document-offers-reveal",
                            "held-document-offers-open-with",
                            "held-document-offers-move-to-trash",
                            "held-folder-offers-reveal",
                            "held-folder-offers-open-with",
                            "held-folder-offers-move-to-trash",
                            "listed-entry-offers-reveal",
                            "listed-entry-offers-open-with",
                            "listed-entry-offers-move-to-trash",
                            "held-document-and-listed-entry-share-the-same-verb-set",
                            "a-missing-document-offers-no-file-verb",
                            "reveal-routes-to-the-host-closure-with-the-right-url",
                            "reveal-actually-opens-a-finder-window",
                            "open-with-routes-to-the-host-closure-with-the-right-url",
                            "open-with-actually-presents-the-picker-and-launches",
                            "move-to-trash-actually-moves-the-real-file",
                            "every-row-the-menu-carried-before-still-carries-it",
                            "the-three-new-rows-are-exactly-what-was-added",
                            "turning-the-derived-row-off-yields-no-entry",
                            "turning-it-back-on-restores-it-in-place",
                        }));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PROBE move-to-trash-actually-moves-the-real-file: OK "
                        "(stillAtOriginalPath=false landedInScratchTrash=true)"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PROBE the-three-new-rows-are-exactly-what-was-added: OK (added=[\"Reveal "
                        "in Files\", \"Open With\u2026\", \"Move to Trash\"])"),
              lines.end());

    // The user's entry stays; the probe's own are rebuilt, and the moved file lands in the
    // scratch trash with the move sound.
    EXPECT_EQ(contents(root() / "keep-me.txt"), "the user's own\n");
    EXPECT_EQ(contents(root() / "held-968.txt"), "held document fixture\n");
    EXPECT_EQ(contents(root() / "Folder968" / "entry-968.txt"), "listed entry fixture\n");
    EXPECT_FALSE(fs::exists(root() / "Folder968" / "stale-entry.txt"));
    EXPECT_FALSE(fs::exists(root() / "Trash968" / "left-from-before.txt"));
    EXPECT_FALSE(fs::exists(root() / "gone-968.txt"));
    EXPECT_FALSE(fs::exists(root() / "trashme-968.txt"));
    EXPECT_EQ(contents(root() / "Trash968" / "trashme-968.txt"), "fixture to move\n");
    EXPECT_EQ(sounds->moves, 1);
    // The verbs went to the probe's handlers: the desktop opened nothing.
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_TRUE(trashOpener->opened.empty());
}

TEST_F(FileItemVerbsRunTest, AnEntryLeadingOutOfTheRootEndsTheRunBeforeAnythingIsRemoved) {
    const auto outside = scratch.path() / "outside";
    write(outside / "precious.txt", "not the probe's\n");
    write(root() / "held-968.txt", "stale\n");
    fs::create_directory_symlink(outside, root() / "Trash968");
    const auto lines = runProbe({{std::string(fileItemVerbsDirVariable), root().string()}});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "FAIL FILE-ITEM-VERBS a fixture path escaped the scratch directory"}));
    EXPECT_EQ(recorded.exits, std::vector<int>{1});
    EXPECT_EQ(contents(outside / "precious.txt"), "not the probe's\n");
    EXPECT_EQ(contents(root() / "held-968.txt"), "stale\n") << "nothing was removed or written";
    EXPECT_TRUE(fs::is_symlink(root() / "Trash968"));
    EXPECT_FALSE(fs::exists(root() / "Folder968"));
}

TEST_F(FileItemVerbsRunTest, ARelativeEvidenceFolderIsRefusedUnmeasured) {
    const auto lines = runProbe({{std::string(fileItemVerbsDirVariable), "relative/folder"}});
    ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("UNMEASURED FILE-ITEM-VERBS unmeasured=every-leg reason="))
        << lines[0];
    EXPECT_EQ(recorded.exits, std::vector<int>{2});
    EXPECT_FALSE(fs::exists("relative"));
}

} // namespace
} // namespace vorlane::probes
