// The import of a preset or shared file the user picked: every way out before the apply leaves
// the bar as it was and says so, the review is made before the choice and never for a refused
// file, and a load applies the kept parts over the live configuration as one undoable step,
// saved and kept as an imported version under the program's own words.
#include "tests/Vorlane/Presets/PresetTestSupport.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigReviewValueText.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/BundledPalette.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace vorlane {
namespace {

using test_support::CapturedDebugLog;
using test_support::customRow;
using test_support::debugLine;
using test_support::destination;
using test_support::section;
using test_support::toggleRow;
using ::testing::ElementsAre;

// Runs the import from a picked file to the applied settings, with the user's choice passed in as
// a function. The bytes are read, checked for size and form and decoded, a review is built against
// the live values, the choice answers a selection, and the parts it keeps are applied. The first
// half covers imports that end before the apply, the middle covers loads and their undo step,
// version and saved file, and the rest covers the review's contents and its alert. The tests share
// three live values that changedFile() changes, so a value found afterwards tells whether its part
// was applied.
const std::string clockID = "app.test.clock";
const std::string keysID = "app.test.keys";
const std::string strayID = "app.test.stray";
// The id of a part, not of an extension: its section shows a value from the clock's own bag. Two
// parts over one bag let the tests prove that a load filters single values and not whole bags.
const std::string clockAdvanced = clockID + "/advanced";
// Ends the debug line of an import that changed nothing. Tests match the start and this tail and
// leave the wording between them open.
const std::string unchangedTail = ", live arrangement unchanged";

SettingsBag bag(std::initializer_list<std::pair<const std::string, SettingsValue>> values) {
    return SettingsBag{{values}};
}

std::optional<SettingsValue> valueIn(const SettingsBag& settings, const std::string& key) {
    const auto found = settings.values.find(key);
    // An absent key gives an empty optional, so a comparison fails with both sides printed where
    // at() would throw.
    return found == settings.values.end() ? std::nullopt : std::optional(found->second);
}

// Whatever a test's choice was handed, and how often it was asked.
struct ChoiceLog {
    // Stays 0 when an import ends before the review, which is how a test proves that the user was
    // not asked.
    int calls = 0;
    // A copy, because the choice gets the review by reference and tests read it after the import
    // has returned.
    std::optional<SharedConfigImportReview> review;
};

// The live side of an import: a clock extension whose two values belong to two parts, and a key
// binding in a third. The helpers are public because the parameter rows further down call them
// from lambdas outside the class.
class PresetImport : public test_support::PresetFixture {
public:
    void SetUp() override {
        // Set before the base SetUp, so the coordinator made there already reads these
        // destinations and commands.
        configureParts = [this](PresetCoordinatorParts& parts) {
            parts.settingsDestinationsRead = [this] { return destinations; };
            parts.declaredCommandsRead = [] {
                return std::vector<DeclaredCommand>{{"app.open", "Open", "option+o"}};
            };
        };
        PresetFixture::SetUp();
        // These three values are the ones changedFile() alters: true to false, 0.25 to 0.75, and
        // option+o to command+q.
        settings->seed(
            bag({{"on", SettingsValue::boolean(true)}, {"ratio", SettingsValue::real(0.25)}}),
            clockID);
        settings->seed(bag({{"combo.app.open", SettingsValue::text("option+o")}}), keysID);
    }

    // A file carrying the live configuration with every value of the two parts changed.
    PresetEnvelope changedFile() const {
        // Starting from the live snapshot keeps the lockfile and everything else in step with this
        // configuration, so the two bags and the words are the sole differences a load can bring.
        PresetEnvelope file = coordinator->liveSnapshot();
        for (auto& selection : file.config.extensionSettings) {
            if (selection.id == clockID) {
                selection.settings = bag(
                    {{"on", SettingsValue::boolean(false)}, {"ratio", SettingsValue::real(0.75)}});
            } else if (selection.id == keysID) {
                selection.settings = bag({{"combo.app.open", SettingsValue::text("command+q")}});
            }
        }
        // Words unlike the program's own, so a saved file that took them over would be noticed.
        // The last member leaves the writing build unnamed.
        file.meta = PresetMeta{"Gift", "Eve", "Sets the clock", std::nullopt};
        return file;
    }

    // Gives the loose form of a file; a test that needs a package wraps these bytes itself.
    // Without a declared list the file does not say which parts it carries. The function of the
    // same name in test_support turns plain text into bytes instead.
    std::vector<std::uint8_t>
    bytesOf(const PresetEnvelope& file,
            std::optional<std::vector<PresetCarriedPart>> declared = std::nullopt) const {
        return PresetEnvelopeIO::exportPreset(file.config, file.lockfile, file.meta,
                                              std::move(declared));
    }

