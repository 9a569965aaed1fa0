// The package bounds probe.
#include "Probes/SharedConfig/PackageBoundsProbe.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/History/DamagedStoreDeclarations.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/PresetFileBytes.h"
#include "Hosting/Stores/StoreDamageAssessment.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Text/UnicodeText.h"
#include "Platform/UI/WindowSystemPointer.h"
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/SharedConfig/PackageBoundsFixtures.h"
#include "Probes/SharedConfig/SharedConfigProbeBar.h"
#include "Probes/SharedConfig/SharedFileMeasures.h"
#include "Probes/Stores/StoreProbeBar.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <exception>
#include <system_error>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using Limits = PresetPackage::Limits;

// The early endings in drivePackageBounds print this lowercase name in a "PROBE ...: FAIL" line;
// finish and the unmeasured ending use verdictName instead.
constexpr std::string_view outputName = "package-bounds";
constexpr std::string_view verdictName = "PACKAGE-BOUNDS";
// Names both the isolated stores and the bar started on them, so the two calls in
// drivePackageBounds have to keep sharing it.
constexpr std::string_view boundsBarName = "bounds";
// The bar's import, apply and save work runs during each pause.
constexpr auto boundsSettle = std::chrono::milliseconds(900);
// An unreadable configuration ends the probe as a failure with code 1, while a missing one is
// reported as unmeasured through finishUnmeasured.
constexpr std::string_view unreadableSeed = "the developer's configuration is unreadable";
constexpr std::string_view missingSeed = "the launch holds no configuration to measure";

// These strings serve three checks: entry names in an offered package, places looked up on disk
// afterwards, and text searched for in the files the bar wrote. Two of them start with an identity
// prefix, so "window:42" in a saved file can be found both as a prefix and as a sender's string.
const std::vector<std::string>& pathLikeNames() {
    static const std::vector<std::string> names{"a/b/escaped", "group:app:com.example", "window:42",
                                                "what a sender types"};
    return names;
}
// Places looked up besides the names themselves: where "a/b/escaped" could land if only its last
// part were used, in the working directory or under an absolute folder.
const std::vector<std::string>& furtherPlaces() {
    static const std::vector<std::string> places{"/etc/escaped", "escaped"};
    return places;
}
// Matched as plain substrings by searchWrittenFiles, so one prefix covers each identity that
// starts with it, whatever follows the colon.
const std::vector<std::string>& identityPrefixes() {
    static const std::vector<std::string> prefixes{"group:app:", "group:usergroup:", "window:"};
    return prefixes;
}

// Pairs an entry kind with the spelling used in the package's file name and in the criterion
// names, so the spellings must stay distinct.
struct IrregularKind {
    PresetPackage::EntryKind kind;
    std::string_view name;
};
constexpr IrregularKind irregularKinds[] = {
    {PresetPackage::EntryKind::symbolicLink, "symbolicLink"},
    {PresetPackage::EntryKind::hardLink, "hardLink"},
    {PresetPackage::EntryKind::characterDevice, "characterDevice"},
    {PresetPackage::EntryKind::directory, "directory"},
};

// The state the steps hand on to one another. It lives in the frame of drivePackageBounds, and
// each step takes it by reference and is awaited there, so the references hold across the pauses.
struct BoundsRun {
    ProbeRun probe;
    // Borrowed: points at the report local to drivePackageBounds and is set before the first step
    // that dereferences it.
    ProbeReport* report = nullptr;
    fs::path root;
    fs::path supportFolder;
    // Taken before the stores are redirected and the bar starts, then compared at the end, so a
    // write into the real folder at any point between shows as a difference.
    FileSnapshot supportAtStart;
    std::vector<std::uint8_t> seed;
    // The configuration object's bytes: the export itself when it is a loose object, or the
    // configuration entry taken out of it when it is a package. Stays empty when neither can be
    // had.
    std::vector<std::uint8_t> loose;
    // The loose bytes put through the package writer; empty when the writer throws.
    std::vector<std::uint8_t> packaged;
    // The loose configuration with one behaviour value moved: what a refused package carries, so
    // that a package let through would move the bar.
    std::vector<std::uint8_t> moved;
    // Null once the bar has been stopped, which storedRefusals does before the written files are
    // searched.
    std::shared_ptr<BarController> bar;
    // The alert text of each refused fixture, in offering order; a fixture that was not refused
    // adds nothing.
    std::vector<std::string> sentences;
    // Set by the review callback of a watched import and cleared before each refused fixture, so
    // it speaks for one offering only.
    bool reviewReached = false;
};

