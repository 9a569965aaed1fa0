// Releasing start-up's file pages over a real mapping of this process: the pages read back as
// the file's, and a mapping holding a private copy keeps it.
#include "Platform/Startup/StartupPages.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace vorlane::platform {
namespace {

constexpr std::size_t pages = 16;

std::string ownSmaps() {
    std::ifstream file("/proc/self/smaps");
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The resident KiB of the mapping that starts at `start`, as the kernel lists it.
std::size_t residentKiB(const void* start) {
    const std::string smaps = ownSmaps();
    char header[32];
    std::snprintf(header, sizeof header, "%lx-", reinterpret_cast<unsigned long>(start));
    const auto at = smaps.find(std::string("\n") + header);
    if (at == std::string::npos) {
        return 0;
    }
    const auto rss = smaps.find("\nRss:", at + 1);
    return std::strtoul(smaps.c_str() + rss + 5, nullptr, 10);
}

class MappedFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        size_ = pages * page;
        path_ = std::filesystem::canonical(std::filesystem::temp_directory_path()) /
                ("startup-pages-" + std::to_string(getpid()));
        std::ofstream out(path_, std::ios::binary);
        for (std::size_t i = 0; i < size_; ++i) {
            out.put(static_cast<char>('a' + i % 26));
        }
        out.close();
        const int fd = open(path_.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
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

    bool readsAsFile() const {
        for (std::size_t i = 0; i < size_; ++i) {
            if (data_[i] != static_cast<char>('a' + i % 26)) {
                return false;
            }
        }
        return true;
    }

    std::set<std::string> files() const { return {path_.string()}; }

    std::filesystem::path path_;
    std::size_t size_ = 0;
    char* data_ = static_cast<char*>(MAP_FAILED);
};

TEST_F(MappedFile, UnmapsAReadOnlyFileMappingThatThenReadsBackAsTheFile) {
    ASSERT_EQ(mprotect(data_, size_, PROT_READ), 0);
    touchAll();
    ASSERT_GT(residentKiB(data_), 0U);

    const std::size_t released = releaseStartupFilePages(ownSmaps(), files());

    EXPECT_GT(released, 0U);
    EXPECT_EQ(residentKiB(data_), 0U);
    EXPECT_TRUE(readsAsFile());
}

TEST_F(MappedFile, KeepsAMappingThatHoldsAPrivateCopy) {
    data_[0] = '!';
    ASSERT_EQ(mprotect(data_, size_, PROT_READ), 0);
    touchAll();

    releaseStartupFilePages(ownSmaps(), files());

    EXPECT_EQ(data_[0], '!');
    EXPECT_GT(residentKiB(data_), 0U);
}

TEST_F(MappedFile, LeavesWritableMappingsAndFilesNotNamed) {
    touchAll();
    releaseStartupFilePages(ownSmaps(), files());
    EXPECT_GT(residentKiB(data_), 0U) << "a writable mapping was released";

    ASSERT_EQ(mprotect(data_, size_, PROT_READ), 0);
    releaseStartupFilePages(ownSmaps(), {"/elsewhere"});
    EXPECT_GT(residentKiB(data_), 0U) << "a file not named was released";
}

} // namespace
} // namespace vorlane::platform
