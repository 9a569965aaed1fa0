// Icons by name as the freedesktop icon lookup finds them: the desktop's theme,
// the themes it inherits from, then hicolor, then the unthemed icons; and the desktop's theme
// name, from its XSETTINGS, its GTK settings files or the toolkit's default.
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vorlane::platform {

class IconThemeFiles;

// The most folders one theme's index may name (Directories and ScaledDirectories together, each
// name once). The largest indexes installed (hicolor's, with every size and scale it knows) name
// under 700, so this leaves room for any real theme, while an index naming more costs a lookup
// no more than this many folders.
inline constexpr std::size_t largestThemeFolderCount = 4096;

// One folder of a theme, as its index describes it.
struct IconThemeDirectory {
    enum class Type { fixed, scalable, threshold };

    // Relative to the theme's folder ("48x48/apps").
    std::string path;
    Type type = Type::threshold;
    int size = 0;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;
    int scale = 1;
    std::string context;

    bool operator==(const IconThemeDirectory&) const = default;

    // Whether an icon of this folder is drawn at `size` pixels of `scale` as it is.
    bool matchesSize(int size, int scale) const;
    // How far this folder's icons are from that size, in device pixels.
    int sizeDistance(int size, int scale) const;
};

// A theme's index.theme. hicolor, the theme every lookup ends in, is read with its standard
// folders where no base folder holds its index.
struct IconThemeIndex {
    // The theme's folder name, which names it for lookups.
    std::string name;
    // Its Name entry.
    std::string displayName;
    std::vector<std::string> inherits;
    std::vector<IconThemeDirectory> directories;
    // The folder names past largestThemeFolderCount, left out.
    std::size_t foldersPassedOver = 0;

    bool operator==(const IconThemeIndex&) const = default;
};

// The index a theme's index.theme text declares; absent when it is no icon theme's index (no
// "Icon Theme" group). Directories without a valid Size, and those whose name leads out of the
// theme's folder (absolute, or climbing with ".."), are left out, as are the names past
// largestThemeFolderCount (counted in foldersPassedOver), whose groups are never parsed; sizes,
// thresholds and scales are held within bounds no icon comes near.
std::optional<IconThemeIndex> parseIconThemeIndex(std::string_view text, std::string folderName);

// One icon a theme offers: its name and the context of the folder it was first found in.
struct ThemeIconName {
    std::string name;
    std::string context;

    bool operator==(const ThemeIconName&) const = default;
};

// The lookup over one theme and the folders themes live in. Safe from any thread. What the
// folders hold comes from `files` (the process's unless given), so a lookup looks into no folder
// the kept listings or a current cache answer for; each answer, a miss too, is remembered until
// the folders may have changed.
class IconThemeLookup {
public:
    // `baseFolders` hold themes and, loose, the unthemed icons; searched in order (a theme's
    // folders may be spread over several).
    IconThemeLookup(std::string themeName, std::vector<std::string> baseFolders,
                    std::shared_ptr<IconThemeFiles> files = nullptr);
    ~IconThemeLookup();

    const std::string& themeName() const { return themeName_; }
    const std::vector<std::string>& baseFolders() const { return baseFolders_; }

    // The file of the named icon nearest to `size` pixels at `scale`: from the theme, else its
    // parents (depth first), else hicolor, else the unthemed icons. Absent for a name no theme
    // has, or one that is no plain file name.
    std::optional<std::string> find(std::string_view iconName, int size, int scale = 1) const;
    // The themes searched in order: this one, those it inherits from, hicolor; each once, and
    // only those whose index was found.
    std::vector<std::string> searchedThemes() const;
    // Every icon the searched themes hold, sorted by name, each name once.
    std::vector<ThemeIconName> iconNames() const;

private:
    std::optional<IconThemeIndex> index(const std::string& theme) const;
    std::optional<std::string> lookupIn(const IconThemeIndex& theme, std::string_view iconName,
                                        int size, int scale) const;
    std::optional<std::string> unthemed(std::string_view iconName) const;
    std::optional<std::string> search(std::string_view iconName, int size, int scale) const;

    struct Answer {
        std::optional<std::string> path;
        std::uint64_t generation = 0;
        MonotonicInstant at;
    };

    std::string themeName_;
    std::vector<std::string> baseFolders_;
    std::shared_ptr<IconThemeFiles> files_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::optional<IconThemeIndex>> indexes_;
    mutable std::map<std::tuple<std::string, int, int>, Answer, std::less<>> answers_;
};

// The folders themes live in, in the freedesktop order: $HOME/.icons, then
// "icons" in $XDG_DATA_HOME and each of $XDG_DATA_DIRS (with their defaults), then
// /usr/share/pixmaps.
std::vector<std::string> iconThemeBaseFolders();
// The absolute folders of a colon-separated search path such as $XDG_DATA_DIRS: `value`, else
// `fallback` where it is unset or empty; relative entries are left out.
std::vector<std::string> splitSearchPaths(const char* value, const char* fallback);
// The GTK settings files that may name the icon theme, the user's first.
std::vector<std::string> gtkSettingsFiles();
// The value of gtk-icon-theme-name in a GTK settings file's text; absent when it names none.
std::optional<std::string> gtkIconThemeName(std::string_view settingsText);

// The desktop's theme: the XSETTINGS value when there is one, else the first GTK settings file
// that names one, else the toolkit's default (Adwaita) where a base folder holds it, else hicolor.
std::string desktopIconThemeName(const std::optional<std::string>& xsettingsName,
                                 const std::vector<std::string>& gtkFiles,
                                 const std::vector<std::string>& baseFolders);

// The desktop's XSETTINGS theme name, as the program read it from the display (none: unset).
void setDesktopIconThemeSetting(std::optional<std::string> xsettingsName);
// The lookup of the desktop's theme over the environment's folders, made at the first call and
// again after the setting changes or the environment names other folders.
std::shared_ptr<const IconThemeLookup> desktopIconTheme();

} // namespace vorlane::platform
