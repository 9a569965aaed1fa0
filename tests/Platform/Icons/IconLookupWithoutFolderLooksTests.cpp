// The icon lookup answered from what the theme's folders were seen to hold: the theme's own
// icon-theme.cache while it is newer than the folders it covers, else one listing of each
// folder, kept until the folder changes, with every answer (a miss too) remembered meanwhile;
// and an index naming more folders than any theme does is read only up to the bound, saying
// once in the log what it passed over. Time is stepped by hand.
#include "Platform/Icons/IconTheme.h"
#include "Platform/Icons/IconThemeCache.h"
#include "Platform/Icons/IconThemeFiles.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The cache tools' image flags.
constexpr std::uint16_t cachedXpm = 1;
constexpr std::uint16_t cachedSvg = 2;
constexpr std::uint16_t cachedPng = 4;

// An icon cache file as the cache tools lay it out (big-endian; header, folder list, name hash,
// entries and their image lists), holding `icons`: each name with the folders (by index into
// `folders`) and flags of its images.
std::string
cacheBytes(const std::vector<std::string>& folders,
           const std::map<std::string, std::vector<std::pair<std::uint16_t, std::uint16_t>>>& icons,
           std::uint32_t buckets = 7) {
    std::string out(12, '\0');
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out[at + i] = static_cast<char>(value >> (24 - 8 * i));
        }
    };
    const auto put16 = [&](std::size_t at, std::uint16_t value) {
        out[at] = static_cast<char>(value >> 8);
        out[at + 1] = static_cast<char>(value);
    };
    const auto grow = [&](std::size_t bytes) {
        const std::size_t at = out.size();
        out.resize(at + bytes, '\0');
        return at;
    };
    const auto text = [&](const std::string& value) {
        const std::size_t at = grow(value.size() + 1);
        out.replace(at, value.size(), value);
        return static_cast<std::uint32_t>(at);
    };
    put16(0, 1);
    put16(2, 0);
    const std::size_t list = grow(4 + 4 * folders.size());
    put32(8, static_cast<std::uint32_t>(list));
    put32(list, static_cast<std::uint32_t>(folders.size()));
    for (std::size_t i = 0; i < folders.size(); ++i) {
        put32(list + 4 + 4 * i, text(folders[i]));
    }
    const std::size_t hash = grow(4 + 4 * buckets);
    put32(4, static_cast<std::uint32_t>(hash));
    put32(hash, buckets);
    for (std::uint32_t i = 0; i < buckets; ++i) {
        put32(hash + 4 + 4 * i, 0xffffffff);
    }
    for (const auto& [name, images] : icons) {
        // The tools' hash: the name's bytes as signed chars, times 31 at each step.
        std::uint32_t h = static_cast<std::uint32_t>(static_cast<signed char>(name[0]));
        for (std::size_t i = 1; i < name.size(); ++i) {
            h = (h << 5) - h + static_cast<std::uint32_t>(static_cast<signed char>(name[i]));
        }
        const std::size_t entry = grow(12);
        const std::size_t bucketAt = hash + 4 + 4 * (h % buckets);
        // The entry goes first in its bucket's chain.
        put32(entry,
              static_cast<std::uint32_t>(static_cast<unsigned char>(out[bucketAt])) << 24 |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(out[bucketAt + 1])) << 16 |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(out[bucketAt + 2])) << 8 |
                  static_cast<std::uint32_t>(static_cast<unsigned char>(out[bucketAt + 3])));
        put32(bucketAt, static_cast<std::uint32_t>(entry));
        put32(entry + 4, text(name));
        const std::size_t imageList = grow(4 + 8 * images.size());
        put32(entry + 8, static_cast<std::uint32_t>(imageList));
        put32(imageList, static_cast<std::uint32_t>(images.size()));
        for (std::size_t i = 0; i < images.size(); ++i) {
            put16(imageList + 4 + 8 * i, images[i].first);
            put16(imageList + 6 + 8 * i, images[i].second);
        }
    }
    return out;
}