    std::filesystem::path write(const std::vector<std::uint8_t>& bytes,
                                const std::string& name = "gift.vorlanepreset") const {
        const auto path = folder.path() / name;
        // Binary mode keeps newline bytes from being translated, which would change the size and
        // the content. The stream is closed when the function returns, so the file is complete
        // before a caller imports it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    PresetCoordinator::ImportChoice
    recording(ChoiceLog& log, std::function<std::optional<SharedConfigPartSelection>(
                                  const SharedConfigPartSelection& offer)>
                                  decide) {
        // The log is held by reference and must outlive the returned function, while decide is
        // copied in.
        return [this, &log, decide](const SharedConfigImportReview& review) {
            ++log.calls;
            log.review = review;
            // The offer is made from the review and the parts this computer has now, so decide
            // starts from the same selection a user would be shown.
            return decide(review.offer(SharedConfigPartCatalog::parts(destinations)));
        };
    }

    std::optional<SettingsValue> stored(const std::string& id, const std::string& key) const {
        // Reads the live settings. What was written to disk is checked through ConfigStore
        // instead.
        return valueIn(settings->bag(id), key);
    }

    bool logged(const CapturedDebugLog& log, const std::string& line) const {
        // Looks for the whole line, with whatever debugLine() puts around the text, so a partial
        // match does not count.
        return std::ranges::find(log.lines, debugLine(line)) != log.lines.end();
    }

    std::filesystem::path scratch() const { return folder.path(); }

    // Clock and Advanced both show settings of the clock extension, and the last argument puts
    // Advanced under Clock, hence the title "Clock > Advanced". The Keys row declares a key
    // binding, which makes its part open unchecked.
    std::vector<SettingsRenderedDestination> destinations{
        destination(clockID, "Clock",
                    {section(clockID, {toggleRow("on", std::nullopt, "Shows the clock")})}),
        destination(clockAdvanced, "Advanced",
                    {section(clockID, {toggleRow("ratio", std::nullopt, "Ratio")})}, "Clock"),
        destination(keysID, "Keys",
                    {section(keysID, {customRow({test_support::binding("combo.app.open")})})}),
    };
};

// Accepts what is offered. The two clock parts stay checked and the key part stays unchecked, so a
// load through this keeps two parts of three.
std::optional<SharedConfigPartSelection> offerUnchanged(const SharedConfigPartSelection& offer) {
    return offer;
}

// ---- Every way out before the apply ----------------------------------------------------------

struct EarlyEnd {
    // Becomes the last part of the test's name, where GoogleTest allows letters, digits and
    // underscores and wants each name once.
    std::string name;
    // The file's path, made by the test.
    std::function<std::filesystem::path(PresetImport&)> file;
    // Consulted just in the rows that reach the review; in the others a call would show up in the
    // count.
    std::function<std::optional<SharedConfigPartSelection>(const SharedConfigPartSelection&)>
        decide;
    // A function and not a value, since some rows compare a whole refusal and others just its
    // kind.
    std::function<void(const PresetActionResult&)> expectResult;
    // The fixed start of the debug line that tells how the import ended.
    std::string lineStart;
    // The default suits imports that fail before the review. Rows that get as far as the choice
    // pass 1.
    int reviews = 0;
};

// GoogleTest finds this by its argument type and prints the name in place of the object's raw
// bytes.
void PrintTo(const EarlyEnd& end, std::ostream* out) {
    *out << end.name;
}

template <class Expected> std::function<void(const PresetActionResult&)> is() {
    return [](const PresetActionResult& result) {
        // Checks which alternative the result holds and nothing inside it; the printed index tells
        // which one came instead.
        EXPECT_TRUE(std::holds_alternative<Expected>(result)) << "case " << result.index();
    };
}

std::function<void(const PresetActionResult&)> refused(PresetRefusal refusal) {
    return [refusal](const PresetActionResult& result) {
        const auto* got = std::get_if<PresetImportRefused>(&result);
        // Fatal, because the next line reads through the pointer. It leaves just this lambda, so
        // the caller's remaining checks still run.
        ASSERT_NE(got, nullptr) << "case " << result.index();
        EXPECT_EQ(got->refusal, refusal) << got->refusal.what();
    };
}

// Compares the kind of refusal without its details, for rows where those details are not fixed by
// the test.
template <class Case> std::function<void(const PresetActionResult&)> refusedAs() {
    return [](const PresetActionResult& result) {
        const auto* got = std::get_if<PresetImportRefused>(&result);
        ASSERT_NE(got, nullptr) << "case " << result.index();
        EXPECT_TRUE(got->refusal.is<Case>()) << got->refusal.what();
    };
}

std::function<void(const PresetActionResult&)> keptNothing(bool resolvedNoPart) {
    return [resolvedNoPart](const PresetActionResult& result) {
        const auto* got = std::get_if<PresetImportKeptNothing>(&result);
        ASSERT_NE(got, nullptr) << "case " << result.index();
        // Tells apart two ways of keeping nothing: false when parts were offered and the user kept
        // none, true when none of the file's parts exist here.
        EXPECT_EQ(got->resolvedNoPart, resolvedNoPart);
    };
}

// A file of `size` bytes starting with `head`, the rest spaces.
std::vector<std::uint8_t> padded(std::string head, std::int64_t size) {
    std::vector<std::uint8_t> bytes(head.begin(), head.end());
    // Fills up with spaces, which JSON ignores after a value. The size must be at least the length
    // of the head, because resize would otherwise cut it off.
    bytes.resize(static_cast<std::size_t>(size), ' ');
    return bytes;
}

// 4 MiB, the largest size accepted for a loose file and for a package alike. One byte more is
// 4194305, which the expected log lines below spell out, so a change here has to be made there
// too.
constexpr std::int64_t limit = 4'194'304;

class PresetImportEarlyEnd : public PresetImport, public ::testing::WithParamInterface<EarlyEnd> {};

TEST_P(PresetImportEarlyEnd, LeavesTheBarAsItWasAndSaysSo) {
    const auto& end = GetParam();
    // Gives the bar an active preset name that a failed import has to leave alone. It is applied
    // without writing, so there is no saved file or version to confuse the checks below.
    coordinator->applyFlagshipPreset(PresetCoordinator::FlagshipPreset::keel, false);
    executor.runUntilIdle();
    // Seeded again after the preset, so the clock's values are known whatever the apply did to
    // them.
    settings->seed(
        bag({{"on", SettingsValue::boolean(true)}, {"ratio", SettingsValue::real(0.25)}}), clockID);
    // The file is made before the state is captured, since several rows build theirs from the live
    // snapshot.
    const auto path = end.file(*this);
    const auto generation = coordinator->applyGeneration();
    const SettingsBag clockBefore = settings->bag(clockID);
    const SettingsBag keysBefore = settings->bag(keysID);
    // Drops the steps the preset caused, so any step found later came from the import.
    host->steps.clear();

    ChoiceLog choices;
    CapturedDebugLog log;
    const auto result = coordinator->importPresetFile(path, recording(choices, end.decide));
    // Runs whatever the import may have queued before the checks, so a late apply would not go
    // unseen.
    executor.runUntilIdle();

    end.expectResult(result);
    EXPECT_EQ(choices.calls, end.reviews);
    // The middle of the line is left open because it can hold details the row does not know, such
    // as the reason a read failed.
    const auto line = std::ranges::find_if(log.lines, [&end](const std::string& each) {
        return each.starts_with(debugLine(end.lineStart)) && each.ends_with(unchangedTail);
    });
    EXPECT_NE(line, log.lines.end())
        << "no line \"" << end.lineStart << "...\"" << ::testing::PrintToString(log.lines);
    EXPECT_EQ(coordinator->applyGeneration(), generation) << "nothing applied";
    EXPECT_EQ(settings->bag(clockID), clockBefore);
    EXPECT_EQ(settings->bag(keysID), keysBefore);
    EXPECT_TRUE(host->steps.empty());
    EXPECT_TRUE(host->recorded.empty()) << "no undo step";
    EXPECT_TRUE(history->loadIndex().entries.empty()) << "no version";
    EXPECT_FALSE(std::filesystem::exists(configURL())) << "nothing saved";
    EXPECT_EQ(coordinator->activePresetName(), std::optional<std::string>("keel"));
}

// The rows follow the import's own path: reading the file, its size, its form, its version, its
// pins, and then the answer to the review. Each is expected to end at its own stage, which the
// result, the log line and the number of reviews show together.
INSTANTIATE_TEST_SUITE_P(
    Ends, PresetImportEarlyEnd,
    ::testing::Values(
        EarlyEnd{"MissingFile", [](PresetImport&) { return std::filesystem::path("/nowhere/x"); },
                 offerUnchanged, is<PresetImportReadFailed>(), "preset read failed: "},
        EarlyEnd{"AFolder",
                 [](PresetImport& test) {
                     const auto path = test.scratch() / "a.vorlanepreset";
                     // The path exists but is a folder, so a check for existence alone would let
                     // it through. It must end as a failed read and not as a refused file.
                     std::filesystem::create_directory(path);
                     return path;
                 },
                 offerUnchanged, is<PresetImportReadFailed>(), "preset read failed: "},
        EarlyEnd{"LooseObjectOneByteTooLarge",
                 [](PresetImport& test) { return test.write(padded("{", limit + 1)); },
                 offerUnchanged, refused(PresetRefusal::looseObjectTooLarge(limit + 1)),
                 "preset import refused: PresetRefusal.looseObjectTooLarge(4194305)"},
        EarlyEnd{"PackageOneByteTooLarge",
                 [](PresetImport& test) { return test.write(padded("pbze", limit + 1)); },
                 offerUnchanged, refused(PresetRefusal::packageTooLarge(limit + 1)),
                 "preset import refused: PresetRefusal.packageTooLarge(4194305)"},
        // Exactly the limit passes the size check: the archive itself is what is refused.
        EarlyEnd{"PackageOfExactlyTheLimitThatIsNoArchive",
                 [](PresetImport& test) { return test.write(padded("pbze", limit)); },
                 offerUnchanged, refusedAs<PresetRefusal::MalformedPackage>(),
                 "preset import refused: PresetRefusal.malformedPackage"},
        EarlyEnd{"NotJson",
                 [](PresetImport& test) {
                     // Cut off after the comma, so the text is not complete JSON.
                     return test.write(test_support::bytesOf("{\"formatVersion\":7,"));
                 },
                 offerUnchanged, refusedAs<PresetRefusal::MalformedShape>(),
                 "preset import refused: PresetRefusal.malformedShape"},
        EarlyEnd{"AFormatOfTheFuture",
                 [](PresetImport& test) {
                     // Well-formed JSON with nothing but a version. The refusal names the version
                     // and not the missing members, so the version has to be looked at first.
                     return test.write(test_support::bytesOf("{\"formatVersion\":99}"));
                 },
                 offerUnchanged, refused(PresetRefusal::unknownFormatVersion(99)),
                 "preset import refused: PresetRefusal.unknownFormatVersion(99)"},
        EarlyEnd{"AnUnpinnedSource",
                 [](PresetImport& test) {
                     auto file = test.changedFile();
                     // The configuration still names its sources, but nothing pins them any more,
                     // so the file is refused before a review is made.
                     file.lockfile.extensions.clear();
                     return test.write(test.bytesOf(file));
                 },
                 offerUnchanged, refusedAs<PresetRefusal::MissingLockfileID>(),
                 "preset import refused: PresetRefusal.missingLockfileID"},
        EarlyEnd{"StoppedAtTheReview",
                 [](PresetImport& test) { return test.write(test.bytesOf(test.changedFile())); },
                 [](const SharedConfigPartSelection&) {
                     // An empty optional means the user stopped, which is a different end from a
                     // selection with nothing checked.
                     return std::optional<SharedConfigPartSelection>();
                 },
                 is<PresetImportStopped>(), "preset import stopped at the review", 1},
        EarlyEnd{"EveryPartDeselected",
                 [](PresetImport& test) { return test.write(test.bytesOf(test.changedFile())); },
                 [](const SharedConfigPartSelection& offer) {
                     // A selection does come back, with zero parts checked. The result is
                     // therefore that nothing was kept, not that the import was stopped.
                     return std::optional(offer.deselectingAll());
                 },
                 keptNothing(false), "preset import kept no part", 1},
        EarlyEnd{"OnlyPartsThisComputerLacks",
                 [](PresetImport& test) {
                     // The declared part matches none of the destinations. The review is still
                     // shown once, and even an accepted offer then leaves nothing to apply.
                     return test.write(test.bytesOf(
                         test.changedFile(), std::vector<PresetCarriedPart>{{"zed.part", "Zed"}}));
                 },
                 offerUnchanged, keptNothing(true), "preset import kept no part", 1}),
    [](const ::testing::TestParamInfo<EarlyEnd>& info) { return info.param.name; });

// ---- A load ------------------------------------------------------------------------------------

TEST_F(PresetImport, AFileOfExactlyTheSizeLimitLoads) {
    auto bytes = bytesOf(changedFile());
    // If the file were larger already, the resize would cut it and the test would fail for another
    // reason.
    ASSERT_LT(static_cast<std::int64_t>(bytes.size()), limit);
    // The trailing spaces leave the JSON intact and bring the size to exactly 4194304 bytes. One
    // byte more is refused above, so the limit itself counts as allowed.
    bytes.resize(static_cast<std::size_t>(limit), ' ');
    ChoiceLog choices;
    const auto result =
        coordinator->importPresetFile(write(bytes), recording(choices, offerUnchanged));
    EXPECT_TRUE(std::holds_alternative<PresetImported>(result)) << result.index();
    EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(false));
}

TEST_F(PresetImport, LoadsTheKeptPartsAsOneStepSavedAndKeptAsAnImportedVersion) {
    for (const bool packaged : {false, true}) {
        SCOPED_TRACE(packaged ? "package" : "loose file");
        // The first pass leaves the imported values in the store, so the live side is set back
        // before the second.
        settings->seed(
            bag({{"on", SettingsValue::boolean(true)}, {"ratio", SettingsValue::real(0.25)}}),
            clockID);
        // Makes a shipped preset active, so the missing name after the import shows that the load
        // cleared it.
        coordinator->applyFlagshipPreset(PresetCoordinator::FlagshipPreset::spar, false);
        executor.runUntilIdle();
        // Seeded once more because the preset was applied in between; the file and the expected
        // changes start from these values.
        settings->seed(
            bag({{"on", SettingsValue::boolean(true)}, {"ratio", SettingsValue::real(0.25)}}),
            clockID);
        host->recorded.clear();
        // The history is not emptied between the passes, so the test measures growth and not a
        // total.
        const auto entriesBefore = history->loadIndex().entries.size();
        const auto loose = bytesOf(changedFile());
        const auto name = packaged ? "gift.vorlaneshare" : "gift.vorlanepreset";
        const auto path = write(packaged ? PresetPackage::write(loose) : loose, name);

        ChoiceLog choices;
        CapturedDebugLog log;
        const auto result = coordinator->importPresetFile(path, recording(choices, offerUnchanged));
        const auto* imported = std::get_if<PresetImported>(&result);
        ASSERT_NE(imported, nullptr) << result.index();
        EXPECT_THAT(imported->report.partTitles, ElementsAre("Clock", "Clock > Advanced"));
        EXPECT_FALSE(imported->report.isWhole) << "the key part was offered and not kept";
        EXPECT_TRUE(imported->report.skippedExtensionIDs.empty());
        EXPECT_EQ(coordinator->activePresetName(), std::nullopt);
        EXPECT_TRUE(logged(log, std::string("preset imported from ") + name + " and applied"));

        executor.runUntilIdle();
        EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(false));
        EXPECT_EQ(stored(clockID, "ratio"), SettingsValue::real(0.75));
        // The key part opens unchecked: the live binding stays.
        EXPECT_EQ(stored(keysID, "combo.app.open"), SettingsValue::text("option+o"));
        // Two parts were applied, but they must make up a single undo step.
        ASSERT_EQ(host->recorded.size(), 1u);
        EXPECT_EQ(host->recorded.front().name, "the file you loaded");

        const auto entries = history->loadIndex().entries;
        ASSERT_EQ(entries.size(), entriesBefore + 1);
        EXPECT_EQ(entries.back().kind, HistoryEntryKind::imported);
        EXPECT_EQ(entries.back().appliedParts,
                  (std::vector<PresetCarriedPart>{{clockID, "Clock"},
                                                  {clockAdvanced, "Clock > Advanced"}}));
        // What is saved carries the program's own words, not the file's.
        const auto saved = ConfigStore::read(configURL());
        // Fatal, because the next line decodes the saved bytes.
        ASSERT_TRUE(saved.has_value());
        const auto meta = PresetEnvelopeIO::importPreset(*saved, BundledPalette()).meta;
        EXPECT_EQ(SharedConfigAuthorWords(meta), SharedConfigText::ownWords());
        // Without this the file of the first pass could satisfy the check of the second.
        std::filesystem::remove(configURL());
    }
}

