// Retained versions: minting with deduplication, the cap and kept imported versions; previews
// that keep the configuration from before them, commits that write and keep, reverts and the
// step back.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::CapturedDebugLog;
using test_support::PresetFixture;

// Mints, previews, commits and reverts retained versions, using one integer setting as the mark
// that tells configurations apart. Tests change the level to make the live configuration differ
// from the last version, since a deduplicating mint keeps nothing when it is unchanged. The index
// lists versions from oldest to newest, which the expected kinds and positions rely on. A preview
// changes the live settings at once and holds a baseline until a commit or a revert ends it.
class PresetHistory : public PresetFixture {
protected:
    void setLevel(std::int64_t level) {
        SettingsBag bag;
        bag.values.emplace("level", SettingsValue::integer(level));
        // Seeds the store directly, past the coordinator, so setting a level mints no version and
        // starts no preview.
        settings->seed(std::move(bag), builtin::focus);
    }
    std::optional<SettingsValue> level() const {
        const auto bag = settings->bag(builtin::focus);
        const auto found = bag.values.find("level");
        // A missing key gives an empty optional, so a lost setting shows up as a failed comparison
        // and not as an exception.
        return found == bag.values.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<HistoryEntryKind> kinds() const {
        std::vector<HistoryEntryKind> result;
        for (const auto& entry : history->loadIndex().entries) {
            result.push_back(entry.kind);
        }
        return result;
    }
};

TEST_F(PresetHistory, MintsOnceForAnUnchangedConfigurationAndSaysWhy) {
    CapturedDebugLog log;
    const auto first = coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(log.lines.back(),
              test_support::debugLine("history snapshot minted: " + first->filename));
    // Nothing changed since the first mint, so the answer is empty and the log gives the reason.
    EXPECT_FALSE(coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true));
    EXPECT_EQ(log.lines.back(), test_support::debugLine(
                                    "history snapshot skipped: unchanged since the last version"));
    EXPECT_TRUE(coordinator->mintRetainedVersion(HistoryEntryKind::automatic, false))
        << "a mint without deduplication keeps a version all the same";
    // Two of the three calls kept a version: the first, and the one that asked for no
    // deduplication.
    EXPECT_EQ(history->loadIndex().entries.size(), 2u);
    EXPECT_EQ(first->writtenByBuild, coordinator->liveSnapshot().meta.writtenByBuild);
}

TEST_F(PresetHistory, TheCapEvictsTheOldestAutomaticVersionAndKeepsImportedOnes) {
    using Kind = HistoryEntryKind;
    struct Case {
        std::int64_t storedCap;
        std::vector<Kind> mints;
        std::vector<Kind> kept;
    };
    // With a cap of 3, four automatic versions lose their oldest, and the imported one stays
    // without using up a place. A stored 0 still keeps one automatic version, so it acts like a
    // cap of 1.
    const std::vector<Case> cases{
        {3,
         {Kind::imported, Kind::automatic, Kind::automatic, Kind::automatic, Kind::automatic},
         {Kind::imported, Kind::automatic, Kind::automatic, Kind::automatic}},
        {0, {Kind::automatic, Kind::automatic, Kind::imported}, {Kind::automatic, Kind::imported}},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty history, otherwise versions of the previous case would
        // count towards the cap.
        std::filesystem::remove_all(history->directory());
        defaults->set(HistoryRetentionPreference::key, c.storedCap);
        std::int64_t step = 0;
        for (const Kind kind : c.mints) {
            // A new level before each mint keeps deduplication from refusing it, so evictions
            // alone explain the kinds that remain.
            setLevel(++step);
            ASSERT_TRUE(coordinator->mintRetainedVersion(kind, true));
        }
        EXPECT_EQ(kinds(), c.kept) << "cap " << c.storedCap;
        EXPECT_TRUE(coordinator->writeFailures().empty());
    }
}

