// Held folders: the choice enumerations and per-folder overrides, the entry order ("a2" before
// "a10"), the bounded reveal with its placeholder and layout trait, the preference menu's rows,
// the stored settings' parsers and the extension's activation.
#include "Sources/Files/FolderEntrySort.h"
#include "Sources/Files/FolderPreferenceMenu.h"
#include "Sources/Files/FolderPresentation.h"
#include "Sources/Files/FolderSource.h"
#include "Sources/Files/FolderSourceExtension.h"

#include "Engine/Common/JsonCoding.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/SourceItemList.h"
#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>
#include <set>

namespace vorlane {
namespace {

using namespace held_test;
using std::chrono::seconds;

// The text after "folder:" is the folder's path. The fake service's `present` and `listings` and
// the file probe are keyed by that same path, so a change here has to be repeated in the literals
// the tests below use.
const ItemIdentity home{"folder:/home/ada/Projects"};
constexpr const char* sourceID = "app.vorlane.foldersource";

platform::WallInstant at(int second) {
    return platform::WallInstant(seconds(second));
}

// Dates and kind stay unset unless a test fills them in, so a fresh entry counts as undated and
// without a kind.
FolderEntryDescriptor entry(std::string name, bool directory = false) {
    FolderEntryDescriptor result;
    result.path = "/f/" + std::move(name);
    result.isDirectory = directory;
    return result;
}

// Cuts the three characters of the "/f/" prefix that `entry` puts on, so "/f/a10" gives "a10". It
// suits only paths built by `entry`; a path shorter than three characters would make `substr`
// throw.
std::vector<std::string> namesOf(const std::vector<FolderEntryDescriptor>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) {
        names.push_back(e.path.substr(3));
    }
    return names;
}

TEST(FolderPresentation, CapabilityKeysParseOnlyTheirOwnFamily) {
    EXPECT_EQ(folderSortKeyFromCapabilityKey("folder.sort.kind"), FolderSortKey::kind);
    // A key is refused when nothing follows the prefix, when the value is unknown, when its letter
    // case differs, or when the prefix belongs to another choice.
    EXPECT_FALSE(folderSortKeyFromCapabilityKey("folder.sort."));
    EXPECT_FALSE(folderSortKeyFromCapabilityKey("folder.sort.size"));
    EXPECT_FALSE(folderSortKeyFromCapabilityKey("folder.sort.Kind"));
    EXPECT_FALSE(folderSortKeyFromCapabilityKey("folder.direction.kind"));
    EXPECT_EQ(folderSortDirectionFromCapabilityKey("folder.direction.descending"),
              FolderSortDirection::descending);
    EXPECT_EQ(folderPresentationFromCapabilityKey("folder.presentation.grid"),
              FolderPresentation::grid);
    // The round trip runs over the listed keys, so a key added to that list is checked here
    // without a new line.
    for (const FolderSortKey key : allFolderSortKeys()) {
        EXPECT_EQ(folderSortKeyFromCapabilityKey(capabilityKey(key)), key);
    }
    EXPECT_EQ(capabilityKey(FolderSortKey::dateModified), "folder.sort.dateModified");
    EXPECT_EQ(expansionLayoutTrait(FolderPresentation::grid), "expansion-layout:grid");
    EXPECT_EQ(expansionLayoutTrait(FolderPresentation::off), std::nullopt);
    EXPECT_FALSE(parseFolderSortKey("Name"));
}

// Decoding is stricter than resolving an override: "Grid" throws here, while a stored override
// with the wrong case falls back to the default without an error.
TEST(FolderPresentation, JsonIsTheRawValueAndRefusesOtherStrings) {
    EXPECT_EQ(toJson(FolderSortKey::dateAdded), nlohmann::json("dateAdded"));
    const nlohmann::json good = "grid";
    EXPECT_EQ(decodeJson<FolderPresentation>(platform::JsonReader(good)), FolderPresentation::grid);
    const nlohmann::json bad = "Grid";
    EXPECT_THROW((void)decodeJson<FolderPresentation>(platform::JsonReader(bad)),
                 platform::DecodingError);
}

TEST(FolderExpansionOverride, EachFieldResolvesByItselfAndSettersTouchOneField) {
    ItemPreferenceStore store;
    // Reads the store anew on each call, with name, ascending and list as the fallbacks, so every
    // later expectation shows the effect of the writes made just before it.
    const auto resolve = [&] {
        return FolderExpansionOverride::resolve(home, sourceID, store, FolderSortKey::name,
                                                FolderSortDirection::ascending,
                                                FolderPresentation::list);
    };
    EXPECT_EQ(resolve(), (FolderExpansionChoice{FolderSortKey::name, FolderSortDirection::ascending,
                                                FolderPresentation::list}));
    // "Kind" with a capital is no raw value, so the sort key falls back to name. The valid
    // direction stored next to it must still count: one bad field doesn't spoil the others.
    store.setValue("Kind", "sortKey", sourceID, home, ContextKey::everywhere());
    store.setValue("descending", "sortDirection", sourceID, home, ContextKey::everywhere());
    EXPECT_EQ(resolve(),
              (FolderExpansionChoice{FolderSortKey::name, FolderSortDirection::descending,
                                     FolderPresentation::list}));
    FolderExpansionOverride::setPresentation(FolderPresentation::grid, home, sourceID, store);
    // The setter writes its own field and does not write back a resolved triple. Otherwise the
    // unusable "Kind" would have been replaced by "name" here.
    EXPECT_EQ(store.value("sortKey", sourceID, home, ContextKey::everywhere()), "Kind");
    EXPECT_EQ(store.value("presentation", sourceID, home, ContextKey::everywhere()), "grid");
    FolderExpansionOverride::setSortKey(FolderSortKey::kind, home, sourceID, store);
    EXPECT_EQ(resolve(),
              (FolderExpansionChoice{FolderSortKey::kind, FolderSortDirection::descending,
                                     FolderPresentation::grid}));
    // Another source's entry is another entry.
    EXPECT_EQ(FolderExpansionOverride::resolve(home, "other", store, FolderSortKey::name,
                                               FolderSortDirection::ascending,
                                               FolderPresentation::off)
                  .presentation,
              FolderPresentation::off);
}

TEST(FolderEntrySort, NamesSortAsAFileManagerSortsThem) {
    const std::vector<FolderEntryDescriptor> listing = {entry("a10"), entry("B"), entry("a2"),
                                                        entry("a1"), entry("b")};
    // Runs of digits compare by their number, so 2 comes before 10, where plain text order would
    // put "a10" before "a2".
    EXPECT_EQ(namesOf(FolderEntrySort::sorted(listing, FolderSortKey::name,
                                              FolderSortDirection::ascending)),
              (std::vector<std::string>{"a1", "a2", "a10", "B", "b"}));
    // Descending is not the ascending result reversed. "B" and "b" tie, and a tie keeps the
    // listing order in both directions, so "B" stays ahead of "b".
    EXPECT_EQ(namesOf(FolderEntrySort::sorted(listing, FolderSortKey::name,
                                              FolderSortDirection::descending)),
              (std::vector<std::string>{"B", "b", "a10", "a2", "a1"}));
}

TEST(FolderEntrySort, DatesPutUndatedEntriesLastInListingOrder) {
    std::vector<FolderEntryDescriptor> listing = {entry("none1"), entry("old"),   entry("new"),
                                                  entry("none2"), entry("same1"), entry("same2")};
    // Only positions 1, 2, 4 and 5 get a date: 10, 30, 20 and 20. The two "none" entries stay
    // undated, and the two "same" entries form a tie.
    listing[1].dateModified = at(10);
    listing[2].dateModified = at(30);
    listing[4].dateModified = at(20);
    listing[5].dateModified = at(20);
    EXPECT_EQ(namesOf(FolderEntrySort::sorted(listing, FolderSortKey::dateModified,
                                              FolderSortDirection::descending)),
              (std::vector<std::string>{"new", "same1", "same2", "old", "none1", "none2"}));
    // Turning the direction around moves only the dated entries. The undated ones stay at the end,
    // and same1 stays before same2, so neither group may be reversed along with the rest.
    EXPECT_EQ(namesOf(FolderEntrySort::sorted(listing, FolderSortKey::dateModified,
                                              FolderSortDirection::ascending)),
              (std::vector<std::string>{"old", "same1", "same2", "new", "none1", "none2"}));
    // Another date field: nobody has it, so the listing order stays.
    EXPECT_EQ(namesOf(FolderEntrySort::sorted(listing, FolderSortKey::dateCreated,
                                              FolderSortDirection::descending)),
              namesOf(listing));
}

TEST(FolderEntrySort, KindsFollowTheDirectionButNamesWithinAKindAlwaysAscend) {
    std::vector<FolderEntryDescriptor> listing = {entry("z.pdf"), entry("b.txt"), entry("a.pdf"),
                                                  entry("x"),     entry("c.txt"), entry("w")};
    // Positions 3 and 5, "x" and "w", get no kind.
    listing[0].kind = "PDF document";
    listing[1].kind = "Text";
    listing[2].kind = "PDF document";
    listing[4].kind = "Text";
    EXPECT_EQ(namesOf(FolderEntrySort::sorted(listing, FolderSortKey::kind,
                                              FolderSortDirection::descending)),
              (std::vector<std::string>{"b.txt", "c.txt", "a.pdf", "z.pdf", "w", "x"}));
    // A missing kind sorts below every named one, so it comes first when ascending and last when
    // descending. That differs from a missing date, which is last either way. Within a kind,
    // "a.pdf" stays before "z.pdf" in both directions.
    EXPECT_EQ(namesOf(FolderEntrySort::sorted(listing, FolderSortKey::kind,
                                              FolderSortDirection::ascending)),
              (std::vector<std::string>{"w", "x", "a.pdf", "z.pdf", "b.txt", "c.txt"}));
}

// Kinds that differ only in letter case compare the same in the natural order; the order must
// still be a strict weak order, or std::sort may run out of bounds. Every pair of the result
// must be ordered consistently with the rule, whatever the input order.
TEST(FolderEntrySort, KindsEqualToTheCollatorButNotAsTextStillSortConsistently) {
    // The fixed seed gives the same entries on every run. Taking remainders of the raw numbers,
    // rather than using a standard distribution, also keeps them the same across standard
    // libraries.
    std::mt19937 random(7);
    const std::vector<std::string> kinds = {"Report", "report", "REPORT", "Text", ""};
    std::vector<FolderEntryDescriptor> listing;
    // Fifty names and five kinds allow at most 250 different pairs, so 400 entries are sure to
    // contain duplicates. That is why the contents are compared below as multisets and not as
    // sets.
    for (int i = 0; i < 400; ++i) {
        FolderEntryDescriptor e = entry("n" + std::to_string(random() % 50));
        // The kind is set on every entry, if only to the empty text, which makes the dereferences
        // of `kind` below valid.
        e.kind = kinds[random() % kinds.size()];
        listing.push_back(e);
    }
    for (const auto direction : allFolderSortDirections()) {
        const auto sorted = FolderEntrySort::sorted(listing, FolderSortKey::kind, direction);
        // This has to stop the test on failure, because the loop below indexes `sorted` with
        // positions taken from `listing`.
        ASSERT_EQ(sorted.size(), listing.size());
        std::multiset<std::string> before;
        std::multiset<std::string> after;
        for (std::size_t i = 0; i < listing.size(); ++i) {
            before.insert(listing[i].path + "|" + *listing[i].kind);
            after.insert(sorted[i].path + "|" + *sorted[i].kind);
        }
        EXPECT_EQ(before, after);
        // Entries of one kind text stand together.
        std::vector<std::string> runs;
        // A kind is added each time it differs from the one before. If kinds were interleaved, as
        // in Report, report, Report, two kinds would give three runs.
        for (const auto& e : sorted) {
            if (runs.empty() || runs.back() != *e.kind) {
                runs.push_back(*e.kind);
            }
        }
        // Five runs for five kinds means that no kind is split. It also relies on the seeded draw
        // producing each of the five at least once.
        EXPECT_EQ(runs.size(), kinds.size());
    }
}

// Answers from the maps the test fills and records what it was asked. It is a `HostService` as
// well, so the same class can be passed straight to `FolderSource` or placed among the context's
// services in the activation test.
class FakeFolders final : public FolderService, public HostService {
public:
    bool exists(const std::string& path) const override { return present.contains(path); }
    platform::Task<bool> open(std::string path) override {
        opened.push_back(path);
        co_return true;
    }
    // The limit is recorded before the lookup, so a request for an unknown folder is logged too.
    // Such a folder answers with an empty list, not with an error.
    platform::Task<std::vector<FolderEntryDescriptor>> entries(std::string path,
                                                               std::size_t limit) override {
        limits.push_back(limit);
        const auto found = listings.find(path);
        std::vector<FolderEntryDescriptor> answer;
        if (found != listings.end()) {
            // A copy, so that shortening the answer below leaves the stored listing whole for the
            // next request.
            answer = found->second;
        }
        if (overAnswer) {
            // A service that ignores the bound: the source still keeps to it.
            co_return answer;
        }
        // The cut keeps the first entries in listing order, before any sorting.
        if (answer.size() > limit) {
            answer.resize(limit);
        }
        co_return answer;
    }

