/*
 * Turns a file the user picks into the bar's stored background material. BarMediaPicker shows the
 * open panel and spawns one task, which checks the file, converts it if its container needs that,
 * stores the bytes and pins their hash on the bar. File reads and conversions run on workers,
 * while the look change, the alert and the callbacks belong to the main thread. A refusal travels
 * back as an outcome value that later becomes an alert, whereas a cancellation is thrown and ends
 * the task without one. The picker holds one pending callback, which is taken out before it is
 * called.
 */
#include "Vorlane/Background/MediaPick.h"

#include "Hosting/Media/AssetContentType.h"
#include "Hosting/Media/AssetMeasurements.h"
#include "Hosting/Media/VideoContainerDimensions.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/FileDescriptor.h"
#include "Platform/UI/Images.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <variant>

namespace vorlane {

BarMediaPickOutcome BarMediaPickOutcome::adopted(std::string hash, bool wasAlreadyHeld) {
    BarMediaPickOutcome outcome{Kind::adopted};
    outcome.hash = std::move(hash);
    outcome.wasAlreadyHeld = wasAlreadyHeld;
    return outcome;
}

BarMediaPickOutcome BarMediaPickOutcome::oversized(std::int64_t pixelWidth,
                                                   std::int64_t pixelHeight) {
    BarMediaPickOutcome outcome{Kind::oversized};
    outcome.pixelWidth = pixelWidth;
    outcome.pixelHeight = pixelHeight;
    return outcome;
}

namespace MediaPick {

namespace {

// Images and videos share this check and so one pixel budget. An oversized result carries the size
// along, since the text of its alert is made from it.
PickedMediaCheck sized(std::int64_t pixelWidth, std::int64_t pixelHeight) {
    if (BarMediaText::exceedsPixelBudget(pixelWidth, pixelHeight)) {
        return {PickedMediaCheck::Kind::oversized, pixelWidth, pixelHeight};
    }
    return {PickedMediaCheck::Kind::drawable};
}

// The picked file opened for reading (a link followed, as the panel shows it), or none when it
// is no regular file or cannot be opened. Opening never waits on a pipe or a device.
std::shared_ptr<const platform::FileDescriptor> openPicked(const std::filesystem::path& path) {
    // Without O_NONBLOCK, opening a pipe for reading would wait for a writer. O_CLOEXEC keeps the
    // descriptor out of programs the process starts.
    auto file = std::make_shared<const platform::FileDescriptor>(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat facts {};
    // The type is read from the open descriptor, not from the path, so it holds for the very file
    // that is read later even if the path is replaced meanwhile.
    if (file->get() < 0 || ::fstat(file->get(), &facts) != 0 || !S_ISREG(facts.st_mode)) {
        return nullptr;
    }
    return file;
}

// Runs on the worker: touches nothing but the file.
PickedFileRead readOpened(int fd, std::size_t maximumBytes) {
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || facts.st_size < 0) {
        return {PickedFileRead::Kind::unreadable};
    }
    const auto size = static_cast<std::uintmax_t>(facts.st_size);
    if (size > maximumBytes) {
        return {PickedFileRead::Kind::overLimit};
    }
    PickedFileRead read{PickedFileRead::Kind::read};
    read.bytes.resize(static_cast<std::size_t>(size));
    if (!readFileAt(fd, 0, read.bytes)) {
        return {PickedFileRead::Kind::unreadable};
    }
    // A file that grew since its size was taken is refused like one that was too large at once.
    std::uint8_t beyond = 0;
    // For a file measured at 1000 bytes this asks for the byte at offset 1000, which exists only
    // after growth; at the end of the file pread gives 0. It does not move the descriptor's
    // offset.
    if (::pread(fd, &beyond, 1, static_cast<off_t>(size)) > 0) {
        return {PickedFileRead::Kind::overLimit};
    }
    return read;
}

PickedFileRead readWhole(const std::filesystem::path& path, std::size_t maximumBytes) {
    const auto file = openPicked(path);
    return file ? readOpened(file->get(), maximumBytes) : PickedFileRead{};
}

// A picked video the canvas cannot play, opened and measured from its head and container
// headers: it is handed to the conversion as a file, so the bar never holds it.
struct PickedVideo {
    std::shared_ptr<const platform::FileDescriptor> file;
    VideoPixelSize pixelSize;
};

// Runs on the worker. None for anything else (or a video whose size cannot be read), which is
// read whole and checked from its bytes.
std::optional<PickedVideo> openPickedVideo(const std::filesystem::path& path,
                                           std::size_t maximumBytes) {
    auto file = openPicked(path);
    if (!file) {
        return std::nullopt;
    }
    const auto measured = measureOpenAssetFile(file->get());
    // Nothing is refused here. An empty file, one over the limit or one without a readable size
    // comes back as none, and the whole read that follows decides what the user is told.
    if (!measured || measured->facts.byteCount <= 0 ||
        static_cast<std::uintmax_t>(measured->facts.byteCount) > maximumBytes ||
        !measured->pixelSize ||
        (measured->facts.contentType != "video/mp4" &&
         measured->facts.contentType != "video/quicktime")) {
        return std::nullopt;
    }
    return PickedVideo{std::move(file), *measured->pixelSize};
}

// Carries a conversion's progress from its worker to the main thread: a post per whole percent,
// dropped once the pick no longer listens.
struct ProgressRelay {
    // Set before the conversion starts and cleared once it is over; posts on the main thread look
    // at it just before they call it.
    std::function<void(double)> report;
    // The last percent posted. It starts at -1, which no percent equals, so 0 percent is told too.
    std::atomic<int> posted{-1};
};

// What a conversion reads: the picked file, or its bytes where they were read whole. Shared, not
// moved: a stopped pick may end before its worker does.
using ConversionSource = std::variant<std::shared_ptr<const platform::FileDescriptor>,
                                      std::shared_ptr<const std::vector<std::uint8_t>>>;

// Converts `source` on the conversion's worker. The running task's cancellation stops the
// conversion, and throws once it has stopped.
platform::Task<platform::VideoConversion> convertPickedVideo(ConversionSource source,
                                                             MediaPickConversion conversion,
                                                             platform::Worker& pickWorker) {
    platform::Executor& executor = platform::mainExecutor();
    const auto relay = std::make_shared<ProgressRelay>();
    relay->report = std::move(conversion.progress);
    const auto control = std::make_shared<platform::VideoConversionControl>();
    control->progress = [relay, &executor](double fraction) {
        // Clamped before rounding down, so 0.376 gives 37 and a fraction of 1.2 gives 100.
        const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100.0));
        // The exchange stores the new percent and returns the last one: 0.371 and 0.379 both give
        // 37, so the second posts nothing.
        if (relay->posted.exchange(percent) == percent) {
            return;
        }
        executor.post([relay, percent] {
            if (relay->report) {
                relay->report(percent / 100.0);
            }
        });
    };
    const auto flag = platform::detail::currentCancellation();
    // The waker shares ownership of the control, so it can set the flag whenever cancellation
    // comes. Where there is no cancellation flag, the 0 kept in place of a waker is never used.
    const std::uint64_t waker = flag ? flag->addWaker([control] { control->cancelled = true; }) : 0;
    const platform::VideoConverter* converter = conversion.converter;
    // The job owns a share of the control and the source, which keeps the descriptor or bytes
    // alive until it ends. The converter is a plain pointer and must outlive the job.
    auto work = [control, converter, source = std::move(source)] {
        if (!converter) {
            return platform::VideoConversion{
                platform::VideoConversion::Kind::unavailable, {}, "no converter"};
        }
        // Index 0 is the open file and index 1 the bytes, as ConversionSource orders them;
        // adoptPickedMedia relies on the same order.
        if (const auto* file = std::get_if<0>(&source)) {
            return converter->convertFileToWebM((*file)->get(), *control);
        }
        return converter->convertToWebM(*std::get<1>(source), *control);
    };
    platform::Worker& worker = conversion.worker ? *conversion.worker : pickWorker;
    platform::VideoConversion converted = co_await platform::runOffMain(worker, std::move(work));
    // Nothing reports once the conversion is over: a late post finds no listener.
    relay->report = nullptr;
    if (flag) {
        flag->removeWaker(waker);
    }
    // The converter may have finished just as the pick was stopped. Testing the flag as well turns
    // even a finished conversion into a cancellation, so its bytes are not stored.
    if (converted.kind == platform::VideoConversion::Kind::cancelled ||
        (flag && flag->isCancelled())) {
        throw platform::CancellationError();
    }
    // An empty result becomes a failure here, which keeps an asset of no bytes out of the store
    // and tells the user the video was not converted.
    if (converted.kind == platform::VideoConversion::Kind::converted && converted.bytes.empty()) {
        converted = {platform::VideoConversion::Kind::failed, {}, "the conversion wrote nothing"};
    }
    if (converted.kind != platform::VideoConversion::Kind::converted) {
        platform::debugLog("the picked video could not be converted: " + converted.reason);
    }
    co_return converted;
}

} // namespace

