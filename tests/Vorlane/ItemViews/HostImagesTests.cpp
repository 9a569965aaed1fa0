// Host images by token and icons cropped to their opaque content.
#include "Vorlane/ItemViews/HostImageProvider.h"
#include "Vorlane/ItemViews/IconNormalizer.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// An image of `width` × `height` pixels at `scale`, opaque white inside `opaque` (pixels from
// the top left) and clear elsewhere.
platform::Image paintedImage(int width, int height, double scale, int x0, int y0, int x1, int y1,
                             bool isTemplate = false) {
    platform::Bitmap bitmap = platform::Bitmap::blank(width, height, scale);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            bitmap.setPixel(x, y, 0xFFFFFFFFu);
        }
    }
    return platform::Image(std::move(bitmap), isTemplate);
}

class IconNormalizing : public test_support::GuiTestSuite {};

TEST_F(IconNormalizing, AnIconWithAMarginIsCroppedToItsContentAtMost264PixelsAndKeptByReference) {
    // 512 × 512 pixels (256 points at 2×) whose opaque content is the middle half.
    const platform::Image icon = paintedImage(512, 512, 2, 128, 128, 384, 384, true);
    const auto cropped = IconNormalizer::cropToOpaqueBounds(icon);
    ASSERT_TRUE(cropped);
    // Drawn at 264 × 264 pixels and cut to the middle 132 × 132.
    EXPECT_EQ(cropped->bitmap().width, 132);
    EXPECT_EQ(cropped->bitmap().height, 132);
    EXPECT_NEAR(cropped->size().width, 128, 1e-9);
    EXPECT_NEAR(cropped->size().height, 128, 1e-9);
    EXPECT_TRUE(cropped->isTemplate());
    // Nothing clear is left at the crop's corners.
    EXPECT_GT(platform::alphaOf(cropped->bitmap().pixel(0, 0)), 110);
    EXPECT_GT(platform::alphaOf(cropped->bitmap().pixel(131, 131)), 110);

    IconNormalizer normalizer;
    const ImageRef ref = ImageRef::hostImage("org.example.Editor");
    const platform::Image first = normalizer.normalizedImage(ref, icon);
    // The second answer is the very image kept the first time, whatever is handed in.
    const platform::Image second =
        normalizer.normalizedImage(ref, paintedImage(8, 8, 1, 0, 0, 8, 8));
    EXPECT_EQ(first, second);
    EXPECT_EQ(normalizer.cacheSize(), 1u);
}

TEST_F(IconNormalizing, CropsTheRightRegionMeasuredFromTheTopLeft) {
    // Content in the top-left quarter of a 64 × 64 image at 1×.
    const platform::Image icon = paintedImage(64, 64, 1, 0, 0, 32, 32);
    const auto cropped = IconNormalizer::cropToOpaqueBounds(icon);
    ASSERT_TRUE(cropped);
    EXPECT_EQ(cropped->bitmap().width, 32);
    EXPECT_EQ(cropped->bitmap().height, 32);
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{0, 0}, {31, 0}, {0, 31}, {31, 31}}) {
        EXPECT_EQ(platform::alphaOf(cropped->bitmap().pixel(x, y)), 255) << x << "," << y;
    }
}

