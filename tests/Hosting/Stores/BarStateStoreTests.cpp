// The bar state file: its JSON form, which versions load, how damaged files are moved aside and
// reported, and that a write never leaves a torn file or overwrites a refused one.
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/StoreDamageAssessment.h"
#include "Hosting/Stores/StoreFileBound.h"
#include "Platform/Json/JsonReader.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/KilledChild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::sampleBarState;
using test_support::ScratchFolder;
using test_support::textOf;
using test_support::writePlain;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

nlohmann::json documentOf(const BarState& state) {
    return toJson(state);
}

std::string textWith(nlohmann::json document) {
    return document.dump();
}

// A file whose aside name is one character too long for the file system (255 bytes), while the
// temporary of an atomic write beside it still fits: moving it aside fails whatever the
// process may do (also when the tests run with every permission), and writing it works.
std::string unmovableName() {
    return std::string(238, 's') + ".json";
}

class BarStateStoreTest : public ::testing::Test {
protected:
    std::shared_ptr<StoreDamageLedger> ledger = std::make_shared<StoreDamageLedger>();
    BarStateStore store{ledger};
    ScratchFolder scratch;
    fs::path file = scratch.path() / "state.json";
};

TEST_F(BarStateStoreTest, EmptyStateIsTheCurrentVersionWithEmptyLists) {
    EXPECT_EQ(BarState::empty(), BarState::make({}, {}, {}, {}, {}));
    EXPECT_EQ(BarState::empty().formatVersion, 7);
    EXPECT_EQ(textWith(documentOf(BarState::empty())),
              R"({"formatVersion":7,"groups":[],"itemPreferenceOverrides":[],)"
              R"("membershipOverrides":[],"placementOverrides":[],"renderOverrides":[]})");
}

TEST_F(BarStateStoreTest, PersistedStateLoadsBackEqualAndCompact) {
    const BarState state = sampleBarState(3, 4);
    EXPECT_TRUE(store.persist(state, file));
    const std::string written = textOf(file);
    EXPECT_EQ(written.find('\n'), std::string::npos);
    EXPECT_EQ(written.find(": "), std::string::npos);
    EXPECT_EQ(store.load(file), state);
    EXPECT_THAT(ledger->reports(), IsEmpty());
    EXPECT_THAT(scratch.names(), ElementsAre("state.json"));
}

TEST_F(BarStateStoreTest, SupportedVersionsLoadAsTheyRead) {
    for (std::int64_t version : {1, 3, 6, 7}) {
        SCOPED_TRACE(version);
        nlohmann::json document = documentOf(sampleBarState());
        document["formatVersion"] = version;
        document["unknownKey"] = {1, 2};
        writePlain(file, textWith(document));
        const BarState loaded = store.load(file);
        EXPECT_EQ(loaded.formatVersion, version);
        EXPECT_EQ(loaded.groups, sampleBarState().groups);
        EXPECT_THAT(ledger->reports(), IsEmpty());
        // What was loaded is written back with its own version; a new state with 7.
        ASSERT_TRUE(store.persist(loaded, file));
        EXPECT_EQ(platform::JsonReader::parse(textOf(file))["formatVersion"], version);
    }
    ASSERT_TRUE(store.persist(sampleBarState(), file));
    EXPECT_EQ(platform::JsonReader::parse(textOf(file))["formatVersion"], 7);
}

TEST_F(BarStateStoreTest, MissingItemPreferencesReadAsEmpty) {
    nlohmann::json document = documentOf(sampleBarState());
    document.erase("itemPreferenceOverrides");
    writePlain(file, textWith(document));
    const BarState loaded = store.load(file);
    EXPECT_THAT(loaded.itemPreferenceOverrides, IsEmpty());
    EXPECT_EQ(loaded.groups, sampleBarState().groups);
    EXPECT_FALSE(ledger->hasDamage("bar-state"));
}