// The pointer is borrowed and may be null. Steps that pause fetch it again afterwards instead of
// relying on the earlier one.
BarController* boundsControllerOf(const BoundsRun& run) {
    return run.bar.get();
}

platform::Task<void> pauseBounds(const BoundsRun& run) {
    co_await probePause(*run.probe.executor, boundsSettle);
}

std::string refusalText(const PresetRefusal& refusal) {
    return refusal.what();
}

// The case of a result and what it carries.
std::string resultText(const PresetActionResult& result) {
    // The last branch takes whatever alternative is left over, so a new result type needs its own
    // branch above it or it will be printed as "importStopped".
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, PresetImportRefused>) {
                return "importRefused(" + refusalText(value.refusal) + ")";
            } else if constexpr (std::is_same_v<T, PresetImported>) {
                return "imported(warnings=" + std::to_string(value.warnings.size()) + ")";
            } else if constexpr (std::is_same_v<T, PresetSaved>) {
                return "saved(" + value.name + ")";
            } else if constexpr (std::is_same_v<T, PresetImportKeptNothing>) {
                return std::string("importKeptNothing(") +
                       (value.resolvedNoPart ? "true" : "false") + ")";
            } else if constexpr (std::is_same_v<T, PresetSaveFailed>) {
                return "saveFailed";
            } else if constexpr (std::is_same_v<T, PresetImportReadFailed>) {
                return "importReadFailed";
            } else {
                return "importStopped";
            }
        },
        result);
}

// Null for every result but a refused import. The pointer looks into the result passed in, so
// callers keep that result in a local for as long as they use the refusal.
const PresetRefusal* refusalOf(const PresetActionResult& result) {
    const auto* refused = std::get_if<PresetImportRefused>(&result);
    return refused ? &refused->refusal : nullptr;
}

bool imported(const PresetActionResult& result) {
    return std::holds_alternative<PresetImported>(result);
}

