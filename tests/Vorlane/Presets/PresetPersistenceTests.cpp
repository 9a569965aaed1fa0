// Saving the configuration and the bar state: one write per burst, the state first, a damaged
// file kept, failures remembered until a write lands, the baseline saved during a preview, and
// a save cut short at every step leaving both files whole.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/KilledChild.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vorlane {
namespace {

using test_support::CapturedDebugLog;
using test_support::PresetFixture;

// Drives the coordinator's persist calls against real files in the fixture's folder and checks the
// outcome by reading those files back, by the log and by the failures the coordinator remembers.
// Requested saves wait for the executor, while persistConfiguration and persistState write before
// they return. Write hooks passed to build, the configuration's first and the state's second, make
// chosen steps of a write fail. Values are changed by seeding the settings store, so the live
// snapshot moves on while the files stay as they were until the next persist.
class PresetPersistence : public PresetFixture {
protected:
    std::vector<std::string> persistLines(const CapturedDebugLog& log) const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines) {
            if (line.find("persist") != std::string::npos) {
                lines.push_back(line.substr(test_support::debugLine("").size()));
            }
        }
        return lines;
    }
    // Decodes what is on disk without asking the coordinator, so a comparison with liveSnapshot
    // really tests the write. The stored configuration is a bare envelope and needs no unpacking
    // first. Call it only once a write has landed.
    PresetEnvelope storedEnvelope() const {
        const auto bytes = ConfigStore::read(configURL());
        EXPECT_TRUE(bytes);
        return PresetEnvelopeIO::decodeEnvelope(*bytes).envelope;
    }
    // Seeds the store directly with a bag holding just this key, which changes the live snapshot
    // without going through a load.
    void setValue(const std::string& id, const char* key, std::int64_t value) {
        SettingsBag bag;
        bag.values.emplace(key, SettingsValue::integer(value));
        settings->seed(std::move(bag), id);
    }
};

TEST_F(PresetPersistence, TenRequestsInOneTurnWriteEachFileOnceStateFirst) {
    CapturedDebugLog log;
    for (int i = 0; i < 10; ++i) {
        coordinator->requestPersist();
    }
    EXPECT_TRUE(coordinator->persistScheduled());
    EXPECT_FALSE(std::filesystem::exists(configURL())) << "nothing is written in this turn";
    executor.runUntilIdle();
    // Ten requests give two lines, not twenty, and their order shows the state going first.
    EXPECT_EQ(persistLines(log), (std::vector<std::string>{"state persisted", "config persisted"}));
    EXPECT_TRUE(std::filesystem::exists(stateURL()));
    EXPECT_EQ(storedEnvelope(), coordinator->liveSnapshot());

    coordinator->requestPersist();
    executor.runUntilIdle();
    // Two lines from the burst plus two from this request make four. The pending flag must
    // therefore be cleared once a write has run, or later requests would be lost.
    EXPECT_EQ(persistLines(log).size(), 4u) << "a request after the write starts another";
}

TEST_F(PresetPersistence, ALatchedConfigurationIsKeptWhileTheStateIsStillWritten) {
    // The ledger renames a damaged file aside; one whose new name would be too long stays in
    // place and latches the store.
    configName = std::string(240, 'x') + ".vorlanepreset";
    // The name is 240 + 14 = 254 bytes long, one under the 255 that common file systems allow. The
    // file itself can exist, but a longer name for the set-aside copy can't.
    test_support::writePlain(configURL(), "not a configuration");
    // The store has to be latched before the persist below, which is what makes it leave the
    // damaged file alone.
    ledger->assessAndRecord(DamagedStoreDeclarations::configDeclaration(configURL()));
    ASSERT_TRUE(ledger->isLatched(std::string(DamagedStoreDeclarations::configStoreKey)));

    CapturedDebugLog log;
    coordinator->persistConfiguration();
    EXPECT_EQ(persistLines(log),
              (std::vector<std::string>{
                  "state persisted",
                  "config persist suppressed, the file the bar could not rename is kept"}));
    EXPECT_EQ(test_support::textOf(configURL()), "not a configuration");
    // A write held back on purpose is not a failed one, so it must not show up among the failures.
    EXPECT_TRUE(coordinator->writeFailures().empty());
}

