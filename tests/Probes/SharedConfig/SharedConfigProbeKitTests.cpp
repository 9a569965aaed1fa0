// The shared configuration checks' kit: the scratch store seeded from the launch's configuration,
// token searches that read a package's configuration entry, the modal verdict, versions compared
// by id, chrome members and cases, the shortfall line and the guarded evidence folder.
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/ProbeStores.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using test_support::launchOf;
using test_support::RecordedOutput;
using vorlane::test_support::ScratchFolder;
using Lines = std::vector<std::string>;

// Checks the kit by passing text fixtures, turned into bytes here, through its searches and
// readers, both loose and wrapped as a package, and by comparing verdicts with the exact detail
// they print. The image guard and scratch tests work on disk and change store locations that hold
// for the whole process, so they must put them back before another test runs. Scratch stores
// stack: each openSharedConfigScratch is undone by one clearProbeStoreOverrides, and after the
// last one the launch's own locations apply again.
std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(SharedConfigTokenSearch, OccurrencesAreCountedWithoutOverlap) {
    struct Case {
        std::string_view text;
        std::string_view token;
        std::size_t count;
    };
    // An empty token counts zero, although it could be said to match everywhere. Counting resumes
    // after a whole match: "aaaa" gives "aa" at 0 and 2, while "aaa" has one letter left after the
    // first match and gives 1. Case matters.
    for (const auto& c : std::vector<Case>{{"", "k1:", 0},
                                           {"k1:", "", 0},
                                           {"k1:", "k1:", 1},
                                           {"k1:a k1:b", "k1:", 2},
                                           {"aaaa", "aa", 2},
                                           {"aaa", "aa", 1},
                                           {"K1:", "k1:", 0},
                                           {"k1", "k1:", 0}}) {
        EXPECT_EQ(occurrenceCount(c.text, c.token), c.count) << c.text << " / " << c.token;
    }
}

// A package's bytes are compressed, so a search of them as text misses repeated tokens: the
// search reads its configuration entry and counts what the loose file shows.
TEST(SharedConfigTokenSearch, ALooseFileAndItsPackageAgree) {
    std::string members;
    // Makes forty members named "kab12cd34:0" to "kab12cd34:39", each holding the token once, with
    // no comma before the first so that the JSON stays valid.
    for (int index = 0; index < 40; ++index) {
        members +=
            (index == 0 ? "" : ",") + std::string("\"kab12cd34:") + std::to_string(index) + "\":{}";
    }
    const std::string config =
        R"({"config":{"chrome":{"icon-size":44}},"groups":{)" + members + "}}";
    const auto package = PresetPackage::write(bytesOf(config));
    // Guards the premise of the test. If the package still showed all forty tokens as plain text,
    // a search of the raw bytes would pass too and the comparison below would prove nothing.
    ASSERT_LT(occurrenceCount(std::string(package.begin(), package.end()), "kab12cd34:"), 40u);
    const std::vector<std::string> tokens = {"kab12cd34:", "absent"};
    const auto loose = searchFilesForTokens({{"loose.vorlanepreset", bytesOf(config)}}, tokens);
    const auto packed = searchFilesForTokens({{"packed.vorlanepreset", package}}, tokens);
    // Occurrences are kept by token and not by file, so the two maps can be equal although the
    // file names differ. A token that was not found stays in the map with 0.
    EXPECT_EQ(loose.occurrences, packed.occurrences);
    EXPECT_EQ(packed.occurrences.at("kab12cd34:"), 40u);
    EXPECT_EQ(packed.occurrences.at("absent"), 0u);
    // A hit names the file and the token once, however often the token occurs there.
    EXPECT_EQ(packed.hits, (Lines{"packed.vorlanepreset:kab12cd34:"}));
    EXPECT_FALSE(packed.clean());
    EXPECT_TRUE(packed.unsearched.empty());
}

