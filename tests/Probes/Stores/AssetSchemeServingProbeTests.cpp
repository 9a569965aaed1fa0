// The scheme probe's fixtures and judgement: the PNG it stores, the page it loads, and criteria
// that hold a request refused only when the page answered and the request got nothing.
#include "Probes/Stores/AssetSchemeServingProbe.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

namespace vorlane::probes {
namespace {

TEST(AssetSchemeServingProbe, TheFixtureIsA12By8PNGOfOneOpaqueColour) {
    const auto bytes = makeSchemeFixturePNG();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(makeSchemeFixturePNG(), bytes);
    QImage image;
    ASSERT_TRUE(image.loadFromData(bytes->data(), int(bytes->size()), "PNG"));
    ASSERT_EQ(image.width(), 12);
    ASSERT_EQ(image.height(), 8);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            EXPECT_EQ(image.pixel(x, y), qRgba(51, 128, 204, 255)) << x << "," << y;
        }
    }
}

TEST(AssetSchemeServingProbe, ThePageHoldsOneImageTagPerSourceInOrder) {
    const std::vector<SchemeRefusedName> cases = {{"dot", "name.png"}, {"empty", ""}};
    EXPECT_EQ(schemeFixturePage("p1", "h2", "file:///tmp/scratch/p1", cases),
              "<html><body>"
              "<img id=\"permitted\" src=\"vorlane-asset://fixture/p1\">"
              "<img id=\"held-not-permitted\" src=\"vorlane-asset://fixture/h2\">"
              "<img id=\"file-scheme\" src=\"file:///tmp/scratch/p1\">"
              "<img id=\"dot\" src=\"vorlane-asset://fixture/name.png\">"
              "<img id=\"empty\" src=\"vorlane-asset://fixture/\">"
              "</body></html>");
    const auto& all = schemeRefusedNameCases();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].name, "../../../../etc/passwd");
    EXPECT_EQ(all[4].name, std::string(64, 'A'));
    EXPECT_EQ(all[5].name, "");
}

AssetSchemeReadings soundReadings() {
    AssetSchemeReadings readings;
    readings.permitted = {12, SchemeRequestReading{true, "image/png"}};
    const SchemeImageReading nothing{0, SchemeRequestReading{false, std::nullopt}};
    readings.heldNotPermitted = nothing;
    readings.refusedNames.assign(schemeRefusedNameCases().size(), nothing);
    readings.fileScheme = nothing;
    readings.pageProtocol = "vorlane-asset:";
    readings.withinDeadline = true;
    return readings;
}

TEST(AssetSchemeServingProbe, EachFaultFailsExactlyTheCriterionThatNamesIt) {
    const auto& cases = schemeRefusedNameCases();
    const SchemeRequestReading served{true, "text/plain"};
    struct Case {
        const char* name;
        std::function<void(AssetSchemeReadings&)> change;
        std::vector<std::string> failed;
        // The ac5 or ac7 line's detail, where the case looks at it.
        std::optional<std::pair<std::string, std::string>> detail;
    };
    const std::vector<Case> table = {
        {"all sound", [](auto&) {}, {}, {}},
        {"the permitted image is empty",
         [](auto& r) { r.permitted.naturalWidth = 0; },
         {"ac1-a-permitted-held-asset-is-served"}},
        {"the permitted image gave no answer",
         [](auto& r) { r.permitted.naturalWidth.reset(); },
         {"ac1-a-permitted-held-asset-is-served"}},
        {"the held asset is served though it shows nothing",
         [&](auto& r) { r.heldNotPermitted.request = served; },
         {"ac2-held-but-not-permitted-is-refused"}},
        {"the held asset's request gave no answer",
         [](auto& r) { r.heldNotPermitted.request.reset(); },
         {"ac2-held-but-not-permitted-is-refused"}},
        {"the held image gave no answer",
         [](auto& r) { r.heldNotPermitted.naturalWidth.reset(); },
         {"ac2-held-but-not-permitted-is-refused"}},
        {"a dotted name is served",
         [&](auto& r) { r.refusedNames[3].request = served; },
         {"ac3-ac4-dot-is-refused"}},
        {"a traversal draws",
         [](auto& r) { r.refusedNames[0].naturalWidth = 5; },
         {"ac3-ac4-traversal-is-refused"}},
        {"the empty name was never read",
         [](auto& r) { r.refusedNames.pop_back(); },
         {"ac3-ac4-empty-is-refused"}},
        {"the type is not the bytes'",
         [](auto& r) { r.permitted.request->contentType = "application/octet-stream"; },
         {"ac5-the-served-content-type-is-derived-from-the-bytes"},
         std::pair<std::string, std::string>{
             "ac5-the-served-content-type-is-derived-from-the-bytes",
             "type=application/octet-stream"}},
        {"the type could not be read",
         [](auto& r) { r.permitted.request.reset(); },
         {"ac5-the-served-content-type-is-derived-from-the-bytes"},
         std::pair<std::string, std::string>{
             "ac5-the-served-content-type-is-derived-from-the-bytes", "type=nil"}},
        {"the file is served",
         [&](auto& r) { r.fileScheme.request = served; },
         {"ac7-a-file-scheme-request-gets-nothing-from-this-handler"}},
        {"the page lives on https",
         [](auto& r) { r.pageProtocol = "https:"; },
         {"ac7-the-scheme-is-neither-file-http-nor-https"},
         std::pair<std::string, std::string>{"ac7-the-scheme-is-neither-file-http-nor-https",
                                             "protocol=https:"}},
        {"the protocol could not be read",
         [](auto& r) { r.pageProtocol.reset(); },
         {"ac7-the-scheme-is-neither-file-http-nor-https"}},
        {"the set ran late",
         [](auto& r) { r.withinDeadline = false; },
         {"ac9-the-whole-set-ran-inside-one-launch-with-no-blocking-alert"}},
        {"the page asked for a dialog",
         [](auto& r) { r.dialogs = 1; },
         {"ac9-the-whole-set-ran-inside-one-launch-with-no-blocking-alert"}},
    };
    for (const auto& testCase : table) {
        SCOPED_TRACE(testCase.name);
        auto readings = soundReadings();
        testCase.change(readings);
        const auto criteria = assetSchemeCriteria(readings, cases);
        ASSERT_EQ(criteria.size(), 12u);
        EXPECT_EQ(criteria.front().name, "ac1-a-permitted-held-asset-is-served");
        EXPECT_EQ(criteria[2].name, "ac3-ac4-traversal-is-refused");
        EXPECT_EQ(criteria.back().name,
                  "ac9-the-whole-set-ran-inside-one-launch-with-no-blocking-alert");
        std::vector<std::string> failed;
        for (const auto& criterion : criteria) {
            if (!criterion.passed) {
                failed.push_back(criterion.name);
            }
            if (criterion.name == "ac5-the-served-content-type-is-derived-from-the-bytes" &&
                !testCase.detail) {
                EXPECT_EQ(criterion.detail, "type=image/png");
            }
            if (testCase.detail && criterion.name == testCase.detail->first) {
                EXPECT_EQ(criterion.detail, testCase.detail->second);
            }
        }
        EXPECT_EQ(failed, testCase.failed);
    }
}

} // namespace
} // namespace vorlane::probes
