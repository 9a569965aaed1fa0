// Turns the tokens of host images into pictures: the trash, the icons of files, folders and
// volumes, and application icons by application identifier.
#pragma once

#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Images.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class InstalledApplicationIndex;

namespace platform {
class Workspace;
struct RunningApplication;
} // namespace platform

// Where the provider's pictures come from.
class HostImageSources {
public:
    virtual ~HostImageSources() = default;
    virtual std::optional<platform::Image> namedImage(platform::NamedImage name) const = 0;
    // The desktop's icon for a file, folder or volume path; none when it has none.
    virtual std::optional<platform::Image> pathIcon(const std::string& path) const = 0;
    // The icon a running application shows itself, found by its identifier.
    virtual std::optional<platform::Image>
    runningApplicationIcon(const std::string& bundleID) const = 0;
    // The installed application's icon as far as it is already loaded; never loads one.
    virtual std::optional<platform::Image>
    installedApplicationIcon(const std::string& bundleID) const = 0;
};

// The live desktop's: the trash from the icon theme, application icons from the installed
// application index (decoded once per icon file). A running application on X11 shows the icon of
// its desktop entry: when the index has not looked it up yet, the lookup is started (off the main
// thread) and the index's change callback tells when the icon is there. One whose entry names no
// icon of the theme (or that has no entry) shows the icon its windows carry, read once. A path
// shows the icon theme's icon for its type, else a drawn document or folder, read once.
class LiveHostImageSources final : public HostImageSources {
public:
    LiveHostImageSources(std::shared_ptr<InstalledApplicationIndex> installedApplications,
                         std::shared_ptr<platform::Workspace> workspace, double pointSize,
                         double scale);

    std::optional<platform::Image> namedImage(platform::NamedImage name) const override;
    std::optional<platform::Image> pathIcon(const std::string& path) const override;
    std::optional<platform::Image>
    runningApplicationIcon(const std::string& bundleID) const override;
    std::optional<platform::Image>
    installedApplicationIcon(const std::string& bundleID) const override;

private:
    std::optional<platform::Image> decodedIcon(const std::string& bundleID) const;
    // The icon the application's windows carry, for one the icon theme does not know.
    std::optional<platform::Image>
    windowIcon(const std::string& bundleID,
               const std::vector<platform::RunningApplication>& running) const;

    std::shared_ptr<InstalledApplicationIndex> installedApplications_;
    std::shared_ptr<platform::Workspace> workspace_;
    double pointSize_;
    double scale_;
    // Decoded icons by file path; a file that cannot be read is remembered as none.
    mutable std::map<std::string, std::optional<platform::Image>> decoded_;
    // Window icons by application identifier.
    mutable std::map<std::string, std::optional<platform::Image>> windowIcons_;
    static constexpr std::size_t pathIconCacheLimit = 256;
    // Path icons by path.
    mutable std::map<std::string, platform::Image> pathIcons_;
};

// Main thread only.
class HostImageProvider final {
public:
    static constexpr std::string_view trashEmptyKey = "trash:empty";
    static constexpr std::string_view trashFullKey = "trash:full";
    static constexpr std::string_view documentIconPrefix = "document-icon:";
    static constexpr std::string_view folderIconPrefix = "folder-icon:";
    static constexpr std::string_view volumeIconPrefix = "volume-icon:";

    explicit HostImageProvider(std::shared_ptr<const HostImageSources> sources);

    // The first rule that gives a picture: the trash for its two exact keys; a path's icon for a
    // key of one of the three path kinds with a path; the running application whose identifier is
    // the whole key; the installed application's loaded icon for the whole key.
    std::optional<platform::Image> image(const std::string& key) const;

    // Whether the key names an application rather than the trash or a path: only such items are
    // drawn with a stand-in while their icon is still being loaded.
    static bool namesApplication(std::string_view key);

private:
    std::shared_ptr<const HostImageSources> sources_;
};

} // namespace vorlane