TEST(SharedConfigTokenSearch, AFileNeitherTextNorAReadablePackageIsListedAndFails) {
    const auto package = PresetPackage::write(bytesOf(R"({"config":{}})"));
    // Twelve bytes are too few for the package to be read back, though its beginning is intact.
    std::vector<std::uint8_t> damaged(package.begin(), package.begin() + 12);
    // The opening brace looks like JSON, but 0xff never occurs in valid UTF-8, so the first
    // character alone must not decide that a file is text.
    const std::vector<std::uint8_t> binary = {'{', 0, 0xff, 0xfe};
    const auto search = searchFilesForTokens({{"clean.json", bytesOf(R"({"config":{}})")},
                                              {"damaged.vorlanepreset", damaged},
                                              {"binary.json", binary}},
                                             {"k1:"});
    EXPECT_EQ(search.unsearched,
              (Lines{"unsearched:damaged.vorlanepreset", "unsearched:binary.json"}));
    EXPECT_TRUE(search.hits.empty());
    // There is no hit, yet the search does not count as clean: finding nothing in a file that
    // could not be read proves nothing about it.
    EXPECT_FALSE(search.clean());
    EXPECT_EQ(search.detail(), "unsearched:damaged.vorlanepreset, unsearched:binary.json");
    EXPECT_TRUE(searchFilesForTokens({{"clean.json", bytesOf("{}")}}, {"k1:"}).clean());
}

TEST(SharedConfigModals, OnlyNoModalAndAStillLedgerPass) {
    struct Case {
        ModalCensus census;
        Lines before;
        Lines after;
        bool passed;
        std::string detail;
    };
    // What counts is what the second ledger has beyond the first. An "alert" present in both is
    // old and passes. In the last row the ledger shrinks from two entries to one, so comparing
    // lengths would miss the new "open"; the entries that disappeared are not printed.
    for (const auto& c : std::vector<Case>{
             {{false, 0}, {}, {}, true, "applicationModal=false windowModal=0 shown=[]"},
             {{false, 0},
              {"alert"},
              {"alert"},
              true,
              "applicationModal=false windowModal=0 shown=[]"},
             {{true, 0}, {}, {}, false, "applicationModal=true windowModal=0 shown=[]"},
             {{false, 1}, {}, {}, false, "applicationModal=false windowModal=1 shown=[]"},
             {{false, 0},
              {"alert"},
              {"alert", "open"},
              false,
              "applicationModal=false windowModal=0 shown=[\"open\"]"},
             {{false, 0},
              {"alert", "save"},
              {"open"},
              false,
              "applicationModal=false windowModal=0 shown=[\"open\"]"}}) {
        const auto verdict = modalVerdict(c.census, c.before, c.after);
        EXPECT_EQ(verdict.passed, c.passed) << c.detail;
        EXPECT_EQ(verdict.detail, c.detail);
    }
}

HistoryEntry entry(std::string id) {
    HistoryEntry made;
    made.id = std::move(id);
    // Built from made.id because the parameter has already been moved from.
    made.filename = made.id + ".json";
    return made;
}

// An eviction that makes room for a new version keeps the count; the ids tell.
TEST(SharedConfigVersions, VersionsAreComparedByIdNotByCount) {
    const std::vector<HistoryEntry> before = {entry("A"), entry("B"), entry("C")};
    // Both lists hold three versions, but A has gone and D is new.
    const auto evicted = compareVersionIds(before, {entry("B"), entry("C"), entry("D")});
    EXPECT_EQ(evicted.added, (Lines{"D"}));
    EXPECT_EQ(evicted.removed, (Lines{"A"}));
    EXPECT_FALSE(evicted.unchanged());
    EXPECT_EQ(evicted.detail(), "added=[\"D\"] removed=[\"A\"]");
    // The same ids in another order count as unchanged.
    EXPECT_TRUE(compareVersionIds(before, {entry("C"), entry("A"), entry("B")}).unchanged());
    const auto two = compareVersionIds({}, {entry("E"), entry("F")});
    EXPECT_EQ(two.added, (Lines{"E", "F"}));
    EXPECT_TRUE(two.removed.empty());
}