// A pin of `token` under `source` on every monitor and Space, or on one Space.
PresetOverride pinOf(const std::string& source, const std::string& token, std::int64_t ordinal,
                     std::optional<std::string> space = std::nullopt) {
    ContextKey context;
    context.space = std::move(space);
    return PresetOverride{context, source, ItemIdentity{token},
                          Placement{"primary", ItemPlacement::pinned(ordinal)}};
}

std::vector<std::string> tokensOf(const std::vector<PresetOverride>& pins) {
    std::vector<std::string> tokens;
    for (const auto& pin : pins) {
        tokens.push_back(pin.sourceID + " " + pin.identity.token);
    }
    return tokens;
}

struct StoredPlacesCase {
    const char* name;
    std::vector<PresetOverride> live;
    // The indices into `live` of the pins the file keeps.
    std::vector<std::size_t> stored;
};

// What the file keeps of the pins of a bar whose windows are open as it quits: one place per
// application whose copy holds it, every other pin as it is.
TEST_F(BarStateStoreTest, AWrittenStateKeepsOnePlacePerApplicationWhoseCopyHoldsIt) {
    const std::string windows = "app.vorlane.windows";
    const std::string launchers = "app.vorlane.launchers";
    const std::vector<StoredPlacesCase> cases{
        {"on the bar through its only window",
         {pinOf(windows, "bundle:xterm", 0), pinOf(windows, "window:xterm:7", 0)},
         {0}},
        {"on the bar through its group, with its windows' earlier pins",
         {pinOf(windows, "bundle:xterm", 1), pinOf(windows, "group:app:xterm", 1),
          pinOf(windows, "window:xterm:7", 0), pinOf(windows, "window:xterm:8", 0)},
         {0}},
        {"a file placed among the applications keeps its own place",
         {pinOf(windows, "bundle:xterm", 0), pinOf(windows, "window:xterm:7", 0),
          pinOf(windows, "file:///home/user/notes.txt", 1)},
         {0, 2}},
        {"an application without a copy keeps its window's pin",
         {pinOf(windows, "bundle:xterm", 0), pinOf(windows, "window:mousepad:9", 1)},
         {0, 1}},
        {"two windows shown as items of their own keep theirs",
         {pinOf(windows, "bundle:thunar", 2), pinOf(windows, "window:thunar:4", 1),
          pinOf(windows, "window:thunar:5", 2)},
         {0, 1, 2}},
        {"a copy under another source holds nothing here",
         {pinOf(launchers, "bundle:xterm", 0), pinOf(windows, "window:xterm:7", 0)},
         {0, 1}},
        {"a window pinned on one Space keeps that pin",
         {pinOf(windows, "bundle:xterm", 0), pinOf(windows, "window:xterm:7", 3, "space-2")},
         {0, 1}},
        // sampleBarState(1, 0) holds the user group "group:usergroup:0" alone.
        {"a user group the state holds keeps its pin and its kept place",
         {pinOf(windows, "group:usergroup:0", 0), pinOf(windows, "place:group:usergroup:0", 0)},
         {0, 1}},
        {"a user group the state no longer holds leaves neither",
         {pinOf(windows, "bundle:xterm", 0), pinOf(windows, "place:group:usergroup:9", 1),
          pinOf(windows, "group:usergroup:9", 1),
          pinOf(windows, "group:usergroup:9", 2, "space-2")},
         {0}},
        {"a copy that is not pinned holds no place",
         {PresetOverride{ContextKey::everywhere(), windows, ItemIdentity{"bundle:xterm"},
                         Placement{"primary", ItemPlacement::end()}},
          pinOf(windows, "window:xterm:7", 0)},
         {0, 1}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        BarState live = sampleBarState(1, 0);
        live.placementOverrides = testCase.live;
        const BarState before = live;
        ASSERT_TRUE(store.persist(live, file));
        BarState expected = live;
        expected.placementOverrides.clear();
        for (const auto index : testCase.stored) {
            expected.placementOverrides.push_back(testCase.live[index]);
        }
        const BarState stored = store.load(file);
        EXPECT_EQ(tokensOf(stored.placementOverrides), tokensOf(expected.placementOverrides));
        EXPECT_EQ(stored, expected);
        // What undo keeps of the bar is the caller's state, pins of open windows and all.
        EXPECT_EQ(live, before);
    }
}

// A file written before the pins of a dissolved user group were left out still reads whole: the
// next write leaves them out.
TEST_F(BarStateStoreTest, AFileWithAGoneUserGroupsPinsStillReadsAndTheNextWriteLeavesThemOut) {
    const std::string windows = "app.vorlane.windows";
    BarState old = sampleBarState(1, 0);
    old.placementOverrides = {pinOf(windows, "place:group:usergroup:9", 0),
                              pinOf(windows, "group:usergroup:9", 0),
                              pinOf(windows, "file:///home/user/notes.txt", 1)};
    writePlain(file, textWith(documentOf(old)));
    const BarState read = store.load(file);
    EXPECT_EQ(read, old);
    EXPECT_THAT(ledger->reports(), IsEmpty());
    ASSERT_TRUE(store.persist(read, file));
    EXPECT_EQ(tokensOf(store.load(file).placementOverrides),
              std::vector<std::string>{windows + " file:///home/user/notes.txt"});
}

// A file written with a pin for every window the bar ever showed still loads whole; the next
// start gives the applications their places from those pins.
TEST_F(BarStateStoreTest, AFileWithAPinForEveryWindowStillLoadsWhole) {
    BarState old = sampleBarState(1, 0);
    const std::string windows = "app.vorlane.windows";
    old.placementOverrides = {
        pinOf(windows, "bundle:thunar", 0),     pinOf(windows, "window:thunar:4", 0),
        pinOf(windows, "window:thunar:5", 0),   pinOf(windows, "window:thunar:6", 1),
        pinOf(windows, "window:mousepad:2", 0), pinOf(windows, "group:app:mousepad", 2)};
    writePlain(file, textWith(documentOf(old)));
    EXPECT_EQ(store.load(file), old);
    EXPECT_THAT(ledger->reports(), IsEmpty());
}

struct DamagedCase {
    const char* name;
    std::string content;
    std::string_view refusal;
    // What the load keeps of the records that still read, and how the report names them.
    std::optional<BarState> kept = std::nullopt;
    std::string keptText = {};
    // Where records were kept, what the report says is gone before the rename sentence.
    std::string lostText = {};
};

std::vector<DamagedCase> damagedCases() {
    auto without = [](const char* key) {
        nlohmann::json document = toJson(sampleBarState());
        document.erase(key);
        return document.dump();
    };
    auto versioned = [](nlohmann::json version) {
        nlohmann::json document = toJson(sampleBarState());
        document["formatVersion"] = version;
        return document.dump();
    };
    auto groupsAs = [](nlohmann::json groups) {
        nlohmann::json document = toJson(sampleBarState());
        document["groups"] = groups;
        return document.dump();
    };
    auto sampleWithout = [](auto clear) {
        BarState state = sampleBarState();
        clear(state);
        return state;
    };
    const auto noGroups = sampleWithout([](BarState& state) { state.groups.clear(); });
    const auto noLooks = sampleWithout([](BarState& state) { state.renderOverrides.clear(); });
    nlohmann::json twoGroups = toJson(sampleBarState())["groups"];
    twoGroups.push_back(nlohmann::json::parse(R"({"identityToken":"g"})"));
    nlohmann::json both = toJson(sampleBarState());
    both.erase("groups");
    both.erase("renderOverrides");
    const std::string withoutBoth = both.dump();
    const std::string allButGroups =
        "1 placement pin, 1 membership edit, 1 look edit, 1 item preference";
    // Whole but for its size: refused unread, so nothing of it is kept either.
    auto oversized = [] {
        std::string text = toJson(sampleBarState()).dump();
        text.resize(StoreFileBound::maximumBytes + 1, ' ');
        return text;
    };
    const auto shape = BarStateStore::shapeRefusal;
    const auto version = BarStateStore::versionRefusal;
    return {
        {"a byte larger than a stored file may be", oversized(), BarStateStore::sizeRefusal},
        {"not JSON", "{\"formatVersion\": 7,", shape},
        {"empty file", "", shape},
        {"an array", "[]", shape},
        {"no groups", without("groups"), shape, noGroups, allButGroups,
         "The group roster is gone. "},
        {"no format version", without("formatVersion"), shape, sampleBarState(),
         "1 group, " + allButGroups},
        {"no render overrides", without("renderOverrides"), shape, noLooks,
         "1 group, 1 placement pin, 1 membership edit, 1 item preference",
         "The look edits are gone. "},
        {"groups not an array", groupsAs("none"), shape, noGroups, allButGroups,
         "The group roster is gone. "},
        {"a group without a name", groupsAs(nlohmann::json::parse(R"([{"identityToken":"g"}])")),
         shape, noGroups, allButGroups, "The group roster is gone. "},
        {"a group without a name beside one that reads", groupsAs(twoGroups), shape,
         sampleBarState(), "1 group, " + allButGroups, "Part of the group roster is gone. "},
        {"no groups and no render overrides", withoutBoth, shape,
         sampleWithout([](BarState& state) {
             state.groups.clear();
             state.renderOverrides.clear();
         }),
         "1 placement pin, 1 membership edit, 1 item preference",
         "The group roster and the look edits are gone. "},
        {"version as text", versioned("7"), shape},
        {"fractional version", versioned(6.5), shape},
        {"version 0", versioned(0), version},
        {"negative version", versioned(-1), version},
    };
}

TEST_F(BarStateStoreTest, DamagedFilesAreMovedAsideWithTheirSentenceAndWhatStillReadsIsKept) {
    for (const auto& c : damagedCases()) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const fs::path path = folder.path() / "state.json";
        writePlain(path, c.content);
        auto own = std::make_shared<StoreDamageLedger>();
        BarStateStore damaged(own);
        EXPECT_EQ(damaged.load(path), c.kept.value_or(BarState::empty()));
        StoreDamage expected{
            "bar-state",
            "The bar's current arrangement",
            c.kept
                ? c.lostText + "Vorlane renamed the file and is saving new changes to a fresh one."
                : "The group roster, placement pins, membership edits, and look edits are "
                  "gone. Vorlane renamed the file and is saving new changes to a fresh one.",
            std::string(c.refusal),
            "The renamed file is yours. Open it if you want to look at it, or throw it away.",
            folder.path() / "state (unreadable).json",
            true};
        expected.kept = c.keptText;
        EXPECT_THAT(own->reports(), ElementsAre(expected));
        EXPECT_EQ(textOf(folder.path() / "state (unreadable).json"), c.content);
        EXPECT_FALSE(damaged.isPersistLatched());
        // What was kept is on disk again at once, in a fresh file under the old name.
        EXPECT_EQ(fs::exists(path), c.kept.has_value());
        if (c.kept) {
            BarStateStore reader(std::make_shared<StoreDamageLedger>());
            EXPECT_EQ(reader.load(path), *c.kept);
        }
        // The next save writes a fresh file under the old name and keeps the moved one.
        EXPECT_TRUE(damaged.persist(sampleBarState(), path));
        EXPECT_EQ(damaged.load(path), sampleBarState());
        EXPECT_EQ(textOf(folder.path() / "state (unreadable).json"), c.content);
    }
}