bool needsConversion(std::span<const std::uint8_t> bytes) {
    const std::string type = AssetContentType::detect(bytes);
    return type == "video/mp4" || type == "video/quicktime";
}

BarMaterial adoptedMaterial(const std::string& hash) {
    return BarMaterial::image(ImageRef::file(hash), MediaFill::fill, BarMaterial::defaultFallback);
}

PickedMediaCheck checkPickedMedia(std::span<const std::uint8_t> bytes) {
    const std::string type = AssetContentType::detect(bytes);
    // Pages and shaders are let through by type alone, since they have no pixel size for the steps
    // below to measure.
    if (type == AssetContentType::htmlType || type == AssetContentType::fragmentShaderType) {
        return {PickedMediaCheck::Kind::drawable};
    }
    if (const auto image = platform::Images::sizeOf(bytes)) {
        // A vector image has no pixels of its own: it is drawn at the bar's size, whatever size
        // it declares.
        if (type == "image/svg+xml") {
            return {PickedMediaCheck::Kind::drawable};
        }
        return sized(image->pixelWidth, image->pixelHeight);
    }
    if (const auto video = VideoContainerDimensions::parse(bytes)) {
        return sized(video->pixelWidth, video->pixelHeight);
    }
    return {PickedMediaCheck::Kind::undrawable};
}

