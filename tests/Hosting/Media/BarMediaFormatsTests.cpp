// The accepted media types, their expansion for the open panel, the spoken list of endings and
// every sentence about the picked media, over the built-in table and over tables that lack
// types.
#include "Hosting/Media/BarMediaFormats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::ContentType;
using platform::ContentTypeDeclaration;
using platform::ContentTypeTable;
namespace Id = platform::ContentTypeIdentifiers;

std::vector<std::string> identifiersOf(const std::vector<ContentType>& types) {
    std::vector<std::string> names;
    for (const auto& type : types) {
        names.push_back(type.identifier());
    }
    return names;
}

ContentType builtIn(std::string_view identifier) {
    return ContentTypeTable::builtIn().type(identifier).value();
}

const std::string everyEnding = "files ending in png, jpeg, gif, bmp, tiff, svg, webp, avif, "
                                "heic, html, mp4, m4v, mov, webm or frag";

TEST(BarMediaFormats, AcceptsPicturesPagesFourVideoFormatsAndShaders) {
    EXPECT_THAT(identifiersOf(BarMediaFormats::accepted()),
                ::testing::ElementsAre(Id::image, Id::html, "vorlane.content.mpeg4-movie",
                                       "vorlane.content.m4v-movie",
                                       "vorlane.content.quicktime-movie",
                                       "vorlane.content.webm-movie", Id::fragmentShader));
    EXPECT_EQ(BarMediaFormats::fragmentShaderIdentifier, "app.vorlane.fragment-shader");
    // Images expand to the concrete pictures the store recognises, in its order.
    EXPECT_THAT(
        identifiersOf(BarMediaFormats::openTypes()),
        ::testing::ElementsAre("vorlane.content.png", "vorlane.content.jpeg", "vorlane.content.gif",
                               "vorlane.content.bmp", "vorlane.content.tiff", "vorlane.content.svg",
                               "vorlane.content.webp", "vorlane.content.avif",
                               "vorlane.content.heic", Id::html, "vorlane.content.mpeg4-movie",
                               "vorlane.content.m4v-movie", "vorlane.content.quicktime-movie",
                               "vorlane.content.webm-movie", Id::fragmentShader));
    EXPECT_EQ(BarMediaFormats::spokenList(), everyEnding);
    EXPECT_EQ(BarMediaFormats::acceptedSentence(), "Vorlane accepts " + everyEnding + ".");
}

struct SpokenCase {
    std::string name;
    std::vector<std::string_view> types;
    std::string spoken;
};

TEST(BarMediaFormats, SpokenListsJoinEndingsOnceWithOrBeforeTheLast) {
    const std::vector<SpokenCase> cases = {
        {"nothing", {}, ""},
        {"shader alone", {Id::fragmentShader}, "files ending in frag"},
        {"two", {"vorlane.content.png", "vorlane.content.gif"}, "files ending in png or gif"},
        {"three",
         {"vorlane.content.png", "vorlane.content.gif", "vorlane.content.mpeg4-movie"},
         "files ending in png, gif or mp4"},
        {"a repeat",
         {"vorlane.content.png", Id::image},
         "files ending in png, jpeg, gif, bmp, "
         "tiff, svg, webp, avif or heic"},
        {"movies expand to the recognised video types",
         {Id::movie},
         "files ending in webm, mov or mp4"},
        // Source code has no recognised subtype but the shader's.
        {"source code", {Id::sourceCode}, "files ending in frag"},
        {"data without extension",
         {Id::data},
         "files ending in png, jpeg, gif, bmp, tiff, webm, "
         "svg, webp, avif, heic, mov, mp4, html or frag"},
    };
    for (const auto& c : cases) {
        std::vector<ContentType> types;
        for (const auto identifier : c.types) {
            types.push_back(builtIn(identifier));
        }
        EXPECT_EQ(BarMediaFormats::spokenList(types), c.spoken) << c.name;
    }
}

TEST(BarMediaFormats, TypesSharingAnEndingOrResolvingAlikeContributeItOnce) {
    const ContentTypeTable table({
        {std::string(Id::data), {}, {}, {}},
        {std::string(Id::image), {}, {}, {std::string(Id::data)}},
        {"own.png", {"png"}, {"image/png"}, {std::string(Id::image)}},
        {"own.other-png", {"png", "apng"}, {"image/apng"}, {std::string(Id::image)}},
        {"own.nothing", {}, {"application/x-nothing"}, {std::string(Id::data)}},
    });
    const auto png = *table.type("own.png");
    const auto otherPng = *table.type("own.other-png");
    const auto image = *table.type(Id::image);
    EXPECT_EQ(identifiersOf(BarMediaFormats::resolvedTypes({image, png, image}, table)),
              std::vector<std::string>{"own.png"});
    EXPECT_EQ(BarMediaFormats::spokenList({png, otherPng}, table), "files ending in png");
    // An abstract type with no recognised subtype contributes nothing.
    EXPECT_EQ(BarMediaFormats::spokenList({*table.type("own.nothing")}, table), "");
}

