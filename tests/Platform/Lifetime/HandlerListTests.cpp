#include "Platform/Lifetime/HandlerList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

TEST(HandlerListTest, HandlersRemovedOrAddedDuringACallAreSkippedOrWaitForTheNext) {
    HandlerList<int> list;
    std::vector<std::string> calls;
    std::uint64_t second = 0;
    std::uint64_t first = 0;
    first = list.add([&](const int& value) {
        calls.push_back("first " + std::to_string(value));
        list.remove(first);  // itself
        list.remove(second); // a later one, not yet called
        list.add([&](const int& later) { calls.push_back("added " + std::to_string(later)); });
    });
    second = list.add([&](const int&) { calls.push_back("second"); });
    list.add([&](const int& value) { calls.push_back("third " + std::to_string(value)); });

    list.callEach(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "third 1"}));

    calls.clear();
    list.callEach(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third 2", "added 2"}));
}

} // namespace
} // namespace vorlane::platform