TEST_F(PresetPersistence, AFailedWriteIsRememberedUntilAWriteLands) {
    bool failing = true;
    // The flag is captured by reference, so clearing it later lets the same coordinator write
    // again without a rebuild, which would lose the remembered failure. At contentSynced the
    // rename has not happened yet, so the last good file is still in place.
    build(platform::AtomicWriteHooks{.atStep = [&failing](platform::AtomicWriteStep step) {
        if (failing && step == platform::AtomicWriteStep::contentSynced) {
            throw std::runtime_error("disk gone");
        }
    }});
    CapturedDebugLog log;
    coordinator->persistConfiguration();
    EXPECT_EQ(coordinator->writeFailures(),
              std::set<StoreWriteFailure>{StoreWriteFailure::storedConfiguration});
    // The state's line comes first in each persist, so the last line is the configuration's.
    EXPECT_EQ(persistLines(log).back(), "config persist write failed, last good file kept");
    failing = false;
    coordinator->persistConfiguration();
    EXPECT_TRUE(coordinator->writeFailures().empty());
    EXPECT_EQ(persistLines(log).back(), "config persisted");
}

// Either file refused (as a read-only folder refuses it): the status menu names the file and
// why, and says the bar keeps the change; the next write that lands clears it, file by file.
TEST_F(PresetPersistence, AFileThatCannotBeWrittenIsNamedWithWhyUntilItIsWritten) {
    struct Case {
        std::string name;
        bool stateFails;
        bool configFails;
    };
    for (const Case& c : {Case{"state file", true, false}, Case{"configuration file", false, true},
                          Case{"both files", true, true}}) {
        bool failing = true;
        // The returned hook outlives this call, so it copies refuses, which is a parameter. It
        // refers to failing instead, so one assignment further down releases both files together.
        const auto refuse = [&failing](bool refuses) {
            return platform::AtomicWriteHooks{
                .atStep = [&failing, refuses](platform::AtomicWriteStep step) {
                    if (failing && refuses && step == platform::AtomicWriteStep::started) {
                        // The problem is expected to carry only the error code's message,
                        // "Permission denied", without the word "open" given here.
                        throw std::system_error(EACCES, std::generic_category(), "open");
                    }
                }};
        };
        build(refuse(c.configFails), refuse(c.stateFails));
        coordinator->persistConfiguration();
        // Listed with the state before the configuration, the order in which they are written; the
        // comparison below depends on it.
        std::vector<StoreWriteProblem> expected;
        if (c.stateFails) {
            expected.push_back({stateURL(), "Permission denied"});
        }
        if (c.configFails) {
            expected.push_back({configURL(), "Permission denied"});
        }
        EXPECT_EQ(coordinator->writeProblems(), expected) << c.name;
        // One failure value covers both files, so it is set even when the state alone was refused.
        // Only the problems tell which file it was.
        EXPECT_EQ(coordinator->writeFailures(),
                  std::set<StoreWriteFailure>{StoreWriteFailure::storedConfiguration})
            << c.name;
        StatusMenuNoticeFacts facts;
        facts.writeFailures = coordinator->writeFailures();
        facts.writeProblems = coordinator->writeProblems();
        std::vector<std::string> titles;
        for (const auto& notice : StatusMenuNoticeText::notices(facts)) {
            titles.push_back(notice.title);
        }
        // One heading, one row per refused file and one closing row: three rows when a single file
        // fails, four when both do.
        std::vector<std::string> rows{
            std::string(StoreWriteFailureNoticeText::storedConfiguration)};
        for (const auto& problem : expected) {
            rows.push_back(problem.file.string() + " could not be written: Permission denied.");
        }
        rows.emplace_back(StoreWriteFailureNoticeText::keptUntilWritten);
        EXPECT_EQ(titles, rows) << c.name;

        // The state alone written again clears what was the state file's.
        failing = false;
        EXPECT_TRUE(coordinator->persistState());
        // With only the state refused, this write leaves no problem. In the other two cases the
        // configuration's one remains, and the shared failure stays with it until the full persist
        // below.
        EXPECT_EQ(coordinator->writeProblems().size(), c.configFails ? 1u : 0u) << c.name;
        EXPECT_EQ(coordinator->writeFailures().empty(), !c.configFails) << c.name;
        coordinator->persistConfiguration();
        EXPECT_TRUE(coordinator->writeProblems().empty()) << c.name;
        EXPECT_TRUE(coordinator->writeFailures().empty()) << c.name;
        EXPECT_EQ(storedEnvelope(), coordinator->liveSnapshot()) << c.name;
    }
}

TEST_F(PresetPersistence, DuringAPreviewTheConfigurationFromBeforeItIsSaved) {
    setValue("app.test.mine", "v", 1);
    const PresetEnvelope mine = coordinator->liveSnapshot();
    coordinator->historyPreview().baseline = mine;
    // Makes the live value differ from the baseline; with equal values the check below could not
    // tell which of the two was saved.
    setValue("app.test.mine", "v", 2);
    coordinator->persistConfiguration();
    EXPECT_EQ(storedEnvelope(), mine);
    // Once the baseline is gone, the same call saves the live settings again, value 2 included.
    coordinator->historyPreview().baseline.reset();
    coordinator->persistConfiguration();
    EXPECT_EQ(storedEnvelope(), coordinator->liveSnapshot());
}

