// The trash sounds: which theme sound each plays, made only when first played, and a sound that
// could not be made neither tried again nor played.
#include "Hosting/Files/SystemTrashSoundPlayer.h"

#include "tests/Support/RecordingSounds.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::RecordingSounds;
using Strings = std::vector<std::string>;

// Runs the same checks on both trash sounds by pairing each play call with the other one and the
// theme event ids the two should ask for. A fresh player and a fresh recorder serve each row, so
// loads and plays start empty. The recorder keeps loads apart from plays, which is how the tests
// tell making a sound from playing it.
struct Case {
    const char* name;
    std::function<void(SystemTrashSoundPlayer&)> play;
    std::function<void(SystemTrashSoundPlayer&)> other;
    std::string eventId;
    std::string otherEventId;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> rows = {
        {"move to trash", [](SystemTrashSoundPlayer& p) { p.playMoveToTrash(); },
         [](SystemTrashSoundPlayer& p) { p.playEmptyTrash(); }, "complete", "trash-empty"},
        {"empty trash", [](SystemTrashSoundPlayer& p) { p.playEmptyTrash(); },
         [](SystemTrashSoundPlayer& p) { p.playMoveToTrash(); }, "trash-empty", "complete"},
    };
    return rows;
}

TEST(SystemTrashSoundPlayer, EachSoundIsMadeOnFirstPlayAndThenKept) {
    for (const auto& row : cases()) {
        SCOPED_TRACE(row.name);
        auto sounds = std::make_shared<RecordingSounds>();
        SystemTrashSoundPlayer player(sounds);
        // Constructing the player must load nothing; the first load belongs to the first play.
        EXPECT_TRUE(sounds->loads.empty());

        row.play(player);
        EXPECT_EQ(sounds->loads, Strings{row.eventId});
        EXPECT_EQ(sounds->plays, Strings{row.eventId});

        row.play(player);
        row.play(player);
        // Three plays in all, yet still one load: the sound made first is used again.
        EXPECT_EQ(sounds->loads, Strings{row.eventId});
        EXPECT_EQ(sounds->plays, (Strings{row.eventId, row.eventId, row.eventId}));

        row.other(player);
        EXPECT_EQ(sounds->loads, (Strings{row.eventId, row.otherEventId}));
        EXPECT_EQ(sounds->plays.back(), row.otherEventId);
    }
}

TEST(SystemTrashSoundPlayer, ASoundThatCouldNotBeMadeIsNotTriedAgainAndPlaysNothing) {
    for (const auto& row : cases()) {
        SCOPED_TRACE(row.name);
        auto sounds = std::make_shared<RecordingSounds>();
        // Only this row's event fails to load; the other id still works.
        sounds->failing = {row.eventId};
        SystemTrashSoundPlayer player(sounds);

        row.play(player);
        row.play(player);
        // Two plays but one attempt: the failure is remembered, just as a made sound would be.
        EXPECT_EQ(sounds->loads, Strings{row.eventId});
        EXPECT_TRUE(sounds->plays.empty());

        // The other sound does not share the failure.
        row.other(player);
        EXPECT_EQ(sounds->plays, Strings{row.otherEventId});
    }
}

} // namespace
} // namespace vorlane
