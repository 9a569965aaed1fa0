// The one-process lock: taken once, refused while held (even to another descriptor of the same
// process), taken again once released; and where the runtime folder is.
#include "Platform/Storage/InstanceLock.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace vorlane::platform {
namespace {

TEST(InstanceLock, IsHeldByOneHolderAtATimeAndFreedWhenItGoes) {
    const test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "runtime" / "bar-:7.lock";
    std::unique_ptr<InstanceLock> first;
    ASSERT_EQ(InstanceLock::tryTake(file, first), InstanceLock::Outcome::taken);
    ASSERT_NE(first, nullptr);
    struct stat info {};
    ASSERT_EQ(::stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::unique_ptr<InstanceLock> second;
    EXPECT_EQ(InstanceLock::tryTake(file, second), InstanceLock::Outcome::heldElsewhere);
    EXPECT_EQ(second, nullptr);
    // Another file is another lock.
    std::unique_ptr<InstanceLock> other;
    EXPECT_EQ(InstanceLock::tryTake(file.parent_path() / "bar-:8.lock", other),
              InstanceLock::Outcome::taken);

    first.reset();
    EXPECT_EQ(InstanceLock::tryTake(file, second), InstanceLock::Outcome::taken);
    EXPECT_NE(second, nullptr);
}

TEST(InstanceLock, AFolderThatCannotBeMadeThrows) {
    const test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "a-file";
    {
        std::unique_ptr<InstanceLock> lock;
        ASSERT_EQ(InstanceLock::tryTake(file, lock), InstanceLock::Outcome::taken);
    }
    std::unique_ptr<InstanceLock> lock;
    EXPECT_THROW(InstanceLock::tryTake(file / "bar.lock", lock), std::system_error);
    EXPECT_EQ(lock, nullptr);
}

TEST(InstanceLock, TheRuntimeFolderIsTheUsersOrAPrivateOneInTheTemporaryFolder) {
    const struct {
        std::optional<std::string_view> xdg;
        std::filesystem::path expected;
    } cases[] = {
        {"/run/user/1000", "/run/user/1000/vorlane"},
        {std::nullopt, "/tmp/vorlane-1000"},
        {"", "/tmp/vorlane-1000"},
        {"relative/run", "/tmp/vorlane-1000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runtimeDirectoryFor(c.xdg, "/tmp", 1000), c.expected)
            << c.xdg.value_or("(unset)");
    }
}

} // namespace
} // namespace vorlane::platform