TEST_F(PresetImport, AUndoStepPutsBackTheLookBeforeTheLoad) {
    // Taken before the import, as the look that the undo step must hold.
    const SettingsBag before = settings->bag(clockID);
    const auto path = write(bytesOf(changedFile()));
    ChoiceLog choices;
    (void)coordinator->importPresetFile(path, recording(choices, offerUnchanged));
    executor.runUntilIdle();
    ASSERT_EQ(host->recorded.size(), 1u);
    const auto& backward = host->recorded.front().backward;
    // Going back is a single mutation that restores a whole look, not a list of separate value
    // changes.
    ASSERT_EQ(backward.size(), 1u);
    const auto* restore = backward.front().as<SettingsMutation::Restore>();
    ASSERT_NE(restore, nullptr);
    ASSERT_TRUE(restore->point.look.has_value());
    // The complete bag is compared, so both clock values have to be in the restore point.
    EXPECT_EQ(restore->point.look->bags.at(clockID), before);
}

TEST_F(PresetImport, TheReviewComesBeforeTheChoiceAndTheLiveValuesAreReadOnlyUntilTheApply) {
    const auto path = write(bytesOf(changedFile()));
    ChoiceLog choices;
    const auto generation = coordinator->applyGeneration();
    const auto result = coordinator->importPresetFile(
        path,
        [&](const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
            ++choices.calls;
            // The apply generation and the live value are checked inside the choice itself, which
            // proves that building the review changed nothing.
            EXPECT_EQ(coordinator->applyGeneration(), generation);
            EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(true));
            const auto& rows = review.rows();
            EXPECT_EQ(rows.size(), 3u);
            // Keep only the advanced part.
            auto offer = review.offer(SharedConfigPartCatalog::parts(destinations));
            // Unchecks Clock and leaves Advanced as offered. Both parts store in the same bag, so
            // the load has to take the ratio from the file and leave the other value alone.
            return offer.checking(clockID, false);
        });
    EXPECT_EQ(choices.calls, 1);
    ASSERT_TRUE(std::holds_alternative<PresetImported>(result));
    executor.runUntilIdle();
    EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(true)) << "its part was left out";
    EXPECT_EQ(stored(clockID, "ratio"), SettingsValue::real(0.75));
}

