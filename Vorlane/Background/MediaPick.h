// The user's pick of a file for the bar to wear: the open panel, reading the file off the main
// thread, refusing what the bar cannot draw, keeping a copy in the asset store, pinning it as the
// bar's material as one undoable step, and the alert that tells why a pick was refused.
#pragma once

#include "Hosting/Media/BarMediaFormats.h"
#include "Hosting/Settings/BarRestorePoint.h"
#include "Hosting/Settings/SettingsMutation.h"
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Media/VideoConverter.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/OpenPanels.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The result of one adoption.
struct BarMediaPickOutcome {
    // unconverted: a video the canvas cannot play that could not be converted into one it plays.
    enum class Kind {
        adopted,
        oversized,
        unreadableSource,
        emptyFile,
        undrawable,
        storeRefused,
        unconverted
    };

    Kind kind = Kind::undrawable;
    // For adopted: where the store keeps it, and whether it already held these bytes.
    std::string hash;
    bool wasAlreadyHeld = false;
    // For oversized.
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;

    static BarMediaPickOutcome adopted(std::string hash, bool wasAlreadyHeld);
    static BarMediaPickOutcome oversized(std::int64_t pixelWidth, std::int64_t pixelHeight);
    static BarMediaPickOutcome unreadableSource() { return {Kind::unreadableSource}; }
    static BarMediaPickOutcome emptyFile() { return {Kind::emptyFile}; }
    static BarMediaPickOutcome undrawable() { return {Kind::undrawable}; }
    static BarMediaPickOutcome storeRefused() { return {Kind::storeRefused}; }
    static BarMediaPickOutcome unconverted() { return {Kind::unconverted}; }

    bool operator==(const BarMediaPickOutcome&) const = default;
};

// Whether the bar can draw a file's bytes.
struct PickedMediaCheck {
    enum class Kind { drawable, oversized, undrawable };

    Kind kind = Kind::undrawable;
    // For oversized.
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;

    bool operator==(const PickedMediaCheck&) const = default;
};

// What a read of the picked file gave: its bytes, nothing (it could not be read), or nothing
// because it is larger than the asset store keeps, found before a byte of it was read.
struct PickedFileRead {
    enum class Kind { read, unreadable, overLimit };

    Kind kind = Kind::unreadable;
    std::vector<std::uint8_t> bytes;

    bool operator==(const PickedFileRead&) const = default;
};

// The bar as an adopted pick changes it. Main thread only; the program's answer holds the bar
// controller and the settings coordinator weakly, tests pass a recording double.
class MediaPickBar {
public:
    virtual ~MediaPickBar() = default;
    // The bar's look now; none when the bar is gone.
    virtual std::optional<BarLookRestore> captureLook() const = 0;
    // Replaces the pinned material, releasing the old one.
    virtual void setPinnedMaterial(BarMaterial material) = 0;
    // Draws the bar's background from its pinned material again.
    virtual void applyBarMaterial() = 0;
    // Settles the open undo step, puts this one after it and tells the step controls.
    virtual void recordStep(SettingsCommand command) = 0;
    // One save serves every request made before it runs.
    virtual void schedulePersist() = 0;
};

// How a picked video the canvas cannot play is made into one it plays, once, as it is adopted.
struct MediaPickConversion {
    const platform::VideoConverter* converter = &platform::systemVideoConverter();
    // Where the conversion runs; none runs it on the pick's own worker.
    platform::Worker* worker = nullptr;
    // Called on the main thread with the share converted so far (0 to 1), at most once per
    // whole percent, while a conversion runs.
    std::function<void(double)> progress;
};

