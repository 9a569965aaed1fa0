// The window records in JSON.
#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/DecodingError.h"
#include "Sources/Windows/FullscreenWindow.h"
#include "Sources/Windows/WindowInfo.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

// Goes through text, so the record is parsed and decoded as a stored one would be. T cannot be
// deduced from the argument, so callers must name it.
template <class T> T readBack(const std::string& text) {
    const auto document = platform::JsonReader::parse(text);
    return decodeJson<T>(platform::JsonReader(document));
}

TEST(WindowInfo, AnEmptyTitleIsWrittenAndReadBack) {
    const WindowInfo window{ItemIdentity{"window:A:1"}, "A", "", false, false};
    const auto json = toJson(window);
    // Parsed values are compared, not text, so key order and white space do not matter. The empty
    // title must appear as a key with an empty string, since leaving the key out would make the
    // objects differ.
    EXPECT_EQ(json, nlohmann::json::parse(R"({"identity":{"token":"window:A:1"},
        "ownerBundleID":"A","title":"","isFullScreen":false,"isMinimized":false})"));
    EXPECT_EQ(readBack<WindowInfo>(json.dump()), window);
}

TEST(WindowInfo, RecordsDifferingOnlyInMinimizedDiffer) {
    const WindowInfo a{ItemIdentity{"window:A:1"}, "A", "t", false, false};
    // A copy with one flag changed shows that equality takes isMinimized into account.
    WindowInfo b = a;
    b.isMinimized = true;
    EXPECT_NE(a, b);
}

TEST(FullscreenWindow, EveryKeyIsRequiredAndOthersAreIgnored) {
    const std::string window = R"({"identity":{"token":"window:A:1"},"ownerBundleID":"A",
        "title":"t","isFullScreen":true,"isMinimized":false})";
    // The extra key "x" must not stop the decoding.
    const auto read = readBack<FullscreenWindow>(R"({"window":)" + window +
                                                 R"(,"spaceID":"9","homeSpaceID":"1","x":1})");
    EXPECT_EQ(read.spaceID, "9");
    EXPECT_EQ(read.homeSpaceID, "1");
    EXPECT_TRUE(read.window.isFullScreen);
    // Here homeSpaceID is missing, and decoding throws instead of filling in a default.
    EXPECT_THROW(readBack<FullscreenWindow>(R"({"window":)" + window + R"(,"spaceID":"9"})"),
                 platform::DecodingError);
    EXPECT_EQ(readBack<FullscreenWindow>(toJson(read).dump()), read);
}

} // namespace
} // namespace vorlane