TEST_F(PresetImport, CheckingTheKeyPartRebindsTheKey) {
    const auto path = write(bytesOf(changedFile()));
    ChoiceLog choices;
    const auto result = coordinator->importPresetFile(
        path, recording(choices, [](const SharedConfigPartSelection& offer) {
            EXPECT_FALSE(offer.checkedIDs().contains(keysID)) << "offered unchecked";
            // Checks the third part on top of the two already checked, so the whole offer is kept
            // and the report calls the load whole.
            return std::optional(offer.checking(keysID, true));
        }));
    ASSERT_TRUE(std::holds_alternative<PresetImported>(result));
    EXPECT_TRUE(std::get<PresetImported>(result).report.isWhole);
    EXPECT_EQ(stored(keysID, "combo.app.open"), SettingsValue::text("command+q"));
}

TEST_F(PresetImport, SettingsOfExtensionsTheFileDoesNotDeclareAreSkippedAndReported) {
    auto file = changedFile();
    // Adds settings without a matching lockfile entry. Unlike an unpinned source, this does not
    // refuse the file: the settings are dropped, the rest loads, and the report names the
    // extension.
    file.config.extensionSettings.push_back(
        ExtensionSelection{strayID, bag({{"x", SettingsValue::integer(1)}})});
    ChoiceLog choices;
    const auto result =
        coordinator->importPresetFile(write(bytesOf(file)), recording(choices, offerUnchanged));
    const auto* imported = std::get_if<PresetImported>(&result);
    ASSERT_NE(imported, nullptr) << result.index();
    EXPECT_THAT(imported->report.skippedExtensionIDs, ElementsAre(strayID));
    EXPECT_TRUE(settings->bag(strayID).values.empty());
    ASSERT_TRUE(choices.review.has_value());
    // Values that belong to no offered part would be listed here, so the stray one must be gone
    // before the review is built.
    EXPECT_TRUE(std::ranges::none_of(choices.review->unattributed(), [](const SettingsField& f) {
        return f.extensionID == strayID;
    })) << "left out before the review";
}

