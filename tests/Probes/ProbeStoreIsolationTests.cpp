// Isolating a probe launch's stores: the root it picks or refuses, what it copies and replaces,
// which stores it points into the root, and that the user's own files are only ever read.
#include "Probes/Kit/ProbeStoreIsolation.h"

#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Storage/SupportDirectory.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using test_support::launchOf;
using vorlane::test_support::ScratchFolder;

// Parent folders are made first, so a test can name a deep path in one call. Opening the stream
// truncates, so a second write to the same file replaces its text, which the tests on stale and
// newer content rely on.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A file that is missing or cannot be opened reads as an empty string instead of throwing, so a
// comparison with expected text fails in the ordinary way. Where absence itself matters, the tests
// ask fs::exists.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under a folder with its content, so a test can see that nothing changed.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // The iterator does not descend into linked folders by default, so a link to the user's folder
    // counts as one entry and its target is not listed a second time.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const auto relative = fs::relative(entry.path(), folder).string();
        // Folders are recorded too, so a new or vanished empty folder makes two snapshots differ.
        // The map is ordered by relative path, which keeps the comparison independent of the order
        // in which the disk lists entries.
        files[relative] = entry.is_regular_file() ? read(entry.path()) : "<folder>";
    }
    return files;
}

// Five stores of the user's own in `user`, each with a redirection of its own.
class ProbeStoreIsolationTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(userPath);
        // Each file gets a text of its own, so a check on a copy also shows which original it came
        // from.
        write(userPath / "config.vorlanepreset", "user config");
        write(userPath / "state.json", "user state");
        write(userPath / "History" / "history-index.json", "user index");
        write(userPath / "History" / "v1.vorlanepreset", "user v1");
        write(userPath / "Extensions" / "x.vorlaneextension" / "manifest.json", "ext");
        write(userPath / "assets" / "aa.png", "png");
        for (const auto& [name, kind] : std::vector<std::pair<std::string, ProbeStoreKind>>{
                 {"config.vorlanepreset", ProbeStoreKind::file},
                 {"state.json", ProbeStoreKind::file},
                 {"History", ProbeStoreKind::folder},
                 {"Extensions", ProbeStoreKind::folder},
                 {"assets", ProbeStoreKind::folder}}) {
            // The slot is shared between the `overrides` map and the three closures of the row.
            // Copies of the row, such as those handed over in the inputs, still act on the same
            // slot, so a test can both set a redirection beforehand and see the one isolation
            // sets.
            auto slot = std::make_shared<std::optional<fs::path>>();
            overrides[name] = slot;
            // An empty slot means the store is not redirected: "state.json" then lies at userPath
            // / "state.json". Once the slot holds a path, the row's location is that path,
            // whatever the entry name.
            rows.push_back(ProbeStoreRow{
                name, kind, [slot] { return *slot; },
                [slot](std::optional<fs::path> url) { *slot = std::move(url); },
                [slot, folder = userPath, name = name] { return *slot ? **slot : folder / name; }});
        }
    }

    // Call this after setting up any redirection and afresh for each launch, because the protected
    // locations are worked out here from what the slots hold at this moment.
    ProbeIsolationInputs inputs(std::map<std::string, std::string> environment) {
        ProbeIsolationInputs inputs;
        inputs.launch = launchOf(std::move(environment));
        inputs.rows = rows;
        inputs.temporaryFolder = temporary.path();
        inputs.realLocations = {userPath};
        for (const auto& row : rows) {
            // A store that is already redirected adds its redirected place, not its place in the
            // user's folder. The user's folder stays protected as a whole through the entry above.
            inputs.realLocations.push_back(row.location());
        }
        // Only notes the root, so these tests leave the process's real per-user folders alone. The
        // closure refers to the fixture, so the inputs must not outlive it.
        inputs.redirectUserFolders = [this](const fs::path& root) { redirected.push_back(root); };
        return inputs;
    }

    // Uses `at`, so a misspelt store name throws instead of passing for a store without a
    // redirection.
    std::optional<fs::path> overrideOf(const std::string& name) const {
        return *overrides.at(name);
    }

    // The user's folders lie two levels inside a scratch folder, so that even a root that
    // holds them (were its refusal broken) stays inside the scratch folder.
    ScratchFolder home{"vorlane-test-home"};
    // Members are initialised in the order they are declared, so this must stay below `home`,
    // whose path it reads.
    const fs::path userPath = home.path() / "data" / "Vorlane";
    ScratchFolder temporary{"vorlane-test-temporary"};
    ScratchFolder elsewhere{"vorlane-test-elsewhere"};
    std::vector<ProbeStoreRow> rows;
    // Keyed by entry name, with the same slots the rows use. Emptying them between two runs stands
    // for a new launch that starts without redirections.
    std::map<std::string, std::shared_ptr<std::optional<fs::path>>> overrides;
    // Roots handed to the per-user redirection, in call order. Empty means that step was not
    // reached.
    std::vector<fs::path> redirected;
};