class IconLookupWithoutFolderLooksTest : public ::testing::Test {
protected:
    void write(const fs::path& path, const std::string& text = "x") {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Sets the time of a file or folder, `seconds` after the fixture's moment.
    void stamp(const fs::path& path, int seconds) {
        fs::last_write_time(path, moment + std::chrono::seconds(seconds));
    }
    std::string at(const fs::path& path) const { return path.string(); }
    IconThemeLookup lookup(const std::string& theme = "Cached") {
        return IconThemeLookup(theme, {at(base)}, files);
    }
    // Every folder of the theme stamped at the fixture's moment, the cache ten seconds later.
    void stampTheme() {
        for (const auto& entry : fs::recursive_directory_iterator(theme)) {
            if (entry.is_directory()) {
                stamp(entry.path(), 0);
            }
        }
        stamp(theme, 0);
        if (fs::exists(theme / "icon-theme.cache")) {
            stamp(theme / "icon-theme.cache", 10);
        }
    }

    test_support::ScratchFolder scratch{"vorlane-icon-lookup"};
    fs::path base = scratch.path() / "icons";
    fs::path theme = base / "Cached";
    fs::file_time_type moment = fs::file_time_type::clock::now() - std::chrono::hours(1);
    ManualExecutor clock;
    std::shared_ptr<IconThemeFiles> files = std::make_shared<IconThemeFiles>(clock);

    void SetUp() override {
        write(theme / "index.theme",
              "[Icon Theme]\nName=Cached\nDirectories=48x48/apps,16x16/apps\n\n[48x48/apps]\n"
              "Size=48\nType=Fixed\nContext=Applications\n\n[16x16/apps]\nSize=16\nType=Fixed\n"
              "Context=Applications\n");
        // Hicolor, where every lookup ends, empty: the base folder names none.
        write(theme / "48x48/apps/on-disk.png");
        write(theme / "16x16/apps/both.svg");
    }
    // A cache that knows an icon no folder holds ("cache-only") and not the one on disk.
    void writeCache() {
        write(theme / "icon-theme.cache",
              cacheBytes(
                  {"16x16/apps", "48x48/apps"},
                  {{"cache-only", {{1, cachedPng}, {0, cachedXpm}}}, {"both", {{0, cachedSvg}}}}));
    }
};

TEST_F(IconLookupWithoutFolderLooksTest,
       ACurrentCacheAnswersAndAStaleOrMissingOneLeavesItToTheFolders) {
    struct Case {
        std::string label;
        bool cache;
        // Stamped after the cache: none, a folder it covers, the theme's own folder.
        std::optional<fs::path> newer;
        bool answeredByCache;
    };
    const std::vector<Case> cases{
        {"a cache newer than its folders", true, std::nullopt, true},
        {"a cache older than a folder it covers", true, theme / "48x48/apps", false},
        {"a cache older than the theme's folder", true, theme, false},
        {"no cache", false, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove(theme / "icon-theme.cache");
        if (c.cache) {
            writeCache();
        }
        stampTheme();
        if (c.newer) {
            stamp(*c.newer, 20);
        }
        // A fresh set of kept files for each case.
        files = std::make_shared<IconThemeFiles>(clock);
        const auto icons = lookup();
        const auto cacheOnly = icons.find("cache-only", 48);
        const auto onDisk = icons.find("on-disk", 48);
        if (c.answeredByCache) {
            EXPECT_EQ(cacheOnly, at(theme / "48x48/apps/cache-only.png"));
            // At another size: the nearest folder the cache gives, in its format there.
            EXPECT_EQ(icons.find("cache-only", 16), at(theme / "16x16/apps/cache-only.xpm"));
            EXPECT_EQ(onDisk, std::nullopt);
        } else {
            EXPECT_EQ(cacheOnly, std::nullopt);
            EXPECT_EQ(onDisk, at(theme / "48x48/apps/on-disk.png"));
        }
        EXPECT_EQ(icons.find("both", 48), at(theme / "16x16/apps/both.svg"));
        const auto names = icons.iconNames();
        const auto listed = [&](const std::string& name) {
            return std::count(names.begin(), names.end(), ThemeIconName{name, "Applications"});
        };
        EXPECT_EQ(listed("cache-only"), c.answeredByCache ? 1 : 0);
        EXPECT_EQ(listed("on-disk"), c.answeredByCache ? 0 : 1);
        EXPECT_EQ(listed("both"), 1);
    }
}

TEST_F(IconLookupWithoutFolderLooksTest, ADamagedCacheIsNoCache) {
    const std::string whole =
        cacheBytes({"16x16/apps", "48x48/apps"}, {{"cache-only", {{1, cachedPng}}}});
    std::string otherVersion = whole;
    otherVersion[1] = 2;
    std::string folderPastTheList = cacheBytes({"48x48/apps"}, {{"cache-only", {{3, cachedPng}}}});
    struct Case {
        std::string label;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"empty", ""},
        {"cut inside the header", whole.substr(0, 7)},
        {"cut inside the folder list", whole.substr(0, 20)},
        {"cut before the hash", whole.substr(0, whole.find("48x48/apps") + 4)},
        {"another major version", otherVersion},
        {"all ones", std::string(64, '\xff')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(IconThemeCache::read(c.bytes));
        write(theme / "icon-theme.cache", c.bytes);
        stampTheme();
        files = std::make_shared<IconThemeFiles>(clock);
        const auto icons = lookup();
        EXPECT_EQ(icons.find("on-disk", 48), at(theme / "48x48/apps/on-disk.png"));
        EXPECT_EQ(icons.find("cache-only", 48), std::nullopt);
    }
    // A whole file whose image names a folder past the list is read, and that image left out.
    const auto read = IconThemeCache::read(folderPastTheList);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->find("cache-only").empty());
    // An entry whose chain leads back to itself ends the search.
    std::string looped = cacheBytes({"48x48/apps"}, {{"cache-only", {{0, cachedPng}}}}, 1);
    // The last entry: 12 bytes, then its name (11 with its end) and its image list (12).
    const std::size_t entry = looped.size() - 12 - 11 - 12;
    ASSERT_EQ(looped.substr(entry + 12, 10), "cache-only");
    for (int i = 0; i < 4; ++i) {
        looped[entry + i] = static_cast<char>(entry >> (24 - 8 * i));
    }
    const auto loop = IconThemeCache::read(looped);
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->find("cache-only"),
              (std::vector<CachedIconFolder>{{"48x48/apps", iconFormatPng}}));
    EXPECT_TRUE(loop->find("no-such-icon").empty());
}