TEST_F(PresetImport, NothingUnderADeclaredPartThisComputerLacksIsApplied) {
    auto file = changedFile();
    file.config.extensionSettings.push_back(
        ExtensionSelection{strayID, bag({{"x", SettingsValue::integer(1)}})});
    // With this entry the stray extension is pinned, so it is not dropped as undeclared. What
    // holds its value back is the list of declared parts alone.
    file.lockfile.extensions.push_back(
        LockfileEntry{strayID, SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"});
    ChoiceLog choices;
    const auto result = coordinator->importPresetFile(
        write(bytesOf(file, std::vector<PresetCarriedPart>{{clockID, "Clock"}, {"zed", "Zed"}})),
        recording(choices, [](const SharedConfigPartSelection& offer) {
            // Even a selection with everything checked reaches no further than the declared parts
            // that exist here. Clock is applied, "zed" matches nothing, and the stray setting
            // belongs to no declared part.
            return std::optional(offer.selectingAll());
        }));
    ASSERT_TRUE(std::holds_alternative<PresetImported>(result)) << result.index();
    EXPECT_TRUE(settings->bag(strayID).values.empty());
    EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(false));
    // The file has 0.75 for the ratio, but that value belongs to Advanced, which the file does not
    // declare.
    EXPECT_EQ(stored(clockID, "ratio"), SettingsValue::real(0.25)) << "not declared";
}

// A file saved while grouping was in the other state names another first source and leaves the
// live one unpinned.
TEST_F(PresetImport, AFileSavedWithGroupingInTheOtherStateLoads) {
    // Must be set before the snapshot is taken, because the state of grouping decides which source
    // the file names first.
    host->grouped = false;
    const auto file = changedFile();
    // These two checks make sure the file really has the shape under test: another first source,
    // and no pin for grouping.
    ASSERT_EQ(file.config.sources.front().id, builtin::windows);
    ASSERT_TRUE(std::ranges::none_of(file.lockfile.extensions, [](const LockfileEntry& entry) {
        return entry.id == builtin::grouping;
    }));
    // Back to the live state before the import, so the file and this computer now disagree about
    // grouping.
    host->grouped = true;
    ChoiceLog choices;
    const auto result =
        coordinator->importPresetFile(write(bytesOf(file)), recording(choices, offerUnchanged));
    EXPECT_TRUE(std::holds_alternative<PresetImported>(result)) << result.index();
    EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(false));
}

