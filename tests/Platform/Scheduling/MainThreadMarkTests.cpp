// The test programs mark their main thread from a static initialiser; that mark must survive
// the platform's own static initialisation, whatever order the linker gives the two.
#include "Platform/Scheduling/MainThread.h"

#include <gtest/gtest.h>

#include <thread>

namespace vorlane::platform {
namespace {

TEST(MainThreadMark, AnotherThreadIsNotTakenForTheMainThreadWhenItAsksFirst) {
    bool otherIsMain = true;
    std::thread([&otherIsMain] { otherIsMain = isMainThread(); }).join();
    EXPECT_FALSE(otherIsMain);
    EXPECT_TRUE(isMainThread());
}

} // namespace
} // namespace vorlane::platform
