// Desktop entries found in the applications folders (read and launched through the shared
// reader), icons found in the icon theme folders, and the folders watched for changes.
#include "Platform/Applications/DesktopEntryDirectory.h"

#include "Platform/Scheduling/FolderWatch.h"

#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Icons/IconTheme.h"
#include "Platform/Lifetime/GObjectPointer.h"

#include <gio/gio.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <utility>

namespace vorlane::platform {
namespace {

// An icon larger than this is no icon a bar would draw.
constexpr std::uintmax_t maximumIconBytes = 4 * 1024 * 1024;
// The size an application's icon is looked up at: the bar's items at twice their usual scale.
constexpr int preferredIconSize = 48;

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string baseName(const std::string& path) {
    return withoutDesktopSuffix(std::filesystem::path(path).filename().string());
}

std::optional<ApplicationIcon> readIcon(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > maximumIconBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    ApplicationIcon icon;
    icon.path = path;
    icon.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (icon.data.size() != size) {
        return std::nullopt;
    }
    return icon;
}

// Icon names are looked up as file names: one path component, no way out of the folders.
bool isValidIconName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos;
}

} // namespace

// The watch of the applications folders, made with the first observer, and the observers.
struct DesktopEntryDirectory::Monitors {
    std::shared_ptr<Disposable> watch;
    std::map<std::uint64_t, std::function<void()>> handlers;
    std::uint64_t nextHandler = 1;

    void changed() {
        std::vector<std::function<void()>> calls;
        for (const auto& [id, handler] : handlers) {
            calls.push_back(handler);
        }
        for (const auto& call : calls) {
            call();
        }
    }
};

std::shared_ptr<DesktopEntryDirectory>
DesktopEntryDirectory::create(std::vector<std::string> applicationFolders,
                              std::vector<std::string> iconFolders) {
    return std::shared_ptr<DesktopEntryDirectory>(
        new DesktopEntryDirectory(std::move(applicationFolders), std::move(iconFolders)));
}

std::shared_ptr<DesktopEntryDirectory> DesktopEntryDirectory::fromEnvironment() {
    std::vector<std::string> dataFolders;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/') {
        dataFolders.emplace_back(dataHome);
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        dataFolders.push_back(std::string(home) + "/.local/share");
    }
    for (auto& folder :
         splitSearchPaths(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) {
        dataFolders.push_back(std::move(folder));
    }
    std::vector<std::string> applications;
    for (const auto& folder : dataFolders) {
        applications.push_back(folder + "/applications");
    }
    return create(std::move(applications), iconThemeBaseFolders());
}

DesktopEntryDirectory::DesktopEntryDirectory(std::vector<std::string> applicationFolders,
                                             std::vector<std::string> iconFolders)
    : applicationFolders_(std::move(applicationFolders)), iconFolders_(std::move(iconFolders)),
      monitors_(std::make_unique<Monitors>()),
      running_(std::make_shared<std::atomic<std::size_t>>(0)) {}

std::size_t DesktopEntryDirectory::runningLaunches() const {
    return running_->load();
}

DesktopEntryDirectory::~DesktopEntryDirectory() {
    if (monitors_->watch) {
        monitors_->watch->dispose();
    }
}

std::optional<std::string>
DesktopEntryDirectory::entryPath(const std::string& applicationID) const {
    if (!isValidApplicationID(applicationID)) {
        return std::nullopt;
    }
    const std::string id = desktopFileID(applicationID);
    // A desktop-file id "vendor-name.desktop" may also lie at "vendor/name.desktop".
    std::vector<std::string> relative = {id};
    for (std::size_t at = id.find('-'); at != std::string::npos; at = id.find('-', at + 1)) {
        relative.push_back(id.substr(0, at) + "/" + id.substr(at + 1));
    }
    for (const auto& folder : applicationFolders_) {
        for (const auto& candidate : relative) {
            const std::string path = folder + "/" + candidate;
            if (isRegularFile(path)) {
                return path;
            }
        }
    }
    return std::nullopt;
}