// The attack's file: one record of a list cut in half where the file ends. Every record before
// it is kept (the groups, the pins that are the user's kept applications and their order), the
// half record is left out, and the report says what was kept.
TEST_F(BarStateStoreTest, AStateFileWhoseLastRecordIsCutInHalfKeepsEveryRecordBeforeIt) {
    BarState whole = sampleBarState(3, 4);
    // The pins come after the groups in the file: cut the third group in half.
    const std::string text = textWith(documentOf(whole));
    const auto third = text.find("group:usergroup:2");
    ASSERT_NE(third, std::string::npos);
    writePlain(file, text.substr(0, third + 8));
    BarState kept = whole;
    kept.groups.resize(2);
    kept.placementOverrides.clear();
    kept.membershipOverrides.clear();
    kept.renderOverrides.clear();
    kept.itemPreferenceOverrides.clear();
    ASSERT_LT(text.find("\"formatVersion\""), text.find("\"groups\""));
    EXPECT_EQ(store.load(file), kept);
    ASSERT_EQ(ledger->reports().size(), 1u);
    EXPECT_EQ(ledger->reports()[0].kept, "2 groups");
    EXPECT_EQ(ledger->reports()[0].consequence,
              "Part of the group roster, the placement pins, the membership edits, the look "
              "edits, and the item preferences are gone. Vorlane renamed the file and is saving "
              "new changes to a fresh one.")
        << "what lay beyond the cut is gone";
    EXPECT_EQ(ledger->reports()[0].fileURL, scratch.path() / "state (unreadable).json");
    BarStateStore reader(std::make_shared<StoreDamageLedger>());
    EXPECT_EQ(reader.load(file), kept);
}