TEST_F(PresetImport, ImportedBytesThatAreRefusedLeaveTheBarAsItWas) {
    const auto generation = coordinator->applyGeneration();
    CapturedDebugLog log;
    const auto result =
        coordinator->applyImportedBytes(test_support::bytesOf("[1]"), "bytes", true);
    EXPECT_TRUE(std::holds_alternative<PresetImportRefused>(result));
    EXPECT_EQ(coordinator->applyGeneration(), generation);
    EXPECT_TRUE(std::ranges::any_of(log.lines, [](const std::string& line) {
        return line.starts_with(debugLine("preset import refused: ")) &&
               line.ends_with(unchangedTail);
    }));
}

TEST_F(PresetImport, ImportedBytesWithoutARecordReportAWholeLoad) {
    // Without a record of applied parts there is nothing to name, so the report has no titles and
    // counts as whole. The skipped ids passed in must come back unchanged.
    const auto result = coordinator->applyImportedBytes(bytesOf(changedFile()), "bytes", false,
                                                        std::nullopt, {strayID});
    const auto* imported = std::get_if<PresetImported>(&result);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->report, (PresetLoadReport{{}, true, {strayID}}));
    executor.runUntilIdle();
    // The load is applied, but without persisting it leaves no undo step, no version and no file.
    EXPECT_TRUE(host->recorded.empty());
    EXPECT_TRUE(history->loadIndex().entries.empty()) << "nothing kept without persist";
    EXPECT_FALSE(std::filesystem::exists(configURL()));
}

// ---- The review ------------------------------------------------------------------------------

TEST_F(PresetImport, TheReviewComparesTheFileWithTheLiveValuesByTheirLabels) {
    ChoiceLog choices;
    (void)coordinator->importPresetFile(write(bytesOf(changedFile())),
                                        recording(choices, [](const SharedConfigPartSelection&) {
                                            // Stops at the review, since its contents are all this
                                            // test needs.
                                            return std::optional<SharedConfigPartSelection>();
                                        }));
    ASSERT_TRUE(choices.review.has_value());
    const auto& review = *choices.review;
    EXPECT_EQ(review.words(), SharedConfigAuthorWords("Gift", "Eve", "Sets the clock"));
    // Fatal, because the rows are read by index below. They come in the order of the destinations:
    // Clock, Advanced, Keys.
    ASSERT_EQ(review.rows().size(), 3u);
    const auto& clockRow = review.rows()[0];
    ASSERT_EQ(clockRow.values.size(), 1u);
    EXPECT_EQ(clockRow.values[0].name, "Shows the clock");
    EXPECT_EQ(clockRow.values[0].here, std::optional<std::string>("true"));
    EXPECT_EQ(clockRow.values[0].inFile, "false");
    EXPECT_EQ(review.rows()[1].values[0].inFile, "0.75");
    EXPECT_TRUE(review.rows()[2].bindsKeyCombination);
    // One change in each row: the switch, the ratio and the key binding.
    EXPECT_EQ(review.changeCount(), 3u);
}

TEST_F(PresetImport, ValueTextsOfAnEnvelopeJoinTheValuesOfOneSetting) {
    // One value of each kind, and two reals. The whole number 1.0 must read "1" without a decimal
    // part, while 0.5 keeps its fraction.
    settings->seed(bag({{"whole", SettingsValue::real(1.0)},
                        {"half", SettingsValue::real(0.5)},
                        {"flag", SettingsValue::boolean(true)},
                        {"count", SettingsValue::integer(3)},
                        {"word", SettingsValue::text("tall")}}),
                   clockID);
    const PresetEnvelope live = coordinator->liveSnapshot();
    const auto texts = PresetCoordinator::reviewedValueTexts(live);
    struct Case {
        std::string key;
        std::string text;
    };
    for (const auto& c : std::vector<Case>{
             {"whole", "1"}, {"half", "0.5"}, {"flag", "true"}, {"count", "3"}, {"word", "tall"}}) {
        const auto found = texts.find(SettingsField{clockID, c.key});
        ASSERT_NE(found, texts.end()) << c.key;
        EXPECT_EQ(found->second, c.text) << c.key;
    }
    // The edge's two chrome members are one setting: one entry, their texts in member order.
    const auto document = test_support::documentOf(
        PresetEnvelopeIO::exportPreset(live.config, live.lockfile, live.meta));
    const auto edge = texts.find(SettingsField{builtin::chrome, "edge"});
    ASSERT_NE(edge, texts.end());
    // The expected text is built from the exported document's own members, so the check holds for
    // whatever edge the live settings have. The order matters: orientation first, then the cross
    // side.
    EXPECT_EQ(edge->second, reviewValueText(document["config"]["chrome"]["orientation"]) + ", " +
                                reviewValueText(document["config"]["chrome"]["crossSide"]));
}

struct SummaryCase {
    std::vector<SharedConfigImportReviewRow> rows;
    std::string summary;
};

SharedConfigImportReviewRow reviewRow(std::string id, bool isHere,
                                      std::vector<SharedConfigReviewedValue> values) {
    SharedConfigImportReviewRow row;
    row.id = std::move(id);
    row.title = "Title";
    // False stands for a part the file carries and this computer lacks.
    row.isHere = isHere;
    row.values = std::move(values);
    return row;
}

SharedConfigReviewedValue reviewed(std::optional<std::string> here, std::string inFile) {
    // Field and name are the same for every value, because the summary depends just on how the
    // value here compares with the one in the file.
    return SharedConfigReviewedValue{{"e", "k"}, "Name", std::move(here), std::move(inFile)};
}