    std::set<std::string> present;
    std::map<std::string, std::vector<FolderEntryDescriptor>> listings;
    std::vector<std::size_t> limits;
    std::vector<std::string> opened;
    bool overAnswer = false;
};

// Counts down, so the listing runs opposite to the name order: for 40 it starts with file40 and
// ends with file1. A reveal that forgot to sort would show at once.
std::vector<FolderEntryDescriptor> numbered(const std::string& folder, int count) {
    std::vector<FolderEntryDescriptor> listing;
    for (int i = count; i >= 1; --i) {
        listing.push_back(FolderEntryDescriptor{folder + "/file" + std::to_string(i), false,
                                                std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt});
    }
    return listing;
}

class FolderSourceTest : public test_support::ExecutorFixture {
protected:
    // The default member initialisers below run before this body, so `files` already points to a
    // probe here.
    FolderSourceTest() { files->directories = {{"/home/ada/Projects", true}}; }

    std::shared_ptr<FolderSource> makeSource() {
        // Four of the settings read the fixture's fields when they are called, so a test can
        // change `bound` or `enabled` after the source was made and still see the effect. They
        // capture `this`, so the source must not be used after the fixture is gone.
        FolderSource::Settings settings{[this] { return enabled; },
                                        [this] { return reveal; },
                                        [this] { return bound; },
                                        [] { return FolderSortKey::name; },
                                        [] { return FolderSortDirection::ascending; },
                                        [this] { return presentation; }};
        return FolderSource::create(sourceID, folders, membership, preferences, std::move(settings),
                                    files);
    }
    // An invocation that yields no value looks the same here as one that yields an empty list. A
    // test that needs to tell the two apart has to invoke the capability itself.
    std::vector<SourceItem> revealOf(const SourceItem& item) {
        auto members = finish(item.capabilities.invoke<std::vector<SourceItem>>("expandable"));
        return members.value_or(std::vector<SourceItem>{});
    }