// A state file cut short at any byte (a full disk, a crash of another writer) is refused with
// the shape sentence, moved aside holding exactly the bytes that were there, and the next save
// writes a fresh file beside it; only the whole file loads.
TEST_F(BarStateStoreTest, AStateFileTruncatedAtEveryByteIsRefusedAndKeptAside) {
    const BarState whole = sampleBarState(1, 2);
    const std::string text = textWith(documentOf(whole));
    ASSERT_GT(text.size(), 100u);
    std::size_t lastKept = 0;
    for (std::size_t length = 0; length < text.size(); ++length) {
        SCOPED_TRACE(length);
        ScratchFolder folder;
        const fs::path path = folder.path() / "state.json";
        const fs::path aside = folder.path() / "state (unreadable).json";
        const std::string cut = text.substr(0, length);
        writePlain(path, cut);
        auto own = std::make_shared<StoreDamageLedger>();
        BarStateStore damaged(own);
        const BarState loaded = damaged.load(path);
        // What a cut file keeps is whole records of the file, never more as the cut comes
        // earlier.
        const auto records = loaded.groups.size() + loaded.placementOverrides.size() +
                             loaded.membershipOverrides.size() + loaded.renderOverrides.size() +
                             loaded.itemPreferenceOverrides.size();
        ASSERT_GE(records, lastKept);
        lastKept = records;
        for (const auto& group : loaded.groups) {
            EXPECT_EQ(group, whole.groups[0]);
        }
        for (const auto& pin : loaded.placementOverrides) {
            EXPECT_NE(
                std::find(whole.placementOverrides.begin(), whole.placementOverrides.end(), pin),
                whole.placementOverrides.end());
        }
        ASSERT_EQ(own->reports().size(), 1u);
        EXPECT_EQ(own->reports()[0].refusal, BarStateStore::shapeRefusal);
        EXPECT_TRUE(own->reports()[0].wasPreserved);
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(textOf(aside), cut);
        EXPECT_EQ(fs::exists(path), records > 0);
        EXPECT_EQ(own->reports()[0].kept.empty(), records == 0);
        EXPECT_TRUE(damaged.persist(whole, path));
        EXPECT_EQ(damaged.load(path), whole);
        EXPECT_EQ(textOf(aside), cut);
    }
    EXPECT_EQ(lastKept, 6u) << "the last cut keeps every record";
    writePlain(file, text);
    EXPECT_EQ(store.load(file), whole);
    EXPECT_THAT(ledger->reports(), IsEmpty());
}

