// The kept listings and caches of the icon themes' folders.
#include "Platform/Icons/IconThemeFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

namespace vorlane::platform {
namespace {

constexpr std::string_view cacheFileName = "icon-theme.cache";
// Far above any theme's cache (index-only caches of the largest themes are a few MB); a larger
// file is left for the folders' own listings.
constexpr std::int64_t largestCacheBytes = 64 * 1024 * 1024;
// Every folder the bounded indexes of a few themes name in each base folder, with room to spare.
constexpr std::size_t largestKeptListings = 1 << 17;

struct Extension {
    std::string_view text;
    unsigned format;
};
constexpr Extension iconExtensions[] = {
    {".png", iconFormatPng}, {".svg", iconFormatSvg}, {".xpm", iconFormatXpm}};

// The icon name and format of a file's name; no format when it is no icon file.
std::pair<std::string_view, unsigned> iconFile(std::string_view fileName) {
    for (const auto& extension : iconExtensions) {
        if (fileName.size() > extension.text.size() && fileName.ends_with(extension.text)) {
            return {fileName.substr(0, fileName.size() - extension.text.size()), extension.format};
        }
    }
    return {{}, 0};
}

template <typename Stamp> Stamp stampOf(const struct stat& status) {
    Stamp stamp;
    stamp.exists = true;
    stamp.seconds = status.st_mtim.tv_sec;
    stamp.nanoseconds = status.st_mtim.tv_nsec;
    stamp.inode = status.st_ino;
    stamp.length = status.st_size;
    return stamp;
}

template <typename Stamp> Stamp stampAt(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return Stamp{};
    }
    return stampOf<Stamp>(status);
}

std::optional<std::string> readCacheFile(const std::string& path, std::int64_t length) {
    if (length <= 0 || length > largestCacheBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::string bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>{});
    if (static_cast<std::int64_t>(bytes.size()) > largestCacheBytes) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

IconThemeFiles::IconThemeFiles(const Clock& clock) : clock_(clock) {}

std::shared_ptr<IconThemeFiles> IconThemeFiles::shared() {
    static const SystemClock clock;
    static const auto files = std::make_shared<IconThemeFiles>(clock);
    return files;
}

bool IconThemeFiles::fresh(MonotonicInstant checked, MonotonicInstant now) {
    // A clock that went back (another clock's reading) counts as stale too.
    return checked <= now && now - checked < recheckInterval;
}

std::uint64_t IconThemeFiles::generation() const {
    const std::lock_guard lock(mutex_);
    return generation_;
}

const IconThemeFiles::Listing& IconThemeFiles::listing(const std::string& folder,
                                                       MonotonicInstant now) {
    auto kept = listings_.find(folder);
    if (kept != listings_.end()) {
        if (fresh(kept->second.checked, now)) {
            return kept->second;
        }
        if (stampAt<Stamp>(folder) == kept->second.stamp) {
            kept->second.checked = now;
            return kept->second;
        }
        ++generation_;
    } else {
        if (listings_.size() >= largestKeptListings) {
            // Only a process that looks into ever new folders (a fuzzer's) comes here.
            listings_.clear();
            ++generation_;
        }
        kept = listings_.emplace(folder, Listing{}).first;
    }
    Listing listed;
    listed.checked = now;
    // The folder's stamp is read from the open folder, so that the listing is never older
    // than the stamp it is kept under.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status {};
    if (descriptor >= 0 && ::fstat(descriptor, &status) == 0) {
        listed.stamp = stampOf<Stamp>(status);
        if (DIR* entries = ::fdopendir(descriptor)) {
            while (const dirent* entry = ::readdir(entries)) {
                // Links are icons too (themes link one drawing under several names); a folder
                // is not.
                if (entry->d_type == DT_DIR) {
                    continue;
                }
                const auto [name, format] = iconFile(entry->d_name);
                if (format) {
                    auto icon = listed.icons.find(name);
                    if (icon == listed.icons.end()) {
                        icon = listed.icons.emplace(std::string(name), 0).first;
                    }
                    icon->second |= format;
                }
            }
            ::closedir(entries);
        } else {
            ::close(descriptor);
        }
    } else if (descriptor >= 0) {
        ::close(descriptor);
    }
    kept->second = std::move(listed);
    return kept->second;
}

std::shared_ptr<const IconThemeCache> IconThemeFiles::cache(const std::string& themeFolder,
                                                            MonotonicInstant now) {
    auto kept = caches_.find(themeFolder);
    if (kept != caches_.end() && fresh(kept->second.checked, now)) {
        return kept->second.cache;
    }
    const std::string file = themeFolder + "/" + std::string(cacheFileName);
    std::vector<Stamp> stamps{stampAt<Stamp>(file)};
    std::shared_ptr<const IconThemeCache> parsed;
    if (stamps.front().exists) {
        if (kept != caches_.end() && kept->second.stamps.front() == stamps.front()) {
            parsed = kept->second.parsed;
        } else if (auto bytes = readCacheFile(file, stamps.front().length)) {
            if (auto cache = IconThemeCache::read(std::move(*bytes))) {
                parsed = std::make_shared<const IconThemeCache>(std::move(*cache));
            }
        }
    }
    auto read = parsed;
    if (read) {
        // Current while no folder it covers changed after it was written. Compared in whole
        // seconds, as the cache tools leave the theme's folder stamped in the second they
        // wrote the cache (and some file systems keep no finer time).
        stamps.push_back(stampAt<Stamp>(themeFolder));
        for (const auto& folder : read->folders()) {
            stamps.push_back(stampAt<Stamp>(themeFolder + "/" + folder));
        }
        const bool current = std::all_of(stamps.begin() + 1, stamps.end(), [&](const Stamp& s) {
            return s.exists && s.seconds <= stamps.front().seconds;
        });
        if (!current) {
            read.reset();
        }
    }
    if (kept == caches_.end()) {
        kept = caches_.emplace(themeFolder, Cache{}).first;
    } else if (kept->second.cache != read) {
        ++generation_;
    }
    kept->second.stamps = std::move(stamps);
    kept->second.parsed = std::move(parsed);
    kept->second.cache = std::move(read);
    kept->second.checked = now;
    return kept->second.cache;
}

std::vector<std::pair<std::size_t, unsigned>>
IconThemeFiles::holding(const std::string& themeFolder,
                        const std::vector<IconThemeDirectory>& folders, std::string_view name) {
    std::vector<std::pair<std::size_t, unsigned>> found;
    const auto now = clock_.now();
    const std::lock_guard lock(mutex_);
    if (!listing(themeFolder, now).stamp.exists) {
        return found;
    }
    if (const auto current = cache(themeFolder, now)) {
        const auto images = current->find(name);
        if (images.empty()) {
            return found;
        }
        for (std::size_t i = 0; i < folders.size(); ++i) {
            for (const auto& image : images) {
                if (image.folder == folders[i].path) {
                    found.emplace_back(i, image.formats);
                    break;
                }
            }
        }
        return found;
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const auto& listed = listing(themeFolder + "/" + folders[i].path, now);
        if (const auto icon = listed.icons.find(name); icon != listed.icons.end()) {
            found.emplace_back(i, icon->second);
        }
    }
    return found;
}

std::vector<std::set<std::string>>
IconThemeFiles::namesIn(const std::string& themeFolder,
                        const std::vector<IconThemeDirectory>& folders) {
    std::vector<std::set<std::string>> names(folders.size());
    const auto now = clock_.now();
    const std::lock_guard lock(mutex_);
    if (!listing(themeFolder, now).stamp.exists) {
        return names;
    }
    if (const auto current = cache(themeFolder, now)) {
        std::map<std::string_view, std::vector<std::size_t>> positions;
        for (std::size_t i = 0; i < folders.size(); ++i) {
            positions[folders[i].path].push_back(i);
        }
        current->forEachIcon([&](std::string_view name, const CachedIconFolder& image) {
            if (const auto at = positions.find(image.folder); at != positions.end()) {
                for (const auto i : at->second) {
                    names[i].emplace(name);
                }
            }
        });
        return names;
    }
    for (std::size_t i = 0; i < folders.size(); ++i) {
        for (const auto& [name, formats] :
             listing(themeFolder + "/" + folders[i].path, now).icons) {
            names[i].insert(name);
        }
    }
    return names;
}

unsigned IconThemeFiles::formatsIn(const std::string& folder, std::string_view name) {
    const std::lock_guard lock(mutex_);
    const auto& listed = listing(folder, clock_.now());
    const auto icon = listed.icons.find(name);
    return icon == listed.icons.end() ? 0 : icon->second;
}

} // namespace vorlane::platform