platform::Task<PickedFileRead> readPickedFile(std::string path, std::size_t maximumBytes,
                                              platform::Worker& worker) {
    auto work = [file = std::filesystem::path(std::move(path)), maximumBytes] {
        return readWhole(file, maximumBytes);
    };
    co_return co_await platform::runOffMain(worker, std::move(work));
}

// Runs in four stages: tell whether the file is a video to convert, read and check anything else
// whole, convert where needed, then store and pin. The bar is changed only after the store has
// given a hash, so a refusal or a cancellation before that leaves the look as it was.
platform::Task<BarMediaPickOutcome>
adoptPickedMedia(std::string path, std::shared_ptr<AssetStore> store, platform::Worker& worker,
                 std::weak_ptr<MediaPickBar> bar, MediaPickConversion conversion) {
    // The limit applies to the picked file as well as to what is stored: a video over it is
    // refused even if its converted form would be small.
    const std::size_t limit = store->limits().maximumAssetBytes;
    // By the end of the reading stage one of these two is filled: `converting` for a video that
    // still needs work, `adopting` for bytes ready to store.
    std::vector<std::uint8_t> adopting;
    std::optional<ConversionSource> converting;
    auto opening = [file = std::filesystem::path(path), limit] {
        return openPickedVideo(file, limit);
    };
    std::optional<PickedVideo> video = co_await platform::runOffMain(worker, std::move(opening));
    if (video) {
        // Tested before converting, so the user does not wait for a conversion whose picture would
        // be refused.
        if (BarMediaText::exceedsPixelBudget(video->pixelSize.pixelWidth,
                                             video->pixelSize.pixelHeight)) {
            co_return BarMediaPickOutcome::oversized(video->pixelSize.pixelWidth,
                                                     video->pixelSize.pixelHeight);
        }
        converting = std::move(video->file);
    } else {
        PickedFileRead read = co_await readPickedFile(std::move(path), limit, worker);
        switch (read.kind) {
        case PickedFileRead::Kind::unreadable:
            co_return BarMediaPickOutcome::unreadableSource();
        case PickedFileRead::Kind::overLimit:
            platform::debugLog("the asset store refused the picked media: it is larger than an "
                               "asset may be");
            co_return BarMediaPickOutcome::storeRefused();
        case PickedFileRead::Kind::read:
            break;
        }
        // An empty file has an alert of its own, so it is told apart before the check, which would
        // have no bytes to judge.
        if (read.bytes.empty()) {
            co_return BarMediaPickOutcome::emptyFile();
        }
        const PickedMediaCheck check = checkPickedMedia(read.bytes);
        if (check.kind == PickedMediaCheck::Kind::oversized) {
            co_return BarMediaPickOutcome::oversized(check.pixelWidth, check.pixelHeight);
        }
        if (check.kind == PickedMediaCheck::Kind::undrawable) {
            if (platform::plantedFault(refusalWritesStoreFault)) {
                try {
                    (void)co_await store->store(std::move(read.bytes));
                } catch (const platform::CancellationError&) {
                    throw;
                } catch (const std::exception&) {
                    // The planted write is as silent as the refusal it hides behind.
                }
            }
            co_return BarMediaPickOutcome::undrawable();
        }
        if (needsConversion(read.bytes)) {
            converting = std::make_shared<const std::vector<std::uint8_t>>(std::move(read.bytes));
        } else {
            adopting = std::move(read.bytes);
        }
    }
    if (converting) {
        // The source is copied, not moved, so the unreadable case below can still reach it. The
        // copy only shares the file or the bytes.
        platform::VideoConversion converted =
            co_await convertPickedVideo(*converting, std::move(conversion), worker);
        switch (converted.kind) {
        case platform::VideoConversion::Kind::converted:
            adopting = std::move(converted.bytes);
            break;
        case platform::VideoConversion::Kind::unreadable:
            // No picture decodes: the canvas could not play the file either way, and draws the
            // floor in its place, as it does for any video it cannot decode. It is read only now.
            if (const auto* bytes = std::get_if<1>(&*converting)) {
                adopting = **bytes;
            } else {
                auto reading = [file = std::get<0>(*converting), limit] {
                    return readOpened(file->get(), limit);
                };
                PickedFileRead whole = co_await platform::runOffMain(worker, std::move(reading));
                // The limit is applied anew to the open file, as the file may have grown since it
                // was measured.
                if (whole.kind == PickedFileRead::Kind::overLimit) {
                    co_return BarMediaPickOutcome::storeRefused();
                }
                if (whole.kind != PickedFileRead::Kind::read) {
                    co_return BarMediaPickOutcome::unreadableSource();
                }
                adopting = std::move(whole.bytes);
            }
            break;
        case platform::VideoConversion::Kind::cancelled:
            throw platform::CancellationError();
        case platform::VideoConversion::Kind::failed:
        case platform::VideoConversion::Kind::unavailable:
            co_return BarMediaPickOutcome::unconverted();
        }
        // The source is let go of before the converted file is stored.
        converting.reset();
    }

    std::optional<AssetWrite> written;
    try {
        written = co_await store->store(std::move(adopting));
    } catch (const platform::CancellationError&) {
        // Passed on ahead of the general handler, so a stopped pick is not told as the store's
        // refusal.
        throw;
    } catch (const std::exception& error) {
        platform::debugLog([&] {
            return std::string("the asset store refused the picked media: ") + error.what();
        });
    }
    if (!written) {
        co_return BarMediaPickOutcome::storeRefused();
    }

    platform::assertMainThread("MediaPick.adoptPickedMedia");
    // With the bar gone, the asset stays in the store and the outcome is still adopted; the look
    // change, the recorded step and the save are skipped.
    if (const auto host = bar.lock()) {
        // The look is taken before and after the change, because the recorded step needs both. If
        // either is missing or no command comes of them, the material still changes and is saved,
        // without a step.
        const std::optional<BarLookRestore> before = host->captureLook();
        host->setPinnedMaterial(adoptedMaterial(written->hash));
        host->applyBarMaterial();
        if (before) {
            if (const auto after = host->captureLook()) {
                if (auto command = SettingsCommand::lookChange(
                        std::string(BarMediaText::adoptStepName), *before, *after)) {
                    host->recordStep(std::move(*command));
                }
            }
        }
        host->schedulePersist();
    }
    co_return BarMediaPickOutcome::adopted(written->hash, written->wasAlreadyHeld);
}