// A state file a newer build wrote is refused by version but stays where it is, byte for byte:
// the store is latched and no save writes over it, whether it was there at load or came back
// under the name after a save.
TEST_F(BarStateStoreTest, ANewerBuildsFileStaysInPlaceAndNoSaveWritesOverIt) {
    for (const int version : {8, 9}) {
        SCOPED_TRACE(version);
        nlohmann::json future = documentOf(sampleBarState());
        future["formatVersion"] = version;
        for (const bool atLoad : {true, false}) {
            SCOPED_TRACE(atLoad ? "present at load" : "back after a save");
            ScratchFolder folder;
            const fs::path path = folder.path() / "state.json";
            auto own = std::make_shared<StoreDamageLedger>();
            BarStateStore held(own);
            if (atLoad) {
                writePlain(path, textWith(future));
                EXPECT_EQ(held.load(path), BarState::empty());
            } else {
                ASSERT_TRUE(held.persist(sampleBarState(), path));
                writePlain(path, textWith(future));
            }
            EXPECT_FALSE(held.persist(sampleBarState(2, 2), path));
            EXPECT_TRUE(held.isPersistLatched());
            ASSERT_EQ(own->reports().size(), 1u);
            EXPECT_EQ(own->reports()[0].refusal, BarStateStore::versionRefusal);
            EXPECT_EQ(own->reports()[0].fileURL, path);
            EXPECT_TRUE(own->reports()[0].heldInPlace);
            EXPECT_FALSE(own->reports()[0].wasPreserved);
            EXPECT_EQ(textOf(path), textWith(future));
            EXPECT_THAT(folder.names(), ElementsAre("state.json"));
        }
    }
}

