// The alert that tells the user what a preset command came to, and the sentence for each reason
// a file is refused.
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Vorlane/Presets/PresetCoordinator.h"

#include <string>

namespace vorlane {

namespace {

// Turns what a preset command came to into a one-button alert. makeResultAlert visits the result,
// and each outcome picks its own style, title and text; a refusal goes on to presetRefusalText,
// which visits the reason and returns one message. The size limits are read from PresetPackage, so
// the wording moves with them. Nothing is applied, saved or shown here: the caller gets an alert
// to run.
constexpr std::int64_t bytesPerMegabyte = 1'048'576;

// Whole megabytes, rounded up: a file a byte over a megabyte counts as two.
std::string megabytes(std::int64_t bytes) {
    // Zero needs this early answer: (0 - 1) / 1048576 truncates to 0, and the 1 added below would
    // report an empty file as 1 MB.
    if (bytes <= 0) {
        return "0";
    }
    // Subtracting before dividing keeps an exact multiple from gaining a megabyte: 1048576 bytes
    // give 0 + 1 = 1, and 1048577 give 1 + 1 = 2. Against a limit of whole megabytes, a file one
    // byte over therefore prints a larger number than the limit, not the same one.
    return std::to_string((bytes - 1) / bytesPerMegabyte + 1);
}

std::string dotted(const SemanticVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

// With a single button, a click and closing the alert both answer index 0, so whoever runs one of
// these has no answer to act on.
platform::Alert alert(platform::AlertStyle style, std::string title, std::string text) {
    platform::Alert made;
    made.style = style;
    made.messageText = std::move(title);
    made.informativeText = std::move(text);
    made.buttons = {platform::AlertButton{"OK", false}};
    return made;
}

std::string displayTitle(const SharedConfigPart& part) {
    return SharedConfigText::partTitle(part.title, part.parentTitle);
}

} // namespace

// Uses no coordinator state: the Builder below calls it without going through its coordinator
// reference, so it has to stay callable without an object.
std::string PresetCoordinator::presetRefusalText(const PresetRefusal& refusal) {
    using R = PresetRefusal;
    // The limits divide downwards while file sizes round up, so a limit is stated exactly only
    // when it is a whole number of megabytes; one of 1572864 bytes would print as 1.
    const std::string packageLimit =
        std::to_string(PresetPackage::Limits::archiveByteCount / bytesPerMegabyte);
    const std::string expandedLimit =
        std::to_string(PresetPackage::Limits::expandedByteCount / bytesPerMegabyte);
    const std::string entryLimit = std::to_string(PresetPackage::Limits::entryCount);
    // A local class cannot use the function's local variables, so the limits come in as members.
    // They are references, good only until this function returns, which is long enough for the
    // visit in the return statement.
    struct Sentence {
        const std::string& packageLimit;
        const std::string& expandedLimit;
        const std::string& entryLimit;

        std::string operator()(const R::UnknownFormatVersion& r) const {
            return "The file uses preset format " + std::to_string(r.version) +
                   ", which this version does not recognize.";
        }
        // The import wraps an unexpected exception from decoding or narrowing in this reason too.
        // The exception's own text goes to the log, and the user gets only this general sentence.
        std::string operator()(const R::MalformedShape&) const {
            return "The file is not a valid preset.";
        }
        std::string operator()(const R::MissingLockfileID& r) const {
            return "The preset references " + r.extensionID + ", which its lockfile does not pin.";
        }
        std::string operator()(const R::NonBundledSource& r) const {
            return "The preset needs " + r.extensionID +
                   ", an extension this version does not ship.";
        }
        std::string operator()(const R::MajorVersionMismatch& r) const {
            return "The preset pins " + r.extensionID + " at " + dotted(r.pinned) +
                   ", but this version ships " + dotted(r.obtained) + ".";
        }
        std::string operator()(const R::UnresolvableExtension& r) const {
            return "The preset needs " + r.extensionID + ", which this version cannot obtain.";
        }
        std::string operator()(const R::DuplicateLockfileID& r) const {
            return "The preset lists " + r.extensionID + " more than once in its lockfile.";
        }
        std::string operator()(const R::MalformedPackage&) const {
            // A package that does not read to its end is damaged (cut short, or changed): saying so
            // keeps the user from looking for a newer version that would open it.
            return "The file is a damaged preset package, so it cannot be opened.";
        }
        std::string operator()(const R::IrregularPackageEntry& r) const {
            return "The package holds " + r.entryName +
                   ", which is not a file it is allowed to carry.";
        }
        std::string operator()(const R::PackageTooLarge& r) const {
            return "The file is " + megabytes(r.bytes) +
                   " MB, and a preset package may be at most " + packageLimit + " MB.";
        }
        // Loose settings files quote the package's archive limit. If the two limits ever part,
        // this sentence needs a number of its own.
        std::string operator()(const R::LooseObjectTooLarge& r) const {
            return "The file is " + megabytes(r.bytes) +
                   " MB, and a preset settings file may be at most " + packageLimit + " MB.";
        }
        std::string operator()(const R::PackageExpandsTooFar&) const {
            return "The package would open to more than " + expandedLimit +
                   " MB of settings, which is more than a preset may hold.";
        }
        std::string operator()(const R::PackageEntryExpandsTooFar& r) const {
            return "The package holds " + r.entryName +
                   ", which claims to grow far beyond the size of the file it arrived in.";
        }
        std::string operator()(const R::PackageCarriesTooManyEntries&) const {
            return "The package holds more than " + entryLimit +
                   " items, which is more than a preset package may carry.";
        }
        std::string operator()(const R::UnrecognizedFileKind&) const {
            return "The file is not a preset. Its contents are neither a preset package nor "
                   "preset settings.";
        }
        std::string operator()(const R::PackageCarriesNoConfiguration&) const {
            return "The package carries no settings, so there is nothing to load from it.";
        }
    };
    return refusal.visit(Sentence{packageLimit, expandedLimit, entryLimit});
}

platform::Alert PresetCoordinator::makeResultAlert(const PresetActionResult& result) const {
    using Style = platform::AlertStyle;
    struct Builder {
        const PresetCoordinator& coordinator;

        platform::Alert operator()(const PresetSaved& saved) const {
            const auto& selection = saved.selection;
            // Asked about all parts of the selection but looked up only for the checked ones, so
            // an empty part the user left out is not mentioned.
            const auto empty = coordinator.emptyPartIDs(selection.parts());
            std::vector<std::string> titles;
            std::vector<std::string> emptyTitles;
            for (const auto& part : selection.checkedParts()) {
                titles.push_back(displayTitle(part));
                if (empty.count(part.id)) {
                    emptyTitles.push_back(displayTitle(part));
                }
            }
            const bool explains =
                SharedConfigNoticePreference(coordinator.parts_.defaults).isEnabled();
            return alert(Style::informational, std::string(SharedConfigText::savedTitle),
                         SharedConfigText::savedInformativeText(
                             saved.name, explains, titles, emptyTitles, selection.isComplete()));
        }
        platform::Alert operator()(const PresetImported& imported) const {
            const auto& skipped = imported.report.skippedExtensionIDs;
            // The configuration has been applied in either case. Warnings replace the list of
            // loaded parts instead of joining it, while the skipped extensions are passed on both
            // ways.
            if (imported.warnings.empty()) {
                return alert(Style::informational, std::string(SharedConfigText::loadedTitle),
                             SharedConfigText::withUndeclaredCarriage(
                                 SharedConfigText::loadedInformativeText(imported.report.partTitles,
                                                                         imported.report.isWhole),
                                 skipped));
            }
            return alert(Style::warning, "Preset applied with a warning",
                         SharedConfigText::withUndeclaredCarriage(
                             PresetImportNoticeText::informativeText(imported.warnings), skipped));
        }
        platform::Alert operator()(const PresetImportRefused& refused) const {
            return alert(Style::warning, "The preset was not applied",
                         presetRefusalText(refused.refusal));
        }
        // resolvedNoPart separates a review that had no parts to choose from, from one where the
        // user left every part unchecked.
        platform::Alert operator()(const PresetImportKeptNothing& keptNothing) const {
            return alert(Style::informational, std::string(SharedConfigText::reviewStoppedTitle),
                         std::string(keptNothing.resolvedNoPart
                                         ? SharedConfigText::reviewNothingHereInformativeText
                                         : SharedConfigText::reviewKeptNothingInformativeText));
        }
        platform::Alert operator()(const PresetSaveFailed&) const {
            // The file and the reason go to the log where the save failed.
            return alert(Style::warning, "Could not save the preset",
                         "The file could not be written. Nothing on your bar changed.");
        }
        // A failed read that carries no refusal ends here; a file that was read but not accepted
        // gets its reason from the refusal instead.
        platform::Alert operator()(const PresetImportReadFailed&) const {
            return alert(Style::warning, "Could not read the file",
                         "The file could not be opened. Nothing on your bar changed.");
        }
        platform::Alert operator()(const PresetImportStopped&) const {
            return alert(Style::informational, std::string(SharedConfigText::reviewStoppedTitle),
                         std::string(SharedConfigText::reviewStoppedInformativeText));
        }
    };
    // std::visit needs a matching call for each alternative, so a new outcome does not compile
    // until Builder can word it.
    return std::visit(Builder{*this}, result);
}

} // namespace vorlane
