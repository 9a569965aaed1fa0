// Handing back start-up's pages: which mappings are taken, and over a real mapping of this process
// that its pages leave memory (or this process, where another maps them too) yet read back as
// they were, a page the process wrote included.
#include "Platform/Startup/StartupPages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorlane::platform {
namespace {

// One mapping of a listing in /proc/PID/smaps form.
std::string mapping(const std::string& range, const std::string& permissions,
                    const std::string& path, int rss, int anonymous) {
    return range + " " + permissions + " 00000000 fe:00 1234   " + path + "\n" +
           "Size:                 16 kB\n" + "Rss:                  " + std::to_string(rss) +
           " kB\n" + "Private_Clean:        " + std::to_string(rss) + " kB\n" +
           "Anonymous:            " + std::to_string(anonymous) + " kB\n" +
           "AnonHugePages:        0 kB\n" + "VmFlags: rd ex mr mw me\n";
}

TEST(CleanFileRanges, TakesOnlyPrivateReadOnlyMappingsOfAFileThatHoldNoPrivateCopy) {
    struct Case {
        const char* what;
        std::string permissions;
        std::string path;
        int rss;
        int anonymous;
        bool taken;
    };
    const Case cases[] = {
        {"a library's code", "r-xp", "/usr/lib/libx.so", 12, 0, true},
        {"code holding a patched page", "r-xp", "/usr/lib/libx.so", 12, 4, false},
        {"a library's constants", "r--p", "/usr/lib/libx.so", 12, 0, true},
        {"data the loader relocated, then sealed", "r--p", "/usr/lib/libx.so", 12, 4, false},
        {"writable data", "rw-p", "/usr/lib/libx.so", 12, 0, false},
        {"writable code", "rwxp", "/usr/lib/libx.so", 12, 0, false},
        {"shared code", "r-xs", "/usr/lib/libx.so", 12, 0, false},
        {"the kernel's page", "r-xp", "[vdso]", 8, 0, false},
        {"anonymous code", "r-xp", "", 8, 0, false},
        // Listed before it ran, it is still to be handed back once it has.
        {"code not resident yet", "r-xp", "/usr/lib/libx.so", 0, 0, true},
    };
    for (const auto& c : cases) {
        const auto ranges = cleanFileRanges(
            mapping("7f0000001000-7f0000005000", c.permissions, c.path, c.rss, c.anonymous));
        if (c.taken) {
            EXPECT_EQ(ranges, (std::vector<FileRange>{
                                  {0x7f0000001000, 0x7f0000005000, std::size_t(c.rss)}}))
                << c.what;
        } else {
            EXPECT_TRUE(ranges.empty()) << c.what;
        }
    }
}

TEST(CleanFileRanges, ReadsEachMappingOfAListingWithItsOwnFigures) {
    const std::string listing =
        mapping("1000-3000", "r-xp", "/a", 8, 0) + mapping("3000-4000", "r-xp", "/b", 4, 4) +
        mapping("4000-5000", "rw-p", "/b", 4, 0) + mapping("5000-9000", "r-xp", "/c", 16, 0);
    EXPECT_EQ(cleanFileRanges(listing),
              (std::vector<FileRange>{{0x1000, 0x3000, 8}, {0x5000, 0x9000, 16}}));
    // A listing cut inside a mapping still ends it, and a malformed header starts nothing.
    EXPECT_EQ(cleanFileRanges("1000-3000 r-xp 0 fe:00 1 /a\nRss: 8 kB\n"),
              (std::vector<FileRange>{{0x1000, 0x3000, 8}}));
    EXPECT_TRUE(cleanFileRanges("3000-1000 r-xp 0 fe:00 1 /a\nRss: 8 kB\n").empty());
    EXPECT_TRUE(cleanFileRanges("zz-3000 r-xp 0 fe:00 1 /a\nRss: 8 kB\n").empty());
}

std::string smapsOf(const std::string& process) {
    std::ifstream file("/proc/" + process + "/smaps");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string ownSmaps() {
    return smapsOf("self");
}

// The figure `name` of the mapping that starts at `start` in `process`, as the kernel lists it.
std::size_t figureKiB(const void* start, const std::string& name,
                      const std::string& process = "self") {
    const std::string smaps = smapsOf(process);
    char header[32];
    std::snprintf(header, sizeof header, "%lx-", reinterpret_cast<unsigned long>(start));
    auto at = smaps.find(std::string("\n") + header);
    if (smaps.starts_with(header)) {
        at = 0;
    }
    if (at == std::string::npos) {
        return 0;
    }
    const auto figure = smaps.find("\n" + name + ":", at + 1);
    return std::strtoul(smaps.c_str() + figure + name.size() + 2, nullptr, 10);
}

class MappedCode : public ::testing::Test {
protected:
    static constexpr std::size_t pages = 16;

    void SetUp() override {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        size_ = pages * page;
        char path[] = "/tmp/vorlane-code-pages-XXXXXX";
        const int fd = mkstemp(path);
        ASSERT_GE(fd, 0);
        path_ = path;
        std::string bytes(size_, '\0');
        for (std::size_t i = 0; i < size_; ++i) {
            bytes[i] = static_cast<char>('a' + i % 26);
        }
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // Written back, so its pages in the file cache are clean as a program's are.
        ASSERT_EQ(fsync(fd), 0);
        // Writable at first, so a test can make a private copy of a page before sealing it.
        data_ =
            static_cast<char*>(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0));
        close(fd);
        ASSERT_NE(data_, MAP_FAILED);
    }

    void TearDown() override {
        if (data_ != MAP_FAILED) {
            munmap(data_, size_);
        }
        std::filesystem::remove(path_);
    }

    void touchAll() {
        volatile char sum = 0;
        for (std::size_t i = 0; i < size_; i += 512) {
            sum = static_cast<char>(sum + data_[i]);
        }
    }

    bool readsAsFileFrom(std::size_t first) const {
        for (std::size_t i = first; i < size_; ++i) {
            if (data_[i] != static_cast<char>('a' + i % 26)) {
                return false;
            }
        }
        return true;
    }

    std::vector<FileRange> whole() const {
        const auto start = reinterpret_cast<std::uintptr_t>(data_);
        return {{start, start + size_, figureKiB(data_, "Rss")}};
    }

    std::filesystem::path path_;
    std::size_t size_ = 0;
    char* data_ = static_cast<char*>(MAP_FAILED);
};

TEST_F(MappedCode, ACodeMappingIsTakenFromTheListingAndItsPagesLeaveMemoryYetReadBack) {
    ASSERT_EQ(mprotect(data_, size_, PROT_READ | PROT_EXEC), 0);
    touchAll();
    ASSERT_GT(figureKiB(data_, "Rss"), 0U);
    const auto start = reinterpret_cast<std::uintptr_t>(data_);
    bool listed = false;
    for (const auto& range : cleanFileRanges(ownSmaps())) {
        listed = listed || (range.start == start && range.end == start + size_);
    }
    ASSERT_TRUE(listed) << "this process's own code mapping was not taken from its listing";

    EXPECT_GT(pageOut(whole()), 0U);

    EXPECT_EQ(figureKiB(data_, "Rss"), 0U);
    EXPECT_TRUE(readsAsFileFrom(0));
}

// A page of a file another process maps too (a library every process running it maps) is not
// paged out; taken out of this process's mapping alone, it stays with the other and reads back
// here from the file. The other is a child process of its own: the kernel tells a page shared
// by the processes that map it, so two mappings within this one would not show it.
TEST_F(MappedCode, APageMappedElsewhereTooLeavesThisMappingAloneAndReadsBack) {
    ASSERT_EQ(mprotect(data_, size_, PROT_READ), 0);
    int ready[2];
    int done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only calls that are safe after a fork of a process with threads.
        close(ready[0]);
        close(done[1]);
        const int fd = open(path_.c_str(), O_RDONLY);
        void* other = fd < 0 ? MAP_FAILED : mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (other == MAP_FAILED) {
            _exit(1);
        }
        volatile char sum = 0;
        for (std::size_t i = 0; i < size_; i += 512) {
            sum = static_cast<char>(sum + static_cast<const char*>(other)[i]);
        }
        (void)!write(ready[1], &other, sizeof other);
        char end = 0;
        (void)!read(done[0], &end, 1);
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    void* other = nullptr;
    const bool heard = read(ready[0], &other, sizeof other) == static_cast<ssize_t>(sizeof other);
    close(ready[0]);
    const std::string childProcess = std::to_string(child);
    std::size_t otherBefore = 0;
    std::size_t otherAfter = 0;
    std::size_t thisBefore = 0;
    if (heard) {
        otherBefore = figureKiB(other, "Rss", childProcess);
        touchAll();
        thisBefore = figureKiB(data_, "Rss");
        pageOut(whole());
        unmapCleanPages(whole());
        otherAfter = figureKiB(other, "Rss", childProcess);
    }
    close(done[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(heard) << "the other process could not map the file";
    ASSERT_GT(otherBefore, 0U);
    ASSERT_GT(thisBefore, 0U);

    EXPECT_EQ(figureKiB(data_, "Rss"), 0U) << "the pages stayed in this mapping";
    EXPECT_GT(otherAfter, 0U) << "the other mapping lost its pages";
    EXPECT_TRUE(readsAsFileFrom(0));
}

// The fault a release must never make: a page the process wrote and then sealed (as the loader
// seals what it relocated) lives only in the process, and dropping it would bring back the
// file's bytes. Even asked to page out such a mapping whole, the written page stays as written.
TEST_F(MappedCode, APageTheProcessWroteKeepsWhatItWroteWhenItsMappingIsPagedOut) {
    data_[0] = '!';
    ASSERT_EQ(mprotect(data_, size_, PROT_READ | PROT_EXEC), 0);
    touchAll();
    ASSERT_GT(figureKiB(data_, "Anonymous"), 0U);

    pageOut(whole());

    EXPECT_EQ(data_[0], '!');
    EXPECT_TRUE(readsAsFileFrom(1));
}

} // namespace
} // namespace vorlane::platform