platform::OpenPanelRequest mediaOpenPanelRequest(bool showsPickedMedia,
                                                 const std::optional<std::string>& samplesFolder,
                                                 const std::string& fallbackDirectory) {
    platform::OpenPanelRequest request;
    std::error_code error;
    // The samples folder is offered only while no picked media shows and the folder exists. The
    // error code makes a failed test count as no folder instead of throwing.
    request.directory =
        !showsPickedMedia && samplesFolder && std::filesystem::is_directory(*samplesFolder, error)
            ? *samplesFolder
            : fallbackDirectory;
    request.prompt = "Choose";
    request.message = BarMediaText::panelMessage();
    for (const auto& type : BarMediaFormats::openTypes()) {
        const auto mime = type.preferredMIMEType();
        if (mime && *mime == "image/svg+xml" &&
            platform::plantedFault(openPanelLeavesOutSvgFault)) {
            continue;
        }
        if (mime && std::find(request.contentTypes.begin(), request.contentTypes.end(), *mime) ==
                        request.contentTypes.end()) {
            request.contentTypes.push_back(*mime);
        }
    }
    return request;
}

std::optional<platform::Alert> pickRefusalAlert(const BarMediaPickOutcome& outcome) {
    using Kind = BarMediaPickOutcome::Kind;
    const auto alert = [](std::string_view title, std::string detail) {
        return platform::Alert{platform::AlertStyle::warning,
                               std::string(title),
                               std::move(detail),
                               {platform::AlertButton{"OK"}},
                               std::nullopt};
    };
    // There is no default label, so compilers that check switches over enums can point out a kind
    // added later without its alert.
    switch (outcome.kind) {
    case Kind::adopted:
        return std::nullopt;
    case Kind::oversized:
        return alert(BarMediaText::oversizedTitle,
                     BarMediaText::oversizedDetail(outcome.pixelWidth, outcome.pixelHeight));
    case Kind::unreadableSource:
        return alert(BarMediaText::unreadableSourceTitle,
                     std::string(BarMediaText::unreadableSourceDetail));
    case Kind::emptyFile:
        return alert(BarMediaText::emptyFileTitle, std::string(BarMediaText::emptyFileDetail));
    case Kind::undrawable:
        return alert(BarMediaText::refusalTitle, BarMediaText::refusalDetail());
    case Kind::storeRefused:
        return alert(BarMediaText::storeRefusalTitle,
                     std::string(BarMediaText::storeRefusalDetail));
    case Kind::unconverted:
        return alert(BarMediaText::conversionRefusalTitle,
                     std::string(BarMediaText::conversionRefusalDetail));
    }
    return std::nullopt;
}

} // namespace MediaPick