TEST_F(ProbeStoreIsolationTest, ALaunchWithoutProbeVariablesTouchesNothing) {
    const auto before = snapshot(userPath);
    // Neither variable asks for a probe, although one carries the program's prefix, so the prefix
    // alone must not start an isolation.
    const auto result = isolateProbeLaunchStores(inputs({{"HOME", "/h"}, {"VORLANE_DEBUG", "1"}}));
    EXPECT_EQ(result.outcome, ProbeIsolation::Outcome::notIsolated);
    EXPECT_TRUE(fs::is_empty(temporary.path()));
    for (const auto& [name, slot] : overrides) {
        EXPECT_EQ(*slot, std::nullopt) << name;
    }
    EXPECT_TRUE(redirected.empty());
    EXPECT_EQ(snapshot(userPath), before);
}

TEST_F(ProbeStoreIsolationTest, AnEmptyRootGetsCopiesAndEveryStorePointsIntoIt) {
    const fs::path root = elsewhere.path() / "root";
    // The root exists but is empty here. The next test names one that does not exist yet, so both
    // ways of starting are covered.
    fs::create_directories(root);
    const auto before = snapshot(userPath);
    const auto result = isolateProbeLaunchStores(
        inputs({{"VORLANE_PROBE_DAMAGED_STORE", ""}, {"VORLANE_PROBE_STORE_ROOT", root.string()}}));
    ASSERT_EQ(result.outcome, ProbeIsolation::Outcome::isolated);
    EXPECT_EQ(result.root, root);
    EXPECT_EQ(read(root / "config.vorlanepreset"), "user config");
    EXPECT_EQ(read(root / "state.json"), "user state");
    EXPECT_EQ(read(root / "History" / "v1.vorlanepreset"), "user v1");
    EXPECT_EQ(read(root / "Extensions" / "x.vorlaneextension" / "manifest.json"), "ext");
    EXPECT_EQ(read(root / "assets" / "aa.png"), "png");
    // The marker is what lets a later run treat the folder as its own and replace the entries in
    // it. A folder that already held other things gets none, as the test with the fixtures folder
    // shows.
    EXPECT_TRUE(fs::exists(root / probeRootMarker));
    for (const auto& row : rows) {
        EXPECT_EQ(overrideOf(row.entryName), root / row.entryName);
        EXPECT_TRUE(pathIsWithin(row.location(), root)) << row.entryName;
    }
    // Comparing the whole list also shows that the per-user folders were redirected exactly once.
    EXPECT_EQ(redirected, std::vector<fs::path>{root});
    // The probe writes through the stores: only the copies change.
    for (const auto& row : rows) {
        // The location is read again after isolation, so this writes wherever the store now
        // points. Had a store been left on the user's folder, the write would land there and the
        // snapshot below would differ.
        write(row.kind == ProbeStoreKind::file ? row.location() : row.location() / "new",
              "written by a probe");
    }
    EXPECT_EQ(snapshot(userPath), before);
}