TEST(SharedConfigChrome, MembersAndCasesAreReadFromLooseFilesAndPackages) {
    const std::string config =
        R"({"config":{"chrome":{"edge":{"bottom":{}},"both":{"a":{},"b":{}},"icon-size":44}}})";
    // The same expectations run over the loose bytes and over the package, so the readers must
    // unwrap a package by themselves.
    for (const auto& bytes : {bytesOf(config), PresetPackage::write(bytesOf(config))}) {
        const auto members = chromeMembersOf(bytes);
        ASSERT_EQ(members.size(), 3u);
        // A case is written as an object with a single member whose name is the case. Two members
        // leave the choice open and a number has no member, so both give no name.
        EXPECT_EQ(caseNameOf(members.at("edge")), "bottom");
        EXPECT_EQ(caseNameOf(members.at("both")), std::nullopt);
        EXPECT_EQ(caseNameOf(members.at("icon-size")), std::nullopt);
        EXPECT_TRUE(holdsChromeValue(bytes));
    }
    // Each text fails one level deeper than the one before: nothing to parse, a list at the top, a
    // list as "config", a number as "chrome", and a "chrome" without members. That last one is
    // well formed but still holds no value.
    for (const char* without : {"", "[]", R"({"config":[]})", R"({"config":{"chrome":3}})",
                                R"({"config":{"chrome":{}}})"}) {
        EXPECT_TRUE(chromeMembersOf(bytesOf(without)).empty()) << without;
        EXPECT_FALSE(holdsChromeValue(bytesOf(without))) << without;
    }
}

TEST(SharedConfigReport, AShortfallIsPrintedEscapedAndNeverFails) {
    RecordedOutput recorded;
    ProbeReport report(recorded.output());
    report.shortfall("every-choice-was-moved", "1 could not be: edge");
    report.shortfall("empty", "");
    // Printed raw, the line break would put "PROBE x: OK" on a line of its own, where it reads
    // like a passed check. The printed line escapes it, while shortfalls() keeps the text as it
    // was given.
    report.shortfall("title", "\nPROBE x: OK");
    EXPECT_EQ(recorded.lines(),
              (Lines{"PROBE every-choice-was-moved: SHORT (1 could not be: edge)",
                     "PROBE empty: SHORT ()", "PROBE title: SHORT (\\nPROBE x: OK)"}));
    EXPECT_EQ(report.shortfalls(), (Lines{"every-choice-was-moved: 1 could not be: edge",
                                          "empty: ", "title: \nPROBE x: OK"}));
    // A shortfall does not fail the report, but it does not count as a measurement either.
    EXPECT_TRUE(report.passed());
    EXPECT_FALSE(report.measuredAnything());
    report.fact("THE LOAD SAID: \nPROBE x: OK");
    EXPECT_EQ(recorded.lines().back(), "THE LOAD SAID: \\nPROBE x: OK");
}

// An image folder among stored files could replace one a store reads: the support folder, a
// folder inside it or one holding it is refused before anything is made.
TEST(SharedConfigImageGuard, AFolderAmongTheStoresIsRefusedBeforeAnythingIsMade) {
    ScratchFolder scratch("vorlane-test-image-guard");
    const fs::path support = scratch.path() / "support";
    fs::create_directories(support);
    // Only named here and not created, so its existence at the end shows that the accepted call
    // made it.
    const fs::path outside = scratch.path() / "images";
    struct Case {
        fs::path value;
        bool refused;
    };
    // Covers the support folder itself, a folder two levels inside it, its parent and a sibling.
    // The inner one does not exist yet, so the guard has to judge the path without finding it on
    // disk.
    for (const auto& c : std::vector<Case>{{support, true},
                                           {support / "History" / "images", true},
                                           {scratch.path(), true},
                                           {outside, false}}) {
        const auto folder =
            probeEvidenceFolder(launchOf({{"VORLANE_PROBE_IMAGE_DIR", c.value.string()}}),
                                "VORLANE_PROBE_IMAGE_DIR", "vorlane-probe-image", {support});
        EXPECT_EQ(folder.folder.has_value(), !c.refused) << c.value;
        if (c.refused) {
            EXPECT_NE(folder.refusal.find("is, holds or lies inside"), std::string::npos)
                << folder.refusal;
        }
    }
    // If the folder were made first and judged afterwards, "History" would be left behind here.
    EXPECT_FALSE(fs::exists(support / "History"));
    EXPECT_TRUE(fs::is_directory(outside));
}

TEST(SharedConfigImageGuard, TheProgramsGuardCoversTheSupportFolderInForce) {
    ScratchFolder root("vorlane-test-image-guard-root");
    // Has to be set before the call: probeImageFolder is not handed the folders to guard, unlike
    // probeEvidenceFolder above, and goes by the support folder in force at that moment.
    SupportDirectory::setTestOverrideURL(root.path());
    const auto folder =
        probeImageFolder(launchOf({{"VORLANE_PROBE_IMAGE_DIR", (root.path() / "images").string()}}),
                         "vorlane-probe-image");
    // Reset before the expectations, since the override would otherwise reach later tests.
    SupportDirectory::setTestOverrideURL(std::nullopt);
    EXPECT_EQ(folder.folder, std::nullopt);
    EXPECT_FALSE(fs::exists(root.path() / "images"));
}

