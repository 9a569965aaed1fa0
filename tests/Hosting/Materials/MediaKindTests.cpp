// The media kinds: their table, the lookup of a stored token and the derived lists.
#include "Hosting/Materials/MediaKind.h"

#include "Hosting/Canvas/CanvasPages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

using ::testing::ElementsAre;

TEST(MediaKindTest, TheTableHoldsTheFiveKindsInOrderWithTheirPagesAndTraits) {
    const std::string& media = MediaCanvasDocument::html();
    const std::string& shader = ShaderCanvasDocument::html();
    ASSERT_NE(media, shader);
    EXPECT_THAT(MediaKindToken::all(),
                ElementsAre(MediaKind{"video", media, true, true, false, "Video"},
                            MediaKind{"svg", media, true, true, false, "Vector Image"},
                            MediaKind{"image", media, true, false, false, "Image"},
                            MediaKind{"html", media, false, true, false, "HTML Document"},
                            MediaKind{"shader", shader, false, true, true, "Shader"}));
}

TEST(MediaKindTest, ATokenFindsItsRowAndAnyOtherTokenTheImageRow) {
    const struct {
        std::string token;
        std::string expected;
    } cases[] = {
        {"video", "video"}, {"svg", "svg"},       {"image", "image"},
        {"html", "html"},   {"shader", "shader"}, {"", "image"},
        {"gif", "image"},   {"Video", "image"},   {"shader ", "image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(MediaKindToken::kind(c.token).token, c.expected);
    }
    EXPECT_EQ(MediaKindToken::kind(MediaKindToken::nothingChosen), MediaKindToken::kind("image"));
    EXPECT_EQ(MediaKindToken::kind("shader").document, ShaderCanvasDocument::html());
}

TEST(MediaKindTest, TheDerivedListsFollowTheTraitsInTableOrder) {
    EXPECT_THAT(MediaKindToken::sized(), ElementsAre("video", "svg", "image"));
    EXPECT_THAT(MediaKindToken::rateGradable(), ElementsAre("video", "svg", "html", "shader"));
    EXPECT_THAT(MediaKindToken::colorPairReading(), ElementsAre("shader"));
}

} // namespace
} // namespace vorlane