TEST(PresetImportReviewAlert, SaysHowManyPartsTheFileCarriesAndHowManyValuesItWouldChange) {
    // Parts and changed values are counted apart. Equal texts count as no change, and the wording
    // switches between "1 part" and "2 parts" and to "nothing" at zero.
    const std::vector<SummaryCase> cases{
        {{reviewRow("a", true, {reviewed("1", "2")})},
         "The file carries 1 part. It would change 1 value."},
        {{reviewRow("a", true, {reviewed("1", "1")})},
         "The file carries 1 part. It would change nothing."},
        // A value with nothing here changes; a part this computer lacks still counts.
        {{reviewRow("a", true, {reviewed(std::nullopt, "1"), reviewed("1", "2")}),
          reviewRow("b", false, {})},
         "The file carries 2 parts. It would change 2 values."},
        {{}, "The file carries 0 parts. It would change nothing."},
    };
    for (const auto& c : cases) {
        const SharedConfigImportReview review(c.rows, {}, {});
        const auto alert = PresetCoordinator::makeImportReviewAlert(review);
        EXPECT_EQ(alert.informativeText, c.summary);
        EXPECT_EQ(alert.messageText, "What this file would change");
        EXPECT_EQ(alert.style, platform::AlertStyle::informational);
        // The order matters, because the alert answers with a button's position: Load is 0 and
        // Cancel is 1.
        EXPECT_EQ(alert.buttons, (std::vector<platform::AlertButton>{{"Load"}, {"Cancel"}}));
    }
}

// ---- The review alert ---------------------------------------------------------------------------

// Runs no modal: hands the accessory to the test's hands, then answers.
class ScriptedPanels final : public PresetPanels {
public:
    std::size_t runAlert(const platform::Alert& alert, QWidget* accessory) override {
        alerts.push_back(alert);
        sawAccessory = accessory != nullptr;
        // The callback acts while the alert counts as open, before the answer is returned, so its
        // clicks are part of what the coordinator reads afterwards.
        if (accessory && whileOpen) {
            whileOpen(*accessory);
        }
        return answer;
    }
    // The review never shows a panel.
    std::optional<std::filesystem::path> runSavePanel(PresetSavePanel&) override {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> runOpenPanel(const PresetOpenPanelRequest&) override {
        return std::nullopt;
    }

    // The position of the button pressed. The default 0 is Load, so a test that sets nothing
    // accepts the review.
    std::size_t answer = 0;
    // Gets the accessory by reference for the length of the alert. Keeping a pointer to it beyond
    // the call is not covered.
    std::function<void(QWidget&)> whileOpen;
    std::vector<platform::Alert> alerts;
    bool sawAccessory = false;
};

// Finds a box at any depth by its accessible name, which holds the full line, and answers null
// when there is none. Callers check for that before they click.
QCheckBox* boxNamed(QWidget& view, const std::string& line) {
    for (auto* box : view.findChildren<QCheckBox*>()) {
        if (box->accessibleName().toStdString() == line) {
            return box;
        }
    }
    return nullptr;
}

QAbstractButton* buttonTitled(QWidget& view, const std::string& title) {
    // Searches push buttons alone, so a check box with the same text is not mistaken for a button.
    for (auto* button : view.findChildren<QPushButton*>()) {
        if (button->text().toStdString() == title) {
            return button;
        }
    }
    return nullptr;
}

bool showsLine(QWidget& view, const std::string& text) {
    for (auto* label : view.findChildren<QLabel*>()) {
        // Either text will do, whichever the label carries. The search asks whether the label
        // exists in the view, not whether it is on screen.
        if (label->accessibleName().toStdString() == text || label->text().toStdString() == text) {
            return true;
        }
    }
    return false;
}

// These lines are compared in full, so they depend on changedFile() altering exactly one value in
// each part.
const std::string clockLine = "Clock: 1 value would change";
const std::string advancedLine = "Clock > Advanced: 1 value would change";
const std::string keysLine = "Keys: 1 value would change, and it binds keys this computer answers "
                             "to, so it opens deselected";

// Adds scripted panels to the import fixture, so the real alert and its accessory are built and
// worked without a modal loop. The accessory is made of Qt widgets, which is why the suite holds a
// GUI application while it runs.
class PresetImportReview : public PresetImport {
public:
    static void SetUpTestSuite() { test_support::GuiApplication::acquire(); }
    static void TearDownTestSuite() { test_support::GuiApplication::release(); }

    void SetUp() override {
        PresetImport::SetUp();
        // The capture copies the earlier function before the assignment replaces it, so
        // base(parts) still sets the destinations and commands. Calling configureParts by name in
        // the body would call this lambda again without end.
        configureParts = [this, base = configureParts](PresetCoordinatorParts& parts) {
            base(parts);
            parts.panels = panels;
        };
        // The coordinator from the base SetUp was made without these panels, so it is dropped and
        // built again with them.
        coordinator.reset();
        build();
    }

    // The review of the changed file, made by an import that stops at it.
    SharedConfigImportReview reviewOfChangedFile() {
        ChoiceLog choices;
        (void)coordinator->importPresetFile(
            write(bytesOf(changedFile())), recording(choices, [](const SharedConfigPartSelection&) {
                return std::optional<SharedConfigPartSelection>();
            }));
        // The choice ran during the import and filled the log, so the review is there to copy. The
        // panels are not touched on the way, which leaves their list of alerts empty for the test.
        return *choices.review;
    }

    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
};

TEST_F(PresetImportReview, LoadAnswersTheSelectionAsTheUserLeftItWhenTheAlertCloses) {
    const auto review = reviewOfChangedFile();
    panels->whileOpen = [](QWidget& view) {
        auto* keys = boxNamed(view, keysLine);
        ASSERT_NE(keys, nullptr);
        EXPECT_FALSE(keys->isChecked()) << "a key part opens unchecked";
        auto* clock = boxNamed(view, clockLine);
        ASSERT_NE(clock, nullptr);
        EXPECT_TRUE(clock->isChecked());
        // Clicks as a user would, which unchecks the box. With the key part closed from the start,
        // Advanced is the one part left.
        clock->click();
    };
    const auto chosen = coordinator->presentImportReviewAlert(review);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->checkedIDs(), std::set<std::string>{clockAdvanced});
    // The unchecked parts stay in the selection as offered, so a later step can still tell a
    // partial load from a whole one.
    EXPECT_EQ(chosen->parts().size(), 3u);
    ASSERT_EQ(panels->alerts.size(), 1u);
    EXPECT_EQ(panels->alerts.front(), PresetCoordinator::makeImportReviewAlert(review));
    EXPECT_TRUE(panels->sawAccessory);
}