TEST(BarMediaFormats, AVideoFormatTheTableDoesNotKnowIsLeftOut) {
    std::vector<ContentTypeDeclaration> declarations = {
        {std::string(Id::data), {}, {}, {}},
        {std::string(Id::text), {}, {}, {std::string(Id::data)}},
        {std::string(Id::sourceCode), {}, {}, {std::string(Id::text)}},
        {std::string(Id::image), {}, {}, {std::string(Id::data)}},
        {std::string(Id::html), {"html"}, {"text/html"}, {std::string(Id::text)}},
        {"own.mp4", {"mp4"}, {"video/mp4"}, {std::string(Id::data)}},
        {"own.mov", {"mov"}, {"video/quicktime"}, {std::string(Id::data)}},
        {std::string(Id::fragmentShader), {"frag"}, {}, {std::string(Id::sourceCode)}},
    };
    const ContentTypeTable table(declarations);
    const auto accepted = BarMediaFormats::acceptedTypes(table);
    EXPECT_THAT(identifiersOf(accepted), ::testing::ElementsAre(Id::image, Id::html, "own.mp4",
                                                                "own.mov", Id::fragmentShader));
    EXPECT_EQ(BarMediaFormats::spokenList(accepted, table),
              "files ending in html, mp4, mov or frag");
}

TEST(BarMediaSummary, TextsOfEachState) {
    EXPECT_EQ(BarMediaSummary::drawing(1920, 1080).text(), "Your media, 1920 by 1080 pixels.");
    EXPECT_EQ(BarMediaSummary::drawing(12345678, 1).text(), "Your media, 12345678 by 1 pixels.");
    EXPECT_EQ(BarMediaSummary::nothingChosen().text(), "No media chosen yet.");
    EXPECT_EQ(BarMediaSummary::drawingDocument().text(), "Your page, drawn at the bar's own size.");
    EXPECT_EQ(BarMediaSummary::drawingShader().text(), "Your shader, drawn at the bar's own size.");
    EXPECT_NE(BarMediaSummary::drawingShader(), BarMediaSummary::drawingDocument());
    EXPECT_EQ(BarMediaSummary::unreadable().text(), "Your media could not be read.");
    EXPECT_NE(BarMediaSummary::drawing(1, 2), BarMediaSummary::drawing(2, 1));
    EXPECT_EQ(BarMediaSummary(), BarMediaSummary::nothingChosen());
}

TEST(BarMediaText, SentencesOfThePickAndItsRefusals) {
    const std::string sentence = "Vorlane accepts " + everyEnding + ".";
    EXPECT_EQ(BarMediaText::panelMessage(),
              "Choose media for the bar to wear. " + sentence + " It draws up to 12 megapixels.");
    EXPECT_EQ(BarMediaText::refusalDetail(),
              "The file does not hold media Vorlane can open, whatever its name says. " + sentence +
                  " Nothing on your bar changed, and nothing was saved. Choose a different file.");
    EXPECT_EQ(BarMediaText::oversizedDetail(5000, 4000),
              "It is 5000 by 4000 pixels, and the bar draws up to 12 megapixels. Nothing on your "
              "bar changed, and nothing was saved. Choose a smaller image, or scale this one down "
              "first.");
    EXPECT_EQ(BarMediaText::adoptStepName, "the media you chose");
    EXPECT_EQ(
        BarMediaText::unreadableNotice,
        "Your own media could not be read, so the bar is drawing its plain background. Choose "
        "it again under Settings > Background.");
    EXPECT_EQ(BarMediaText::refusalTitle, "Vorlane could not draw that file");
    EXPECT_EQ(BarMediaText::emptyFileTitle, "That file holds nothing");
    EXPECT_EQ(
        BarMediaText::emptyFileDetail,
        "Nothing on your bar changed, and nothing was saved. Choose a file that holds media.");
    EXPECT_EQ(BarMediaText::oversizedTitle, "That image is larger than the bar can draw");
    EXPECT_EQ(BarMediaText::unreadableSourceTitle, "Vorlane could not read that file");
    EXPECT_EQ(BarMediaText::unreadableSourceDetail,
              "Nothing on your bar changed, and nothing was saved. Check the file is still there, "
              "then choose it again.");
    EXPECT_EQ(BarMediaText::storeRefusalTitle, "Vorlane could not keep a copy of that media");
    EXPECT_EQ(BarMediaText::storeRefusalDetail,
              "Nothing on your bar changed, and nothing was saved. Check there is room on your "
              "disk, then choose it again.");
}

struct BudgetCase {
    std::int64_t width;
    std::int64_t height;
    bool exceeds;
};

TEST(BarMediaText, ThePixelBudgetHoldsExactlyTwelveMillionForAnySizes) {
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max();
    const std::vector<BudgetCase> cases = {
        {4000, 3000, false},
        {12000000, 1, false},
        {12000001, 1, true},
        {1, 12000001, true},
        {4001, 3000, true},
        {3464, 3464, false},
        {3465, 3464, true},
        // Products that pass 32 bits, and ones that would pass 64.
        {65536, 65536, true},
        {huge, huge, true},
        {huge, 1, true},
        {0, huge, false},
        {-5, 1000000000, false},
        {huge, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarMediaText::exceedsPixelBudget(c.width, c.height), c.exceeds)
            << c.width << " x " << c.height;
    }
    EXPECT_EQ(BarMediaText::pixelBudget, 12000000);
    EXPECT_EQ(BarMediaText::pixelBudgetMegapixels, 12);
}

} // namespace
} // namespace vorlane
