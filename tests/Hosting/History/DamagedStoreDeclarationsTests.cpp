// The built-in palette and lockfile resolution, and the damage declarations of the configuration
// file and the retained versions as the ledger runs them at launch.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreFileBound.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::envelopeBytes;
using test_support::historyConfig;
using test_support::sampleBarState;
using test_support::ScratchFolder;
using test_support::textOf;
using test_support::writePlain;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every field is one the palette tests accept, so a caller can change a single field and know that
// this change alone decides the outcome.
LockfileEntry bundledEntry(std::string id) {
    return LockfileEntry{std::move(id), SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"};
}

// --- palette ---

TEST(BundledPalette, ProvidesExactlyTheBuiltInExtensionsAtOneVersion) {
    const BundledPalette palette;
    // The count is pinned, so adding or dropping a built-in extension must change this number too.
    EXPECT_EQ(BundledPalette::bundledIDs().size(), 32U);
    EXPECT_EQ(palette.obtainedVersion("app.vorlane.materials"), (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(palette.obtainedVersion("app.vorlane.volumes"), (SemanticVersion{1, 0, 0}));
    // An ID that is not built in gives no version instead of an error, and so does the empty one.
    // The match is exact, so a capital M is enough to miss.
    EXPECT_EQ(palette.obtainedVersion("app.vorlane.notshipped"), std::nullopt);
    EXPECT_EQ(palette.obtainedVersion(""), std::nullopt);
    EXPECT_EQ(palette.obtainedVersion("app.vorlane.Materials"), std::nullopt);
}

// Resolution walks the entries in their order and stops at the first that fails, so a lockfile
// with several problems names just one of them.
TEST(BundledPalette, ResolutionNamesTheFirstEntryThatCannotBeProvided) {
    const BundledPalette palette;
    LockfileEntry storeSourced = bundledEntry("app.vorlane.chrome");
    storeSourced.source = ExtensionSource::store("shop");
    // This shares its ID with an entry that resolves when bundled, so its source alone would
    // refuse it. It stands second in its row, where the unknown entry before it must be the one
    // named.
    LockfileEntry urlSourced = bundledEntry("app.vorlane.windows");
    urlSourced.source = ExtensionSource::url("https://example.com/x");
    // This differs from a plain bundled entry in both version (9.4.2 for 1.0.0) and trust class (C
    // for A). It must still resolve, because resolution asks whether an extension can be provided,
    // not whether the versions agree.
    LockfileEntry drifted = bundledEntry("app.vorlane.focus");
    drifted.version = SemanticVersion{9, 4, 2};
    drifted.trustClass = "C";
    const struct {
        const char* name;
        std::vector<LockfileEntry> entries;
        LockfileResolution expected;
    } rows[] = {
        {"empty", {}, LockfileResolution::resolved()},
        {"built in, any version or trust",
         {bundledEntry("app.vorlane.windows"), drifted},
         LockfileResolution::resolved()},
        {"then a store source",
         {bundledEntry("app.vorlane.windows"), storeSourced},
         LockfileResolution::unresolvable("app.vorlane.chrome")},
        {"unknown first, url second",
         {bundledEntry("app.example.other"), urlSourced},
         LockfileResolution::unresolvable("app.example.other")},
        {"letter case",
         {bundledEntry("APP.vorlane.windows")},
         LockfileResolution::unresolvable("APP.vorlane.windows")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(resolveLockfile(Lockfile{row.entries}, palette), row.expected);
    }
}

// --- texts ---

TEST(DamagedStoreDeclarations, EveryRefusalHasItsSentence) {
    // Only names reach the user's sentence. Numbers and internal reasons, such as the 9, the 65 or
    // "why" in these rows, are dropped from the text, so two refusals that differ only there read
    // the same.
    const struct {
        PresetRefusal refusal;
        const char* text;
    } rows[] = {
        {PresetRefusal::unknownFormatVersion(9),
         "The file was written by a different build of Vorlane than this one."},
        {PresetRefusal::malformedShape("x"),
         "The file is not in a shape this build of Vorlane can read."},
        {PresetRefusal::missingLockfileID("a.b"),
         "The file uses a setting from \u201Ca.b\u201D but never says which version of it."},
        {PresetRefusal::nonBundledSource("a.b"),
         "The file asks for \u201Ca.b\u201D, which this build of Vorlane cannot provide."},
        {PresetRefusal::majorVersionMismatch("a.b", {1, 0, 0}, {2, 0, 0}),
         "The file was built against a different version of \u201Ca.b\u201D."},
        {PresetRefusal::unresolvableExtension("a.b"),
         "The file needs the extension \u201Ca.b\u201D, which is not installed."},
        {PresetRefusal::duplicateLockfileID("a.b"),
         "The file names \u201Ca.b\u201D more than once, so it says two things at once."},
        {PresetRefusal::malformedPackage("why"),
         "The file is a package this build of Vorlane cannot open."},
        {PresetRefusal::irregularPackageEntry("link"),
         "The file holds \u201Clink\u201D, which is not something a package may carry."},
        {PresetRefusal::packageTooLarge(5),
         "The file is larger than a package of settings is allowed to be."},
        {PresetRefusal::looseObjectTooLarge(5),
         "The file is larger than a settings file is allowed to be."},
        {PresetRefusal::packageExpandsTooFar(5),
         "The file would open to more settings than a package is allowed to hold."},
        {PresetRefusal::packageEntryExpandsTooFar("big"),
         "The file holds \u201C"
         "big\u201D, which claims to grow far beyond the size of the file itself."},
        {PresetRefusal::packageCarriesTooManyEntries(65),
         "The file holds more items than a package of settings is allowed to carry."},
        {PresetRefusal::unrecognizedFileKind(),
         "The file holds something other than settings, so this build of Vorlane cannot read "
         "it."},
        {PresetRefusal::packageCarriesNoConfiguration(),
         "The file is a package that carries no settings at all."},
    };
    for (const auto& row : rows) {
        // The refusal's own what() labels the row, so a failing sentence can be traced to its
        // kind.
        SCOPED_TRACE(row.refusal.what());
        EXPECT_EQ(DamagedStoreDeclarations::refusalText(row.refusal), row.text);
    }
}

// --- assessment at launch ---

// Points the three stores into a scratch folder for the length of a test.
class DamagedStoresTest : public ::testing::Test {
protected:
    // This must stay the first member: the paths below are built from it, and members are
    // initialized in the order they are declared.
    ScratchFolder scratch;
    fs::path config = scratch.path() / "config.vorlanepreset";
    fs::path state = scratch.path() / "state.json";
    fs::path history = scratch.path() / "History";
    // The framework builds a new fixture object for each test, so no report or latch carries over
    // from one test to the next.
    StoreDamageLedger ledger;

    // The declarations are asked for without a path and find their files through these static
    // overrides. They have to be in place before a test body runs, or the assessment would look at
    // the stores' usual locations.
    void SetUp() override {
        ConfigStore::setTestOverrideURL(config);
        BarStateStore::setTestOverrideURL(state);
        HistoryStore::setTestOverrideDirectoryURL(history);
    }
    // The overrides outlive the fixture object, so they are cleared here. Otherwise later tests in
    // the same process would still be pointed at this test's folder.
    void TearDown() override {
        ConfigStore::setTestOverrideURL(std::nullopt);
        BarStateStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
    }

    // A valid configuration file: the import against the built-in palette accepts it.
    std::vector<std::uint8_t> validConfig() { return envelopeBytes(historyConfig()); }
    // The valid file is handed out as a parsed document so that a test can alter one field and
    // dump it again, leaving the rest acceptable.
    nlohmann::json validConfigDocument() {
        const auto bytes = validConfig();
        return nlohmann::json::parse(std::string(bytes.begin(), bytes.end()));
    }

    // Mints one version into the history folder and returns its entry. The time is fixed, so two
    // versions minted in one test carry the same timestamp and are told apart by the rest of their
    // entries. If the mint yields no entry, value() throws and the test fails here instead of
    // continuing with a made-up one.
    HistoryEntry mintVersion(int variant) {
        HistoryStore store(history);
        HistoryMintOptions options;
        options.now = test_support::utc(2025, 3, 1, 10, 15);
        return store.mint(envelopeBytes(historyConfig(variant)), historyConfig(variant), options)
            .entry()
            .value();
    }

    // Replaces the index with exactly these entries, which lets a test list versions that no mint
    // here would produce. The history folder has to exist already; callers mint a version or
    // create the folder first.
    void writeIndexFile(const std::vector<HistoryEntry>& entries) {
        platform::writeFileAtomically(history / HistoryStore::indexFileName,
                                      platform::dumpCompact(toJson(HistoryIndex{entries})));
    }
};

TEST_F(DamagedStoresTest, DeclarationsComeInTheirOrderWithTheirTexts) {
    const auto declarations = DamagedStoreDeclarations::all();
    ASSERT_EQ(declarations.size(), 3U);
    EXPECT_EQ(declarations[0].storeKey, "bar-config");
    EXPECT_EQ(declarations[1].storeKey, "bar-state");
    EXPECT_EQ(declarations[2].storeKey, "bar-history");
    // The first two stores have one fixed file each. The history's files depend on its index, so
    // their listing is covered by separate tests below.
    EXPECT_THAT(declarations[0].files(), ElementsAre(StoreFile{config, "Bar settings"}));
    EXPECT_THAT(declarations[1].files(),
                ElementsAre(StoreFile{state, "The bar's current arrangement"}));
    EXPECT_EQ(declarations[0].consequence,
              "Vorlane renamed the file and is saving your settings to a new one.");
    EXPECT_EQ(declarations[2].consequence,
              "Vorlane renamed the file. Every other retained version still works.");
    // Both stores share one remedy, so checking the text once below covers the two of them.
    EXPECT_EQ(declarations[0].remedy, declarations[2].remedy);
    EXPECT_EQ(declarations[2].remedy,
              "The renamed file is yours. Open it if you want to look at it, or throw it away.");
}

TEST_F(DamagedStoresTest, ValidFilesAreLeftAloneAndNothingIsRecorded) {
    ASSERT_TRUE(ConfigStore::write(validConfig(), config));
    // The store gets a ledger of its own, so the reports checked below can come only from the
    // assessment.
    ASSERT_TRUE(
        BarStateStore(std::make_shared<StoreDamageLedger>()).persist(BarState::empty(), state));
    mintVersion(1);
    mintVersion(2);
    // The names are taken after both mints, index included, so a version moved aside or a stray
    // extra file would show up as a difference.
    const auto before = ScratchFolder::namesIn(history);
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    EXPECT_THAT(ledger.reports(), IsEmpty());
    EXPECT_EQ(ScratchFolder::namesIn(history), before);
    EXPECT_THAT(scratch.names(), ElementsAre("History", "config.vorlanepreset", "state.json"));
}

// A refused file is moved aside with the sentence saying why. One larger than any the store
// reads is judged from its size alone, none of its bytes read.
TEST_F(DamagedStoresTest, ARefusedConfigurationFileIsMovedAsideWithTheRefusal) {
    // Older than any format this build reads: no build will want it back under its name.
    nlohmann::json document = validConfigDocument();
    document["formatVersion"] = 0;
    // Three shifted by 30 is 3,221,225,472 bytes, more than a 32-bit int can hold, so the shift is
    // done in the wider type.
    constexpr std::uintmax_t oversized = std::uintmax_t{3} << 30;
    const struct {
        const char* name;
        std::function<void()> write;
        const char* refusal;
        // What must still be true of the file once moved aside: the small one is compared byte for
        // byte, the huge one only by its size, so the test never loads it.
        std::function<void(const fs::path& aside)> kept;
    } rows[] = {
        {"an older format", [&] { writePlain(config, document.dump()); },
         "The file was written by a different build of Vorlane than this one.",
         [&](const fs::path& aside) { EXPECT_EQ(textOf(aside), document.dump()); }},
        {"three gigabytes",
         [&] {
             writePlain(config, "");
             // Growing an empty file sets its size without the test writing any content.
             fs::resize_file(config, oversized);
         },
         "The file is larger than a settings file is allowed to be.",
         [&](const fs::path& aside) { EXPECT_EQ(fs::file_size(aside), oversized); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StoreDamageLedger rowLedger;
        row.write();
        // The counter keeps running across the process, so only the difference around the
        // assessment means anything. The limit of 64 KiB leaves room for the small document, which
        // has to be read to be judged, but not for the oversized one.
        const auto before = platform::bytesReadFromFiles();
        DamagedStoreDeclarations::assessAndRecordAll(rowLedger);
        EXPECT_LT(platform::bytesReadFromFiles() - before, 64U * 1024U);
        ASSERT_EQ(rowLedger.reports().size(), 1U);
        const StoreDamage damage = rowLedger.reports()[0];
        EXPECT_EQ(damage.storeKey, "bar-config");
        EXPECT_EQ(damage.subject, "Bar settings");
        EXPECT_EQ(damage.refusal, row.refusal);
        EXPECT_EQ(damage.fileURL, scratch.path() / "config (unreadable).vorlanepreset");
        EXPECT_TRUE(damage.wasPreserved);
        // The original name is free again after the move. That is why the damage is recorded but
        // the store is not latched: a new file can be written without overwriting the refused one.
        EXPECT_FALSE(fs::exists(config));
        row.kept(damage.fileURL);
        EXPECT_TRUE(rowLedger.hasDamage("bar-config"));
        EXPECT_FALSE(rowLedger.isLatched("bar-config"));
        // Both rows expect the same name for the file moved aside, so it has to be cleared before
        // the next one.
        fs::remove(damage.fileURL);
    }
}

// Each store reads a file as large as the one size bound, here its own content padded out with
// blanks, and judges a larger one damaged from its size alone: moved aside unread with its
// store's sentence, every other file left and read as before. The history's index is not
// moved aside but rebuilt from the versions, which all stay.
TEST_F(DamagedStoresTest, EachStoreReadsAFileUpToTheBoundAndMovesALargerOneAsideUnread) {
    constexpr std::uintmax_t bound = StoreFileBound::maximumBytes;
    const std::string settingsSentence =
        "The file is larger than a settings file is allowed to be.";
    const std::string stateSentence(BarStateStore::sizeRefusal);
    enum class Store { config, state, version, index };
    const struct {
        const char* name;
        Store store;
        std::uintmax_t size;
        // No value means that no report is expected. That holds for the oversized index as well,
        // because it can be rebuilt and nothing of the user's is lost with it.
        std::optional<std::string> refusal;
    } rows[] = {
        {"configuration at the bound", Store::config, bound, std::nullopt},
        {"configuration a byte over", Store::config, bound + 1, settingsSentence},
        {"state at the bound", Store::state, bound, std::nullopt},
        {"state a byte over", Store::state, bound + 1, stateSentence},
        {"state of three gigabytes", Store::state, std::uintmax_t{3} << 30, stateSentence},
        {"version at the bound", Store::version, bound, std::nullopt},
        {"version a byte over", Store::version, bound + 1, settingsSentence},
        {"index at the bound", Store::index, bound, std::nullopt},
        {"index a byte over", Store::index, bound + 1, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh history for each row keeps the index at exactly two versions, which the checks
        // at the end rely on. The configuration and the state are simply written anew.
        fs::remove_all(history);
        ASSERT_TRUE(ConfigStore::write(validConfig(), config));
        ASSERT_TRUE(
            BarStateStore(std::make_shared<StoreDamageLedger>()).persist(sampleBarState(), state));
        // Minted first and never touched, this version shows that its neighbour's damage does not
        // spread. The target, minted second, is the one that gets padded.
        const HistoryEntry kept = mintVersion(1);
        const HistoryEntry target = mintVersion(2);
        const fs::path file = row.store == Store::config  ? config
                              : row.store == Store::state ? state
                              : row.store == Store::index ? history / HistoryStore::indexFileName
                                                          : history / target.filename;
        std::string content = textOf(file);
        // Sparse beyond what the test can hold: zeros, which no store could read anyway.
        if (row.size > 16U * bound) {
            // The emptied string also serves as a marker: the check further down then compares
            // only the size of the file moved aside, not its bytes.
            content.clear();
            writePlain(file, "");
            fs::resize_file(file, row.size);
        } else {
            // Trailing blanks are allowed in JSON, so the padded file stays valid. The rows at the
            // bound and one byte over it differ by a single blank, which leaves the size as the
            // only possible reason for a different verdict.
            content.resize(static_cast<std::size_t>(row.size), ' ');
            writePlain(file, content);
        }

        StoreDamageLedger rowLedger;
        const auto before = platform::bytesReadFromFiles();
        DamagedStoreDeclarations::assessAndRecordAll(rowLedger);
        // Taken right after the assessment, before the test does any reading of its own.
        const auto read = platform::bytesReadFromFiles() - before;
        if (row.refusal) {
            // One MiB allows for the other stores' small files, which are still read in full.
            // Accepted rows have no such limit, since there the padded file itself is read.
            EXPECT_LT(read, 1U << 20) << "the refused file's content is never read";
            ASSERT_EQ(rowLedger.reports().size(), 1U);
            const StoreDamage damage = rowLedger.reports()[0];
            EXPECT_EQ(damage.refusal, *row.refusal);
            EXPECT_TRUE(damage.wasPreserved);
            EXPECT_FALSE(fs::exists(file));
            EXPECT_EQ(fs::file_size(damage.fileURL), row.size);
            if (!content.empty()) {
                EXPECT_EQ(textOf(damage.fileURL), content);
            }
            fs::remove(damage.fileURL);
        } else {
            EXPECT_THAT(rowLedger.reports(), IsEmpty());
            // The index is left out because an oversized one is not kept as it was; its size is
            // checked at the end, after it has been loaded.
            if (row.store != Store::index) {
                EXPECT_EQ(textOf(file), content);
            }
        }

        // What each store reads afterwards: the padded file whole, or nothing in its place.
        const bool refused = row.refusal.has_value();
        const auto configBytes = ConfigStore::read(config);
        // The configuration is absent only in the row that refused it. With a refused state file,
        // for example, it must still read back.
        ASSERT_EQ(configBytes.has_value(), !(refused && row.store == Store::config));
        if (row.store == Store::config && !refused) {
            EXPECT_EQ(std::string(configBytes->begin(), configBytes->end()), content);
        }
        // A state file that was moved aside loads as the empty state, not as an error.
        EXPECT_EQ(BarStateStore(std::make_shared<StoreDamageLedger>()).load(state),
                  refused && row.store == Store::state ? BarState::empty() : sampleBarState());
        const HistoryStore store(history);
        const HistoryIndex index = store.loadIndex();
        // Both versions stay listed even when one was moved aside. The difference shows only on
        // reading: the entry is there, but its envelope is not.
        ASSERT_EQ(index.entries.size(), 2U);
        EXPECT_EQ(index.entries[0].filename, kept.filename);
        EXPECT_EQ(index.entries[1].filename, target.filename);
        EXPECT_TRUE(store.readEnvelope(index.entries[0].id).has_value());
        EXPECT_EQ(store.readEnvelope(index.entries[1].id).has_value(),
                  !(refused && row.store == Store::version));
        if (row.store == Store::index && row.size > bound) {
            EXPECT_LT(fs::file_size(history / HistoryStore::indexFileName), bound)
                << "rebuilt from the versions";
        }
    }
}

// A newer build's configuration is refused by version but left where it is, byte for byte, and
// the store is latched so that nothing is written over it; once an acceptable file is back the
// next assessment lifts the latch.
TEST_F(DamagedStoresTest, ANewerBuildsConfigurationStaysInPlaceAndLatchesTheStore) {
    // Each of these is newer than what this build accepts, and the treatment does not depend on
    // how far ahead the version is.
    for (const int version : {8, 9}) {
        SCOPED_TRACE(version);
        StoreDamageLedger own;
        nlohmann::json document = validConfigDocument();
        document["formatVersion"] = version;
        writePlain(config, document.dump());
        own.assessAndRecord(DamagedStoreDeclarations::configDeclaration(config));
        ASSERT_EQ(own.reports().size(), 1U);
        const StoreDamage damage = own.reports()[0];
        EXPECT_EQ(damage.refusal,
                  "The file was written by a different build of Vorlane than this one.");
        EXPECT_EQ(damage.fileURL, config);
        // Preserved means moved aside under another name. Here the file keeps its own name, so
        // this flag is false and heldInPlace is the one that is set.
        EXPECT_FALSE(damage.wasPreserved);
        EXPECT_TRUE(damage.heldInPlace);
        EXPECT_TRUE(own.isLatched("bar-config"));
        // False tells a writer to keep its hands off, and this is what protects the newer file
        // between launches of the newer build.
        EXPECT_FALSE(own.assessBeforeWrite(DamagedStoreDeclarations::configDeclaration(config)));
        EXPECT_EQ(textOf(config), document.dump());
        EXPECT_FALSE(fs::exists(scratch.path() / "config (unreadable).vorlanepreset"));

        // The same ledger judges the same path again, so this shows that both the latch and the
        // earlier report are withdrawn, not merely that a fresh ledger starts without them.
        writePlain(config, validConfigDocument().dump());
        own.assessAndRecord(DamagedStoreDeclarations::configDeclaration(config));
        EXPECT_FALSE(own.isLatched("bar-config"));
        EXPECT_THAT(own.reports(), IsEmpty());
    }
}

TEST_F(DamagedStoresTest, AConfigurationNeedingAnUnknownExtensionNamesIt) {
    ConfigSnapshot snapshot = historyConfig();
    // The extension is both used by the configuration and listed in the lockfile, as bundled.
    // Without the lockfile entry the file could be refused for leaving out the version; with it,
    // the only fault left is that the palette does not have the extension.
    snapshot.sources.push_back(SourceSelection{"app.example.weather", {}});
    Lockfile lockfile = test_support::historyLockfile();
    lockfile.extensions.push_back(bundledEntry("app.example.weather"));
    ConfigStore::write(PresetEnvelopeIO::exportPreset(snapshot, lockfile, PresetMeta{}), config);
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    ASSERT_EQ(ledger.reports().size(), 1U);
    EXPECT_EQ(ledger.reports()[0].refusal, "The file needs the extension \u201C"
                                           "app.example.weather\u201D, which is not installed.");
}

TEST_F(DamagedStoresTest, ADamagedSnapshotIsMovedAsideAndTheOthersStay) {
    const HistoryEntry good = mintVersion(1);
    const HistoryEntry bad = mintVersion(2);
    // The index is left as the mint wrote it, so the version is still listed and therefore
    // assessed.
    writePlain(history / bad.filename, "garbage");
    // In this POSIX notation the sign is reversed: UTC-1 lies one hour east of Greenwich. The
    // version minted at 10:15 UTC is therefore shown as 11:15, which proves that the subject uses
    // local time.
    test_support::TimeZoneOverride zone("UTC-1");
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    ASSERT_EQ(ledger.reports().size(), 1U);
    const StoreDamage damage = ledger.reports()[0];
    EXPECT_EQ(damage.storeKey, "bar-history");
    EXPECT_EQ(damage.subject, "The version from 2025-03-01 11:15");
    EXPECT_EQ(damage.refusal, "The file is not in a shape this build of Vorlane can read.");
    EXPECT_TRUE(damage.wasPreserved);
    // The mark goes between the stem and the extension, so the file moved aside keeps its file
    // type.
    EXPECT_EQ(damage.fileURL.filename().string(),
              fs::path(bad.filename).stem().string() + " (unreadable).vorlanepreset");
    EXPECT_TRUE(fs::exists(history / good.filename));
    EXPECT_FALSE(fs::exists(history / bad.filename));
    // The index still names the moved version; reading it finds nothing.
    EXPECT_EQ(HistoryStore(history).readEnvelope(bad.id), std::nullopt);
    EXPECT_TRUE(HistoryStore(history).readEnvelope(good.id).has_value());
}

TEST_F(DamagedStoresTest, EverySnapshotTheHistoryCanReadIsAccepted) {
    // An older version with the legacy chrome keys, a package, and a loose file with blanks
    // before it: each reads through the history store, so none may be moved aside.
    fs::create_directories(history);
    nlohmann::json older = validConfigDocument();
    older["formatVersion"] = 5;
    // The current key is removed and the legacy slotSize put in its place, so the item size of 40
    // read back below can only have come from the old key.
    older["config"]["chrome"].erase("itemSize");
    older["config"]["chrome"]["slotSize"] = 40;
    older["config"]["chrome"]["cornerRadius"] = 8;
    const auto stamp = test_support::utc(2025, 1, 2, 3, 4);
    // Only the sequence number varies, so the three names sort as 1, 2, 3 and the first index
    // entry is the older document. As the names say nothing about package or loose file, the
    // content has to.
    const auto nameOf = [&](std::uint64_t sequence) {
        return HistorySnapshotFilename::make(stamp, sequence, HistoryEntryKind::imported,
                                             "BBBBBBBB-0000-4000-8000-000000000000");
    };
    writePlain(history / nameOf(1), older.dump());
    platform::writeFileAtomically(history / nameOf(2), test_support::packageBytes(historyConfig()));
    const auto loose = validConfig();
    writePlain(history / nameOf(3), "\n  " + std::string(loose.begin(), loose.end()));
    HistoryStore store(history);
    // The files were put in the folder without a mint, so no index lists them yet. The assessment
    // goes by the index, and without this step it would find nothing to judge and the test would
    // prove nothing.
    const HistoryIndex index = store.rebuildIndex();
    ASSERT_EQ(index.entries.size(), 3U);
    EXPECT_EQ(store.readEnvelope(index.entries[0].id)->envelope.config.chrome.itemSize, 40.0);

    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    EXPECT_THAT(ledger.reports(), IsEmpty());
    // Three versions and the index.
    EXPECT_EQ(ScratchFolder::namesIn(history).size(), 4U);
}

TEST_F(DamagedStoresTest, VersionsOfANewerFormatAreNotJudged) {
    const HistoryEntry seven = mintVersion(1);
    HistoryEntry eight = seven;
    eight.filename = "20250301T101500999Z-000099-automatic-00000000.vorlanepreset";
    eight.id = "00000000-0000-4000-8000-000000000008";
    // The format recorded in the index is what spares this version. Its content is not even JSON
    // and would be refused if it were opened, so the absence of a report shows that the file was
    // never judged.
    eight.formatVersion = 8;
    writePlain(history / eight.filename, "whatever a newer build writes");
    writeIndexFile({seven, eight});
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    EXPECT_THAT(ledger.reports(), IsEmpty());
    EXPECT_TRUE(fs::exists(history / eight.filename));
}

TEST_F(DamagedStoresTest, WithoutAHistoryOrItsIndexNothingIsListed) {
    EXPECT_THAT(DamagedStoreDeclarations::historyDeclaration().files(), IsEmpty());
    EXPECT_FALSE(fs::exists(history)) << "listing never creates the folder";
    fs::create_directories(history);
    // A version file that no readable index names is not listed, so even this junk stays where it
    // is.
    writePlain(history / "20250301T101500250Z-000001-automatic-aaaaaaaa.vorlanepreset", "junk");
    writePlain(history / "history-index.json", "not an index");
    EXPECT_THAT(DamagedStoreDeclarations::historyDeclaration().files(), IsEmpty());
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    EXPECT_THAT(ledger.reports(), IsEmpty());
    // The assessment must leave a broken index untouched; rebuilding it is a job for the history
    // store.
    EXPECT_EQ(textOf(history / "history-index.json"), "not an index") << "no rebuild here";
}

TEST_F(DamagedStoresTest, NamesOutsideTheFolderAreNeverAssessed) {
    fs::create_directories(history);
    writePlain(scratch.path() / "outside.vorlanepreset", "garbage");
    HistoryEntry outside;
    outside.id = "11111111-0000-4000-8000-000000000000";
    // Joined to the history folder, this name leads to the file written above. Its content would
    // be refused like any damaged version, and its format is not a newer one, so only the check on
    // the name can keep it from being moved.
    outside.filename = "../outside.vorlanepreset";
    outside.formatVersion = 7;
    writeIndexFile({outside});
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    EXPECT_THAT(ledger.reports(), IsEmpty());
    EXPECT_EQ(textOf(scratch.path() / "outside.vorlanepreset"), "garbage");
}

TEST_F(DamagedStoresTest, DamageInEveryStoreIsReportedStoreByStore) {
    writePlain(config, "not a preset");
    writePlain(state, "{}");
    // The version is minted first and spoiled afterwards, so that the index lists it and the
    // assessment reaches it.
    const HistoryEntry bad = mintVersion(1);
    writePlain(history / bad.filename, "{}");
    DamagedStoreDeclarations::assessAndRecordAll(ledger);
    std::vector<std::string> keys;
    for (const auto& damage : ledger.reports()) {
        keys.push_back(damage.storeKey);
    }
    // Reports follow the order of the declarations, which makes the positions used here and below
    // dependable.
    EXPECT_THAT(keys, ElementsAre("bar-config", "bar-state", "bar-history"));
    // Plain text in the configuration's place is called something other than settings, whereas a
    // damaged version in the history is reported as having an unreadable shape.
    EXPECT_EQ(ledger.reports()[0].refusal,
              "The file holds something other than settings, so this build of Vorlane cannot "
              "read it.");
}

} // namespace
} // namespace vorlane