TEST_F(IconNormalizing, IconsThatFillTheirSquareOrHaveNothingOpaqueComeBackAsGivenAndUncached) {
    IconNormalizer normalizer;
    struct Case {
        const char* name;
        platform::Image image;
    };
    const std::vector<Case> cases{
        // Content from pixel 1 to pixel 62 of 64 already fills the square.
        {"fills its square", paintedImage(64, 64, 1, 1, 1, 63, 63)},
        {"fully transparent", paintedImage(64, 64, 1, 0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        const ImageRef ref = ImageRef::asset(c.name);
        EXPECT_EQ(normalizer.normalizedImage(ref, c.image), c.image) << c.name;
    }
    EXPECT_EQ(normalizer.cacheSize(), 0u);
    EXPECT_FALSE(IconNormalizer::cropToOpaqueBounds(platform::Image()));
    EXPECT_FALSE(IconNormalizer::cropToOpaqueBounds(paintedImage(64, 64, 1, 0, 0, 0, 0)));
}

TEST_F(IconNormalizing, WindowPicturesAreNeitherCroppedNorRememberedWhileIconsAre) {
    IconNormalizer normalizer;
    // Pictures with clear margins, as a capture with transparent edges would have.
    const platform::Image first = paintedImage(64, 64, 1, 16, 16, 48, 48);
    const platform::Image later = paintedImage(64, 64, 1, 8, 8, 56, 56);
    for (int window = 1; window <= 20; ++window) {
        const ImageRef picture =
            ImageRef::hostImage("window:org.example.Editor:" + std::to_string(window));
        EXPECT_EQ(normalizer.normalizedImage(picture, first), first) << window;
        // A later tower shows the window's new picture, not the one seen first.
        EXPECT_EQ(normalizer.normalizedImage(picture, later), later) << window;
    }
    EXPECT_EQ(normalizer.cacheSize(), 0u);

    // The icons drawn over the same windows keep their cache.
    const ImageRef header = ImageRef::hostImage("tower-header-icon:window:org.example.Editor:1");
    const ImageRef application = ImageRef::hostImage("org.example.Editor");
    const platform::Image headerIcon = normalizer.normalizedImage(header, first);
    EXPECT_NE(headerIcon, first);
    EXPECT_EQ(normalizer.normalizedImage(header, later), headerIcon);
    EXPECT_NE(normalizer.normalizedImage(application, first), first);
    EXPECT_EQ(normalizer.cacheSize(), 2u);
    EXPECT_TRUE(IconNormalizer::isWindowPicture(ImageRef::hostImage("window:org.example.A:3")));
    EXPECT_FALSE(IconNormalizer::isWindowPicture(ImageRef::asset("window:org.example.A:3")));
}

TEST_F(IconNormalizing, ReferencesOfDifferentKindsWithOneTextAreKeptApartAndEmptyImagesAlone) {
    IconNormalizer normalizer;
    const platform::Image small = paintedImage(64, 64, 1, 16, 16, 48, 48);
    const platform::Image large = paintedImage(64, 64, 1, 8, 8, 56, 56);
    const platform::Image asAsset = normalizer.normalizedImage(ImageRef::asset("doc"), small);
    const platform::Image asSymbol =
        normalizer.normalizedImage(ImageRef::systemSymbol("doc"), large);
    EXPECT_NE(asAsset, asSymbol);
    EXPECT_EQ(asAsset.bitmap().width, 32);
    EXPECT_EQ(asSymbol.bitmap().width, 48);
    EXPECT_EQ(normalizer.cacheSize(), 2u);
    const platform::Image empty;
    EXPECT_EQ(normalizer.normalizedImage(ImageRef::asset("nothing"), empty), empty);
    EXPECT_EQ(normalizer.cacheSize(), 2u);
}

// Answers from fixed tables and records what it was asked.
class FakeSources final : public HostImageSources {
public:
    std::optional<platform::Image> namedImage(platform::NamedImage name) const override {
        asked.push_back(name == platform::NamedImage::trashFull ? "named:full" : "named:empty");
        return name == platform::NamedImage::trashFull ? full : empty;
    }
    std::optional<platform::Image> pathIcon(const std::string& path) const override {
        asked.push_back("path:" + path);
        return lookup(paths, path);
    }
    std::optional<platform::Image>
    runningApplicationIcon(const std::string& bundleID) const override {
        asked.push_back("running:" + bundleID);
        return lookup(running, bundleID);
    }
    std::optional<platform::Image>
    installedApplicationIcon(const std::string& bundleID) const override {
        asked.push_back("installed:" + bundleID);
        return lookup(installed, bundleID);
    }

    platform::Image empty = paintedImage(2, 2, 1, 0, 0, 1, 1);
    platform::Image full = paintedImage(2, 2, 1, 0, 0, 2, 2);
    std::map<std::string, platform::Image> paths, running, installed;
    mutable std::vector<std::string> asked;

private:
    static std::optional<platform::Image> lookup(const std::map<std::string, platform::Image>& map,
                                                 const std::string& key) {
        const auto found = map.find(key);
        return found == map.end() ? std::nullopt : std::optional(found->second);
    }
};

TEST(HostImageProvider, AnswersByTheFirstRuleThatGivesAPicture) {
    const auto sources = std::make_shared<FakeSources>();
    const platform::Image file = paintedImage(3, 3, 1, 0, 0, 3, 3);
    const platform::Image runningIcon = paintedImage(4, 4, 1, 0, 0, 4, 4);
    const platform::Image installedIcon = paintedImage(5, 5, 1, 0, 0, 5, 5);
    sources->paths["/home/a.txt"] = file;
    sources->running["org.example.Editor"] = runningIcon;
    sources->installed["org.example.Editor"] = installedIcon;
    sources->installed["org.example.Viewer"] = installedIcon;
    const HostImageProvider provider(sources);

    EXPECT_EQ(provider.image("trash:full"), sources->full);
    EXPECT_EQ(provider.image("trash:empty"), sources->empty);
    EXPECT_EQ(provider.image("document-icon:/home/a.txt"), file);
    // A running application's own icon wins over the installed one.
    EXPECT_EQ(provider.image("org.example.Editor"), runningIcon);
    EXPECT_EQ(provider.image("org.example.Viewer"), installedIcon);

    sources->asked.clear();
    // Another letter case is no trash key: it is looked up as an application.
    EXPECT_FALSE(provider.image("trash:FULL"));
    EXPECT_EQ(sources->asked,
              (std::vector<std::string>{"running:trash:FULL", "installed:trash:FULL"}));
    sources->asked.clear();
    // A path kind without a path asks for no path icon and falls through with the whole key.
    EXPECT_FALSE(provider.image("document-icon:"));
    EXPECT_EQ(sources->asked,
              (std::vector<std::string>{"running:document-icon:", "installed:document-icon:"}));
    sources->asked.clear();
    EXPECT_FALSE(provider.image("folder-icon:/nowhere"));
    EXPECT_EQ(sources->asked,
              (std::vector<std::string>{"path:/nowhere", "running:folder-icon:/nowhere",
                                        "installed:folder-icon:/nowhere"}));
}

TEST(HostImageProvider, OnlyApplicationKeysNameApplications) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"org.example.Editor", true},    {"xterm.desktop", true},
        {"trash:empty", false},          {"trash:full", false},
        {"document-icon:/a", false},     {"folder-icon:/a", false},
        {"volume-icon:/media/x", false}, {"", false},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(HostImageProvider::namesApplication(key), expected) << key;
    }
}

} // namespace
} // namespace vorlane