TEST_F(BarStateStoreTest, UnreadableFileIsReportedAsNotAllowedToRead) {
    fs::create_directory(file);
    EXPECT_EQ(store.load(file), BarState::empty());
    ASSERT_EQ(ledger->reports().size(), 1u);
    EXPECT_EQ(ledger->reports()[0].refusal, StoreDamageAssessment::unreadableRefusal);
    EXPECT_TRUE(fs::is_directory(scratch.path() / "state (unreadable).json"));
}

TEST_F(BarStateStoreTest, EarlierMovedFilesPushTheNewOneToTheNextNumber) {
    writePlain(scratch.path() / "state (unreadable).json", "first");
    writePlain(scratch.path() / "state (unreadable) 2.json", "second");
    writePlain(file, "third");
    EXPECT_EQ(store.load(file), BarState::empty());
    EXPECT_EQ(textOf(scratch.path() / "state (unreadable) 3.json"), "third");
    EXPECT_EQ(textOf(scratch.path() / "state (unreadable).json"), "first");
    EXPECT_EQ(textOf(scratch.path() / "state (unreadable) 2.json"), "second");
}

TEST_F(BarStateStoreTest, LatchedStoreNeverWritesUntilTheFileIsAcceptable) {
    const fs::path stuck = scratch.path() / unmovableName();
    nlohmann::json future = documentOf(sampleBarState());
    future["formatVersion"] = 8;
    writePlain(stuck, textWith(future));

    EXPECT_EQ(store.load(stuck), BarState::empty());
    EXPECT_TRUE(store.isPersistLatched());
    ASSERT_EQ(ledger->reports().size(), 1u);
    EXPECT_FALSE(ledger->reports()[0].wasPreserved);
    EXPECT_EQ(ledger->reports()[0].refusal, BarStateStore::versionRefusal);
    EXPECT_FALSE(store.persist(sampleBarState(), stuck));
    EXPECT_FALSE(store.persist(BarState::empty(), stuck));
    EXPECT_EQ(textOf(stuck), textWith(future));
    EXPECT_THAT(scratch.names(), ElementsAre(stuck.filename().string()));

    // The user puts an acceptable file there: the next load lifts the latch.
    writePlain(stuck, textWith(documentOf(sampleBarState(2, 2))));
    EXPECT_EQ(store.load(stuck), sampleBarState(2, 2));
    EXPECT_FALSE(store.isPersistLatched());
    EXPECT_TRUE(store.persist(sampleBarState(), stuck));
}