TEST_F(PresetHistory, PreviewsKeepTheFirstBaselineAndARevertWritesNothing) {
    setLevel(1);
    const auto one = *coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    setLevel(2);
    const auto two = *coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    // Level 3 is never minted. It exists just in the live settings, so the revert can get it back
    // from nowhere but the baseline.
    setLevel(3);
    int changes = 0;
    coordinator->historyPreview().onChange = [&changes] { ++changes; };

    ASSERT_TRUE(coordinator->previewRetainedVersion(one));
    // Read before the executor runs: the preview reaches the settings within the call.
    EXPECT_EQ(level(), SettingsValue::integer(1));
    ASSERT_TRUE(coordinator->previewRetainedVersion(two));
    // Positions count from the oldest version, so the second of the two is at 1.
    EXPECT_EQ(coordinator->historyPreview().position, 1);
    executor.runUntilIdle();
    EXPECT_EQ(level(), SettingsValue::integer(2));

    coordinator->revertRetainedVersionPreview();
    executor.runUntilIdle();
    EXPECT_EQ(level(), SettingsValue::integer(3)) << "the configuration before the first preview";
    EXPECT_FALSE(coordinator->historyPreview().baseline);
    // Two previews and one revert make three calls.
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(std::filesystem::exists(configURL()));
    EXPECT_EQ(history->loadIndex().entries.size(), 2u);

    // The baseline is already gone, so this second revert must return without telling anyone.
    coordinator->revertRetainedVersionPreview();
    EXPECT_EQ(changes, 3) << "nothing to revert, no call";
}

TEST_F(PresetHistory, ACommitEndsThePreviewWritesAndKeepsAVersion) {
    setLevel(1);
    const auto one = *coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    setLevel(2);
    (void)coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    setLevel(3);
    // What shows the versions hears of the preview's end and of the version kept after it.
    std::vector<std::size_t> versionsSeen;
    // Records how many versions exist at each call, which shows the order of events and not just
    // their number.
    coordinator->historyPreview().onChange = [&] {
        versionsSeen.push_back(history->loadIndex().entries.size());
    };
    ASSERT_TRUE(coordinator->previewRetainedVersion(one));
    ASSERT_TRUE(coordinator->commitRetainedVersion(one));
    EXPECT_FALSE(coordinator->historyPreview().baseline);
    EXPECT_FALSE(coordinator->historyPreview().entries);
    executor.runUntilIdle();
    EXPECT_EQ(level(), SettingsValue::integer(1));
    EXPECT_TRUE(std::filesystem::exists(configURL()));
    // The committed level equals that of the oldest version, yet it is kept as a third entry
    // because the newest one held level 2.
    EXPECT_EQ(history->loadIndex().entries.size(), 3u) << "the committed state as the newest";
    EXPECT_EQ(versionsSeen, (std::vector<std::size_t>{2, 2, 3}))
        << "the preview, the commit, then the new version";
    // A version unchanged since the last one is none new.
    (void)coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    // A skipped mint must not call the listener, so the count stays at three.
    EXPECT_EQ(versionsSeen.size(), 3u);

    // A copy with an id that is not in the index. The preview must fail without leaving a baseline
    // behind, or a later revert would have something to restore.
    HistoryEntry gone = one;
    gone.id = "00000000-0000-0000-0000-000000000000";
    EXPECT_FALSE(coordinator->previewRetainedVersion(gone));
    EXPECT_FALSE(coordinator->historyPreview().baseline);
}

TEST_F(PresetHistory, StepsBackFromTheNewestVersionToTheFirst) {
    EXPECT_FALSE(coordinator->previewPreviousRetainedVersion()) << "no history";
    setLevel(1);
    (void)coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    setLevel(2);
    (void)coordinator->mintRetainedVersion(HistoryEntryKind::automatic, true);
    setLevel(3);
    // The live level 3 is no version, so the first step back lands on the newest version, level 2,
    // and the second on level 1.
    ASSERT_TRUE(coordinator->previewPreviousRetainedVersion());
    EXPECT_EQ(level(), SettingsValue::integer(2));
    ASSERT_TRUE(coordinator->previewPreviousRetainedVersion());
    EXPECT_EQ(level(), SettingsValue::integer(1));
    EXPECT_FALSE(coordinator->previewPreviousRetainedVersion()) << "nothing before the first";
    executor.runUntilIdle();
}

} // namespace
} // namespace vorlane
