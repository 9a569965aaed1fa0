// The trash source's live service over the freedesktop trash: the home trash and the trash
// folder of every mounted volume. Every file-system walk (finding the volumes' trash folders,
// moving files in, emptying, watching) runs on a worker, so a huge trash or a dead network mount
// never holds the bar's thread; only isEmpty() reads the home trash on the calling thread. Two
// empties never interleave: one asked for while another runs joins it and does nothing itself.
#pragma once

#include "Hosting/Files/DesktopOpener.h"
#include "Platform/Scheduling/ChangeWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/Trash/TrashService.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// The sounds of moving files to the Trash and of emptying it. Main thread.
class TrashSoundPlaying {
public:
    virtual ~TrashSoundPlaying() = default;
    virtual void playMoveToTrash() = 0;
    virtual void playEmptyTrash() = 0;
};

class LiveTrashService final : public TrashService,
                               public std::enable_shared_from_this<LiveTrashService> {
public:
    // The trash folders of the mounted volumes (never the home trash); runs on the worker.
    using VolumeTrashFolders = std::function<std::vector<std::string>()>;
    // Moves one file (absolute path) to the trash; true on success. Runs on the worker.
    using TrashFile = std::function<bool(const std::string& path)>;

    struct Setup {
        std::optional<std::string> homeTrash;  // homeTrashFolder() in the bar
        VolumeTrashFolders volumeTrashFolders; // liveVolumeTrashFolders in the bar
        TrashFile trashFile;                   // systemTrashFile in the bar
        // What tells of a change in the trash folders (observeLiveTrash in the bar); while
        // anyone listens the watch compares them after each notice, or every `watchPeriod`
        // where no notices can be had.
        platform::ChangeNotices notices;
        platform::Duration watchPeriod = std::chrono::seconds(1);
        // Whether the desktop can show the "trash:///" location, every volume's trash in one
        // (desktopAddressesScheme("trash") in the bar); without it open() shows the home trash's
        // own folder, which any file manager can.
        bool trashLocationOpens = false;
        // Told, on the main thread, when open() found nothing to show the trash: with the home
        // trash's folder of trashed files, or empty when there is no home trash.
        std::function<void(const std::string& folder)> openRefused;
    };

    // The worker, executor, opener and sounds must outlive the service.
    static std::shared_ptr<LiveTrashService> create(platform::Worker& worker,
                                                    platform::Executor& executor,
                                                    DesktopOpener& opener,
                                                    TrashSoundPlaying& sounds, Setup setup);

    // GIO's trash operation: into the trash folder of the file's own volume.
    static bool systemTrashFile(const std::string& path);
    // The existing trash folders of every mounted volume but the home trash's own.
    static std::vector<std::string> liveVolumeTrashFolders();
    // Notices of a change in the home trash or in any volume's trash, one appearing included,
    // and of the mounts changing; null when the kernel's notices cannot be had.
    static std::shared_ptr<platform::Disposable> observeLiveTrash(std::function<void()> onChange);

    // Whether neither the home trash nor (as last seen by the watch or an empty) any volume's
    // trash holds a visible entry.
    bool isEmpty() const override;
    // Plays the move sound and notifies when at least one file moved.
    platform::Task<void> trash(std::vector<std::string> paths) override;
    // Plays the empty sound and notifies when at least one entry was deleted.
    platform::Task<void> empty() override;
    // Shows the trash in the file manager: the trash location where the desktop has one, else
    // (or when no handler took it) the home trash's folder of trashed files, made when missing.
    void open() override;
    std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) override;

    // Whether the watch runs (while at least one subscription is live), and whether it compares
    // on the period for want of notices.
    bool isWatching() const { return watch_.isRunning(); }
    bool isPolling() const { return watch_.isPolling(); }

    LiveTrashService(platform::Worker& worker, platform::Executor& executor, DesktopOpener& opener,
                     TrashSoundPlaying& sounds, Setup setup);

private:
    struct Scan {
        std::string signature;
        bool volumesHoldItems = false;
    };
    struct Emptied {
        std::size_t removed = 0;
        bool volumesHoldItems = false;
    };

    static platform::Task<void> trashOn(std::shared_ptr<LiveTrashService> self,
                                        std::vector<std::string> paths);
    static platform::Task<void> emptyOn(std::shared_ptr<LiveTrashService> self);
    static platform::Task<void> watchTick(std::shared_ptr<LiveTrashService> self);
    static platform::Task<void> openOn(std::shared_ptr<LiveTrashService> self);
    void notify();
    void removeHandler(std::uint64_t id);

    platform::Worker* worker_;
    platform::Executor* executor_;
    DesktopOpener* opener_;
    TrashSoundPlaying* sounds_;
    Setup setup_;
    std::map<std::uint64_t, std::function<void()>> handlers_;
    std::uint64_t nextHandlerId_ = 0;
    platform::ChangeWatch watch_;
    std::optional<std::string> lastSignature_;
    bool volumesHoldItems_ = false;
    bool emptying_ = false;
    platform::TaskHandle<void> openTask_;
};

} // namespace vorlane