// However a refused file got under the store's name, a save never writes over it: a store that
// already moved one file aside moves the newcomer aside too, and a store that never loaded
// refuses to write when the file cannot be moved.
TEST_F(BarStateStoreTest, RefusedFileIsNeverOverwrittenInPlaceByALaterSave) {
    writePlain(file, "damaged");
    EXPECT_EQ(store.load(file), BarState::empty());
    EXPECT_TRUE(store.persist(sampleBarState(), file));

    nlohmann::json older = documentOf(sampleBarState());
    older["formatVersion"] = 0;
    writePlain(file, textWith(older));
    EXPECT_TRUE(store.persist(sampleBarState(2, 2), file));
    EXPECT_EQ(store.load(file), sampleBarState(2, 2));
    EXPECT_EQ(textOf(scratch.path() / "state (unreadable) 2.json"), textWith(older));
    const auto reports = ledger->reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].refusal, BarStateStore::versionRefusal);
    EXPECT_EQ(reports[1].fileURL, scratch.path() / "state (unreadable) 2.json");

    nlohmann::json future = documentOf(sampleBarState());
    future["formatVersion"] = 9;
    const fs::path stuck = scratch.path() / unmovableName();
    writePlain(stuck, textWith(future));
    auto fresh = std::make_shared<StoreDamageLedger>();
    BarStateStore neverLoaded(fresh);
    EXPECT_FALSE(neverLoaded.persist(sampleBarState(), stuck));
    EXPECT_TRUE(neverLoaded.isPersistLatched());
    EXPECT_EQ(textOf(stuck), textWith(future));
}

// The store knows the bytes it last wrote; a file changed in place since, even to the same
// length, is assessed again rather than taken for the store's own.
TEST_F(BarStateStoreTest, FileChangedInPlaceSinceTheLastSaveIsAssessedAgain) {
    ASSERT_TRUE(store.persist(sampleBarState(), file));
    std::string written = textOf(file);
    const auto at = written.find("\"formatVersion\":7");
    ASSERT_NE(at, std::string::npos);
    written.replace(at, 17, "\"formatVersion\":0");
    {
        std::fstream inPlace(file, std::ios::in | std::ios::out | std::ios::binary);
        inPlace.seekp(0);
        inPlace << written;
    }
    EXPECT_TRUE(store.persist(sampleBarState(2, 2), file));
    EXPECT_EQ(textOf(scratch.path() / "state (unreadable).json"), written);
    ASSERT_EQ(ledger->reports().size(), 1u);
    EXPECT_EQ(ledger->reports()[0].refusal, BarStateStore::versionRefusal);
    EXPECT_EQ(store.load(file), sampleBarState(2, 2));
}

TEST_F(BarStateStoreTest, PersistCreatesMissingFoldersAndFailsWithoutThrowing) {
    const fs::path nested = scratch.path() / "support" / "Vorlane" / "state.json";
    EXPECT_TRUE(store.persist(sampleBarState(), nested));
    EXPECT_EQ(store.load(nested), sampleBarState());

    // A file where the folder should be: false, and nothing written.
    writePlain(scratch.path() / "blocked", "a file");
    EXPECT_FALSE(store.persist(sampleBarState(), scratch.path() / "blocked" / "state.json"));
    EXPECT_EQ(textOf(scratch.path() / "blocked"), "a file");

    // Text that is not UTF-8 cannot be encoded: false, and the earlier file stays.
    BarState bad = sampleBarState();
    bad.groups[0].name = "\xFF";
    EXPECT_FALSE(store.persist(bad, nested));
    EXPECT_EQ(store.load(nested), sampleBarState());
}

TEST_F(BarStateStoreTest, UrlIsTheOverrideExactlyOrStateJsonInTheSupportFolder) {
    EXPECT_EQ(BarStateStore::testOverrideURL(), std::nullopt);
    EXPECT_EQ(BarStateStore::url().filename(), "state.json");
    BarStateStore::setTestOverrideURL(file);
    EXPECT_EQ(BarStateStore::url(), file);
    BarStateStore::setTestOverrideURL(std::nullopt);
    EXPECT_EQ(BarStateStore::url().filename(), "state.json");
    EXPECT_NE(BarStateStore::url(), file);
}

// --- atomic writes ---

using Step = platform::AtomicWriteStep;