// A damaged cache whose buckets all lead to one entry, whose next entry is itself: a walk over
// every icon visits that entry once, as it visits each entry of a whole cache once.
TEST_F(IconLookupWithoutFolderLooksTest, AWalkVisitsEachEntryOnceHoweverTheChainsLoop) {
    constexpr std::uint32_t buckets = 64;
    const std::string whole = cacheBytes({"16x16/apps", "48x48/apps"},
                                         {{"cache-only", {{1, cachedPng}, {0, cachedXpm}}},
                                          {"both", {{0, cachedSvg}}},
                                          {"third", {{1, cachedSvg}}}},
                                         buckets);
    std::string looped = cacheBytes({"48x48/apps"}, {{"cache-only", {{0, cachedPng}}}}, buckets);
    const auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            looped[at + i] = static_cast<char>(value >> (24 - 8 * i));
        }
    };
    // The only entry: 12 bytes, then its name (11 with its end) and its image list (12).
    const std::size_t entry = looped.size() - 12 - 11 - 12;
    ASSERT_EQ(looped.substr(entry + 12, 10), "cache-only");
    put32(entry, static_cast<std::uint32_t>(entry));
    // The hash table follows the header (12 bytes) and the folder list (8, then the name's 11).
    const std::size_t hash = 12 + 8 + 11;
    ASSERT_EQ(looped[hash + 3], static_cast<char>(buckets));
    for (std::uint32_t bucket = 0; bucket < buckets; ++bucket) {
        put32(hash + 4 + 4 * bucket, static_cast<std::uint32_t>(entry));
    }
    struct Case {
        std::string label;
        std::string bytes;
        std::multiset<std::pair<std::string, std::string>> visits;
    };
    const std::vector<Case> cases{
        {"a whole cache",
         whole,
         {{"both", "16x16/apps"},
          {"cache-only", "16x16/apps"},
          {"cache-only", "48x48/apps"},
          {"third", "48x48/apps"}}},
        {"every bucket at one entry that loops to itself", looped, {{"cache-only", "48x48/apps"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto cache = IconThemeCache::read(c.bytes);
        ASSERT_TRUE(cache);
        std::multiset<std::pair<std::string, std::string>> visits;
        cache->forEachIcon([&](std::string_view name, const CachedIconFolder& image) {
            visits.emplace(std::string(name), std::string(image.folder));
        });
        EXPECT_EQ(visits, c.visits);
    }
}

TEST_F(IconLookupWithoutFolderLooksTest, AMissIsRememberedAndAChangedFolderIsListedAgain) {
    stampTheme();
    const auto icons = lookup();
    EXPECT_EQ(icons.find("installed-later", 48), std::nullopt);
    EXPECT_EQ(icons.find("on-disk", 48), at(theme / "48x48/apps/on-disk.png"));

    // The folder changes: an icon comes, another goes.
    write(theme / "48x48/apps/installed-later.svg");
    fs::remove(theme / "48x48/apps/on-disk.png");
    stamp(theme / "48x48/apps", 30);
    // Within the recheck interval the kept answers stand, the miss too; another lookup over the
    // same files shares the folder's kept listing.
    clock.advanceBy(IconThemeFiles::recheckInterval - 1ms);
    EXPECT_EQ(icons.find("installed-later", 48), std::nullopt);
    EXPECT_EQ(icons.find("on-disk", 48), at(theme / "48x48/apps/on-disk.png"));
    EXPECT_EQ(lookup().find("installed-later", 48), std::nullopt);

    // Then the folder is looked at again, and listed again as it changed.
    clock.advanceBy(1ms);
    EXPECT_EQ(icons.find("installed-later", 48), at(theme / "48x48/apps/installed-later.svg"));
    EXPECT_EQ(icons.find("on-disk", 48), std::nullopt);

    // A change left at the time it was made (not stamped by hand) is seen the same way.
    write(theme / "16x16/apps/installed-later.png");
    clock.advanceBy(IconThemeFiles::recheckInterval);
    EXPECT_EQ(icons.find("installed-later", 16), at(theme / "16x16/apps/installed-later.png"));
}

TEST_F(IconLookupWithoutFolderLooksTest, AnIndexPastTheFolderBoundIsReadUpToItAndSaysSoOnce) {
    const std::size_t named = largestThemeFolderCount + 3;
    std::string index = "[Icon Theme]\nName=Huge\nDirectories=";
    std::string groups;
    for (std::size_t i = 0; i < named; ++i) {
        const std::string folder = "f" + std::to_string(i);
        index += (i ? "," : "") + folder;
        groups += "\n[" + folder + "]\nSize=48\nType=Fixed\n";
    }
    // A name listed twice counts once, within the bound or past it, in one list or in both.
    const auto past = [&](std::size_t back) { return "f" + std::to_string(named - back); };
    index += ",f0," + past(1) + "\nScaledDirectories=" + past(1) + "," + past(2) + "," + past(2) +
             "\n" + groups;
    const auto read = parseIconThemeIndex(index, "Huge");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->directories.size(), largestThemeFolderCount);
    EXPECT_EQ(read->foldersPassedOver, 3u);
    EXPECT_EQ(read->directories.back().path, "f" + std::to_string(largestThemeFolderCount - 1));

    write(base / "Huge/index.theme", index);
    write(base / "Huge/f0/first.png");
    write(base / "Huge" / ("f" + std::to_string(named - 1)) / "past-the-bound.png");
    std::vector<std::string> lines;
    const auto previous = setDebugLogSink([&](std::string_view line) { lines.emplace_back(line); });
    {
        const auto huge = lookup("Huge");
        EXPECT_EQ(huge.find("first", 48), at(base / "Huge/f0/first.png"));
        EXPECT_EQ(huge.find("past-the-bound", 48), std::nullopt);
        // Another lookup reads the index again, and says nothing more.
        EXPECT_EQ(lookup("Huge").find("first", 48), at(base / "Huge/f0/first.png"));
    }
    setDebugLogSink(previous);
    const auto told = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(at(base / "Huge/index.theme")) != std::string::npos;
    });
    EXPECT_EQ(told, 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("3 passed over"), std::string::npos) << lines.front();
}

} // namespace
} // namespace vorlane::platform
