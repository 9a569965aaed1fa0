/*
 * Checks that a Pasteboard adds each write after what it already holds, hands back only the file
 * URLs of its items, and counts its changes. Each test makes its boards with withUniqueName, so no
 * contents carry over between tests.
 */
#include "Platform/UI/Pasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

PasteboardItem itemWith(std::vector<std::string> urls, std::string reference = {}) {
    PasteboardItem item;
    for (const auto& url : urls) {
        item.setString(kFileURLType, url);
    }
    if (!reference.empty()) {
        item.setString(kBarItemRefType, reference);
    }
    return item;
}

TEST(Pasteboard, EachBoardGetsANameOfItsOwnAndSharesNoContentsWithAnother) {
    const auto first = Pasteboard::withUniqueName();
    const auto second = Pasteboard::withUniqueName();
    EXPECT_FALSE(first->name().empty());
    EXPECT_NE(first->name(), second->name());

    first->writeObjects({itemWith({"file:///tmp/a.txt"})});
    EXPECT_EQ(first->readFileURLs(), std::vector<std::string>{"file:///tmp/a.txt"});
    EXPECT_TRUE(second->readFileURLs().empty());
    EXPECT_TRUE(second->items().empty());
}

TEST(Pasteboard, ReadsOnlyTheFileURLsOfItsItemsInOrderAndClearsToNothing) {
    const auto board = Pasteboard::withUniqueName();
    board->writeObjects({itemWith({}, R"({"sourceID":"s","identity":{"token":"t"}})"),
                         itemWith({"file:///b", "file:///c"})});
    board->writeObjects({itemWith({"file:///d"})});
    EXPECT_EQ(board->readFileURLs(),
              (std::vector<std::string>{"file:///b", "file:///c", "file:///d"}));
    ASSERT_EQ(board->items().size(), 3U);
    EXPECT_TRUE(board->items()[0].dataForType(kBarItemRefType).has_value());
    // The count goes up per write, not per item: two writes of three items make 2, and the clear
    // below makes 3.
    EXPECT_EQ(board->changeCount(), 2);

    board->clearContents();
    EXPECT_TRUE(board->readFileURLs().empty());
    EXPECT_TRUE(board->items().empty());
    EXPECT_EQ(board->changeCount(), 3);
}

} // namespace
} // namespace vorlane::platform
