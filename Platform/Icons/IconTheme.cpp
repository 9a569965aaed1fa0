// The icon theme lookup: theme indexes read with GLib's key-file reader, icons found in the
// freedesktop order through the kept listings and caches of the themes' folders, the theme
// name from its settings.
#include "Platform/Icons/IconTheme.h"

#include "Platform/Icons/IconThemeFiles.h"
#include "Platform/Logging/NoticeLog.h"
#include "Platform/Logging/RefusalLog.h"

#include <glib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

namespace vorlane::platform {
namespace {

constexpr std::uintmax_t largestIndexBytes = 4 * 1024 * 1024;
// The sizes and scales an index gives are held to these: far beyond any icon drawn, and small
// enough that no sum or product of them overflows.
constexpr int largestIconSize = 1 << 16;
constexpr int largestIconScale = 64;
constexpr std::string_view themeGroup = "Icon Theme";
constexpr std::string_view fallbackTheme = "hicolor";
constexpr std::string_view toolkitDefaultTheme = "Adwaita";
// The file name endings of each format, in the order a lookup prefers them.
constexpr std::pair<unsigned, std::string_view> themedExtensions[] = {
    {iconFormatPng, ".png"}, {iconFormatSvg, ".svg"}, {iconFormatXpm, ".xpm"}};
// Enough answers for every icon a crowded bar and its menus ask for; past it they start afresh.
constexpr std::size_t largestAnswerCount = 4096;

// The first of the formats' endings a lookup prefers; empty for none.
std::string_view preferredExtension(unsigned formats) {
    for (const auto& [format, extension] : themedExtensions) {
        if (formats & format) {
            return extension;
        }
    }
    return {};
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> readSmallFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    if (size > largestIndexBytes) {
        noticeRefusal(path, std::to_string(size) + " bytes, more than the " +
                                std::to_string(largestIndexBytes) +
                                " an icon theme file is read at");
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A name is looked up as a file name: one path component, no way out of the folders.
bool isPlainIconName(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// A folder an index names lies within the theme's own: relative, and never climbing out.
bool staysInTheme(std::string_view folder) {
    if (folder.empty() || folder.front() == '/' || folder.find('\0') != std::string_view::npos) {
        return false;
    }
    while (!folder.empty()) {
        const auto slash = folder.find('/');
        if (folder.substr(0, slash) == "..") {
            return false;
        }
        folder = slash == std::string_view::npos ? std::string_view() : folder.substr(slash + 1);
    }
    return true;
}

// A theme name names a folder among the base folders, no more.
bool isPlainThemeName(std::string_view name) {
    return isPlainIconName(name);
}

// The lines of the groups `wanted` keeps, with every line before the first group: the other
// groups are dropped unread, so the key-file reader never holds an index's folders past the
// bound. A group starts at a line whose first non-blank character is '[' and names the text up
// to its last ']', as the key-file reader reads it.
template <typename Wanted> std::string keptGroups(std::string_view text, const Wanted& wanted) {
    std::string kept;
    bool keeping = true;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string_view body = line;
        while (!body.empty() && g_ascii_isspace(body.front())) {
            body.remove_prefix(1);
        }
        if (!body.empty() && body.front() == '[') {
            if (const auto close = body.rfind(']'); close != std::string_view::npos) {
                keeping = wanted(body.substr(1, close - 1));
            }
        }
        if (keeping) {
            kept.append(line);
            kept.push_back('\n');
        }
    }
    return kept;
}

struct KeyFile {
    GKeyFile* file = g_key_file_new();
    KeyFile() { g_key_file_set_list_separator(file, ','); }
    ~KeyFile() { g_key_file_free(file); }
    KeyFile(const KeyFile&) = delete;
    KeyFile& operator=(const KeyFile&) = delete;

    std::optional<std::string> string(const char* group, const char* key) const {
        gchar* value = g_key_file_get_string(file, group, key, nullptr);
        if (!value) {
            return std::nullopt;
        }
        std::string text(value);
        g_free(value);
        return text;
    }
    std::vector<std::string> list(const char* group, const char* key) const {
        std::vector<std::string> values;
        gsize length = 0;
        gchar** items = g_key_file_get_string_list(file, group, key, &length, nullptr);
        if (!items) {
            return values;
        }
        for (gsize i = 0; i < length; ++i) {
            std::string item(items[i]);
            item.erase(0, item.find_first_not_of(" \t"));
            item.erase(item.find_last_not_of(" \t") + 1);
            if (!item.empty()) {
                values.push_back(std::move(item));
            }
        }
        g_strfreev(items);
        return values;
    }
    std::optional<int> integer(const char* group, const char* key) const {
        GError* error = nullptr;
        const gint value = g_key_file_get_integer(file, group, key, &error);
        if (error) {
            g_error_free(error);
            return std::nullopt;
        }
        return value;
    }
};

std::optional<std::string> environmentFolder(const char* name) {
    const char* value = std::getenv(name);
    if (value && *value == '/') {
        return std::string(value);
    }
    return std::nullopt;
}

std::optional<std::string> homeFolder() {
    return environmentFolder("HOME");
}

// hicolor's folders as the freedesktop layout has them, for a desktop whose hicolor lost
// its index: the sizes applications install into, each for the usual contexts.
IconThemeIndex standardHicolor() {
    IconThemeIndex index;
    index.name = std::string(fallbackTheme);
    index.displayName = "Hicolor";
    const char* const contexts[] = {"apps",    "mimetypes",  "places", "devices",
                                    "actions", "categories", "status", "emblems"};
    for (const int size : {48, 16, 22, 24, 32, 64, 96, 128, 256, 512}) {
        for (const char* context : contexts) {
            IconThemeDirectory directory;
            directory.path = std::to_string(size) + "x" + std::to_string(size) + "/" + context;
            directory.size = size;
            directory.minSize = size;
            directory.maxSize = size;
            directory.context = context;
            index.directories.push_back(std::move(directory));
        }
    }
    for (const char* context : contexts) {
        IconThemeDirectory directory;
        directory.path = std::string("scalable/") + context;
        directory.type = IconThemeDirectory::Type::scalable;
        directory.size = 128;
        directory.minSize = 1;
        directory.maxSize = 512;
        directory.context = context;
        index.directories.push_back(std::move(directory));
    }
    return index;
}

} // namespace

bool IconThemeDirectory::matchesSize(int wanted, int wantedScale) const {
    if (scale != wantedScale) {
        return false;
    }
    // In 64 bits: a folder's size and threshold are each an int, and so may be their sum.
    const std::int64_t want = wanted;
    switch (type) {
    case Type::fixed:
        return size == wanted;
    case Type::scalable:
        return minSize <= wanted && wanted <= maxSize;
    case Type::threshold:
        return std::int64_t{size} - threshold <= want && want <= std::int64_t{size} + threshold;
    }
    return false;
}

int IconThemeDirectory::sizeDistance(int wanted, int wantedScale) const {
    // In 64 bits, where the product of two ints and the sum of two more always fit.
    const std::int64_t want = std::int64_t{wanted} * wantedScale;
    const std::int64_t own = std::int64_t{size} * scale;
    std::int64_t distance = 0;
    switch (type) {
    case Type::fixed:
        distance = own > want ? own - want : want - own;
        break;
    case Type::scalable:
        if (want < std::int64_t{minSize} * scale) {
            distance = std::int64_t{minSize} * scale - want;
        } else if (want > std::int64_t{maxSize} * scale) {
            distance = want - std::int64_t{maxSize} * scale;
        }
        break;
    case Type::threshold:
        // Measured from the folder's own size: the freedesktop text here mixes in
        // the scalable bounds, which a threshold folder does not have.
        if (want < (std::int64_t{size} - threshold) * scale) {
            distance = own - want;
        } else if (want > (std::int64_t{size} + threshold) * scale) {
            distance = want - own;
        }
        break;
    }
    return static_cast<int>(std::clamp<std::int64_t>(distance, 0, INT_MAX));
}

std::optional<IconThemeIndex> parseIconThemeIndex(std::string_view text, std::string folderName) {
    // First the theme's own group alone, for the folders it names; then that group with the
    // groups of the folders within the bound.
    const auto load = [](KeyFile& keys, const std::string& kept) {
        return g_key_file_load_from_data(keys.file, kept.data(), kept.size(), G_KEY_FILE_NONE,
                                         nullptr) &&
               g_key_file_has_group(keys.file, themeGroup.data());
    };
    std::vector<std::string> folders;
    std::size_t passedOver = 0;
    {
        KeyFile header;
        if (!load(header,
                  keptGroups(text, [](std::string_view group) { return group == themeGroup; }))) {
            return std::nullopt;
        }
        std::set<std::string, std::less<>> seen;
        // Each folder passed over counts once, however often the two lists name it.
        std::set<std::string, std::less<>> passed;
        const auto take = [&](std::vector<std::string> names) {
            for (auto& name : names) {
                if (seen.contains(name)) {
                    continue;
                }
                if (seen.size() == largestThemeFolderCount) {
                    passedOver += passed.insert(std::move(name)).second ? 1 : 0;
                    continue;
                }
                seen.insert(name);
                folders.push_back(std::move(name));
            }
        };
        take(header.list(themeGroup.data(), "Directories"));
        take(header.list(themeGroup.data(), "ScaledDirectories"));
    }
    const std::set<std::string_view> named(folders.begin(), folders.end());
    KeyFile keys;
    if (!load(keys, keptGroups(text, [&](std::string_view group) {
                  return group == themeGroup || named.contains(group);
              }))) {
        return std::nullopt;
    }
    IconThemeIndex index;
    index.name = std::move(folderName);
    index.displayName = keys.string(themeGroup.data(), "Name").value_or(index.name);
    index.inherits = keys.list(themeGroup.data(), "Inherits");
    index.foldersPassedOver = passedOver;
    for (const auto& folder : folders) {
        if (!g_key_file_has_group(keys.file, folder.c_str())) {
            continue;
        }
        const auto given = keys.integer(folder.c_str(), "Size");
        if (!given || *given <= 0 || !staysInTheme(folder)) {
            continue;
        }
        const int size = std::min(*given, largestIconSize);
        const auto within = [&](const char* key, int fallback, int least) {
            return std::clamp(keys.integer(folder.c_str(), key).value_or(fallback), least,
                              largestIconSize);
        };
        IconThemeDirectory directory;
        directory.path = folder;
        directory.size = size;
        directory.scale =
            std::clamp(keys.integer(folder.c_str(), "Scale").value_or(1), 1, largestIconScale);
        directory.context = keys.string(folder.c_str(), "Context").value_or("");
        const std::string type = keys.string(folder.c_str(), "Type").value_or("Threshold");
        directory.type = type == "Fixed"      ? IconThemeDirectory::Type::fixed
                         : type == "Scalable" ? IconThemeDirectory::Type::scalable
                                              : IconThemeDirectory::Type::threshold;
        directory.minSize = within("MinSize", size, 1);
        directory.maxSize = within("MaxSize", size, 1);
        directory.threshold = within("Threshold", 2, 0);
        index.directories.push_back(std::move(directory));
    }
    return index;
}

IconThemeLookup::IconThemeLookup(std::string themeName, std::vector<std::string> baseFolders,
                                 std::shared_ptr<IconThemeFiles> files)
    : themeName_(std::move(themeName)), baseFolders_(std::move(baseFolders)),
      files_(files ? std::move(files) : IconThemeFiles::shared()) {}

IconThemeLookup::~IconThemeLookup() = default;

namespace {

// Says once per index file that its folders past the bound are passed over.
void tellFoldersPassedOver(const std::string& path, const IconThemeIndex& index) {
    static std::mutex mutex;
    static std::set<std::string>* told = new std::set<std::string>();
    {
        const std::lock_guard lock(mutex);
        if (!told->insert(path).second) {
            return;
        }
    }
    noticeLog("icon theme index " + path + " names more than " +
              std::to_string(largestThemeFolderCount) + " folders; the first " +
              std::to_string(largestThemeFolderCount) + " are searched and the other " +
              std::to_string(index.foldersPassedOver) + " passed over");
}

} // namespace

std::optional<IconThemeIndex> IconThemeLookup::index(const std::string& theme) const {
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = indexes_.find(theme); found != indexes_.end()) {
            return found->second;
        }
    }
    std::optional<IconThemeIndex> read;
    if (isPlainThemeName(theme)) {
        // The first base folder holding the theme's index describes it.
        for (const auto& base : baseFolders_) {
            const std::string path = base + "/" + theme + "/index.theme";
            if (const auto text = readSmallFile(path)) {
                read = parseIconThemeIndex(*text, theme);
                if (read) {
                    if (read->foldersPassedOver > 0) {
                        tellFoldersPassedOver(path, *read);
                    }
                    break;
                }
            }
        }
    }
    if (!read && theme == fallbackTheme) {
        read = standardHicolor();
    }
    const std::lock_guard lock(mutex_);
    indexes_.emplace(theme, read);
    return read;
}

std::vector<std::string> IconThemeLookup::searchedThemes() const {
    std::vector<std::string> order;
    std::set<std::string> visited;
    // Depth first through the parents, each theme once (an index may name itself, or a cycle).
    const auto visit = [&](const auto& self, const std::string& theme) -> void {
        if (!visited.insert(theme).second) {
            return;
        }
        const auto found = index(theme);
        if (!found) {
            return;
        }
        order.push_back(theme);
        for (const auto& parent : found->inherits) {
            self(self, parent);
        }
    };
    visit(visit, themeName_);
    visit(visit, std::string(fallbackTheme));
    return order;
}

std::optional<std::string> IconThemeLookup::lookupIn(const IconThemeIndex& theme,
                                                     std::string_view iconName, int size,
                                                     int scale) const {
    // Where the theme's folders hold the icon, base folder by base folder; the order of the
    // folders, then of the base folders, decides between places as good as each other.
    struct Held {
        std::size_t folder;
        std::size_t base;
        unsigned formats;
    };
    std::vector<Held> held;
    for (std::size_t base = 0; base < baseFolders_.size(); ++base) {
        for (const auto& [folder, formats] :
             files_->holding(baseFolders_[base] + "/" + theme.name, theme.directories, iconName)) {
            held.push_back({folder, base, formats});
        }
    }
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) {
        return std::tie(a.folder, a.base) < std::tie(b.folder, b.base);
    });
    const auto pathOf = [&](const Held& place) {
        return baseFolders_[place.base] + "/" + theme.name + "/" +
               theme.directories[place.folder].path + "/" + std::string(iconName) +
               std::string(preferredExtension(place.formats));
    };
    for (const auto& place : held) {
        if (theme.directories[place.folder].matchesSize(size, scale)) {
            return pathOf(place);
        }
    }
    const Held* closest = nullptr;
    int closestDistance = INT_MAX;
    for (const auto& place : held) {
        const int distance = theme.directories[place.folder].sizeDistance(size, scale);
        if (distance < closestDistance) {
            closest = &place;
            closestDistance = distance;
        }
    }
    if (!closest) {
        return std::nullopt;
    }
    return pathOf(*closest);
}

