// Icons by name as the freedesktop icon lookup finds them: the desktop's theme,
// the themes it inherits from, then hicolor, then the unthemed icons; and the desktop's theme
// name, from its XSETTINGS, its GTK settings files or the toolkit's default.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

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

    bool operator==(const IconThemeIndex&) const = default;
};

// The index a theme's index.theme text declares; absent when it is no icon theme's index (no
// "Icon Theme" group). Directories without a valid Size, and those whose name leads out of the
// theme's folder (absolute, or climbing with ".."), are left out; sizes, thresholds and scales
// are held within bounds no icon comes near.
std::optional<IconThemeIndex> parseIconThemeIndex(std::string_view text, std::string folderName);

// One icon a theme offers: its name and the context of the folder it was first found in.
struct ThemeIconName {
    std::string name;
    std::string context;

    bool operator==(const ThemeIconName&) const = default;
};

// The lookup over one theme and the folders themes live in. Safe from any thread.
class IconThemeLookup {
public:
    // `baseFolders` hold themes and, loose, the unthemed icons; searched in order (a theme's
    // folders may be spread over several).
    IconThemeLookup(std::string themeName, std::vector<std::string> baseFolders);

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

    std::string themeName_;
    std::vector<std::string> baseFolders_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::optional<IconThemeIndex>> indexes_;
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
