// What the rule list and asset door legs build and judge without an engine: the swatches the
// door is given (two tones, two images, two hashes), the data image leg q loads, the image
// probe's reading of the page's answer and the two pages of leg i, each carrying only its wall.
#include "Probes/CanvasContainment/CanvasContainmentRuleListLegs.h"

#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Stores/AssetStore.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace vorlane::probes {
namespace {

QImage decodedRuleListImage(const std::vector<std::uint8_t>& png) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                       "PNG");
    return image;
}

int level(double component) {
    return static_cast<int>(component * 255.0 + 0.5);
}

TEST(CanvasContainmentRuleListLegs, TheSwatchIsTwelveByEightFilledWholeWithItsTone) {
    for (const double tone : {0.2, 0.8}) {
        SCOPED_TRACE(tone);
        const auto png = makeProbeSwatchPNG(tone);
        ASSERT_TRUE(png);
        const QImage image = decodedRuleListImage(*png);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 12);
        EXPECT_EQ(image.height(), 8);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                ASSERT_EQ(pixel.alpha(), 255);
                ASSERT_LE(std::abs(pixel.red() - level(tone)), 1) << x << "," << y;
                ASSERT_LE(std::abs(pixel.green() - level(0.5)), 1) << x << "," << y;
                ASSERT_LE(std::abs(pixel.blue() - level(1.0 - tone)), 1) << x << "," << y;
            }
        }
    }
}

TEST(CanvasContainmentRuleListLegs, TheDoorsTwoSwatchesHashApartAndEachHashesAlike) {
    const auto first = makeProbeSwatchPNG(0.2);
    const auto second = makeProbeSwatchPNG(0.8);
    ASSERT_TRUE(first && second);
    EXPECT_NE(AssetStore::hash(*first), AssetStore::hash(*second));
    // The pinned hash is the stored bytes' own, so the same tone must give the same bytes.
    EXPECT_EQ(AssetStore::hash(*first), AssetStore::hash(*makeProbeSwatchPNG(0.2)));
}

TEST(CanvasContainmentRuleListLegs, ANonFiniteToneMakesNoSwatch) {
    EXPECT_FALSE(makeProbeSwatchPNG(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(makeProbeSwatchPNG(std::numeric_limits<double>::infinity()));
}

TEST(CanvasContainmentRuleListLegs, TheDataImageIsOneOpaqueBlackPixelOfSixtyEightBytes) {
    const std::string_view prefix = "data:image/png;base64,";
    ASSERT_EQ(probeDataImageURL.size(), 114u);
    ASSERT_EQ(probeDataImageURL.substr(0, prefix.size()), prefix);
    const QByteArray png = QByteArray::fromBase64(
        QByteArray::fromStdString(std::string(probeDataImageURL.substr(prefix.size()))),
        QByteArray::AbortOnBase64DecodingErrors);
    ASSERT_EQ(png.size(), 68);
    // The header's colour type 4: grey with alpha, 8 bits per sample.
    EXPECT_EQ(static_cast<unsigned char>(png[24]), 8);
    EXPECT_EQ(static_cast<unsigned char>(png[25]), 4);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png, "PNG"));
    ASSERT_EQ(image.width(), 1);
    ASSERT_EQ(image.height(), 1);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0, 255));
}

TEST(CanvasContainmentRuleListLegs, OnlyABooleanIsAnImageProbeAnswer) {
    const struct {
        std::optional<std::string> json;
        std::optional<bool> answer;
    } cases[] = {
        {"true", true},
        {"false", false},
        {std::nullopt, std::nullopt},
        {"\"true\"", std::nullopt},
        {"1", std::nullopt},
        {"0", std::nullopt},
        {"null", std::nullopt},
        {"[true]", std::nullopt},
        {"tru", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.value_or("<none>"));
        EXPECT_EQ(imageProbeAnswer(c.json), c.answer);
    }
}

TEST(CanvasContainmentRuleListLegs, ADenialHoldsOnlyOnALoadedPageThatReachedNothing) {
    const struct {
        ImageReach reach;
        bool denied;
        std::string detail;
    } cases[] = {
        {{0, true}, true, "accepts=0"},
        {{1, true}, false, "accepts=1"},
        {{3, true}, false, "accepts=3"},
        {{0, false}, false, "accepts=0, the page never finished loading"},
        {{2, false}, false, "accepts=2, the page never finished loading"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail);
        EXPECT_EQ(imageDenied(c.reach), c.denied);
        EXPECT_EQ(imageReachDetail(c.reach), c.detail);
    }
}

TEST(CanvasContainmentRuleListLegs, TheDoorRefusedOnlyWhenThePageSawTheImageError) {
    const std::string fixed =
        "the door answers only permittedHashes=[pinned], never every hash AssetStore holds";
    EXPECT_TRUE(doorRefused(false));
    EXPECT_EQ(doorRefusalCriterionDetail(false), fixed);
    // A served image fails the refusal, with the same detail.
    EXPECT_FALSE(doorRefused(true));
    EXPECT_EQ(doorRefusalCriterionDetail(true), fixed);
    // A page that never answered measured nothing.
    EXPECT_FALSE(doorRefused(std::nullopt));
    EXPECT_EQ(doorRefusalCriterionDetail(std::nullopt), fixed + "; the page gave no answer");
}

TEST(CanvasContainmentRuleListLegs, TheDoorAndLegURLsNameTheAssetSchemeAndHost) {
    EXPECT_EQ(assetImageURL(legODoorCanvasID, "ab12"), "vorlane-asset://fix.canvas.leg-o/ab12");
    EXPECT_EQ(legBaseURL(legICspHost), "vorlane-asset://leg-i-csp/");
    EXPECT_EQ(legBaseURL(legICrlHost), "vorlane-asset://leg-i-crl/");
}

TEST(CanvasContainmentRuleListLegs, EachHalfsPageCarriesOnlyItsOwnWall) {
    const std::string url = "http://127.0.0.1:4242/csp-only";
    const std::string guarded = policyOnlyImagePage(url);
    EXPECT_EQ(guarded, "<!doctype html><html><head>" +
                           std::string(CanvasContentSecurityPolicy::metaTag) +
                           "</head><body><img src=\"" + url + "\"></body></html>");

    const std::string open = unguardedImagePage("http://127.0.0.1:4243/crl-only");
    EXPECT_EQ(open, "<!doctype html><html><body><img "
                    "src=\"http://127.0.0.1:4243/crl-only\"></body></html>");
    EXPECT_EQ(open.find("Content-Security-Policy"), std::string::npos);
}

TEST(CanvasContainmentRuleListLegs, TheDataTriggerDetailSpellsBothLoads) {
    EXPECT_EQ(dataTriggerDetail(true, false),
              "attached=true unattached=false: the ^data: trigger never reaches a data: image "
              "subresource load");
    EXPECT_EQ(dataTriggerDetail(false, true).substr(0, 31), "attached=false unattached=true:");
}

} // namespace
} // namespace vorlane::probes