TEST_F(ProbeStoreIsolationTest, ARootLeftByAnEarlierRunGetsFreshCopies) {
    const fs::path root = elsewhere.path() / "root";
    const auto environment = std::map<std::string, std::string>{
        {"VORLANE_PROBE_DAMAGED_STORE", ""}, {"VORLANE_PROBE_STORE_ROOT", root.string()}};
    // This first run makes the root and marks it, which is what allows the second run to replace
    // its entries.
    ASSERT_EQ(isolateProbeLaunchStores(inputs(environment)).outcome,
              ProbeIsolation::Outcome::isolated);
    write(root / "config.vorlanepreset", "stale config");
    write(root / "History" / "stale.vorlanepreset", "stale");
    write(root / "Extensions" / "stale", "stale");
    // The user has since lost their assets and their extensions folder.
    fs::remove_all(userPath / "assets");
    fs::remove_all(userPath / "Extensions");
    write(userPath / "config.vorlanepreset", "newer user config");
    // Without this the rows would still count as redirected, and a redirected store is neither
    // copied nor moved, so the second run would leave the stale entries in place.
    for (auto& [name, slot] : overrides) {
        *slot = std::nullopt;
    }
    ASSERT_EQ(isolateProbeLaunchStores(inputs(environment)).outcome,
              ProbeIsolation::Outcome::isolated);
    EXPECT_EQ(read(root / "config.vorlanepreset"), "newer user config");
    // The folder is replaced as a whole, not merged: a file that only the old copy held must go,
    // while v1 comes back from the user's folder.
    EXPECT_FALSE(fs::exists(root / "History" / "stale.vorlanepreset"));
    EXPECT_EQ(read(root / "History" / "v1.vorlanepreset"), "user v1");
    // With nothing left to copy, the old copy must still go; otherwise the probe would see
    // extensions the user no longer has.
    EXPECT_FALSE(fs::exists(root / "Extensions"));
    EXPECT_FALSE(fs::exists(root / "assets"));
    // A store with no original is pointed into the root all the same, so whatever the probe saves
    // there is kept away from the user's folder.
    EXPECT_EQ(overrideOf("assets"), root / "assets");
}

TEST_F(ProbeStoreIsolationTest, AFolderOfSomeoneElsesKeepsWhatItHolds) {
    const fs::path root = elsewhere.path() / "fixtures";
    // The root holds files but no marker, which is how a folder that belongs to someone else is
    // told apart from one left by an earlier run.
    write(root / "config.vorlanepreset", "fixture config");
    write(root / "History" / "fixture.vorlanepreset", "fixture");
    write(root / "notes.txt", "not ours");
    const auto before = snapshot(root);
    ASSERT_EQ(isolateProbeLaunchStores(inputs({{"VORLANE_PROBE_DAMAGED_STORE", ""},
                                               {"VORLANE_PROBE_STORE_ROOT", root.string()}}))
                  .outcome,
              ProbeIsolation::Outcome::isolated);
    // Nothing there is replaced or removed, no mark makes it ours; missing entries are added.
    for (const auto& [name, text] : before) {
        // Entries are compared one by one because additions are expected and whole snapshots would
        // differ. A removed file is looked up as an empty string and so fails against its old
        // text.
        EXPECT_EQ(snapshot(root)[name], text) << name;
    }
    EXPECT_FALSE(fs::exists(root / probeRootMarker));
    EXPECT_EQ(read(root / "state.json"), "user state");
    EXPECT_EQ(read(root / "assets" / "aa.png"), "png");
    // The store uses the file that was already there, so the probe reads "fixture config" and not
    // the user's configuration.
    EXPECT_EQ(overrideOf("config.vorlanepreset"), root / "config.vorlanepreset");
}

TEST_F(ProbeStoreIsolationTest, ARedirectedStoreIsNeitherCopiedNorMoved) {
    const fs::path given = elsewhere.path() / "given.vorlanepreset";
    *overrides["config.vorlanepreset"] = given;
    // The slot was filled before the inputs were built, so the row reports a redirection from the
    // start. No root is named, so a default one is made in the temporary folder.
    const auto result = isolateProbeLaunchStores(inputs({{"VORLANE_PROBE_DAMAGED_STORE", ""}}));
    ASSERT_EQ(result.outcome, ProbeIsolation::Outcome::isolated);
    EXPECT_EQ(overrideOf("config.vorlanepreset"), given);
    EXPECT_FALSE(fs::exists(result.root / "config.vorlanepreset"));
    // The given path is only passed along: isolation does not create a file there.
    EXPECT_FALSE(fs::exists(given));
    EXPECT_EQ(overrideOf("state.json"), result.root / "state.json");
}

