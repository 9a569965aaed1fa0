// The package bounds fixtures against the package reader: each refused package raises the
// refusal of its own bound and carries the sizes the bounds make it carry, each matcher accepts
// its own case alone, the just-inside packages import, and the folder comparisons name exactly
// what changed.
#include "Probes/SharedConfig/PackageBoundsFixtures.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeBytes.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using Limits = PresetPackage::Limits;

// A whole configuration as the bar stores one: the first shipped preset.
std::vector<std::uint8_t> seedConfiguration() {
    const PresetEnvelope shipped = FlagshipPresets::berth();
    // The preset is exported to bytes because the fixtures are built around a stored
    // configuration, not around an envelope in memory.
    return PresetEnvelopeIO::exportPreset(shipped.config, shipped.lockfile, shipped.meta);
}

TEST(PackageBoundsFixtures, EachRefusedPackageRaisesItsOwnBoundAlone) {
    const auto config = seedConfiguration();
    ASSERT_FALSE(config.empty());
    // The configuration must import by itself first. Otherwise a refusal further down could come
    // from its content and not from the bound under test.
    ASSERT_NO_THROW((void)PresetEnvelopeIO::importPreset(config, BundledPalette{}));
    const auto fixtures = makeRefusedFixtures(config);
    // The checks below index the fixtures by position against two arrays of four, so another count
    // has to stop the test here.
    ASSERT_EQ(fixtures.size(), 4U);

    // The expansion fixture's running total when the reader stops: its random pad and three
    // blobs, each a third of the bound rounded down.
    const std::int64_t blob = Limits::expandedByteCount / 3;
    // Rounding down keeps the three blobs within the bound: a bound of 100 would give blobs of 33
    // and a sum of 99. At most 2 bytes are lost that way, so the pad of 262,144 is what carries
    // the total past the bound.
    const std::int64_t stoppedAt = 262'144 + 3 * blob;
    ASSERT_LE(3 * blob, Limits::expandedByteCount);
    // The refusals stand in the order of the fixtures, and so do the names below. The first
    // carries the real size of its package, and the last carries one entry more than the bound
    // allows.
    const PresetRefusal expected[] = {
        PresetRefusal::packageTooLarge(static_cast<std::int64_t>(fixtures[0].bytes.size())),
        PresetRefusal::packageExpandsTooFar(stoppedAt),
        PresetRefusal::packageEntryExpandsTooFar(std::string(PresetPackage::configEntryName)),
        PresetRefusal::packageCarriesTooManyEntries(Limits::entryCount + 1),
    };
    const char* names[] = {"over-the-archive-bound", "over-the-total-expansion",
                           "over-the-entry-ratio", "over-the-entry-count"};
    EXPECT_GT(static_cast<std::int64_t>(fixtures[0].bytes.size()), Limits::archiveByteCount);
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        SCOPED_TRACE(fixtures[i].name);
        EXPECT_EQ(fixtures[i].name, names[i]);
        const PresetRefusal refusal = refusalOfFixture(fixtures[i].bytes);
        EXPECT_EQ(refusal, expected[i]) << refusal.what();
        // Every matcher is tried on all four refusals and may accept only the one at its own
        // index, so a matcher that is too loose fails here.
        for (std::size_t j = 0; j < fixtures.size(); ++j) {
            EXPECT_EQ(fixtures[i].matches(expected[j]), i == j) << names[j];
        }
        // A fixture that imports is reported as a malformedShape refusal, so a matcher accepting
        // that kind could take an import for the refusal it waits for.
        EXPECT_FALSE(fixtures[i].matches(PresetRefusal::malformedShape("x")));
    }
    // The ratio fixture fits the archive bound, so its ratio is what refuses it.
    EXPECT_LT(static_cast<std::int64_t>(fixtures[2].bytes.size()),
              Limits::archiveByteCount / Limits::entryExpansionRatio);
}

TEST(PackageBoundsFixtures, TheJustInsidePackagesImport) {
    const auto config = seedConfiguration();
    const auto fixtures = makeJustInsideFixtures(config);
    ASSERT_EQ(fixtures.size(), 2U);
    EXPECT_EQ(fixtures[0].name, "just-inside-the-archive-bound");
    EXPECT_EQ(fixtures[1].name, "just-inside-the-entry-count");
    // This package holds exactly the allowed number of entries, so the bound itself is still
    // inside, while one more is refused in the test above.
    EXPECT_EQ(static_cast<std::int64_t>(PresetPackage::entryNames(fixtures[1].bytes).size()),
              Limits::entryCount);
    for (const auto& fixture : fixtures) {
        EXPECT_LE(static_cast<std::int64_t>(fixture.bytes.size()), Limits::archiveByteCount);
        EXPECT_NO_THROW((void)PresetEnvelopeIO::importPreset(fixture.bytes, BundledPalette{}))
            << fixture.name;
    }
    // When the import succeeds there is no refusal to return, and refusalOfFixture answers with
    // this fixed one instead.
    EXPECT_EQ(refusalOfFixture(fixtures[0].bytes),
              PresetRefusal::malformedShape("the fixture did not refuse"));
}