// A state and its replacement, the replacement large enough to be written in many chunks.
struct TornWriteFixture {
    BarState before = sampleBarState(1, 1);
    BarState after = sampleBarState(20, 40);
    platform::AtomicWriteHooks hooksStoppingAt(std::size_t stop, std::function<void()> action) {
        platform::AtomicWriteHooks hooks;
        hooks.chunkBytes = 512;
        hooks.atStep = [stop, action, reached = std::size_t{0}](Step) mutable {
            if (reached++ == stop) {
                action();
            }
        };
        return hooks;
    }
};

std::vector<Step> stepsOfOneSave(const fs::path& file, const BarState& state) {
    std::vector<Step> steps;
    platform::AtomicWriteHooks hooks;
    hooks.chunkBytes = 512;
    hooks.atStep = [&](Step step) { steps.push_back(step); };
    BarStateStore store(std::make_shared<StoreDamageLedger>(), hooks);
    EXPECT_TRUE(store.persist(state, file));
    return steps;
}

// What a reader finds after a save was cut short: the old state whole until the rename, the
// new one whole from then on.
void expectWhole(const fs::path& file, const TornWriteFixture& states, bool renamed) {
    auto ledger = std::make_shared<StoreDamageLedger>();
    const BarState found = BarStateStore(ledger).load(file);
    EXPECT_FALSE(ledger->hasDamage("bar-state")) << "a torn file: " << textOf(file);
    EXPECT_EQ(found, renamed ? states.after : states.before);
}

// A child process saves and is killed (SIGKILL, which nothing can catch or clean up after) at
// each step of the write in turn: before anything, after the temporary is made, after every
// chunk, after the sync, the close, the rename and the folder sync.
TEST(BarStateStoreAtomicity, SaveKilledAtEveryStepLeavesTheOldStateOrTheNewWhole) {
    TornWriteFixture states;
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "state.json";
    const std::vector<Step> steps = stepsOfOneSave(file, states.after);
    const auto renamed = std::find(steps.begin(), steps.end(), Step::renamed) - steps.begin();
    ASSERT_GT(std::count(steps.begin(), steps.end(), Step::chunkWritten), 4);

    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE(stop);
        bool seeded = true;
        const auto status = test_support::statusOfKilledChild(
            [&](int) {
                BarStateStore writer(std::make_shared<StoreDamageLedger>());
                seeded = seeded && writer.persist(states.before, file);
            },
            [&] {
                auto hooks = states.hooksStoppingAt(stop, [] { ::raise(SIGKILL); });
                BarStateStore dying(std::make_shared<StoreDamageLedger>(), hooks);
                dying.persist(states.after, file);
            });
        ASSERT_TRUE(seeded);
        ASSERT_TRUE(status) << "the saving child never reached its step";
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << *status;
        expectWhole(file, states, static_cast<std::ptrdiff_t>(stop) >= renamed);
        // A kill leaves at most the temporary behind, never under the store's name.
        for (const auto& name : scratch.names()) {
            EXPECT_TRUE(name == "state.json" || name.starts_with(".state.json.tmp-")) << name;
        }
    }
}

// The same in process: a failure thrown at each step makes persist answer false and leaves no
// temporary behind.
TEST(BarStateStoreAtomicity, SaveInterruptedAtEveryStepLeavesTheOldStateOrTheNewWhole) {
    TornWriteFixture states;
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "state.json";
    const std::vector<Step> steps = stepsOfOneSave(file, states.after);
    const auto renamed = std::find(steps.begin(), steps.end(), Step::renamed) - steps.begin();
    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE(stop);
        BarStateStore writer(std::make_shared<StoreDamageLedger>());
        ASSERT_TRUE(writer.persist(states.before, file));
        auto hooks = states.hooksStoppingAt(stop, [] { throw std::runtime_error("cut"); });
        BarStateStore interrupted(std::make_shared<StoreDamageLedger>(), hooks);
        EXPECT_FALSE(interrupted.persist(states.after, file));
        expectWhole(file, states, static_cast<std::ptrdiff_t>(stop) >= renamed);
        EXPECT_THAT(scratch.names(), ElementsAre("state.json"));
    }
}

} // namespace
} // namespace vorlane