std::shared_ptr<BarMediaPicker> BarMediaPicker::create(Parts parts) {
    return std::shared_ptr<BarMediaPicker>(new BarMediaPicker(std::move(parts)));
}

BarMediaPicker::BarMediaPicker(Parts parts) : parts_(std::move(parts)) {}

BarMediaSummary BarMediaPicker::summary() const {
    return parts_.summary ? parts_.summary() : BarMediaSummary::nothingChosen();
}

bool BarMediaPicker::isPicking() const {
    return pick_.isValid() && !pick_.isFinished();
}

void BarMediaPicker::cancelPick() {
    platform::assertMainThread("BarMediaPicker.cancelPick");
    pick_.cancel();
    pick_ = {};
    // The callback is taken out of the member before it is called, so it may start another pick
    // from inside without that pick's callback being lost.
    if (auto finish = std::exchange(pendingDone_, {})) {
        finish(summary());
    }
}

void BarMediaPicker::pickBarMedia(std::function<void(BarMediaSummary)> done,
                                  std::function<void(double)> progress) {
    platform::assertMainThread("BarMediaPicker.pickBarMedia");
    const bool showsPicked = parts_.showsPickedMedia && parts_.showsPickedMedia();
    const auto request = MediaPick::mediaOpenPanelRequest(showsPicked, parts_.samplesFolder,
                                                          parts_.fallbackDirectory);
    std::optional<std::string> chosen;
    if (parts_.openPanels) {
        chosen = parts_.openPanels->runModal(request);
    }
    // A missing store, worker or executor ends like a dismissed panel: the caller hears the
    // present summary at once, and a pick already running goes on.
    if (!chosen || chosen->empty() || !parts_.store || !parts_.worker || !parts_.executor) {
        platform::debugLog("bar media pick cancelled");
        if (done) {
            done(summary());
        }
        return;
    }
    // The pick it replaces stops without calling back: this one answers its row now.
    pendingDone_ = std::move(done);
    // The callback is in place before the task is spawned, as the task takes it from there at its
    // end. The task holds the picker weakly and does not keep it alive.
    pick_ = platform::spawn(*parts_.executor, &BarMediaPicker::run, weak_from_this(),
                            std::move(*chosen), std::move(progress));
}