    std::shared_ptr<FakeFolders> folders = std::make_shared<FakeFolders>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
    std::shared_ptr<ItemPreferenceStore> preferences = std::make_shared<ItemPreferenceStore>();
    std::shared_ptr<FakeFileProbe> files = std::make_shared<FakeFileProbe>();
    bool enabled = true;
    bool reveal = true;
    // Signed, so that a test can also set zero or a negative count.
    std::int64_t bound = 15;
    FolderPresentation presentation = FolderPresentation::list;
};

TEST_F(FolderSourceTest, HeldFoldersPresentOrMissing) {
    // Of these four tokens only two become items. "folder:" carries no path and "document:" is
    // another family, so both are passed over, and the rest keep the order in which they were
    // added.
    membership->add("folder:/home/ada/Projects");
    membership->add("folder:/home/ada/Gone");
    membership->add("folder:");
    membership->add("document:/home/ada/a.txt");
    folders->present = {"/home/ada/Projects"};
    const auto source = makeSource();
    const auto items = finish(source->items({}));
    ASSERT_EQ(idsOf(items), (std::vector<std::string>{"item.folder.folder:/home/ada/Projects",
                                                      "item.folder.folder:/home/ada/Gone"}));
    EXPECT_EQ(items[0].render,
              RenderSpec::icon(ImageRef::hostImage("folder-icon:/home/ada/Projects"), "Projects"));
    // Activation, expansion and the file verbs, whatever verbs the files gain.
    auto offered = FileItemVerbs::all();
    offered.insert({"activate", "expandable"});
    EXPECT_EQ(items[0].capabilities.keys(), offered);
    // "folder:preferences" is the trait the preference menu's filter asks for. The missing folder
    // below lacks it.
    EXPECT_EQ(items[0].traits, (TextSet{"expansion:leaf", "folder:preferences"}));
    EXPECT_EQ(items[1].render,
              RenderSpec::icon(ImageRef::systemSymbol("questionmark.folder"), "Gone (missing)"));
    // A missing folder stays visible but offers nothing, not even activation.
    EXPECT_TRUE(items[1].capabilities.keys().empty());
    EXPECT_EQ(items[1].traits, (TextSet{"expansion:leaf"}));

    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(folders->opened, (std::vector<std::string>{"/home/ada/Projects"}));
    enabled = false;
    EXPECT_TRUE(finish(makeSource()->items({})).empty());
}

TEST_F(FolderSourceTest, RevealIsOfferedOnlyWithRevealOnHoverAndAPresentation) {
    membership->add(home.token);
    folders->present = {"/home/ada/Projects"};
    reveal = false;
    EXPECT_FALSE(finish(makeSource()->items({}))[0].capabilities.keys().contains("expandable"));
    reveal = true;
    // The general switch is on again here, and only the folder's own stored choice withholds the
    // reveal. Either of the two is enough to do so, and activation is untouched.
    FolderExpansionOverride::setPresentation(FolderPresentation::off, home, sourceID, *preferences);
    const auto items = finish(makeSource()->items({}));
    EXPECT_FALSE(items[0].capabilities.keys().contains("expandable"));
    EXPECT_TRUE(items[0].capabilities.hasHandler("activate"));
}

TEST_F(FolderSourceTest, RevealShowsTheFirstBoundedEntriesInSortedOrder) {
    membership->add(home.token);
    folders->present = {"/home/ada/Projects"};
    folders->listings["/home/ada/Projects"] = numbered("/home/ada/Projects", 40);
    const auto source = makeSource();
    const auto items = finish(source->items({}));
    const auto revealed = revealOf(items[0]);
    ASSERT_EQ(revealed.size(), 15u);
    // Sorting comes before the cut to 15. If the first 15 listed entries were taken and then
    // sorted, file26 to file40 would appear instead.
    EXPECT_EQ(revealed[0].id, "item.document.document:/home/ada/Projects/file1");
    EXPECT_EQ(revealed[1].id, "item.document.document:/home/ada/Projects/file2");
    EXPECT_EQ(revealed[14].id, "item.document.document:/home/ada/Projects/file15");
    EXPECT_EQ(revealed[0].traits, (TextSet{"expansion:leaf", "expansion-layout:list"}));
    EXPECT_EQ(
        revealed[0].render,
        RenderSpec::icon(ImageRef::hostImage("document-icon:/home/ada/Projects/file1"), "file1"));
    // The service is asked for the listing bound and not for the 15 entries to be shown, since the
    // first 15 by name can lie anywhere in the listing, here at its very end.
    EXPECT_EQ(folders->limits, (std::vector<std::size_t>{FolderSource::listingBound}));

    // The items made before are used again, so the count must be read at each reveal. Zero and
    // below show the placeholder even though the folder has 40 entries.
    for (const std::int64_t none : {std::int64_t{0}, std::int64_t{-2}}) {
        bound = none;
        const auto placeholder = revealOf(items[0]);
        ASSERT_EQ(placeholder.size(), 1u);
        EXPECT_EQ(placeholder[0].id, "item.folder.empty./home/ada/Projects");
        EXPECT_EQ(placeholder[0].identity, ItemIdentity{"folder-empty:/home/ada/Projects"});
        EXPECT_EQ(placeholder[0].render,
                  RenderSpec::icon(ImageRef::systemSymbol("minus"), "Empty"));
        // The placeholder stands for no file, so there is nothing to invoke. It still carries the
        // layout trait, because it is shown in the same list or grid as real entries would be.
        EXPECT_TRUE(placeholder[0].capabilities.keys().empty());
        EXPECT_EQ(placeholder[0].traits, (TextSet{"expansion-layout:list"}));
    }
}

TEST_F(FolderSourceTest, AHugeFolderIsReadOnlyUpToTheListingBound) {
    membership->add(home.token);
    folders->present = {"/home/ada/Projects"};
    folders->listings["/home/ada/Projects"] = numbered("/home/ada/Projects", 100000);
    folders->overAnswer = true;
    // The largest possible count must neither overflow nor lift the listing bound: the smaller of
    // the two wins. With `overAnswer` set the service returns all 100000 entries, so the source
    // has to cut them itself.
    bound = std::numeric_limits<std::int64_t>::max();
    const auto source = makeSource();
    const auto items = finish(source->items({}));
    const auto revealed = revealOf(items[0]);
    EXPECT_EQ(revealed.size(), FolderSource::listingBound);
    EXPECT_EQ(folders->limits, (std::vector<std::size_t>{FolderSource::listingBound}));
}

TEST_F(FolderSourceTest, GridChoiceSubFoldersAndAnEmptyFolder) {
    membership->add(home.token);
    folders->present = {"/home/ada/Projects"};
    // The sub-folder is listed first but is revealed second, after "a.txt": folders get no
    // precedence over files in the name order.
    folders->listings["/home/ada/Projects"] = {
        FolderEntryDescriptor{"/home/ada/Projects/sub", true, {}, {}, {}, {}},
        FolderEntryDescriptor{"/home/ada/Projects/a.txt", false, {}, {}, {}, {}}};
    FolderExpansionOverride::setPresentation(FolderPresentation::grid, home, sourceID,
                                             *preferences);
    const auto source = makeSource();
    const auto items = finish(source->items({}));
    const auto revealed = revealOf(items[0]);
    ASSERT_EQ(revealed.size(), 2u);
    EXPECT_EQ(revealed[0].identity, ItemIdentity{"document:/home/ada/Projects/a.txt"});
    EXPECT_EQ(revealed[1].identity, ItemIdentity{"folder:/home/ada/Projects/sub"});
    // The layout trait comes from the folder being revealed, which is set to grid, and not from
    // the sub-folder's own choice.
    EXPECT_EQ(revealed[1].traits,
              (TextSet{"expansion:leaf", "folder:preferences", "expansion-layout:grid"}));
    EXPECT_EQ(revealed[0].traits, (TextSet{"expansion:leaf", "expansion-layout:grid"}));
    EXPECT_TRUE(revealed[1].capabilities.hasHandler("expandable"));
    EXPECT_FALSE(revealed[0].capabilities.keys().contains("expandable"));
    // The sub-folder reveals itself with its own choice (the default list), empty here.
    const auto nested = revealOf(revealed[1]);
    // The fake has no listing for the sub-folder and answers with an empty one, so the single item
    // here is the placeholder.
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].traits, (TextSet{"expansion-layout:list"}));
    // A sub-folder switched off by its own choice offers no reveal.
    FolderExpansionOverride::setPresentation(FolderPresentation::off,
                                             ItemIdentity{"folder:/home/ada/Projects/sub"},
                                             sourceID, *preferences);
    // The parent is revealed again because the items in `revealed` were built before the override
    // was stored. The new choice shows in the newly built ones.
    EXPECT_FALSE(revealOf(items[0])[1].capabilities.keys().contains("expandable"));
}

