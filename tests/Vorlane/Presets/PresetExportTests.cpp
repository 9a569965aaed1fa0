// Writing the live configuration as a shared package: only the checked parts' values, the parts
// declared unless all were checked, the words given rather than the program's own, the running
// build as the writer, and an existing file left whole by a write that fails at any step.
#include "tests/Vorlane/Presets/PresetFileTestSupport.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/History/RunningVersion.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace vorlane {
namespace {

using test_support::alphaID;
using test_support::betaID;
using test_support::CapturedDebugLog;
using test_support::gammaID;

// Exports the live configuration to a file through the coordinator, then reads that file back and
// compares the decoded envelope, the answer and the debug log with what was asked for. The
// expected sets rest on the seeded settings: alpha and beta have one value each and gamma has
// none, so a part can be checked and declared without carrying anything. The failure tests look at
// the destination folder instead of an envelope. They rebuild the coordinator with write hooks,
// because the hooks are handed over when it is created.
class PresetExport : public test_support::PresetFileFixture {
protected:
    PresetEnvelope writtenEnvelope(const std::filesystem::path& path) const {
        const auto bytes = platform::readFile(path);
        EXPECT_TRUE(bytes);
        // A package: its configuration entry is the envelope.
        return PresetEnvelopeIO::decodeEnvelope(PresetPackage::configBytes(*bytes)).envelope;
    }
    // The extensions whose bags carry at least one value.
    static std::set<std::string> bagIDs(const PresetEnvelope& envelope) {
        // Bags without values are passed over, so an extension listed with an empty bag counts the
        // same as one that is not listed.
        std::set<std::string> ids;
        for (const auto& selection : envelope.config.extensionSettings) {
            if (!selection.settings.values.empty()) {
                ids.insert(selection.id);
            }
        }
        return ids;
    }
};

TEST_F(PresetExport, CarriesTheCheckedPartsValuesAndDeclaresThemUnlessAllAreChecked) {
    struct Case {
        std::set<std::string> checked;
        // No value and an empty list are different answers. A full selection writes no
        // declaration, while an empty selection declares that zero parts are carried.
        std::optional<std::vector<PresetCarriedPart>> declared;
        // Differs from the checked set where gamma is involved: with beta and gamma checked both
        // are declared, but beta alone has a value to carry.
        std::set<std::string> carried;
    };
    const std::vector<Case> cases{
        {{alphaID}, std::vector<PresetCarriedPart>{{alphaID, "Alpha"}}, {alphaID}},
        {{betaID, gammaID},
         std::vector<PresetCarriedPart>{{betaID, "Beta"}, {gammaID, "Gamma"}},
         {betaID}},
        {{alphaID, betaID, gammaID}, std::nullopt, {alphaID, betaID}},
        {{}, std::vector<PresetCarriedPart>{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.checked));
        // The name is the same in every pass, so from the second case on the export also replaces
        // an earlier package.
        const auto path = file("out.vorlaneshare");
        ASSERT_TRUE(coordinator->exportPreset(path, selecting(c.checked),
                                              SharedConfigAuthorWords("Trip", "Ann", "For Bo")));
        const PresetEnvelope written = writtenEnvelope(path);
        EXPECT_EQ(written.carriedParts, c.declared);
        EXPECT_FALSE(written.appliedParts);
        const auto ids = bagIDs(written);
        // Just the two parts with seeded values are compared, so bags of other extensions in the
        // file have no bearing on the result.
        for (const auto& id : {alphaID, betaID}) {
            EXPECT_EQ(ids.count(id) > 0, c.carried.count(id) > 0) << id;
        }
    }
}

TEST_F(PresetExport, NamesTheGivenWordsAndTheRunningBuildAndLeavesTheLiveSettingsAlone) {
    const auto before = coordinator->liveSnapshot();
    const auto path = file("words.vorlaneshare");
    CapturedDebugLog log;
    ASSERT_TRUE(coordinator->exportPreset(path, selecting({alphaID}),
                                          SharedConfigAuthorWords("Trip", "", "Say hi")));
    const PresetEnvelope written = writtenEnvelope(path);
    // The empty author must come back as an empty string and not be filled in from elsewhere.
    EXPECT_EQ(written.meta, (PresetMeta{"Trip", "", "Say hi", RunningVersion::current()}));
    EXPECT_NE(written.meta, before.meta) << "the live snapshot's own words are not used";
    EXPECT_EQ(coordinator->liveSnapshot(), before);
    // Comparing the whole list proves that one line was logged and no more, and that it names the
    // file without its folder.
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             test_support::debugLine("preset exported to words.vorlaneshare")});
}

TEST_F(PresetExport, AWriteCutShortAtAnyStepLeavesTheOldFileAndAnswersFalse) {
    // A folder of its own makes the entry count below exact, since nothing else the fixture writes
    // lands in it.
    const auto exports = file("exports");
    std::filesystem::create_directory(exports);
    const auto path = exports / "kept.vorlaneshare";
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    // Written without hooks, so the old content is complete before the first interrupted export.
    platform::writeFileAtomically(path, old);
    for (const auto step :
         {platform::AtomicWriteStep::started, platform::AtomicWriteStep::temporaryCreated,
          platform::AtomicWriteStep::chunkWritten, platform::AtomicWriteStep::contentSynced,
          platform::AtomicWriteStep::temporaryClosed}) {
        SCOPED_TRACE(static_cast<int>(step));
        platform::AtomicWriteHooks hooks;
        hooks.atStep = [step](platform::AtomicWriteStep reached) {
            // Throws at the one step under test and lets the earlier steps run, so each pass
            // leaves the write at a different stage.
            if (reached == step) {
                throw std::runtime_error("cut short");
            }
        };
        // The hooks are moved into the new coordinator, which is why every pass makes its own.
        // Rebuilding before the log is opened keeps anything logged during the rebuild out of the
        // count.
        rebuild(std::move(hooks));
        CapturedDebugLog log;
        EXPECT_FALSE(coordinator->exportPreset(path, selecting({alphaID}), {}));
        EXPECT_EQ(platform::readFile(path), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(exports),
                                std::filesystem::directory_iterator()),
                  1)
            << "no temporary file is left beside it";
        // Fatal, because the next check reads the first line.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], test_support::debugLine("preset export failed: cut short"));
    }
}

TEST_F(PresetExport, AnUnwritableDestinationAnswersFalse) {
    EXPECT_FALSE(coordinator->exportPreset(file("missing/folder/out.vorlaneshare"),
                                           selecting({alphaID}), {}));
    // The export must not create the missing parent folders on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(file("missing")));
}

TEST_F(PresetExport, EmptyPartsAreThoseUnderWhichTheLiveConfigurationCarriesNoValue) {
    EXPECT_EQ(coordinator->emptyPartIDs(offeredParts()), (std::set<std::string>{gammaID}));
    // Replaces alpha's bag with an empty one, so alpha joins gamma among the empty parts although
    // it is still offered.
    settings->seed(SettingsBag::empty(), alphaID);
    EXPECT_EQ(coordinator->emptyPartIDs(offeredParts()), (std::set<std::string>{alphaID, gammaID}));
    EXPECT_TRUE(coordinator->emptyPartIDs({}).empty());
}

} // namespace
} // namespace vorlane
