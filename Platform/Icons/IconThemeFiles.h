// What the folders of icon themes hold, as the lookups ask it: a theme folder's own
// icon-theme.cache where it is there and newer than the folders it covers, else one listing
// of each folder. Every answer is kept until the file or folder it came from changes; whether
// it changed is looked at again at most once per recheck interval, so a lookup costs no
// system call per folder. Shared by every lookup of the process, whichever theme it starts from.
#pragma once

#include "Platform/Icons/IconTheme.h"
#include "Platform/Icons/IconThemeCache.h"
#include "Platform/Scheduling/Clock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

class IconThemeFiles {
public:
    // Long enough that a burst of lookups (a start, a menu of file icons) looks at each folder
    // once; short enough that an icon installed while the bar runs shows within moments.
    static constexpr Duration recheckInterval = std::chrono::seconds(5);

    explicit IconThemeFiles(const Clock& clock);
    IconThemeFiles(const IconThemeFiles&) = delete;
    IconThemeFiles& operator=(const IconThemeFiles&) = delete;

    // The process's, on the system clock.
    static std::shared_ptr<IconThemeFiles> shared();

    const Clock& clock() const { return clock_; }

    // The folders among `folders` (a theme's, relative to `themeFolder`, the theme's folder in
    // one base folder) that hold an icon of that name: each one's index in `folders` and the
    // icon's formats there, in the order of `folders`.
    std::vector<std::pair<std::size_t, unsigned>>
    holding(const std::string& themeFolder, const std::vector<IconThemeDirectory>& folders,
            std::string_view name);
    // Every icon name in each of `folders` (relative to `themeFolder`), by index in `folders`.
    std::vector<std::set<std::string>> namesIn(const std::string& themeFolder,
                                               const std::vector<IconThemeDirectory>& folders);
    // The formats of the loose icon of that name in `folder` itself (an unthemed icon).
    unsigned formatsIn(const std::string& folder, std::string_view name);

    // Counts every change seen in a folder or cache since the start: an answer worked out from
    // these files stays right while it stays the same and no recheck is due.
    std::uint64_t generation() const;
    // Whether what was looked at `checked` may be taken as it is at `now`.
    static bool fresh(MonotonicInstant checked, MonotonicInstant now);

private:
    struct Stamp {
        bool exists = false;
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        std::uint64_t inode = 0;
        std::int64_t length = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Listing {
        Stamp stamp;
        // Icon name to the formats of its files here.
        std::map<std::string, unsigned, std::less<>> icons;
        MonotonicInstant checked;
    };
    struct Cache {
        // The cache file's stamp, then the theme folder's and each folder the cache covers,
        // as they were when it was last found current.
        std::vector<Stamp> stamps;
        // The cache file as last read (null when damaged), and the same while it is current.
        std::shared_ptr<const IconThemeCache> parsed;
        std::shared_ptr<const IconThemeCache> cache;
        MonotonicInstant checked;
    };

    // The kept listing of a folder, listed again if it changed. Called with the lock held.
    const Listing& listing(const std::string& folder, MonotonicInstant now);
    // The theme folder's cache while it is current; null when there is none, or it is stale or
    // damaged. Called with the lock held.
    std::shared_ptr<const IconThemeCache> cache(const std::string& themeFolder,
                                                MonotonicInstant now);

    const Clock& clock_;
    mutable std::mutex mutex_;
    std::map<std::string, Listing, std::less<>> listings_;
    std::map<std::string, Cache, std::less<>> caches_;
    std::uint64_t generation_ = 0;
};

} // namespace vorlane::platform