TEST_F(FolderSourceTest, ARevealOutlivingItsSourceAnswersNothing) {
    membership->add(home.token);
    folders->present = {"/home/ada/Projects"};
    // The folder has three entries, so the empty answer below can't come from its contents. Even
    // an empty folder would have given one placeholder item.
    folders->listings["/home/ada/Projects"] = numbered("/home/ada/Projects", 3);
    auto source = makeSource();
    const auto items = finish(source->items({}));
    // Drops the test's only reference to the source while the items and their handlers live on.
    // The handler must therefore cope with a source that no longer exists.
    source.reset();
    // Invoked directly and not through `revealOf`, which would hide the difference between an
    // empty answer and no answer.
    const auto revealed =
        finish(items[0].capabilities.invoke<std::vector<SourceItem>>("expandable"));
    ASSERT_TRUE(revealed.has_value());
    EXPECT_TRUE(revealed->empty());
}

TEST_F(FolderSourceTest, DropsHoldTheFirstFolderThatIsNoApplication) {
    // Each path maps to whether it is a directory. The application is a directory too, so that
    // test alone would not rule it out.
    files->directories = {{"/home/ada/Projects", true},
                          {"/home/ada/Other", true},
                          {"/home/ada/a.txt", false},
                          {"/opt/App.app", true}};
    files->applications = {{"/opt/App.app", "org.example.App"}};
    const auto source = makeSource();
    // Of the four dropped, "a.txt" is no directory and "App.app" is an application, so "Other" is
    // the first that fits. "Projects" would fit as well but comes later.
    EXPECT_EQ(finish(source->pinTarget({{"file:///home/ada/a.txt", "file:///opt/App.app",
                                         "file:///home/ada/Other", "file:///home/ada/Projects"},
                                        {},
                                        {}})),
              ItemIdentity{"folder:/home/ada/Other"});
    // The probe knows nothing of "/unreadable", which is treated as no folder, leaving the drop
    // without a target.
    EXPECT_FALSE(
        finish(source->pinTarget({{"file:///home/ada/a.txt", "file:///unreadable"}, {}, {}})));
    enabled = false;
    EXPECT_FALSE(finish(source->pinTarget({{"file:///home/ada/Other"}, {}, {}})));
}