TEST_F(PresetPersistence, TheBarStateIsAlwaysWrittenAtTheCurrentFormat) {
    ASSERT_TRUE(coordinator->persistState());
    const auto text = test_support::textOf(stateURL());
    EXPECT_NE(text.find("\"formatVersion\":7"), std::string::npos) << text;
}

// Every step of the configuration's atomic write, cut short by a throw in process and by the
// writing child's death: the file reads back as before or as after, never anything else.
TEST_F(PresetPersistence, ASaveCutShortAtEveryStepLeavesBothFilesWhole) {
    setValue("app.test.mine", "v", 1);
    coordinator->persistConfiguration();
    // Raw bytes are kept, so "as before" can be checked exactly and the file can be put back for
    // each round.
    const auto beforeConfig = ConfigStore::read(configURL());
    const auto beforeState = ConfigStore::read(stateURL());
    ASSERT_TRUE(beforeConfig && beforeState);
    // Changed in memory but not yet persisted: the disk holds 1 and the live snapshot 2, so the
    // two allowed outcomes can be told apart.
    setValue("app.test.mine", "v", 2);
    const auto expectedAfter = coordinator->liveSnapshot();

    using Step = platform::AtomicWriteStep;
    // Two files, seven steps and two ways of dying make 28 rounds.
    for (const bool cutsState : {false, true})
        for (const Step cut :
             {Step::started, Step::temporaryCreated, Step::chunkWritten, Step::contentSynced,
              Step::temporaryClosed, Step::renamed, Step::folderSynced}) {
            for (const bool killed : {false, true}) {
                // Every round starts from the first configuration on disk.
                ASSERT_TRUE(ConfigStore::write(*beforeConfig, configURL()));
                // With chunks of 7 bytes, the first chunkWritten comes when the temporary file
                // holds only the beginning of the content, so that round really stops in the
                // middle of a write.
                const platform::AtomicWriteHooks hooks{.atStep =
                                                           [cut, killed](Step step) {
                                                               if (step != cut) {
                                                                   return;
                                                               }
                                                               // _exit ends the child on the spot, with no
                                                               // unwinding and no destructors, as a sudden death
                                                               // would. The throw below lets the writer clean up
                                                               // after itself.
                                                               if (killed) {
                                                                   ::_exit(9);
                                                               }
                                                               throw std::runtime_error(
                                                                   "cut short");
                                                           },
                                                       .chunkBytes = 7};
                if (cutsState) {
                    build({}, hooks);
                } else {
                    build(hooks);
                }
                if (killed) {
                    // The child works on a copy of the memory, so its coordinator writes the files
                    // but changes nothing in this process. It must leave through _exit even when
                    // no cut comes, or it would go on running the remaining tests.
                    const pid_t child = ::fork();
                    ASSERT_GE(child, 0);
                    if (child == 0) {
                        coordinator->persistConfiguration();
                        ::_exit(0);
                    }
                    ASSERT_TRUE(test_support::reapWithin(child, std::chrono::seconds(60)))
                        << static_cast<int>(cut) << " the persisting child never ended";
                } else {
                    coordinator->persistConfiguration();
                }
                const auto config = ConfigStore::read(configURL());
                ASSERT_TRUE(config) << static_cast<int>(cut) << (killed ? " killed" : " thrown");
                const bool asBefore = *config == *beforeConfig;
                // Which side is right depends on the cut: before the rename the old bytes stand,
                // after it the new ones. A child that dies writing the state never reaches the
                // configuration, so that file stays as before.
                const bool asAfter =
                    PresetEnvelopeIO::decodeEnvelope(*config).envelope == expectedAfter;
                EXPECT_TRUE(asBefore || asAfter)
                    << static_cast<int>(cut) << (killed ? " killed" : " thrown");
                const auto state = ConfigStore::read(stateURL());
                ASSERT_TRUE(state);
                // The changed setting is not part of the state, so even a completed rewrite gives
                // the same bytes, whichever file was cut.
                EXPECT_EQ(*state, *beforeState) << "the state stays whole";
                std::vector<std::string> leftovers;
                for (const auto& name : folder.names()) {
                    if (name != "config.vorlanepreset" && name != "state.json" &&
                        name != "History") {
                        leftovers.push_back(name);
                    }
                }
                // After a throw the temporary file must be gone, but a killed child had no chance
                // to remove its own, so leftovers are accepted there. The message's front() is
                // evaluated only on failure, when the list is not empty.
                if (!killed) {
                    EXPECT_TRUE(leftovers.empty()) << leftovers.front();
                }
                // Cleared so that a killed round's temporary file is not counted against the next
                // round.
                for (const auto& name : leftovers) {
                    std::filesystem::remove(folder.path() / name);
                }
            }
        }
}

} // namespace
} // namespace vorlane