TEST_F(ProbeStoreIsolationTest, TheConfigurationTheLaunchNamesStaysWhereItIs) {
    const fs::path given = elsewhere.path() / "given.vorlanepreset";
    // Here the path comes from the launch's environment while the slot is still empty, so
    // isolation itself has to set the redirection, unlike in the test above.
    const auto result = isolateProbeLaunchStores(inputs(
        {{"VORLANE_PROBE_DAMAGED_STORE", ""}, {"VORLANE_CONFIG_OVERRIDE_PATH", given.string()}}));
    ASSERT_EQ(result.outcome, ProbeIsolation::Outcome::isolated);
    EXPECT_EQ(overrideOf("config.vorlanepreset"), given);
    EXPECT_FALSE(fs::exists(result.root / "config.vorlanepreset"));
    EXPECT_FALSE(fs::exists(given));
    for (const auto& name : {"state.json", "History", "Extensions", "assets"}) {
        // Naming a configuration exempts that one store; the other four still move into the root.
        EXPECT_EQ(overrideOf(name), result.root / name) << name;
    }
}

TEST_F(ProbeStoreIsolationTest, TheUsersOwnPlacesAreKeptFromBeforeTheRedirection) {
    const fs::path given = elsewhere.path() / "given.vorlanepreset";
    const auto result = isolateProbeLaunchStores(inputs(
        {{"VORLANE_PROBE_DAMAGED_STORE", ""}, {"VORLANE_CONFIG_OVERRIDE_PATH", given.string()}}));
    ASSERT_EQ(result.outcome, ProbeIsolation::Outcome::isolated);
    for (const auto& name :
         {"config.vorlanepreset", "state.json", "History", "Extensions", "assets"}) {
        // By now each row's own location is either `given` or a path in the root, so these answers
        // can only come from a record made before the stores were redirected.
        EXPECT_EQ(storeLocationBeforeIsolation(name), userPath / name) << name;
    }
    EXPECT_EQ(storeLocationBeforeIsolation("no-such-store"), std::nullopt);
    const auto recorded = recordedUserStoreLocations();
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->configuration, userPath / "config.vorlanepreset");
    EXPECT_EQ(recorded->barState, userPath / "state.json");

    // A later isolation records where the stores point then: here, a launch that kept its
    // redirections from the first.
    const auto again = isolateProbeLaunchStores(inputs({{"VORLANE_PROBE_DAMAGED_STORE", ""}}));
    ASSERT_EQ(again.outcome, ProbeIsolation::Outcome::isolated);
    EXPECT_EQ(recordedUserStoreLocations()->configuration, given);
    EXPECT_EQ(recordedUserStoreLocations()->barState, result.root / "state.json");
}

TEST_F(ProbeStoreIsolationTest, EachDefaultRootIsANewPrivateFolder) {
    const auto first = isolateProbeLaunchStores(inputs({{"VORLANE_VERIFY", ""}}));
    // Emptied so that the second launch also copies; otherwise its root would lack the state.json
    // that is read below.
    for (auto& [name, slot] : overrides) {
        *slot = std::nullopt;
    }
    const auto second = isolateProbeLaunchStores(inputs({{"VORLANE_VERIFY", ""}}));
    ASSERT_EQ(first.outcome, ProbeIsolation::Outcome::isolated);
    ASSERT_EQ(second.outcome, ProbeIsolation::Outcome::isolated);
    EXPECT_NE(first.root, second.root);
    for (const auto& root : {first.root, second.root}) {
        EXPECT_EQ(root.parent_path(), temporary.path());
        const auto name = root.filename().string();
        ASSERT_TRUE(name.starts_with("vorlane-probe-default-")) << name;
        // The prefix has 22 characters and the part that varies has 6, so a whole name has 28.
        EXPECT_EQ(name.size(), std::string("vorlane-probe-default-").size() + 6) << name;
        struct stat info {};
        ASSERT_EQ(::stat(root.c_str(), &info), 0);
        // The mask drops the file type bits and leaves the permissions: full access for the owner
        // and none for group or others, since the root holds copies of the user's files.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(read(root / "state.json"), "user state");
    }
}

TEST_F(ProbeStoreIsolationTest, TheSwitchLeavesEveryStoreWhereItIs) {
    // The switch is state of the whole process, not of the inputs. It is set back straight after
    // the call, ahead of the checks, so that later tests isolate again.
    setProbeStoreIsolationOff(true);
    // The same environment leads to an isolated launch in other tests, so the outcome here is down
    // to the switch.
    const auto result = isolateProbeLaunchStores(inputs({{"VORLANE_VERIFY", ""}}));
    setProbeStoreIsolationOff(false);
    EXPECT_EQ(result.outcome, ProbeIsolation::Outcome::notIsolated);
    EXPECT_TRUE(fs::is_empty(temporary.path()));
    EXPECT_EQ(overrideOf("state.json"), std::nullopt);
    EXPECT_FALSE(probeStoreIsolationOff());
}

