// The status menu's notice rows and the import warning lines.
#include "Hosting/Stores/StatusMenuNotice.h"

#include "Hosting/Media/BarMediaFormats.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/UserDefaults.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <iomanip>
#include <sstream>
#include <type_traits>

namespace vorlane {

namespace {

// Turns the facts gathered by the shell into the rows of the status menu, and import warnings into
// sentences. The rows are appended in one pass, so the order of the blocks is the order the user
// sees, and a fact that is absent adds nothing. Most rows are plain information; the exceptions
// carry a file to reveal or the mark that resumes the canvas. Failed settings writes have to be
// added to the facts before the rows are made, as the rows are built from the facts alone.
std::string versionText(const SemanticVersion& version) {
    return std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
           std::to_string(version.patch);
}

StatusMenuNotice informational(std::string title) {
    // No file and no resume mark: this pair is what makes a row a disabled one.
    return StatusMenuNotice{std::move(title), std::nullopt, false};
}

// The name a file had before it was renamed aside ("config (unreadable) 2.vorlanepreset" was
// "config.vorlanepreset"); a name the rename did not make is its own.
std::filesystem::path nameBeforeRenaming(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    // Searches from the end, so only the last marker and what follows it are cut. For "config
    // (unreadable) 2" the marker starts at 6, which leaves "config", and the extension is put back
    // after it.
    const auto marker = stem.rfind(" (unreadable)");
    if (marker == std::string::npos) {
        return file;
    }
    return file.parent_path() / (stem.substr(0, marker) + file.extension().string());
}

// Where the reveal row leads; the planted faults make it name the original file or none.
std::optional<std::filesystem::path> revealedFile(const StoreDamage& damage) {
    if (platform::plantedFault(StatusMenuNoticeText::revealsOriginalFileFault)) {
        return nameBeforeRenaming(damage.fileURL);
    }
    if (platform::plantedFault(StatusMenuNoticeText::revealRowWithoutFileFault)) {
        return std::nullopt;
    }
    // The place in the report, which is the new name after a successful move and the file's own
    // place otherwise.
    return damage.fileURL;
}

// A stored number as the user would have written it: "-20", "4096", "0.05".
std::string numberText(double value) {
    std::ostringstream text;
    // Fifteen significant digits hide the binary rounding of a double: 0.05 prints as "0.05",
    // where 17 digits would give "0.050000000000000003". The default format also drops trailing
    // zeros, so -20.0 prints as "-20". From 1e15 on it switches to exponent form.
    text << std::setprecision(15) << value;
    return text.str();
}

} // namespace

std::string StatusMenuNoticeText::clampedLine(std::string_view file,
                                              const ClampedChromeValue& value) {
    return std::string(file) + " held " + std::string(value.key) + " " + numberText(value.found) +
           "; the bar uses " + numberText(value.used) + ", the nearest it allows.";
}

std::vector<StatusMenuNotice> StatusMenuNoticeText::notices(const StatusMenuNoticeFacts& facts) {
    platform::assertMainThread("StatusMenuNoticeText.notices");
    std::vector<StatusMenuNotice> rows;
    if (facts.degradedReason) {
        rows.push_back(informational(*facts.degradedReason));
    }
    if (facts.withoutWindowManager) {
        rows.push_back(informational(std::string(withoutWindowManager)));
    }
    // The rows of one damage stay together, so with two damaged files the second subject follows
    // the first file's reveal row.
    for (const auto& damage : facts.storeDamages) {
        rows.push_back(informational(damage.subject + std::string(unreadableSuffix)));
        rows.push_back(informational(damage.refusal + " " + damage.consequence));
        // Without kept records there is no text to put after the prefix, so the row is left out
        // and the damage takes four rows instead of five.
        if (!damage.kept.empty()) {
            rows.push_back(informational(std::string(keptPrefix) + damage.kept +
                                         ". The damaged copy is " + damage.fileURL.string() + "."));
        }
        rows.push_back(informational(damage.remedy));
        // Also for a file that could not be moved: it reveals where the file lies.
        rows.push_back(StatusMenuNotice{std::string(revealRow), revealedFile(damage), false});
    }
    for (const auto& clamped : facts.clampedValues) {
        rows.push_back(informational(clampedLine(clamped.file, clamped.value)));
    }
    for (auto& line : StoreWriteFailureNoticeText::lines(facts.writeFailures)) {
        rows.push_back(informational(std::move(line)));
    }
    for (const auto& problem : facts.writeProblems) {
        rows.push_back(informational(StoreWriteFailureNoticeText::problemLine(problem)));
    }
    // Stands outside the loop so that the closing line appears once: two files that could not be
    // written give two problem rows and one such line.
    if (!facts.writeProblems.empty()) {
        rows.push_back(informational(std::string(StoreWriteFailureNoticeText::keptUntilWritten)));
    }
    if (facts.recoveryNotice) {
        rows.push_back(informational(*facts.recoveryNotice));
    }
    // The shader flag only chooses the wording; on its own, without unreadableMedia, it adds no
    // row.
    if (facts.unreadableMedia) {
        rows.push_back(informational(std::string(
            facts.shadersUnavailable ? BarMediaText::shadersUnavailableNotice : unreadableMedia)));
    }
    if (facts.applicationMenuUnreadable) {
        rows.push_back(informational(std::string(applicationMenuUnreadable)));
    }
    if (const auto& label = facts.canvasWatchdogPausedLabel) {
        rows.push_back(
            informational("Vorlane paused " + *label + ". It kept missing its own frame budget."));
        // The true marks this as the row that resumes the canvas. It directly follows its
        // explanation and is the one row here with the mark set.
        rows.push_back(StatusMenuNotice{"Resume " + *label, std::nullopt, true});
    }
    if (facts.reportDroppedSettingEnabled) {
        // The returned vector is a temporary that lives until the loop ends, so its strings can be
        // moved out.
        for (auto& line : PresetImportNoticeText::lines(facts.dropWarnings)) {
            rows.push_back(informational(std::move(line)));
        }
    }
    // The list holds pointers so that the optionals are not copied; the first dereference tests
    // the optional, the second reaches its text.
    for (const auto* notice :
         {&facts.stepNotice, &facts.linkOpenFailureNotice, &facts.volumeEjectFailureNotice}) {
        if (*notice) {
            rows.push_back(informational(**notice));
        }
    }
    return rows;
}

void addSettingsWriteFailure(StatusMenuNoticeFacts& facts, platform::UserDefaults& settings) {
    platform::assertMainThread("addSettingsWriteFailure");
    // Has to come before the failure is asked for, so that the answer reflects this attempt and
    // not an earlier one.
    settings.retryPendingWrite();
    if (const auto failure = settings.pendingWriteFailure()) {
        // The set ignores a repeated kind, but the vector below grows with each call that finds a
        // failure. Calling this twice on the same facts would show the same file twice, so start
        // from fresh facts for each rebuild.
        facts.writeFailures.insert(StoreWriteFailure::storedConfiguration);
        facts.writeProblems.push_back(StoreWriteProblem{failure->file, failure->reason});
    }
}

std::vector<std::string> PresetImportNoticeText::lines(const std::vector<PresetWarning>& warnings) {
    platform::assertMainThread("PresetImportNoticeText.lines");
    std::vector<std::string> out;
    for (const auto& warning : warnings) {
        // The lambda is instantiated for each kind of warning, and the return type is spelled out
        // because every branch has to give the same one.
        out.push_back(warning.visit([](const auto& value) -> std::string {
            using Case = std::decay_t<decltype(value)>;
            // A drift from 1.2.0 to 1.3.0 reads "... was authored against 1.2.0 and applied
            // against 1.3.0." Every other kind takes the else branch, which needs a `value`
            // member: a new kind without one does not compile, and one with it would be worded as
            // a dropped setting.
            if constexpr (std::is_same_v<Case, PresetWarning::ExtensionVersionDrift>) {
                return value.extensionID + " was authored against " + versionText(value.pinned) +
                       " and applied against " + versionText(value.obtained) + ".";
            } else {
                // Anything but cornerRoundness gets the item label, so a further dropped value
                // needs its own case here.
                const std::string_view label =
                    value.value == DroppedChromeValue::cornerRoundness
                        ? BundledChromeStrategyExtension::cornerRoundnessConfigLabel
                        : BundledChromeStrategyExtension::itemCornerRoundnessConfigLabel;
                return std::string(label) + std::string(droppedSuffix);
            }
        }));
    }
    return out;
}

std::string PresetImportNoticeText::informativeText(const std::vector<PresetWarning>& warnings) {
    std::string text(appliedSentence);
    // With no warnings the loop adds nothing and the applied sentence stands alone. The main
    // thread check in lines() holds for this call too, even for an empty list.
    for (const auto& line : lines(warnings)) {
        text += ' ';
        text += line;
    }
    return text;
}

} // namespace vorlane
