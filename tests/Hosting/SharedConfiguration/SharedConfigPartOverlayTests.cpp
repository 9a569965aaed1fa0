// Laying a file over the live configuration: member-by-member merging, identified arrays, whole
// values, replacement by a value of another kind, failures, and the whole-value path list.
#include "Hosting/SharedConfiguration/SharedConfigPartOverlay.h"
#include "Platform/Json/DecodingError.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlane {
namespace {

using namespace test_support;
using ::testing::ElementsAre;

const std::vector<std::string> identified = {"config.extensionSettings", "config.sources"};

std::string merged(const std::string& file, const std::string& base,
                   const std::vector<std::string>& wholeValues = {}) {
    return textOf(
        SharedConfigPartOverlay::merge(bytesOf(file), bytesOf(base), identified, wholeValues));
}

TEST(SharedConfigPartOverlay, ObjectsMergeMemberByMemberAndWriteCompactSortedJson) {
    EXPECT_EQ(
        merged(R"({"config":{"chrome":{"itemSize":40.0,"new":"a/b"}}})",
               R"({"meta":{"name":"x"},"config":{"chrome":{"itemSize":36.0,"endPad":4.0}}})"),
        R"({"config":{"chrome":{"endPad":4.0,"itemSize":40.0,"new":"a/b"}},"meta":{"name":"x"}})");
}

TEST(SharedConfigPartOverlay, AValueOfAnotherKindReplacesTheLiveOne) {
    EXPECT_EQ(merged(R"({"a":[1],"b":3,"c":{"x":1},"d":null})",
                     R"({"a":{"k":1},"b":"text","c":[2],"d":{"k":1}})"),
              R"({"a":[1],"b":3,"c":{"x":1},"d":null})");
    // An array at a path that is not identified replaces the live array.
    EXPECT_EQ(merged(R"({"config":{"other":[{"id":"x","v":2}]}})",
                     R"({"config":{"other":[{"id":"x","v":1,"w":1},{"id":"y"}]}})"),
              R"({"config":{"other":[{"id":"x","v":2}]}})");
}

TEST(SharedConfigPartOverlay, AnEmptyIdentifiedArrayLeavesEveryLiveEntry) {
    EXPECT_EQ(merged(R"({"config":{"extensionSettings":[]}})",
                     R"({"config":{"extensionSettings":[{"id":"a"},{"id":"b"}]}})"),
              R"({"config":{"extensionSettings":[{"id":"a"},{"id":"b"}]}})");
}

TEST(SharedConfigPartOverlay, FileEntriesComeFirstMergedByIdThenLiveEntriesTheFileDoesNotName) {
    EXPECT_EQ(
        merged(
            R"({"config":{"sources":[{"id":"new","v":1},{"id":"b","settings":{"k":2}}]}})",
            R"({"config":{"sources":[{"id":"a"},{"id":"b","settings":{"k":1,"j":1}},{"x":0}]}})"),
        R"({"config":{"sources":[{"id":"new","v":1},{"id":"b","settings":{"j":1,"k":2}},)"
        R"({"id":"a"},{"x":0}]}})");
}

TEST(SharedConfigPartOverlay, RepeatedIdsMergeWithTheOneLiveEntryAndLeaveTheTail) {
    // Two file entries with one id both merge with the (last) live entry of that id; the live
    // entries of that id are both left out of the tail.
    EXPECT_EQ(merged(R"({"config":{"extensionSettings":[{"id":"a","f":1},{"id":"a","f":2}]}})",
                     R"({"config":{"extensionSettings":[{"id":"a","l":1},{"id":"z"},)"
                     R"({"id":"a","l":2}]}})"),
              R"({"config":{"extensionSettings":[{"f":1,"id":"a","l":2},{"f":2,"id":"a","l":2},)"
              R"({"id":"z"}]}})");
}

TEST(SharedConfigPartOverlay, OnlyStringIdsMatch) {
    EXPECT_EQ(merged(R"({"config":{"sources":[{"id":1,"f":1},"s",{"f":2}]}})",
                     R"({"config":{"sources":[{"id":1,"l":1},"s"]}})"),
              R"({"config":{"sources":[{"f":1,"id":1},"s",{"f":2},{"id":1,"l":1},"s"]}})");
}

TEST(SharedConfigPartOverlay, AtAWholeValuePathTheFileValueReplacesTheLiveOne) {
    const std::string base =
        R"({"config":{"chrome":{"material":{"image":{"ref":1}}},"sources":[{"id":"a"}]}})";
    const std::string file =
        R"({"config":{"chrome":{"material":{"solid":{"_0":1}}},"sources":[{"id":"b"}]}})";
    EXPECT_EQ(merged(file, base, {"config.chrome.material", "config.sources"}), file);
    EXPECT_EQ(merged(file, base),
              R"({"config":{"chrome":{"material":{"image":{"ref":1},"solid":{"_0":1}}},)"
              R"("sources":[{"id":"b"},{"id":"a"}]}})");
    // Members of identified entries are addressed without their index.
    EXPECT_EQ(
        merged(R"({"config":{"sources":[{"id":"a","settings":{"values":{"k":{"int":2}}}}]}})",
               R"({"config":{"sources":[{"id":"a","settings":{"values":{"k":{"real":1}}}}]}})",
               {"config.sources.settings.values.k"}),
        R"({"config":{"sources":[{"id":"a","settings":{"values":{"k":{"int":2}}}}]}})");
}

TEST(SharedConfigPartOverlay, FailuresOfTheBaseComeBeforeThoseOfTheFile) {
    try {
        merged("not json", "[]");
        ADD_FAILURE() << "merged over an array";
    } catch (const SharedConfigPartOverlay::OverlayFailure& failure) {
        EXPECT_EQ(failure.kind(), SharedConfigPartOverlay::OverlayFailure::Kind::notAnObject);
    }
    EXPECT_THROW(merged("[]", "{"), platform::DecodingError);
    EXPECT_THROW(merged("{", "{}"), platform::DecodingError);
    EXPECT_THROW(merged("7", "{}"), SharedConfigPartOverlay::OverlayFailure);
}

TEST(SharedConfigPartOverlay, WholeValuePathsOfCarriedValuesOnceEachInFirstOrder) {
    EXPECT_THAT(SharedConfigPartOverlay::wholeValuePaths(
                    {nonValue("config.sources[0].id"), bound("config.chrome.material", "c", "m"),
                     bound("config.sources[1].settings.values.k", "s", "k"),
                     nonValue("config.sources[3].id"),
                     bound("config.extensionSettings[0].settings.values.combo.app.open", "e",
                           "combo.app.open")}),
                ElementsAre("config.sources.id", "config.chrome.material",
                            "config.sources.settings.values.k",
                            "config.extensionSettings.settings.values.combo.app.open"));
}

// An empty setting key, or one of brackets alone, gives a path whose whole-value path names the
// bag's values: taken whole, the file's narrowed bag would replace every live setting of the
// extension, those of parts the user left unchecked too.
TEST(SharedConfigPartOverlay, AKeyNamingNoMemberMakesNoBagAWholeValue) {
    EXPECT_THAT(SharedConfigPartOverlay::wholeValuePaths(
                    {bound("config.extensionSettings[0].settings.values.", "e", ""),
                     bound("config.extensionSettings[0].settings.values.[0]", "e", "[0]"),
                     bound("config.extensionSettings[0].settings.values...", "e", ".."),
                     bound("config.extensionSettings[0].settings.values.k", "e", "k")}),
                ElementsAre("config.extensionSettings.settings.values.k"));
}

// A load over the live envelope: the file was saved while grouping was in the other state, so its
// lockfile lacks the live first source, which the merged sources keep.
TEST(SharedConfigPartOverlay, ALoadKeepsTheLivePinsTheFileDoesNotNameAndTakesTheFilesPinsWhole) {
    const std::string live =
        R"({"config":{"chrome":{"material":{"image":{"ref":1}}},"sources":[{"id":"grouping"}]},)"
        R"("lockfile":{"extensions":[{"id":"grouping","source":{"bundled":{}},"trustClass":"A",)"
        R"("version":"1.0.0"},{"id":"clock","source":{"bundled":{}},"trustClass":"A",)"
        R"("version":"1.0.0"}]}})";
    const std::string file =
        R"({"config":{"chrome":{"material":{"solid":{"_0":1}}},"sources":[{"id":"windows"}]},)"
        R"("lockfile":{"extensions":[{"id":"windows","source":{"bundled":{}},"trustClass":"A",)"
        R"("version":"1.0.0"},{"id":"clock","source":{"url":{"_0":"x"}},"version":"2.0.0"}]}})";
    const auto values = std::vector<SharedConfigCarriedValue>{
        nonValue("lockfile", SharedConfigNonValueClass::formatCarrier),
        nonValue("config.sources[0].id"), bound("config.chrome.material", "c", "m")};
    EXPECT_EQ(
        textOf(SharedConfigPartOverlay::mergeOverLive(bytesOf(file), bytesOf(live), values)),
        R"({"config":{"chrome":{"material":{"solid":{"_0":1}}},)"
        R"("sources":[{"id":"windows"},{"id":"grouping"}]},)"
        R"("lockfile":{"extensions":[{"id":"windows","source":{"bundled":{}},"trustClass":"A",)"
        R"("version":"1.0.0"},{"id":"clock","source":{"url":{"_0":"x"}},"trustClass":"A",)"
        R"("version":"2.0.0"},{"id":"grouping","source":{"bundled":{}},"trustClass":"A",)"
        R"("version":"1.0.0"}]}})");
    EXPECT_THROW(SharedConfigPartOverlay::mergeOverLive(bytesOf("[]"), bytesOf(live), values),
                 SharedConfigPartOverlay::OverlayFailure);
}

} // namespace
} // namespace vorlane
