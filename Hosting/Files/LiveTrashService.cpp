// The live freedesktop trash.
#include "Hosting/Files/LiveTrashService.h"

#include "Hosting/Files/FreedesktopTrash.h"
#include "Platform/Files/Mounts.h"
#include "Platform/Files/Trash.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/FolderWatch.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace vorlane {
namespace {

// The "files" folders where trashed entries land: the home trash's and, for every mounted
// volume, both places a trash of this user may have there, whether they exist yet or not.
std::vector<std::string> trashEntryFolders() {
    namespace fs = std::filesystem;
    std::vector<std::string> folders;
    if (auto home = homeTrashFolder()) {
        folders.push_back((fs::path(*home) / "files").string());
    }
    const auto uid = std::to_string(::getuid());
    for (const auto& top : currentMountPoints()) {
        folders.push_back((fs::path(top) / ".Trash" / uid / "files").string());
        folders.push_back((fs::path(top) / (".Trash-" + uid) / "files").string());
    }
    return folders;
}

// Watches the trash folders, and watches them again where the mounts now are once they change.
class LiveTrashNotices final : public platform::Disposable,
                               public std::enable_shared_from_this<LiveTrashNotices> {
public:
    explicit LiveTrashNotices(std::function<void()> onChange) : onChange_(std::move(onChange)) {}

    bool start() {
        folders_ = platform::watchFolders(trashEntryFolders(), onChange_);
        const std::weak_ptr<LiveTrashNotices> weak = weak_from_this();
        mounts_ = platform::observeMountChanges([weak] {
            if (const auto self = weak.lock()) {
                self->mountsChanged();
            }
        });
        if (folders_ && mounts_) {
            return true;
        }
        dispose();
        return false;
    }

    void dispose() override {
        for (auto* token : {&folders_, &mounts_}) {
            if (*token) {
                (*token)->dispose();
                token->reset();
            }
        }
        onChange_ = nullptr;
    }

private:
    void mountsChanged() {
        if (!onChange_) {
            return;
        }
        if (folders_) {
            folders_->dispose();
        }
        folders_ = platform::watchFolders(trashEntryFolders(), onChange_);
        const auto call = onChange_;
        call();
    }

    std::function<void()> onChange_;
    std::shared_ptr<platform::Disposable> folders_;
    std::shared_ptr<platform::Disposable> mounts_;
};

} // namespace

std::shared_ptr<LiveTrashService> LiveTrashService::create(platform::Worker& worker,
                                                           platform::Executor& executor,
                                                           DesktopOpener& opener,
                                                           TrashSoundPlaying& sounds, Setup setup) {
    return std::make_shared<LiveTrashService>(worker, executor, opener, sounds, std::move(setup));
}

LiveTrashService::LiveTrashService(platform::Worker& worker, platform::Executor& executor,
                                   DesktopOpener& opener, TrashSoundPlaying& sounds, Setup setup)
    : worker_(&worker), executor_(&executor), opener_(&opener), sounds_(&sounds),
      setup_(std::move(setup)) {}

bool LiveTrashService::systemTrashFile(const std::string& path) {
    return platform::moveToTrash(path);
}

std::vector<std::string> LiveTrashService::liveVolumeTrashFolders() {
    auto folders = currentTrashFolders();
    if (auto home = homeTrashFolder()) {
        folders.erase(std::remove(folders.begin(), folders.end(), *home), folders.end());
    }
    return folders;
}

std::shared_ptr<platform::Disposable>
LiveTrashService::observeLiveTrash(std::function<void()> onChange) {
    auto notices = std::make_shared<LiveTrashNotices>(std::move(onChange));
    if (!notices->start()) {
        return nullptr;
    }
    return notices;
}

bool LiveTrashService::isEmpty() const {
    if (volumesHoldItems_) {
        return false;
    }
    return !setup_.homeTrash || !trashFolderHoldsVisibleItems(*setup_.homeTrash);
}

platform::Task<void> LiveTrashService::trash(std::vector<std::string> paths) {
    return trashOn(shared_from_this(), std::move(paths));
}

platform::Task<void> LiveTrashService::trashOn(std::shared_ptr<LiveTrashService> self,
                                               std::vector<std::string> paths) {
    platform::assertMainThread("LiveTrashService.trash");
    if (paths.empty()) {
        co_return;
    }
    auto move = [trashFile = self->setup_.trashFile, paths = std::move(paths)] {
        std::size_t moved = 0;
        for (const auto& path : paths) {
            if (trashFile(path)) {
                ++moved;
            }
        }
        return moved;
    };
    const std::size_t moved = co_await platform::runOffMain(*self->worker_, move);
    if (moved > 0) {
        self->sounds_->playMoveToTrash();
        self->notify();
    }
}