class FolderMenuTest : public ::testing::Test {
protected:
    // Builds a new menu on each call over the shared store, so overrides written between two calls
    // show up in the rows. Each row becomes its title, its capability key and its order.
    std::vector<std::pair<std::string, std::int64_t>> rows(const ItemIdentity& identity) {
        FolderPreferenceMenu menu(
            preferences, sourceID, [] { return FolderSortKey::name; },
            [] { return FolderSortDirection::ascending; }, [] { return FolderPresentation::list; });
        std::vector<std::pair<std::string, std::int64_t>> result;
        for (const MenuEntry& row : menu.entries(ItemFacts{"id", identity, "primary", {}, {}})) {
            EXPECT_EQ(row.section, MenuSection::item);
            EXPECT_FALSE(row.precededBySeparator);
            const auto* capability = row.action.as<MenuAction::Capability>();
            // This check doesn't end the loop when it fails, so the next line has to handle a null
            // capability itself.
            EXPECT_NE(capability, nullptr);
            result.emplace_back(row.title + " -> " + (capability ? capability->key : ""),
                                row.order);
        }
        return result;
    }
    std::shared_ptr<ItemPreferenceStore> preferences = std::make_shared<ItemPreferenceStore>();
};

TEST_F(FolderMenuTest, RowsLeaveOutTheCurrentChoiceAndKeepTheirOrders) {
    using Rows = std::vector<std::pair<std::string, std::int64_t>>;
    // The orders belong to the choices and not to the positions: list is 30, grid 31 and off 32.
    // Leaving out the current choice makes a gap and doesn't renumber the other rows.
    const Rows defaults = {{"Sort by Date Added -> folder.sort.dateAdded", 11},
                           {"Sort by Date Modified -> folder.sort.dateModified", 12},
                           {"Sort by Date Created -> folder.sort.dateCreated", 13},
                           {"Sort by Kind -> folder.sort.kind", 14},
                           {"Descending -> folder.direction.descending", 21},
                           {"Show as Grid -> folder.presentation.grid", 31},
                           {"Don't Open on Hover -> folder.presentation.off", 32}};
    EXPECT_EQ(rows(home), defaults);

    FolderExpansionOverride::setPresentation(FolderPresentation::grid, home, sourceID,
                                             *preferences);
    EXPECT_EQ(rows(home), (Rows{defaults[0],
                                defaults[1],
                                defaults[2],
                                defaults[3],
                                defaults[4],
                                {"Show as List -> folder.presentation.list", 30},
                                {"Don't Open on Hover -> folder.presentation.off", 32}}));

    // A stored key that is no raw value is the default: its row stays out.
    const ItemIdentity other{"folder:/other"};
    // "Kind" falls back to name, so it is the Name row that is left out, while "Sort by Kind" is
    // still offered.
    preferences->setValue("Kind", "sortKey", sourceID, other, ContextKey::everywhere());
    EXPECT_EQ(rows(other), defaults);

    FolderPreferenceMenu menu(
        preferences, sourceID, [] { return FolderSortKey::name; },
        [] { return FolderSortDirection::ascending; }, [] { return FolderPresentation::list; });
    EXPECT_EQ(menu.filter(), (ItemFilter{.traits = TextSet{"folder:preferences"}}));
}

