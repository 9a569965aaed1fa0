// The rows the status menu shows about things the user should know: a degraded mode, stored
// files moved aside, changes that could not be saved, a configuration recovery, unreadable
// media, a paused media canvas, settings an imported preset did not carry, and single failures
// reported elsewhere. The shell builds its menu from this list each time it rebuilds it.
#pragma once

#include "Engine/Configuration/PresetWarning.h"
#include "Hosting/Stores/StoreDamage.h"
#include "Hosting/Stores/StoreWriteFailure.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {
class UserDefaults;
} // namespace vorlane::platform

namespace vorlane {

// One row. With neither a file to reveal nor the canvas to resume it is a disabled,
// informational row.
struct StatusMenuNotice {
    std::string title;
    // Choosing the row shows this file in the file manager.
    std::optional<std::filesystem::path> revealURL;
    // Choosing the row resumes the paused media canvas.
    bool isCanvasResume = false;

    bool operator==(const StatusMenuNotice&) const = default;
};

// A number a stored file held outside its band: the file as the rows name it ("Bar settings"),
// and the value found and the one the bar took instead.
struct ClampedStoredValue {
    std::string file;
    ClampedChromeValue value;

    bool operator==(const ClampedStoredValue&) const = default;
};

// The facts the rows are made from, in the order their rows appear.
struct StatusMenuNoticeFacts {
    std::optional<std::string> degradedReason;
    // No window manager runs, so what needs one cannot be done.
    bool withoutWindowManager = false;
    // As the store damage ledger reports them.
    std::vector<StoreDamage> storeDamages;
    // The numbers the files the bar started on held outside their bands, and what the bar took
    // instead.
    std::vector<ClampedStoredValue> clampedValues;
    std::set<StoreWriteFailure> writeFailures;
    // The files behind them that could not be written, and why.
    std::vector<StoreWriteProblem> writeProblems;
    // The lost-configuration recovery's line.
    std::optional<std::string> recoveryNotice;
    bool unreadableMedia = false;
    // The unreadable media is a shader this computer's graphics cannot draw: its row says so
    // instead of blaming the file.
    bool shadersUnavailable = false;
    bool applicationMenuUnreadable = false;
    // What the canvas watchdog paused, when it did.
    std::optional<std::string> canvasWatchdogPausedLabel;
    std::vector<PresetWarning> dropWarnings;
    bool reportDroppedSettingEnabled = false;
    std::optional<std::string> stepNotice;
    std::optional<std::string> linkOpenFailureNotice;
    std::optional<std::string> volumeEjectFailureNotice;
};

class StatusMenuNoticeText final {
public:
    StatusMenuNoticeText() = delete;

    static constexpr std::string_view unreadableSuffix = " could not be read";
    static constexpr std::string_view revealRow = "Show the renamed file in Files\u2026";
    // Before what a store could still read from a damaged file and kept.
    static constexpr std::string_view keptPrefix = "Kept what could still be read: ";
    static constexpr std::string_view unreadableMedia =
        "Your own media could not be read, so the bar is drawing its plain background. Choose it "
        "again under Settings > Background.";
    // A state line in the words of the others ("Accessibility bus unavailable, windows hidden").
    static constexpr std::string_view withoutWindowManager =
        "Window manager unavailable, window actions and desktops off";
    static constexpr std::string_view applicationMenuUnreadable =
        "An application's own menu entries could not be read";
    // The planted faults of the reveal row: it leads to the damaged file's original name, or
    // to no file.
    static constexpr std::string_view revealsOriginalFileFault =
        "status-notice-reveals-original-file";
    static constexpr std::string_view revealRowWithoutFileFault =
        "status-notice-reveal-row-without-file";

    // What a file held as `key` outside its band, and what the bar uses instead: "Bar settings
    // held itemSize -20; the bar uses 0, the nearest it allows."
    static std::string clampedLine(std::string_view file, const ClampedChromeValue& value);

    // The rows in a fixed order: the degraded reason; four rows per store damage (what could not
    // be read, why and what was done, the remedy, and a row revealing where the file now lies),
    // with one more after the second when the store kept records it could still read (what they
    // were and where the damaged copy lies); a row per number of the configuration read as
    // another;
    // the pending write failures, then each file that could not be written and why, and that the
    // bar keeps the change; the recovery line; unreadable media (or the shader the
    // graphics cannot draw); an unreadable
    // application menu; the paused canvas and its resume row; the import warnings when the user
    // wants them; the step, link-open and volume-eject notices. Main thread.
    static std::vector<StatusMenuNotice> notices(const StatusMenuNoticeFacts& facts);
};

// The user's own settings (a suite of user defaults) as the status menu tells them: a save that
// failed is tried again first, and one that still fails is a change that could not be saved,
// with its file and why. Main thread.
void addSettingsWriteFailure(StatusMenuNoticeFacts& facts, platform::UserDefaults& settings);

// The lines that explain the warnings of a preset import, for the status menu and for the alert
// after a preset was applied with a warning.
class PresetImportNoticeText final {
public:
    PresetImportNoticeText() = delete;

    // Follows the chrome strategy's label of the setting that was dropped.
    static constexpr std::string_view droppedSuffix =
        " did not carry forward, and now holds this version's default.";
    static constexpr std::string_view appliedSentence = "The preset applied.";

    // One line per warning, in order. Main thread.
    static std::vector<std::string> lines(const std::vector<PresetWarning>& warnings);
    // "The preset applied." and the lines, joined by single spaces.
    static std::string informativeText(const std::vector<PresetWarning>& warnings);
};

} // namespace vorlane