platform::Task<void> LiveTrashService::empty() {
    return emptyOn(shared_from_this());
}

platform::Task<void> LiveTrashService::emptyOn(std::shared_ptr<LiveTrashService> self) {
    platform::assertMainThread("LiveTrashService.empty");
    if (self->emptying_) {
        co_return; // the running empty clears what this one would
    }
    self->emptying_ = true;
    auto work = [home = self->setup_.homeTrash, volumes = self->setup_.volumeTrashFolders] {
        Emptied result;
        if (home) {
            result.removed += emptyTrashFolder(*home);
        }
        if (volumes) {
            for (const auto& folder : volumes()) {
                result.removed += emptyTrashFolder(folder);
                result.volumesHoldItems =
                    result.volumesHoldItems || trashFolderHoldsVisibleItems(folder);
            }
        }
        return result;
    };
    Emptied emptied;
    try {
        emptied = co_await platform::runOffMain(*self->worker_, work);
    } catch (...) {
        self->emptying_ = false;
        throw;
    }
    self->emptying_ = false;
    self->volumesHoldItems_ = emptied.volumesHoldItems;
    if (emptied.removed > 0) {
        self->sounds_->playEmptyTrash();
        self->notify();
    }
}

void LiveTrashService::open() {
    openTask_ = platform::spawn(*executor_, &LiveTrashService::openOn, shared_from_this());
}

platform::Task<void> LiveTrashService::openOn(std::shared_ptr<LiveTrashService> self) {
    if (self->setup_.trashLocationOpens && co_await self->opener_->openURI("trash:///")) {
        co_return;
    }
    if (!self->setup_.homeTrash) {
        platform::debugLog("trash not opened: no home trash folder");
        if (self->setup_.openRefused) {
            self->setup_.openRefused("");
        }
        co_return;
    }
    // A trash nothing was ever moved to has no folder yet; the file manager is shown it empty.
    auto make = [files = (std::filesystem::path(*self->setup_.homeTrash) / "files").string()] {
        std::error_code error;
        std::filesystem::create_directories(files, error);
        return files;
    };
    const std::string files = co_await platform::runOffMain(*self->worker_, make);
    const auto uri = fileURI(files);
    if (!uri || !co_await self->opener_->openURI(*uri)) {
        platform::debugLog([&] { return "trash not opened: no handler took " + files; });
        if (self->setup_.openRefused) {
            self->setup_.openRefused(files);
        }
    }
}

std::shared_ptr<platform::Disposable> LiveTrashService::onChange(std::function<void()> handler) {
    platform::assertMainThread("LiveTrashService.onChange");
    const auto id = nextHandlerId_++;
    handlers_.emplace(id, std::move(handler));
    if (!watch_.isRunning()) {
        lastSignature_.reset();
        watch_.start(*executor_, setup_.watchPeriod, weak_from_this(), setup_.notices,
                     [](std::shared_ptr<LiveTrashService> self) { return watchTick(self); });
        // The first comparison happens now rather than one period later.
        auto first = platform::spawn(*executor_, &LiveTrashService::watchTick, shared_from_this());
        first.detach();
    }
    return platform::makeRegistryToken<LiveTrashService>(
        weak_from_this(), [id](LiveTrashService& service) { service.removeHandler(id); });
}

void LiveTrashService::removeHandler(std::uint64_t id) {
    handlers_.erase(id);
    if (handlers_.empty()) {
        watch_.stop();
    }
}

void LiveTrashService::notify() {
    // A handler may subscribe or dispose while it runs.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) {
        handler();
    }
}

platform::Task<void> LiveTrashService::watchTick(std::shared_ptr<LiveTrashService> self) {
    auto scan = [home = self->setup_.homeTrash, volumes = self->setup_.volumeTrashFolders] {
        Scan result;
        if (home) {
            result.signature = trashFolderSignature(*home);
        }
        if (volumes) {
            for (const auto& folder : volumes()) {
                result.signature += '\n' + trashFolderSignature(folder);
                result.volumesHoldItems =
                    result.volumesHoldItems || trashFolderHoldsVisibleItems(folder);
            }
        }
        return result;
    };
    const Scan seen = co_await platform::runOffMain(*self->worker_, scan);
    const bool volumesChanged = seen.volumesHoldItems != self->volumesHoldItems_;
    self->volumesHoldItems_ = seen.volumesHoldItems;
    const bool changed = self->lastSignature_ && *self->lastSignature_ != seen.signature;
    self->lastSignature_ = seen.signature;
    if ((changed || volumesChanged) && self->watch_.isRunning()) {
        self->notify();
    }
}

} // namespace vorlane