TEST_F(ProbeStoreIsolationTest, UnsafeRootsAreRefusedBeforeAnythingIsWrittenOrDeleted) {
    fs::create_symlink(userPath, elsewhere.path() / "link-to-user");
    write(elsewhere.path() / "a-file", "x");
    struct Case {
        const char* name;
        std::string root;
    };
    // The cases cover the user's folder itself, places inside it, folders that hold it, and other
    // spellings of its path. The dotted path climbs out of one scratch folder and down into the
    // other, so it relies on both having the same parent.
    const std::vector<Case> cases = {
        {"the support folder itself", userPath.string()},
        {"the support folder with a trailing separator", userPath.string() + "/"},
        {"inside the support folder", (userPath / "History").string()},
        {"a new folder inside it", (userPath / "scratch" / "root").string()},
        {"the folder that holds it", userPath.parent_path().string()},
        {"a folder further up", home.path().string()},
        {"a link to it", (elsewhere.path() / "link-to-user").string()},
        {"a dotted way into it",
         (elsewhere.path() / ".." / home.path().filename() / "data" / "Vorlane").string()},
        {"empty", ""},
        {"relative", "probe-root"},
        {"a file", (elsewhere.path() / "a-file").string()},
    };
    // Both snapshots are taken after the link and the file are set up, so any difference later
    // comes from the launches in the loop. A folder made before its refusal, such as "scratch" in
    // the user's folder, would show up.
    const auto userBefore = snapshot(userPath);
    const auto elsewhereBefore = snapshot(elsewhere.path());
    for (const auto& c : cases) {
        const auto result = isolateProbeLaunchStores(
            inputs({{"VORLANE_PROBE_DAMAGED_STORE", ""}, {"VORLANE_PROBE_STORE_ROOT", c.root}}));
        EXPECT_EQ(result.outcome, ProbeIsolation::Outcome::refused) << c.name;
        EXPECT_TRUE(result.refusal.starts_with("Vorlane refused to launch: ")) << c.name;
        EXPECT_TRUE(result.refusal.ends_with("before anything is written or deleted.")) << c.name;
        EXPECT_EQ(result.refusal.find('\n'), std::string::npos) << c.name;
    }
    EXPECT_EQ(snapshot(userPath), userBefore);
    EXPECT_EQ(snapshot(elsewhere.path()), elsewhereBefore);
    // A refused root is not swapped for a default one, so nothing appears in the temporary folder
    // either.
    EXPECT_TRUE(fs::is_empty(temporary.path()));
    for (const auto& [name, slot] : overrides) {
        EXPECT_EQ(*slot, std::nullopt) << name;
    }
    EXPECT_TRUE(redirected.empty());
}

// A root that cannot be made refuses the launch rather than pointing the stores into a folder
// that is not there.
TEST_F(ProbeStoreIsolationTest, ARootThatCannotBeMadeIsRefused) {
    write(elsewhere.path() / "a-file", "x");
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        fs::path temporaryFolder;
    } cases[] = {
        {"a default root in a missing temporary folder",
         {{"VORLANE_VERIFY", ""}},
         elsewhere.path() / "missing"},
        {"a default root in a temporary folder that is a file",
         {{"VORLANE_VERIFY", ""}},
         elsewhere.path() / "a-file"},
        // TMPDIR named no folder: there is no temporary folder, and no other is used instead.
        {"a default root with no temporary folder", {{"VORLANE_VERIFY", ""}}, {}},
        {"a named root under a file",
         {{"VORLANE_VERIFY", ""},
          {"VORLANE_PROBE_STORE_ROOT", (elsewhere.path() / "a-file" / "root").string()}},
         temporary.path()},
    };
    for (const auto& c : cases) {
        auto given = inputs(c.environment);
        // Replaces the fixture's usable temporary folder. The last case keeps it, which shows that
        // a named root that fails does not fall back to a default one.
        given.temporaryFolder = c.temporaryFolder;
        const auto result = isolateProbeLaunchStores(given);
        EXPECT_EQ(result.outcome, ProbeIsolation::Outcome::refused) << c.name;
        EXPECT_TRUE(result.refusal.starts_with("Vorlane refused to launch: ")) << c.name;
        // Only the case with a named root keeps the fixture's temporary folder, so that comparison
        // picks the wording: a named root "could not be made", while the other three report that
        // no root could be made.
        EXPECT_NE(result.refusal.find(c.temporaryFolder == temporary.path()
                                          ? "could not be made"
                                          : "no probe store root could be made"),
                  std::string::npos)
            << result.refusal;
        for (const auto& [name, slot] : overrides) {
            EXPECT_EQ(*slot, std::nullopt) << c.name << " " << name;
        }
        EXPECT_TRUE(redirected.empty()) << c.name;
    }
    // The missing temporary folder must not be created on the way to making a root inside it.
    EXPECT_FALSE(fs::exists(elsewhere.path() / "missing"));
}