platform::Task<void> BarMediaPicker::run(std::weak_ptr<BarMediaPicker> weak, std::string path,
                                         std::function<void(double)> progress) {
    std::shared_ptr<AssetStore> store;
    platform::Worker* worker = nullptr;
    std::weak_ptr<MediaPickBar> bar;
    MediaPickConversion conversion;
    // What the pick needs is copied out so that no strong pointer to the picker is held during the
    // read and the conversion. The workers and the converter are plain pointers and must outlive
    // the task.
    if (const auto self = weak.lock()) {
        store = self->parts_.store;
        worker = self->parts_.worker;
        bar = self->parts_.bar;
        conversion.converter = self->parts_.converter;
        conversion.worker = self->parts_.conversionWorker;
        conversion.progress = std::move(progress);
    } else {
        co_return;
    }
    const BarMediaPickOutcome outcome = co_await MediaPick::adoptPickedMedia(
        std::move(path), store, *worker, bar, std::move(conversion));
    const auto self = weak.lock();
    if (!self) {
        co_return;
    }
    // Taken out before the alert is shown, so a pick started while the alert is up keeps its own
    // callback.
    auto finish = std::exchange(self->pendingDone_, {});
    if (const auto alert = MediaPick::pickRefusalAlert(outcome); alert && self->parts_.alerts) {
        self->parts_.alerts->runModal(*alert);
    }
    if (finish) {
        finish(self->summary());
    }
}

} // namespace vorlane