std::optional<ApplicationIcon> DesktopEntryDirectory::loadIcon(const std::string& iconName) const {
    if (!iconName.empty() && iconName.front() == '/') {
        return readIcon(iconName);
    }
    if (!isValidIconName(iconName)) {
        return std::nullopt;
    }
    // The desktop's theme, looked up in this directory's own icon folders.
    const auto desktop = desktopIconTheme();
    std::shared_ptr<const IconThemeLookup> lookup = desktop;
    if (desktop->baseFolders() != iconFolders_) {
        const std::lock_guard lock(iconLookupMutex_);
        if (!iconLookup_ || iconLookup_->themeName() != desktop->themeName()) {
            iconLookup_ =
                std::make_shared<const IconThemeLookup>(desktop->themeName(), iconFolders_);
        }
        lookup = iconLookup_;
    }
    if (const auto path = lookup->find(iconName, preferredIconSize)) {
        return readIcon(*path);
    }
    return std::nullopt;
}

std::vector<ApplicationAction>
DesktopEntryDirectory::actions(const std::string& applicationID) const {
    std::vector<ApplicationAction> result;
    const auto path = entryPath(applicationID);
    if (!path) {
        return result;
    }
    for (auto& action : readDesktopEntryActions(*path)) {
        result.push_back(ApplicationAction{std::move(action.id), std::move(action.name)});
    }
    return result;
}

std::optional<InstalledApplicationEntry>
DesktopEntryDirectory::lookup(const std::string& applicationID) const {
    const auto path = entryPath(applicationID);
    if (!path) {
        return std::nullopt;
    }
    const auto read = readDesktopEntryFile(*path);
    if (!read || read->hidden) {
        return std::nullopt;
    }
    InstalledApplicationEntry entry;
    entry.location = *path;
    entry.name = !read->name.empty() ? read->name : baseName(*path);
    for (const auto& name : read->iconNames) {
        if (entry.icon) {
            break;
        }
        entry.icon = loadIcon(name);
    }
    if (!read->iconFile.empty()) {
        entry.icon = readIcon(read->iconFile);
    }
    return entry;
}

LaunchResult DesktopEntryDirectory::launch(const std::string& applicationID) {
    LaunchResult result;
    const auto path = entryPath(applicationID);
    DesktopEntryLaunchRequest request;
    // Our child to reap, so its number stays meaningful while it runs.
    request.watchedChildren = running_;
    const auto launched =
        path ? launchDesktopEntryFile(*path, request) : DesktopEntryLaunch{.notFound = true};
    if (launched.notFound) {
        result.notFound = true;
        result.error = "no installed application has the identifier " + applicationID;
        return result;
    }
    if (!launched.started) {
        result.error = launched.error;
        return result;
    }
    result.started = true;
    if (launched.pid && *launched.pid > 0) {
        result.pid = *launched.pid;
    }
    return result;
}

LaunchResult DesktopEntryDirectory::launchCommandLine(const std::vector<std::string>& arguments) {
    DesktopEntryLaunchRequest request;
    request.watchedChildren = running_;
    const auto launched = platform::launchCommandLine(arguments, request);
    LaunchResult result;
    result.started = launched.started;
    result.pid = launched.pid;
    result.error = launched.error;
    return result;
}

std::shared_ptr<Disposable> DesktopEntryDirectory::observeChanges(std::function<void()> handler) {
    if (!monitors_->watch) {
        // The folders are watched from above, so one made after the first observer (a user's
        // first installed application) is heard too, and a missing one costs no polling.
        monitors_->watch = watchFolders(applicationFolders_,
                                        [monitors = monitors_.get()] { monitors->changed(); });
    }
    const std::uint64_t id = monitors_->nextHandler++;
    monitors_->handlers.emplace(id, std::move(handler));
    return makeRegistryToken<DesktopEntryDirectory>(
        weak_from_this(),
        [id](DesktopEntryDirectory& directory) { directory.monitors_->handlers.erase(id); });
}

} // namespace vorlane::platform