TEST_F(ProbeStoreIsolationTest, ARefusedRootIsShownEscaped) {
    // The value contains a line break. Printed raw, it would split the refusal and start a second
    // line with "OK VERIFY", which a reader of the output could take for a result. Escaped, it
    // appears as a backslash and an n, and the message stays on one line.
    const auto result = isolateProbeLaunchStores(
        inputs({{"VORLANE_VERIFY", ""}, {"VORLANE_PROBE_STORE_ROOT", "x\nOK VERIFY"}}));
    EXPECT_EQ(result.outcome, ProbeIsolation::Outcome::refused);
    EXPECT_EQ(result.refusal,
              "Vorlane refused to launch: VORLANE_PROBE_STORE_ROOT is \"x\\nOK VERIFY\", which "
              "is not an absolute folder, so the process stops here before anything is written "
              "or deleted.");
}

// A link inside a store could name the user's own files; a probe writing through the copy would
// then reach them.
TEST_F(ProbeStoreIsolationTest, LinksInsideAStoreAreNotCopied) {
    write(elsewhere.path() / "precious", "precious");
    // One link names a file and the other a folder, since a recursive copy may treat the two
    // differently.
    fs::create_symlink(elsewhere.path() / "precious", userPath / "History" / "link");
    fs::create_symlink(elsewhere.path(), userPath / "assets" / "folder-link");
    const auto result = isolateProbeLaunchStores(inputs({{"VORLANE_VERIFY", ""}}));
    ASSERT_EQ(result.outcome, ProbeIsolation::Outcome::isolated);
    EXPECT_TRUE(fs::exists(result.root / "History" / "v1.vorlanepreset"));
    // The status of the link itself is asked for, because a plain fs::exists follows links and
    // would miss one whose target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(result.root / "History" / "link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(result.root / "assets" / "folder-link")));
}

// A link where the root's folder entry should be is removed itself; what it names stays.
TEST_F(ProbeStoreIsolationTest, ReplacingAFolderNeverFollowsALinkOut) {
    const fs::path root = elsewhere.path() / "root";
    fs::create_directories(root);
    // The marker makes the root count as one left by an earlier run, so its History entry is up
    // for replacement. Without it the entry would be kept as someone else's.
    write(root / probeRootMarker, "");
    write(elsewhere.path() / "keep" / "file", "kept");
    fs::create_symlink(elsewhere.path() / "keep", root / "History");
    ASSERT_EQ(isolateProbeLaunchStores(
                  inputs({{"VORLANE_VERIFY", ""}, {"VORLANE_PROBE_STORE_ROOT", root.string()}}))
                  .outcome,
              ProbeIsolation::Outcome::isolated);
    // Had the removal or the copy gone through the link, this file would be gone or the user's
    // History would have landed beside it.
    EXPECT_EQ(read(elsewhere.path() / "keep" / "file"), "kept");
    EXPECT_FALSE(fs::is_symlink(root / "History"));
    EXPECT_EQ(read(root / "History" / "v1.vorlanepreset"), "user v1");
}