std::optional<std::string> IconThemeLookup::unthemed(std::string_view iconName) const {
    for (const auto& folder : baseFolders_) {
        if (const auto extension = preferredExtension(files_->formatsIn(folder, iconName));
            !extension.empty()) {
            return folder + "/" + std::string(iconName) + std::string(extension);
        }
    }
    return std::nullopt;
}

std::optional<std::string> IconThemeLookup::search(std::string_view iconName, int size,
                                                   int scale) const {
    for (const auto& theme : searchedThemes()) {
        if (const auto found = index(theme)) {
            if (auto path = lookupIn(*found, iconName, size, scale)) {
                return path;
            }
        }
    }
    return unthemed(iconName);
}

std::optional<std::string> IconThemeLookup::find(std::string_view iconName, int size,
                                                 int scale) const {
    if (!isPlainIconName(iconName)) {
        return std::nullopt;
    }
    size = std::max(1, size);
    scale = std::max(1, scale);
    // An answer, a miss too, stands while nothing it was worked out from may have changed.
    const auto generation = files_->generation();
    const auto now = files_->clock().now();
    const auto key = std::make_tuple(std::string(iconName), size, scale);
    {
        const std::lock_guard lock(mutex_);
        if (const auto kept = answers_.find(key); kept != answers_.end() &&
                                                  kept->second.generation == generation &&
                                                  IconThemeFiles::fresh(kept->second.at, now)) {
            return kept->second.path;
        }
    }
    auto path = search(iconName, size, scale);
    const std::lock_guard lock(mutex_);
    if (answers_.size() >= largestAnswerCount) {
        answers_.clear();
    }
    answers_[key] = Answer{path, generation, now};
    return path;
}