TEST_F(PresetImportReview, AnyOtherAnswerStops) {
    const auto review = reviewOfChangedFile();
    panels->answer = 1;
    EXPECT_EQ(coordinator->presentImportReviewAlert(review), std::nullopt);
    // There is no sixth button. An answer outside the two known ones must stop the import and not
    // count as Load.
    panels->answer = 5;
    EXPECT_EQ(coordinator->presentImportReviewAlert(review), std::nullopt);
}

TEST_F(PresetImportReview, WithoutPanelsNothingIsShownAndTheReviewStops) {
    // Taken while the coordinator still has its panels; the rebuild below replaces it.
    const auto review = reviewOfChangedFile();
    // Runs the earlier setup first and then removes the panels it put in. The other way round they
    // would be set again.
    configureParts = [base = configureParts](PresetCoordinatorParts& parts) {
        base(parts);
        parts.panels.reset();
    };
    coordinator.reset();
    build();
    EXPECT_EQ(coordinator->presentImportReviewAlert(review), std::nullopt);
    EXPECT_TRUE(panels->alerts.empty());
}

TEST_F(PresetImportReview, TheDetailPreferenceDecidesWhetherValuesAreShown) {
    const auto review = reviewOfChangedFile();
    struct Case {
        std::optional<std::string> stored;
        bool showsValues;
    };
    // Values appear just for "partsAndValues". A missing preference and the two other texts all
    // give the short form.
    for (const auto& c : std::vector<Case>{{std::nullopt, false},
                                           {"parts", false},
                                           {"values", false},
                                           {"partsAndValues", true}}) {
        if (c.stored) {
            defaults->set(SharedConfigImportReviewDetailPreference::defaultsKey, *c.stored);
        } else {
            // Removed and not set to an empty text, so this case really tests a missing
            // preference.
            defaults->remove(SharedConfigImportReviewDetailPreference::defaultsKey);
        }
        // Empty until the alert opens. If it never did, neither true nor false would match and the
        // checks would fail.
        std::optional<bool> shown;
        std::optional<bool> partShown;
        panels->whileOpen = [&](QWidget& view) {
            shown = showsLine(view, "Shows the clock: true becomes false");
            // The part's own line is looked for as well, so a view with nothing in it cannot pass
            // as one that merely hides the values.
            partShown = boxNamed(view, clockLine) != nullptr;
        };
        (void)coordinator->presentImportReviewAlert(review);
        EXPECT_EQ(shown, c.showsValues) << c.stored.value_or("(none)");
        EXPECT_EQ(partShown, true);
    }
}

TEST_F(PresetImportReview, CancelInTheAlertStopsTheImportWithNothingChanged) {
    panels->answer = 1;
    const auto path = write(bytesOf(changedFile()));
    const auto generation = coordinator->applyGeneration();
    const auto result =
        coordinator->importPresetFile(path, [this](const SharedConfigImportReview& review) {
            // Joins the import to the real alert, so Cancel travels the whole way from the button
            // to the result.
            return coordinator->presentImportReviewAlert(review);
        });
    executor.runUntilIdle();
    EXPECT_TRUE(std::holds_alternative<PresetImportStopped>(result)) << result.index();
    EXPECT_EQ(coordinator->applyGeneration(), generation);
    EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(true));
    EXPECT_TRUE(history->loadIndex().entries.empty());
    EXPECT_TRUE(host->recorded.empty());
}

TEST_F(PresetImportReview, LoadAfterDeselectAllKeepsNothingAndLoadAsOfferedApplies) {
    const auto path = write(bytesOf(changedFile()));
    const auto throughAlert = [this](const SharedConfigImportReview& review) {
        return coordinator->presentImportReviewAlert(review);
    };
    panels->whileOpen = [](QWidget& view) {
        auto* deselect = buttonTitled(view, "Deselect All");
        ASSERT_NE(deselect, nullptr);
        // The answer is still Load, so the import goes on with an empty selection and has to end
        // as nothing kept, not as stopped.
        deselect->click();
    };
    const auto nothing = coordinator->importPresetFile(path, throughAlert);
    ASSERT_TRUE(std::holds_alternative<PresetImportKeptNothing>(nothing)) << nothing.index();
    // The parts were found here and the user unchecked them, so this is not the case of a file
    // whose parts are unknown.
    EXPECT_FALSE(std::get<PresetImportKeptNothing>(nothing).resolvedNoPart);

    // With no callback the boxes stay as offered. The same file can be used again because the
    // first import changed nothing.
    panels->whileOpen = nullptr;
    const auto loaded = coordinator->importPresetFile(path, throughAlert);
    ASSERT_TRUE(std::holds_alternative<PresetImported>(loaded)) << loaded.index();
    EXPECT_EQ(stored(clockID, "on"), SettingsValue::boolean(false));
    // The key part opened unchecked and nobody checked it, so Load leaves the live binding in
    // place.
    EXPECT_EQ(stored(keysID, "combo.app.open"), SettingsValue::text("option+o"));
}

} // namespace
} // namespace vorlane