TEST(FolderSourceExtension, StoredSettingsParsers) {
    // The whole text must be a number, so a leading blank or trailing words give the default of
    // 15. Fractions are cut, 7.9 to 7, and negative counts pass through. 1e19 lies beyond the
    // 64-bit range of about 9.22e18, and converting such a value, an infinity or a NaN to an
    // integer would be undefined, so these give 15 as well.
    const std::vector<std::pair<std::optional<std::string>, std::int64_t>> counts = {
        {std::nullopt, 15}, {"", 15}, {" 7", 15}, {"7 entries", 15}, {"inf", 15},  {"nan", 15},
        {"1e19", 15},       {"7", 7}, {"7.9", 7}, {"-2", -2},        {"100", 100}, {"-1e19", 15}};
    for (const auto& [stored, expected] : counts) {
        EXPECT_EQ(FolderSourceExtension::maxEntries(stored), expected)
            << (stored ? *stored : "(nothing)");
    }
    EXPECT_EQ(FolderSourceExtension::sortKey("dateCreated"), FolderSortKey::dateCreated);
    // Letter case counts in all three parsers. A near miss such as "Kind" gives the same default
    // as a setting that was never stored.
    EXPECT_EQ(FolderSourceExtension::sortKey("Kind"), FolderSortKey::name);
    EXPECT_EQ(FolderSourceExtension::sortKey(std::nullopt), FolderSortKey::name);
    EXPECT_EQ(FolderSourceExtension::sortDirection("Descending"), FolderSortDirection::ascending);
    EXPECT_EQ(FolderSourceExtension::sortDirection("descending"), FolderSortDirection::descending);
    EXPECT_EQ(FolderSourceExtension::presentation("Grid"), FolderPresentation::list);
    EXPECT_EQ(FolderSourceExtension::presentation("off"), FolderPresentation::off);
    EXPECT_EQ(FolderSourceExtension::presentation(std::nullopt), FolderPresentation::list);
}