TEST(ProbePaths, ContainmentIsJudgedComponentByComponent) {
    struct Case {
        const char* inner;
        const char* outer;
        bool within;
    };
    // "/a/bc" starts with the text "/a/b" but is a sibling, so comparing strings would be wrong.
    // "/a/b/../c" is resolved to "/a/c" before it is judged, a trailing separator makes no
    // difference, and a folder counts as within itself.
    for (const auto& c : std::vector<Case>{
             {"/a/b", "/a/b", true},
             {"/a/b/c", "/a/b", true},
             {"/a/b/", "/a/b", true},
             {"/a/b", "/a/b/", true},
             {"/a/bc", "/a/b", false},
             {"/a", "/a/b", false},
             {"/a/b/../c", "/a/b", false},
             {"/", "/", true},
             {"/x", "/", true},
             {"", "/a", false},
             {"/a", "", false},
         }) {
        EXPECT_EQ(pathIsWithin(c.inner, c.outer), c.within) << c.inner << " in " << c.outer;
    }
}

// The program's own inputs: the user's folders are protected and, once isolated, every store
// and per-user folder of the launch resolves inside the root.
TEST(ProgramIsolation, EveryStoreAndUserFolderOfTheProgramMovesIntoTheRoot) {
    ScratchFolder home{"vorlane-test-home"};
    ScratchFolder scratch{"vorlane-test-root"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    // XDG_STATE_HOME is saved although this test does not set it, because isolation points it into
    // the root.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
        const char* value = std::getenv(name);
        // The text is copied at once, as later changes to the environment may invalidate the
        // pointer. An unset variable is kept apart from one set to an empty text, so that it can
        // be unset again at the end.
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::setenv("XDG_CONFIG_HOME", (home.path() / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
    // Read after the variables are set, so it resolves inside the scratch home. The assertion
    // below stops the test before isolation if it does not.
    const fs::path userSupport = SupportDirectory::url();
    ASSERT_TRUE(pathIsWithin(userSupport, home.path()));

    // The inputs are built while the variables still name the scratch home, so the protected
    // places are those from before the redirection.
    auto inputs = programIsolationInputs(launchOf({{"VORLANE_VERIFY", ""}}));
    // Puts the default root into a scratch folder instead of the machine's temporary folder.
    inputs.temporaryFolder = scratch.path();
    // Looks for the exact path, so each folder must be listed itself; lying inside another
    // protected folder is not enough.
    const auto protects = [&](const fs::path& folder) {
        return std::find(inputs.realLocations.begin(), inputs.realLocations.end(), folder) !=
               inputs.realLocations.end();
    };
    EXPECT_TRUE(protects(userSupport));
    EXPECT_TRUE(protects(home.path() / "data" / "Vorlane"));
    EXPECT_TRUE(protects(home.path() / "config" / "Vorlane"));
    EXPECT_TRUE(protects(home.path() / "config" / "autostart"));
    EXPECT_TRUE(protects(home.path() / "data" / "Trash"));
    ASSERT_EQ(inputs.rows.size(), 5u);

    const auto result = isolateProbeLaunchStores(inputs);
    ASSERT_EQ(result.outcome, ProbeIsolation::Outcome::isolated);
    for (const auto& row : inputs.rows) {
        // The rows look up their place anew on each call, so the same rows now answer with paths
        // in the root.
        EXPECT_EQ(row.location(), result.root / row.entryName);
    }
    EXPECT_EQ(BarStateStore::url(), result.root / "state.json");
    EXPECT_EQ(AssetStore::defaultDirectory(), result.root / "assets");
    // The support folder becomes the root itself, not a folder inside it, which is why the entries
    // lie directly under the root.
    EXPECT_EQ(SupportDirectory::url(), result.root);
    EXPECT_TRUE(pathIsWithin(platform::configDirectory(), result.root));
    EXPECT_TRUE(pathIsWithin(platform::dataHomeDirectory() / "Trash", result.root));
    EXPECT_TRUE(pathIsWithin(std::getenv("XDG_STATE_HOME"), result.root));

    // The rows here act on the program's real stores, so their redirections would outlast the test
    // and send later tests in this process to a root that is removed below.
    for (const auto& row : inputs.rows) {
        row.setOverride(std::nullopt);
    }
    SupportDirectory::setTestOverrideURL(std::nullopt);
    for (const auto& [name, value] : saved) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    // Removed last, once the stores and the environment no longer point into it.
    fs::remove_all(result.root);
}

} // namespace
} // namespace vorlane::probes