// What the live configuration says, setting by setting: its configuration object as the store
// writes it. None without a bar.
nlohmann::json valueMap(const BoundsRun& run) {
    // A null value stands for "no reading", both without a bar and when the export throws. Two
    // null values compare equal, so the criteria that compare readings also require one of them to
    // be non-null; otherwise a bar absent before and after would count as unchanged.
    const auto* bar = boundsControllerOf(run);
    const auto live = bar ? inspection::liveConfiguration(*bar) : std::nullopt;
    if (!live) {
        return nullptr;
    }
    try {
        return configObject(
            PresetEnvelopeIO::exportPreset(live->config, live->lockfile, live->meta));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Covers the real support folder and the probe's own root with file contents, but the temporary
// folder by names alone. A rewrite of a file already in the temporary folder therefore does not
// show.
TreeSnapshot treeSnapshot(const BoundsRun& run) {
    return snapshotTrees({run.supportFolder, run.root}, fs::temp_directory_path());
}

void writeFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    writeProbeFixture(file, bytes);
}

// Gives no bytes when the writer throws, so the step goes on with an empty file and its criterion
// decides the outcome.
std::vector<std::uint8_t> packageOr(const std::vector<PresetPackage::Entry>& entries) {
    try {
        return PresetPackage::write(entries);
    } catch (const std::exception&) {
        return {};
    }
}

// The loose configuration with its item size moved by a few points, or as it is when it does not
// parse.
std::vector<std::uint8_t> withOneValueMoved(const std::vector<std::uint8_t>& loose) {
    // Parsing with exceptions turned off yields a discarded value for bad input. The checks then
    // run from the outside in, because indexing something that is not an object by key would
    // throw. Indexing a missing key adds a null to the parsed copy, which does no harm as the
    // untouched loose bytes are what is returned.
    auto document = nlohmann::json::parse(loose.begin(), loose.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document["config"].is_object() ||
        !document["config"]["chrome"].is_object() ||
        !document["config"]["chrome"]["itemSize"].is_number()) {
        return loose;
    }
    auto& size = document["config"]["chrome"]["itemSize"];
    // An item size of 48 becomes 54. The dump also drops the original spacing, so the result is to
    // be compared with the loose bytes by value and not byte by byte.
    size = size.get<double>() + 6.0;
    const std::string text = document.dump();
    return {text.begin(), text.end()};
}

// Offers a file to the bar and agrees to every part at the review, so the selection holds nothing
// back and the result reflects how the package itself was taken. Without a bar the result is a
// stopped import, which satisfies neither refusalOf nor imported.
PresetActionResult importFile(BoundsRun& run, const fs::path& file, bool watchReview) {
    auto* bar = boundsControllerOf(run);
    if (!bar) {
        return PresetImportStopped{};
    }
    const auto parts = SharedConfigPartCatalog::parts(inspection::settingsDestinations(*bar));
    return driving::loadConfigurationFile(
        *bar, file,
        [&run, parts,
         watchReview](const SharedConfigImportReview&) -> std::optional<SharedConfigPartSelection> {
            if (watchReview) {
                // Only the refused fixtures ask for this; the other imports leave the flag alone.
                run.reviewReached = true;
            }
            return SharedConfigPartSelection::everything(parts);
        });
}

// An empty string means no bar or no alert for this result. The check on the four sentences turns
// that into a failure by requiring that none is empty.
std::string sentenceOf(const BoundsRun& run, const PresetActionResult& result) {
    const auto* bar = boundsControllerOf(run);
    const auto alert = bar ? inspection::presetResultAlert(*bar, result) : std::nullopt;
    return alert ? alert->informativeText : std::string();
}

// The export of the live configuration with every part, read back; none when nothing was written.
platform::Task<std::optional<std::vector<std::uint8_t>>> measureRealConfiguration(BoundsRun& run) {
    auto& report = *run.report;
    report.fact("BOUNDS: archive=" + std::to_string(Limits::archiveByteCount) +
                " expanded=" + std::to_string(Limits::expandedByteCount) +
                " ratio=" + std::to_string(Limits::entryExpansionRatio) +
                " entries=" + std::to_string(Limits::entryCount));
    // This file is more than a measurement: importTheDevelopersOwn imports it again later, so it
    // has to stay in the root under this name.
    const fs::path real = run.root / "real.vorlanepreset";
    if (auto* bar = boundsControllerOf(run)) {
        (void)driving::exportConfiguration(*bar, real);
    }
    // The file is read only after the pause, which gives the bar time to finish writing the
    // export.
    co_await pauseBounds(run);
    std::optional<std::vector<std::uint8_t>> exported;
    try {
        exported = platform::readFile(real);
    } catch (const std::exception&) {
    }
    // A read that threw has left this without a value; the caller then stops the bar, clears the
    // stores and ends the probe.
    if (!exported) {
        co_return std::nullopt;
    }
    // The export may come in either form, and the later fixtures need the bare configuration
    // object, so a package is opened here.
    const auto kind = sniffPresetFileKind(*exported);
    if (kind == PresetFileKind::looseObject) {
        run.loose = *exported;
    } else if (kind == PresetFileKind::package) {
        try {
            run.loose = PresetPackage::configBytes(*exported);
        } catch (const std::exception&) {
        }
    }
    try {
        run.packaged = PresetPackage::write(run.loose);
    } catch (const std::exception&) {
    }
    // The floor of one keeps an empty package from dividing by zero. With 20000 loose bytes and
    // 4000 packaged the ratio is 5.00.
    const double ratio = static_cast<double>(run.loose.size()) /
                         static_cast<double>(std::max<std::size_t>(run.packaged.size(), 1));
    char ratioText[32];
    std::snprintf(ratioText, sizeof ratioText, "%.2f", ratio);
    report.fact("THE REAL CONFIGURATION: loose=" + std::to_string(run.loose.size()) + " packaged=" +
                std::to_string(run.packaged.size()) + " ratio=" + ratioText + " to 1");
    const auto packagedCount = static_cast<std::int64_t>(run.packaged.size());
    // The comparisons are strict, so sitting exactly on a bound fails. Cutting the ratio down to a
    // whole number does not change the outcome against a whole-number bound: 24.9 becomes 24, and
    // both are below 25.
    report.criterion("the-real-configuration-sits-far-inside-every-bound",
                     packagedCount < Limits::archiveByteCount &&
                         static_cast<std::int64_t>(run.loose.size()) < Limits::expandedByteCount &&
                         static_cast<std::int64_t>(ratio) < Limits::entryExpansionRatio,
                     "archive x" + std::to_string(Limits::archiveByteCount /
                                                  std::max<std::int64_t>(packagedCount, 1)));
    co_return exported;
}

platform::Task<void> offerRefusedFixtures(BoundsRun& run,
                                          const std::vector<RefusedPackageFixture>& fixtures) {
    auto& report = *run.report;
    for (const auto& fixture : fixtures) {
        report.fact("FIXTURE " + fixture.name +
                    ": archive=" + std::to_string(fixture.bytes.size()) + " bytes");
    }
    run.sentences.clear();
    for (const auto& fixture : fixtures) {
        const fs::path file = run.root / (fixture.name + ".vorlanepreset");
        // Written before the tree is photographed, so the package itself is part of the earlier
        // state and does not count as a file the import created.
        writeFile(file, fixture.bytes);
        const auto mapBefore = valueMap(run);
        const auto treeBefore = treeSnapshot(run);
        run.reviewReached = false;
        const auto result = importFile(run, file, true);
        co_await pauseBounds(run);
        // Taken after the pause, so that files saved a little after the import returned are seen
        // too.
        const auto treeAfter = treeSnapshot(run);
        const auto* refusal = refusalOf(result);
        // The matcher runs only when there is a refusal. Each fixture brings its own, so being
        // refused for a different bound fails as surely as being imported.
        report.criterion(fixture.name + "-is-refused-by-its-own-name",
                         refusal && fixture.matches(*refusal), resultText(result));
        report.criterion(fixture.name + "-never-reached-a-review", !run.reviewReached);
        const auto mapAfter = valueMap(run);
        report.criterion(fixture.name + "-left-the-bar-where-it-was",
                         !mapBefore.is_null() && mapAfter == mapBefore);
        // The offered file is left out of the comparison; any other created, changed or vanished
        // file, or a new temporary name, fails the criterion and is listed in its detail.
        const auto changes = describeTreeChanges(treeAfter, treeBefore, {file.string()});
        report.criterion(fixture.name + "-wrote-no-byte-anywhere", changes.empty(),
                         joinedTexts(changes, " | "));
        if (refusal) {
            run.sentences.push_back(sentenceOf(run, result));
        }
    }
    report.fact("THE FOUR SENTENCES:");
    for (const auto& sentence : run.sentences) {
        report.fact("  " + sentence);
    }
    // The set folds equal sentences together: if two of four refusals share their wording, three
    // remain and the count no longer matches the fixtures. A fixture that got through adds no
    // sentence and lowers the count as well. Empty texts need the separate test, since one empty
    // string would still count as a distinct sentence.
    const std::set<std::string> distinct(run.sentences.begin(), run.sentences.end());
    const bool noneEmpty = std::none_of(run.sentences.begin(), run.sentences.end(),
                                        [](const std::string& text) { return text.empty(); });
    report.criterion("ac5-the-four-refusals-are-four-different-sentences",
                     distinct.size() == fixtures.size() && noneEmpty,
                     "distinct=" + std::to_string(distinct.size()) + " of " +
                         std::to_string(fixtures.size()));
}

void overSizedFileIsNeverRead(const BoundsRun& run,
                              const std::vector<RefusedPackageFixture>& fixtures) {
    const auto over = std::find_if(fixtures.begin(), fixtures.end(), [](const auto& fixture) {
        return fixture.name == "over-the-archive-bound";
    });
    if (over == fixtures.end()) {
        return;
    }
    const fs::path file = run.root / "over.vorlanepreset";
    writeFile(file, over->bytes);
    // The counter is read after the fixture is written and again right after the read, with no
    // pause between, so other work on this thread cannot add to the difference.
    const std::uint64_t before = platform::bytesReadFromFiles();
    std::string detail = "read succeeded";
    bool refusedBySize = false;
    try {
        (void)PresetFileBytes::read(file);
    } catch (const PresetRefusal& refusal) {
        refusedBySize = refusal.is<PresetRefusal::PackageTooLarge>();
        detail = refusalText(refusal);
    } catch (const std::exception&) {
    }
    const std::uint64_t read = platform::bytesReadFromFiles() - before;
    // Up to headByteCount bytes may be read before the refusal; more than that means the reader
    // went on into the body of the file.
    run.report->criterion("ac1-the-bytes-of-a-file-over-the-archive-bound-are-never-read",
                          refusedBySize && read <= PresetFileBytes::headByteCount,
                          detail + " read=" + std::to_string(read) + " bytes");
}

platform::Task<void> offerPathLikeNames(BoundsRun& run) {
    auto& report = *run.report;
    // The genuine configuration comes first, so the import has something valid to accept and the
    // odd names are the only unusual thing about the package.
    std::vector<PresetPackage::Entry> entries{{std::string(PresetPackage::configEntryName),
                                               run.loose, PresetPackage::EntryKind::regularFile}};
    for (const auto& name : pathLikeNames()) {
        entries.push_back({name, makeUTF8Data("nothing"), PresetPackage::EntryKind::regularFile});
    }
    const fs::path file = run.root / "names.vorlanepreset";
    writeFile(file, packageOr(entries));
    // Follows the write of names.vorlanepreset, which would otherwise be listed among the new
    // paths.
    const auto before = treeSnapshot(run);
    const auto result = importFile(run, file, false);
    co_await pauseBounds(run);
    report.criterion("ac9-a-package-whose-entry-names-look-like-paths-still-imports",
                     imported(result), resultText(result));
    const auto created = listNewPaths(treeSnapshot(run), before);
    // Files the import creates in the ordinary course, such as saves, are allowed; only paths that
    // match one of the odd names fail.
    report.criterion("ac9-and-created-nothing-at-any-location-those-names-could-denote",
                     namesDenoteNothing(pathLikeNames(), created), joinedTexts(created, " | "));
    // A copy, because pathLikeNames returns a reference to the shared list and adding to that
    // would change the later search.
    std::vector<std::string> places = pathLikeNames();
    places.insert(places.end(), furtherPlaces().begin(), furtherPlaces().end());
    for (const auto& place : places) {
        std::error_code error;
        // The status is taken without following links, so even a symbolic link whose target is
        // missing counts as something that exists. Relative places are resolved against the
        // process's working directory.
        const bool exists = fs::exists(fs::symlink_status(place, error));
        report.criterion("ac9-nothing-exists-at-" + place, !exists);
    }
}

platform::Task<void> offerIrregularKinds(BoundsRun& run) {
    auto& report = *run.report;
    for (const auto& irregular : irregularKinds) {
        const std::string kind(irregular.name);
        // The irregular entry stands ahead of a regular configuration that differs from the live
        // one. The refusal must therefore come from the entry's kind, and applying the
        // configuration anyway would show in the value map.
        const std::vector<PresetPackage::Entry> entries{
            {"elsewhere", makeUTF8Data("/etc/passwd"), irregular.kind},
            {std::string(PresetPackage::configEntryName), run.moved,
             PresetPackage::EntryKind::regularFile}};
        const fs::path file = run.root / ("kind-" + kind + ".vorlanepreset");
        writeFile(file, packageOr(entries));
        const auto before = valueMap(run);
        const auto result = importFile(run, file, false);
        co_await pauseBounds(run);
        const auto* refusal = refusalOf(result);
        // Compared with the complete expected refusal, built with the entry's name, and not just
        // by its case.
        report.criterion("ac10-a-" + kind + "-entry-is-refused-naming-it",
                         refusal && *refusal == PresetRefusal::irregularPackageEntry("elsewhere"),
                         resultText(result));
        const auto after = valueMap(run);
        report.criterion("ac10-and-a-" + kind + "-entry-left-the-bar-where-it-was",
                         !before.is_null() && after == before);
    }
}

platform::Task<void> importTheDevelopersOwn(BoundsRun& run,
                                            const std::vector<AcceptedPackageFixture>& inside) {
    auto& report = *run.report;
    writeFile(run.root / "packaged.vorlanepreset", run.packaged);
    const auto first = valueMap(run);
    // The loose file goes first and its outcome becomes the reference: the reading after the
    // packaged import has to equal the one after this import.
    const auto looseResult = importFile(run, run.root / "real.vorlanepreset", false);
    co_await pauseBounds(run);
    const auto second = valueMap(run);
    const auto packagedResult = importFile(run, run.root / "packaged.vorlanepreset", false);
    co_await pauseBounds(run);
    report.criterion("ac7-the-developers-own-configuration-imports-loose-and-packaged-alike",
                     imported(looseResult) && imported(packagedResult) && !second.is_null() &&
                         valueMap(run) == second,
                     "loose=" + resultText(looseResult) +
                         " packaged=" + resultText(packagedResult));
    // The count is detail for the report only; the criterion rests on the two maps being equal.
    // The first loop walks the settings present after the import, and the second adds those that
    // vanished: if the map went from keys a and b to a alone, it adds one for b.
    std::size_t movedCount = 0;
    if (first.is_object() && second.is_object()) {
        for (const auto& [key, value] : second.items()) {
            movedCount += choiceDiffers(key, second, first) ? 1 : 0;
        }
        for (const auto& [key, value] : first.items()) {
            movedCount += !second.contains(key) ? 1 : 0;
        }
    }
    report.criterion("ac7-and-it-is-the-configuration-they-started-from",
                     !first.is_null() && second == first, "moved=" + std::to_string(movedCount));
    for (const auto& fixture : inside) {
        const fs::path file = run.root / (fixture.name + ".vorlanepreset");
        writeFile(file, fixture.bytes);
        const auto result = importFile(run, file, false);
        co_await pauseBounds(run);
        report.criterion("ac7-" + fixture.name + "-still-imports", imported(result),
                         resultText(result));
    }
}

// Takes one package, the one with too many entries, through three other routes: the launch
// restore, a recovered version and the damaged store check. It ends by stopping the bar, so steps
// that import anything must run before it.
platform::Task<void> storedRefusals(BoundsRun& run,
                                    const std::vector<RefusedPackageFixture>& fixtures) {
    auto& report = *run.report;
    const auto overCount = std::find_if(fixtures.begin(), fixtures.end(), [](const auto& fixture) {
        return fixture.name == "over-the-entry-count";
    });
    const std::vector<std::uint8_t> bytes =
        overCount == fixtures.end() ? std::vector<std::uint8_t>{} : overCount->bytes;
    auto* bar = boundsControllerOf(run);
    const auto launch = bar ? driving::loadConfigurationBytes(*bar, bytes, "launch restore", false)
                            : PresetActionResult{PresetImportStopped{}};
    co_await pauseBounds(run);
    const auto* launchRefusal = refusalOf(launch);
    report.criterion("ac6-the-launch-restore-raises-the-same-refusal",
                     launchRefusal &&
                         launchRefusal->is<PresetRefusal::PackageCarriesTooManyEntries>(),
                     resultText(launch));
    // Fetched again because the bar may have gone during the pause.
    bar = boundsControllerOf(run);
    const auto version =
        bar ? driving::loadConfigurationBytes(*bar, bytes, "recovered version", false)
            : PresetActionResult{PresetImportStopped{}};
    co_await pauseBounds(run);
    const auto* versionRefusal = refusalOf(version);
    // Both routes must refuse or neither. Once that holds, a launch refusal implies a version
    // refusal, so the second dereference has a value. If neither refuses, this one passes and the
    // launch criterion above is the one that fails.
    report.criterion("ac6-a-recovered-version-raises-the-same-refusal",
                     (launchRefusal == nullptr) == (versionRefusal == nullptr) &&
                         (!launchRefusal || *launchRefusal == *versionRefusal),
                     resultText(version));

    // A folder of its own, so that the broken file does not replace the config.vorlanepreset in
    // the root that searchWrittenFiles reads later.
    const fs::path damaged = run.root / "damaged";
    std::error_code ignored;
    fs::create_directories(damaged, ignored);
    writeFile(damaged / "config.vorlanepreset", bytes);
    const auto damages = StoreDamageAssessment::assess(
        DamagedStoreDeclarations::configDeclaration(damaged / "config.vorlanepreset"));
    std::vector<std::string> refusals;
    for (const auto& damage : damages) {
        refusals.push_back(damage.refusal);
    }
    report.fact("AC6 DAMAGE REPORT: " + joinedTexts(refusals, " | "));
    // Recognises the bound by the word "items" in the refusal's text, so a change to that wording
    // has to be followed here.
    report.criterion("ac6-the-damaged-store-check-names-the-same-bound",
                     damages.size() == 1 && damages[0].refusal.find("items") != std::string::npos,
                     refusals.empty() ? std::string("no report") : refusals.front());
    report.criterion("ac6-and-no-blocking-alert-appeared-anywhere", !platform::hasModalWindow());
    bar = boundsControllerOf(run);
    report.criterion("ac6-and-the-app-is-still-running",
                     bar && inspection::panelShown(*bar) && inspection::liveConfiguration(*bar),
                     bar ? std::string() : std::string("no bar"));
    // Resetting the pointer as well tells finish that there is no bar left to stop.
    if (run.bar) {
        driving::stopBar(*run.bar);
        run.bar.reset();
    }
}

void searchWrittenFiles(const BoundsRun& run) {
    auto& report = *run.report;
    // A seed that is not well-formed UTF-8 is treated as holding no prefixes, which makes the
    // search stricter: each prefix found in a written file is then a finding.
    std::string seedText(run.seed.begin(), run.seed.end());
    if (!platform::isWellFormedUtf8(seedText)) {
        seedText.clear();
    }
    std::vector<std::string> inherited;
    // What the seed already held may turn up again in saved files and is excused. With "window:"
    // in the seed but not "group:app:", a saved file holding both gives one finding, for
    // "group:app:".
    for (const auto& prefix : identityPrefixes()) {
        if (seedText.find(prefix) != std::string::npos) {
            inherited.push_back(prefix);
        }
    }
    std::vector<fs::path> written{run.root / "config.vorlanepreset"};
    std::error_code error;
    // Lists only what lies directly in the History folder. A missing folder or a failed step ends
    // the loop through the error code instead of throwing, leaving the files gathered so far.
    for (fs::directory_iterator entry(run.root / "History", error), end; !error && entry != end;
         entry.increment(error)) {
        written.push_back(entry->path());
    }
    std::size_t searched = 0;
    std::vector<std::string> findings;
    for (const auto& file : written) {
        std::optional<std::vector<std::uint8_t>> bytes;
        try {
            bytes = platform::readFile(file);
        } catch (const std::exception&) {
        }
        if (!bytes) {
            continue;
        }
        const std::string text = sharedFileText(*bytes);
        // Bytes that yield no text cannot be searched, so such a file is left out of the count; a
        // file that is truly empty still counts as searched.
        if (text.empty() && !bytes->empty()) {
            continue;
        }
        ++searched;
        const std::string name = file.filename().string();
        for (const auto& prefix : identityPrefixes()) {
            if (text.find(prefix) != std::string::npos &&
                std::find(inherited.begin(), inherited.end(), prefix) == inherited.end()) {
                findings.push_back(name + ": " + prefix);
            }
        }
        // No allowance for the seed here: these strings come from the package the probe made, and
        // any trace of one in a saved file is a finding.
        for (const auto& sender : pathLikeNames()) {
            if (text.find(sender) != std::string::npos) {
                findings.push_back(name + ": the sender's string " + sender);
            }
        }
    }
    report.fact("AC14 SEARCHED " + std::to_string(searched) + " written files, " +
                "inherited from the seed: " +
                (inherited.empty() ? std::string("none") : joinedTexts(inherited)));
    report.criterion("ac14-nothing-this-row-added-carries-an-identity-token-or-a-senders-string",
                     findings.empty(), joinedTexts(findings, " | "));
    // Compares full contents by path with the snapshot from the start, after the bar has been
    // stopped, so its last writes are included.
    const auto now = snapshotFiles(run.supportFolder);
    report.criterion("ac11-the-developers-own-application-support-tree-is-byte-identical",
                     now == run.supportAtStart, describeTreeIdentity(run.supportAtStart, now));
}

// Clears the probe's stores before the closing line, as the early endings do once a root exists.
// The criteria gathered in the report decide between "OK" with code 0 and "FAIL" with code 1.
void finish(BoundsRun& run) {
    auto& report = *run.report;
    if (run.bar) {
        driving::stopBar(*run.bar);
        run.bar.reset();
    }
    if (!report.passed()) {
        report.fact("PROBE " + std::string(verdictName) +
                    " FAILURES: " + joinedTexts(report.failures()));
    }
    clearProbeStoresAndRemoveDirectory(run.root);
    report.endWith(std::string(report.passed() ? "OK " : "FAIL ") + std::string(verdictName) + " " +
                       report.verdictDetail(),
                   report.passed() ? 0 : 1);
}

// Takes the run by value because the task is detached: the copy lives in the coroutine's frame and
// does not depend on the caller's reference.
platform::Task<void> drivePackageBounds(ProbeRun probe) {
    platform::assertMainThread("PackageBoundsProbe.run");
    ProbeReport report(probe.output);
    const fs::path source = ConfigStore::url();
    std::error_code missing;
    if (!fs::exists(source, missing)) {
        report.finishUnmeasured(verdictName, missingSeed);
        co_return;
    }
    const auto seed = ConfigStore::read(source);
    if (!seed) {
        report.endWith(
            "PROBE " + std::string(outputName) + ": FAIL (" + std::string(unreadableSeed) + ")", 1);
        co_return;
    }
    BoundsRun run;
    run.probe = probe;
    run.report = &report;
    run.seed = *seed;
    run.supportFolder = source.parent_path();
    run.supportAtStart = snapshotFiles(run.supportFolder);
    run.root = isolateNamedProbeStores(boundsBarName);
    if (run.root.empty()) {
        co_return;
    }
    // Has to follow isolateNamedProbeStores: before that call, url() gave the real configuration's
    // path, and the seed would be written back over it.
    writeFile(ConfigStore::url(), run.seed);
    run.bar = startSharedConfigProbeBar(run.probe, boundsBarName);
    co_await pauseBounds(run);
    if (!run.bar) {
        clearProbeStoresAndRemoveDirectory(run.root);
        report.endWith("PROBE " + std::string(outputName) + ": FAIL (the probe bar did not start)",
                       1);
        co_return;
    }
    report.precondition("the-probe-bar-started");

    const auto exported = co_await measureRealConfiguration(run);
    if (!exported) {
        if (run.bar) {
            driving::stopBar(*run.bar);
            run.bar.reset();
        }
        clearProbeStoresAndRemoveDirectory(run.root);
        report.endWith("PROBE " + std::string(outputName) + ": FAIL (the export wrote nothing)", 1);
        co_return;
    }
    // The refused packages carry the moved configuration, so that applying one would show. The
    // accepted ones carry the loose configuration as it is, because they do get applied.
    run.moved = withOneValueMoved(run.loose);
    const auto refused = makeRefusedFixtures(run.moved);
    const auto inside = makeJustInsideFixtures(run.loose);
    report.precondition("the-fixtures-were-built", "refused=" + std::to_string(refused.size()) +
                                                       " inside=" + std::to_string(inside.size()));

    // The order matters from here on: storedRefusals stops the bar and so follows everything that
    // imports, searchWrittenFiles needs the files still in place, and finish removes them.
    co_await offerRefusedFixtures(run, refused);
    overSizedFileIsNeverRead(run, refused);
    co_await offerPathLikeNames(run);
    co_await offerIrregularKinds(run);
    co_await importTheDevelopersOwn(run, inside);
    co_await storedRefusals(run, refused);
    searchWrittenFiles(run);
    finish(run);
}

} // namespace

// Returns at once; the probe goes on as a detached task on the executor, and its outcome comes out
// through the report alone.
void runPackageBoundsProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &drivePackageBounds, run).detach();
}

} // namespace vorlane::probes