TEST(FolderSourceExtension, ActivationAndThePage) {
    FolderSource::Settings settings{[] { return true; },
                                    [] { return true; },
                                    [] { return std::int64_t{15}; },
                                    [] { return FolderSortKey::name; },
                                    [] { return FolderSortDirection::ascending; },
                                    [] { return FolderPresentation::list; }};
    FolderSourceExtension extension("app.vorlane.folders", sourceID, settings,
                                    std::make_shared<FakeFileProbe>());
    auto context = std::make_shared<FakeContext>();
    // The services are added one at a time, and each failed activation must name the next one that
    // is absent.
    context->services = {{"folder-service", std::make_shared<FakeFolders>()}};
    EXPECT_EQ(missingServiceOf<FolderActivationError>(extension, context), "folder-membership");
    context->services["folder-membership"] = std::make_shared<FakeMembership>();
    EXPECT_EQ(missingServiceOf<FolderActivationError>(extension, context), "item-preferences");
    // Both failed attempts left nothing behind, so activation has to find all its services before
    // it registers the first thing.
    EXPECT_TRUE(context->registeredNothing());

    context->services["item-preferences"] =
        makeHostService(std::make_shared<ItemPreferenceStore>());
    extension.activate(context);
    EXPECT_EQ(context->sourceRegistry->registered.at(0)->id(), sourceID);
    ASSERT_EQ(context->contributions.size(), 1u);
    EXPECT_TRUE(context->contributions[0].is<Contribution::MenuCase>());
    ASSERT_EQ(context->pageRegistry->pages.size(), 1u);
    const SettingsPage& page = context->pageRegistry->pages[0];
    EXPECT_EQ(page.id, "app.vorlane.folders.settings");
    EXPECT_EQ(page.title, "Folders");
    ASSERT_EQ(page.sections.size(), 2u);
    // Four rows and three rows make the seven positions that the visibility lists below rely on. A
    // row added or moved shifts those expectations.
    ASSERT_EQ(page.sections[0].rows.size(), 4u);
    ASSERT_EQ(page.sections[1].rows.size(), 3u);
    // Visibility: rows 2 and 3 follow "enabled", rows 4 to 7 follow "revealOnHover".
    const auto stored = [](std::map<std::string, std::string> values) {
        // Captures the map by copy, because the parameter is gone by the time the returned lookup
        // is called. An absent key gives no value rather than an empty text.
        return [values](const std::string& key) -> std::optional<std::string> {
            const auto found = values.find(key);
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
    };
    std::vector<const SettingsRow*> rows;
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            rows.push_back(&row);
        }
    }
    const auto visible = [&](const SettingsCondition::ValueLookup& lookup) {
        std::vector<bool> shown;
        for (const SettingsRow* row : rows) {
            std::optional<SettingsCondition> condition;
            row->visit([&](const auto& control) {
                // Not every kind of control needs to have a `visibleWhen` member. For one without
                // it this branch is dropped at compile time, the condition stays empty and the row
                // counts as shown.
                if constexpr (requires { control.visibleWhen; }) {
                    condition = control.visibleWhen;
                }
            });
            shown.push_back(!condition || condition->isSatisfied(lookup));
        }
        return shown;
    };
    EXPECT_EQ(visible(stored({{"enabled", "true"}, {"revealOnHover", "true"}})),
              (std::vector<bool>(7, true)));
    // Switching the source off hides only rows 2 and 3. The reveal rows depend on their own switch
    // alone and stay.
    EXPECT_EQ(visible(stored({{"enabled", "false"}, {"revealOnHover", "true"}})),
              (std::vector<bool>{true, false, false, true, true, true, true}));
    EXPECT_EQ(visible(stored({{"enabled", "true"}, {"revealOnHover", "false"}})),
              (std::vector<bool>{true, true, true, false, false, false, false}));
    const auto* sortPicker = page.sections[1].rows[0].control<SettingsPicker>();
    ASSERT_NE(sortPicker, nullptr);
    // The options begin with Name and end with Kind, and each pairs its title with the raw value
    // that `FolderSourceExtension::sortKey` accepts.
    EXPECT_EQ(sortPicker->options.front(), (PickerOption{"Name", "name"}));
    EXPECT_EQ(sortPicker->options.back(), (PickerOption{"Kind", "kind"}));
}

} // namespace
} // namespace vorlane