std::vector<ThemeIconName> IconThemeLookup::iconNames() const {
    std::map<std::string, std::string> names;
    for (const auto& theme : searchedThemes()) {
        const auto found = index(theme);
        if (!found) {
            continue;
        }
        std::vector<std::vector<std::set<std::string>>> byBase;
        for (const auto& base : baseFolders_) {
            byBase.push_back(files_->namesIn(base + "/" + theme, found->directories));
        }
        for (std::size_t folder = 0; folder < found->directories.size(); ++folder) {
            for (const auto& inBase : byBase) {
                for (const auto& name : inBase[folder]) {
                    names.emplace(name, found->directories[folder].context);
                }
            }
        }
    }
    std::vector<ThemeIconName> result;
    result.reserve(names.size());
    for (auto& [name, context] : names) {
        result.push_back({name, std::move(context)});
    }
    return result;
}

std::vector<std::string> splitSearchPaths(const char* value, const char* fallback) {
    const std::string text = value && *value ? value : fallback;
    std::vector<std::string> paths;
    std::stringstream stream(text);
    std::string item;
    while (std::getline(stream, item, ':')) {
        if (!item.empty() && item.front() == '/') {
            paths.push_back(item);
        }
    }
    return paths;
}

std::vector<std::string> iconThemeBaseFolders() {
    std::vector<std::string> folders;
    if (const auto home = homeFolder()) {
        folders.push_back(*home + "/.icons");
    }
    if (const auto dataHome = environmentFolder("XDG_DATA_HOME")) {
        folders.push_back(*dataHome + "/icons");
    } else if (const auto home = homeFolder()) {
        folders.push_back(*home + "/.local/share/icons");
    }
    for (const auto& folder :
         splitSearchPaths(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) {
        folders.push_back(folder + "/icons");
    }
    folders.emplace_back("/usr/share/pixmaps");
    return folders;
}

std::vector<std::string> gtkSettingsFiles() {
    std::vector<std::string> configFolders;
    if (const auto configHome = environmentFolder("XDG_CONFIG_HOME")) {
        configFolders.push_back(*configHome);
    } else if (const auto home = homeFolder()) {
        configFolders.push_back(*home + "/.config");
    }
    for (auto& folder : splitSearchPaths(std::getenv("XDG_CONFIG_DIRS"), "/etc/xdg")) {
        configFolders.push_back(std::move(folder));
    }
    std::vector<std::string> files;
    for (const auto& folder : configFolders) {
        files.push_back(folder + "/gtk-4.0/settings.ini");
        files.push_back(folder + "/gtk-3.0/settings.ini");
    }
    // GTK's own system-wide settings file.
    files.emplace_back("/etc/gtk-3.0/settings.ini");
    return files;
}

std::optional<std::string> gtkIconThemeName(std::string_view settingsText) {
    KeyFile keys;
    if (!g_key_file_load_from_data(keys.file, settingsText.data(), settingsText.size(),
                                   G_KEY_FILE_NONE, nullptr)) {
        return std::nullopt;
    }
    auto name = keys.string("Settings", "gtk-icon-theme-name");
    if (!name || name->empty()) {
        return std::nullopt;
    }
    return name;
}

std::string desktopIconThemeName(const std::optional<std::string>& xsettingsName,
                                 const std::vector<std::string>& gtkFiles,
                                 const std::vector<std::string>& baseFolders) {
    if (xsettingsName && isPlainThemeName(*xsettingsName)) {
        return *xsettingsName;
    }
    for (const auto& file : gtkFiles) {
        if (const auto text = readSmallFile(file)) {
            if (auto name = gtkIconThemeName(*text); name && isPlainThemeName(*name)) {
                return *name;
            }
        }
    }
    for (const auto& base : baseFolders) {
        if (isRegularFile(base + "/" + std::string(toolkitDefaultTheme) + "/index.theme")) {
            return std::string(toolkitDefaultTheme);
        }
    }
    return std::string(fallbackTheme);
}

namespace {

struct DesktopTheme {
    std::mutex mutex;
    std::optional<std::string> setting;
    std::shared_ptr<const IconThemeLookup> lookup;
};

DesktopTheme& desktopTheme() {
    static DesktopTheme* theme = new DesktopTheme();
    return *theme;
}

} // namespace

void setDesktopIconThemeSetting(std::optional<std::string> xsettingsName) {
    auto& theme = desktopTheme();
    const std::lock_guard lock(theme.mutex);
    theme.setting = std::move(xsettingsName);
    theme.lookup.reset();
}

std::shared_ptr<const IconThemeLookup> desktopIconTheme() {
    auto& theme = desktopTheme();
    const std::lock_guard lock(theme.mutex);
    // Made again when the environment names other folders (a test's scratch desktop).
    auto bases = iconThemeBaseFolders();
    if (!theme.lookup || theme.lookup->baseFolders() != bases) {
        std::string name = desktopIconThemeName(theme.setting, gtkSettingsFiles(), bases);
        theme.lookup = std::make_shared<const IconThemeLookup>(std::move(name), std::move(bases));
    }
    return theme.lookup;
}

} // namespace vorlane::platform