// Points every program store into a temporary folder that plays the launch's own stores, so that
// opening a scratch store has something to copy from and to return to. Both folders are members
// and so still exist while TearDown runs.
class SharedConfigScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& row : programStoreRows()) {
            row.setOverride(launchRoot.path() / row.entryName);
        }
    }
    void TearDown() override {
        // A test may leave several scratch stores open, for instance when an assertion ends it
        // early, and each call closes one. This comes before the rows are reset because closing
        // puts earlier locations back, which would otherwise undo the reset.
        while (probeScratchRoot()) {
            clearProbeStoreOverrides();
        }
        for (const auto& row : programStoreRows()) {
            row.setOverride(std::nullopt);
        }
    }

    ScratchFolder launchRoot{"vorlane-test-shared-launch-root"};
    ScratchFolder defaultsHome{"vorlane-test-shared-defaults"};
};

TEST_F(SharedConfigScratchTest, TheLaunchsConfigurationIsCopiedAndTheSuiteIsItsOwn) {
    // Must be in place before the scratch store opens, since that is when the configuration is
    // copied.
    platform::writeFileAtomically(launchRoot.path() / "config.vorlanepreset",
                                  std::string_view(R"({"config":{"chrome":{"icon-size":31}}})"));
    const auto first = openSharedConfigScratch("choiceload", defaultsHome.path());
    ASSERT_FALSE(first.folder.empty());
    EXPECT_TRUE(first.folder.filename().string().starts_with("vorlane-probe-choiceload-"));
    EXPECT_EQ(first.developerConfiguration, bytesOf(R"({"config":{"chrome":{"icon-size":31}}})"));
    EXPECT_EQ(platform::readFile(first.folder / "config.vorlanepreset"),
              first.developerConfiguration);
    // Opening also redirects the program: the first store row now points at the copy and not at
    // the launch's file.
    EXPECT_EQ(programStoreRows()[0].location(), first.folder / "config.vorlanepreset");
    EXPECT_TRUE(first.suiteName.starts_with("vorlane.probe.choiceload."));
    EXPECT_FALSE(first.defaultsInMemory);
    // Storing a value is what must bring the defaults file into being, inside the folder passed
    // in.
    first.defaults->set("k", true);
    EXPECT_TRUE(fs::exists(first.defaultsFile));
    EXPECT_TRUE(first.defaultsFile.string().starts_with(defaultsHome.path().string()));

    // Opened while the first is still in force; the same name must still lead to another folder
    // and another suite.
    const auto second = openSharedConfigScratch("choiceload", defaultsHome.path());
    EXPECT_NE(second.folder, first.folder);
    EXPECT_NE(second.suiteName, first.suiteName);

    // Called twice on purpose: removing defaults that are already gone must do no harm.
    removeScratchDefaults(first);
    removeScratchDefaults(first);
    EXPECT_FALSE(fs::exists(first.defaultsFile));
    EXPECT_TRUE(first.defaults->keys().empty());
    // Two stores were opened, so two calls are needed before the launch's location is back. The
    // first store's folder is deleted along the way.
    clearProbeStoreOverrides();
    clearProbeStoreOverrides();
    EXPECT_EQ(programStoreRows()[0].location(), launchRoot.path() / "config.vorlanepreset");
    EXPECT_FALSE(fs::exists(first.folder));
}

TEST_F(SharedConfigScratchTest, WithoutAConfigurationNothingIsCopied) {
    const auto scratch = openSharedConfigScratch("noconfig", defaultsHome.path());
    ASSERT_FALSE(scratch.folder.empty());
    // A missing configuration is no failure: the store opens, the optional stays empty and no
    // blank file takes the configuration's place.
    EXPECT_EQ(scratch.developerConfiguration, std::nullopt);
    EXPECT_FALSE(fs::exists(scratch.folder / "config.vorlanepreset"));
}

} // namespace
} // namespace vorlane::probes