TEST(PackageBoundsFixtures, NoiseHasTheCountAskedForAndIsNewEachTime) {
    // Zero must give an empty result, and 5 and 4099 are not multiples of eight, so a length
    // rounded to whole words would show.
    for (const std::size_t count : {0U, 5U, 8U, 4099U}) {
        EXPECT_EQ(makeNoiseBytes(count).size(), count);
    }
    // With 64 bytes there is practically no chance that two random draws agree by luck.
    EXPECT_NE(makeNoiseBytes(64), makeNoiseBytes(64));
}

TEST(PackageBoundsFixtures, TreeChangesNameEachChangeOutsideTheIgnoredPaths) {
    // A snapshot pairs a map from path to file bytes with a set of temporary names, and the two
    // are compared separately.
    const TreeSnapshot before{
        {{"/s/a", makeUTF8Data("1")}, {"/s/b", makeUTF8Data("2")}, {"/s/own", makeUTF8Data("3")}},
        {"x"}};
    // In the second case /s/own changes as well but is on the ignored list, so only /s/a is named.
    // In the third, /s/b goes, /s/c comes and y joins the temporary names.
    const struct {
        TreeSnapshot after;
        std::vector<std::string> lines;
    } cases[] = {
        {before, {}},
        {{{{"/s/a", makeUTF8Data("9")}, {"/s/b", makeUTF8Data("2")}, {"/s/own", makeUTF8Data("4")}},
          {"x"}},
         {"changed: /s/a"}},
        {{{{"/s/a", makeUTF8Data("1")}, {"/s/c", makeUTF8Data("5")}, {"/s/own", makeUTF8Data("3")}},
          {"x", "y"}},
         {"gone: /s/b", "created: /s/c", "temporary: y"}},
    };
    for (const auto& entry : cases) {
        // The later snapshot is the first argument. Swapped, a file that went would be described
        // as created.
        EXPECT_EQ(describeTreeChanges(entry.after, before, {"/s/own"}), entry.lines);
    }
    // Only additions are listed here, files and temporary names together, so the missing /s/b does
    // not appear.
    EXPECT_EQ(listNewPaths(cases[2].after, before), (std::vector<std::string>{"/s/c", "y"}));
    EXPECT_EQ(describeTreeIdentity(before.files, before.files), "3 files, all identical");
    EXPECT_EQ(describeTreeIdentity({}, {}), "0 files, all identical");
    // This comparison takes no ignored paths, so the change to /s/own is named too, and the lines
    // are joined into one text.
    EXPECT_EQ(describeTreeIdentity(before.files, cases[1].after.files),
              "changed: /s/a | changed: /s/own");
}

TEST(PackageBoundsFixtures, ASnapshotHoldsEveryRegularFileUnderItsFolders) {
    const test_support::ScratchFolder root("bounds-snapshot");
    fs::create_directories(root.path() / "deep" / ".hidden");
    platform::writeFileAtomically(root.path() / "deep" / ".hidden" / "f", std::string_view("f"));
    platform::writeFileAtomically(root.path() / "g", std::string_view("gg"));
    // The second argument is the folder whose direct entries become the temporary names, so "deep"
    // is listed but nothing below it. The missing folder adds no files and raises no error.
    const auto snapshot = snapshotTrees({root.path(), root.path() / "missing"}, root.path());
    // The two files are f, inside a folder whose name starts with a dot, and g. Folders themselves
    // are not counted.
    EXPECT_EQ(snapshot.files.size(), 2U);
    EXPECT_EQ(snapshot.files.at((root.path() / "g").string()), makeUTF8Data("gg"));
    EXPECT_EQ(snapshot.temporaryNames, (std::set<std::string>{"deep", "g"}));
}

TEST(PackageBoundsFixtures, NamesDenoteSomethingWhenAPathOrItsLastPartEndsWithOne) {
    // A name matches at the end of a path even in the middle of a word group, as "not what a
    // sender types" shows. In the last case one path runs on past its name and the other stops a
    // digit short, so neither matches. Without names, nothing can match.
    const struct {
        std::vector<std::string> names;
        std::vector<std::string> paths;
        bool nothing;
    } cases[] = {
        {{}, {"/tmp/a/b/escaped"}, true},
        {{"a/b/escaped"}, {"/tmp/x/a/b/escaped"}, false},
        {{"window:42"}, {"/tmp/y/window:42"}, false},
        {{"what a sender types"}, {"/tmp/y/not what a sender types"}, false},
        {{"a/b/escaped", "window:42"}, {"/tmp/a/b/escaped-not", "/tmp/window:4"}, true},
    };
    for (const auto& entry : cases) {
        // The failure message reads the first path, so each case needs at least one.
        EXPECT_EQ(namesDenoteNothing(entry.names, entry.paths), entry.nothing)
            << entry.paths.front();
    }
}

} // namespace
} // namespace vorlane::probes