namespace MediaPick {

// The planted fault of the pick: a file refused as undrawable is kept in the store all the same.
inline constexpr std::string_view refusalWritesStoreFault = "media-refusal-writes-store";
// The planted fault of the open panel: it leaves the vector picture type out of what it offers.
inline constexpr std::string_view openPanelLeavesOutSvgFault = "media-open-panel-leaves-out-svg";

// The material an adopted file becomes: the stored file, filling the bar, over the usual floor.
BarMaterial adoptedMaterial(const std::string& hash);

// First match wins: a web page or a fragment shader (by its leading bytes) is drawable at any
// size; an image is oversized when its pixels pass the budget; a video whose container names a
// size likewise; anything else is undrawable.
PickedMediaCheck checkPickedMedia(std::span<const std::uint8_t> bytes);

// Whether the canvas needs the file converted before it can play it: a video in an MPEG-4 or
// QuickTime container, whose pictures the web engine here cannot decode.
bool needsConversion(std::span<const std::uint8_t> bytes);

// Reads the whole file on the worker. A file larger than `maximumBytes` is refused from its size
// alone, so a huge pick is never brought into memory.
platform::Task<PickedFileRead> readPickedFile(std::string path, std::size_t maximumBytes,
                                              platform::Worker& worker);

// The whole adoption of a file. Every refusal leaves the bar, the store and the undo history as
// they were; on adoption the material is pinned only after the store kept the copy, and the one
// undo step "the media you chose" is recorded when the look changed. A video that needs it is
// converted first, off the main thread, from its file (measured from its headers, never read
// into the bar), and the converted file is what the store keeps (under its own hash). One whose
// pictures the libraries cannot decode either is kept as it is (read only then), as any video
// whose container reads well is, and the canvas then draws the bar's floor; one that could be
// read but not converted (no encoder, no conversion module) is refused as unconverted.
// Cancelling the task stops the conversion.
platform::Task<BarMediaPickOutcome>
adoptPickedMedia(std::string path, std::shared_ptr<AssetStore> store, platform::Worker& worker,
                 std::weak_ptr<MediaPickBar> bar, MediaPickConversion conversion = {});

// The open panel for bar media: the accepted types, the prompt "Choose" and the panel's message.
// It starts in the samples folder only while the bar shows no media of the user's and that
// folder exists; otherwise in `fallbackDirectory`.
platform::OpenPanelRequest mediaOpenPanelRequest(bool showsPickedMedia,
                                                 const std::optional<std::string>& samplesFolder,
                                                 const std::string& fallbackDirectory);

// The warning of a refused pick with one "OK"; none for an adopted one.
std::optional<platform::Alert> pickRefusalAlert(const BarMediaPickOutcome& outcome);

} // namespace MediaPick

// Runs the pick from the settings window's "Choose…". Main thread only. Made through create():
// its task holds it weakly and ends without calling back once it is gone.
class BarMediaPicker final : public std::enable_shared_from_this<BarMediaPicker> {
public:
    struct Parts {
        std::shared_ptr<AssetStore> store;
        platform::Worker* worker = nullptr;
        platform::Executor* executor = nullptr;
        platform::OpenPanelPresenter* openPanels = nullptr;
        platform::AlertPresenter* alerts = nullptr;
        std::weak_ptr<MediaPickBar> bar;
        // Whether the bar shows media the user picked (the panel then stays where it was).
        std::function<bool()> showsPickedMedia;
        // The samples folder shipped with the program, when there is one.
        std::optional<std::string> samplesFolder;
        std::string fallbackDirectory;
        // The media row's summary of the bar's real state, read when the pick ends.
        std::function<BarMediaSummary()> summary;
        // Converts a picked video the canvas cannot play; the worker is the pick's when none.
        const platform::VideoConverter* converter = &platform::systemVideoConverter();
        platform::Worker* conversionWorker = nullptr;
    };

    static std::shared_ptr<BarMediaPicker> create(Parts parts);
    BarMediaPicker(const BarMediaPicker&) = delete;
    BarMediaPicker& operator=(const BarMediaPicker&) = delete;

    // Shows the panel; a cancel calls `done` at once, a chosen file is adopted on a later turn,
    // its refusal shown, then `done` is called. `done` always gets the summary after the pick.
    // While a chosen video is converted, `progress` gets the share done (0 to 1). A file chosen
    // while an earlier pick still runs replaces it: the earlier one stops and never calls back.
    void pickBarMedia(std::function<void(BarMediaSummary)> done,
                      std::function<void(double)> progress = {});
    // Whether a chosen file is still being adopted (read, converted or stored).
    bool isPicking() const;
    // Stops the pick under way, leaving the bar, the store and the history as they were, and
    // calls its `done` with the summary of what the bar still wears.
    void cancelPick();

private:
    explicit BarMediaPicker(Parts parts);

    static platform::Task<void> run(std::weak_ptr<BarMediaPicker> weak, std::string path,
                                    std::function<void(double)> progress);
    BarMediaSummary summary() const;

    Parts parts_;
    platform::TaskHandle<void> pick_;
    // The `done` of the pick under way: called once, when it ends or is cancelled.
    std::function<void(BarMediaSummary)> pendingDone_;
};

} // namespace vorlane
