// The bar media formats probe: what the door opens under an accepted set, how a text's words are
// cut and judged against the formats, the verdict's lines, the panel image's note (a failed write
// says so), the blank-bitmap test, and the whole run over the program's own panel, refusal and
// Background page.
#include "Probes/BarMedia/BarMediaFormatsProbe.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Platform/Types/ContentTypes.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::ContentType;
using platform::ContentTypeTable;

const ContentTypeTable& fixtureTable() {
    static const ContentTypeTable table({
        {std::string(platform::ContentTypeIdentifiers::data), {}, {}, {}},
        {"t.image", {}, {}, {std::string(platform::ContentTypeIdentifiers::data)}},
        {"t.png", {"png"}, {"image/png"}, {"t.image"}},
        {"t.jpeg", {"jpeg", "jpg", "jpe"}, {"image/jpeg"}, {"t.image"}},
        {"t.gif", {"gif"}, {"image/gif"}, {"t.image"}},
        {"t.html",
         {"html", "htm"},
         {"text/html"},
         {std::string(platform::ContentTypeIdentifiers::data)}},
        {"t.movie", {}, {}, {std::string(platform::ContentTypeIdentifiers::data)}},
        {"t.webm", {"webm"}, {"video/webm"}, {"t.movie"}},
        {"t.source-code", {}, {}, {std::string(platform::ContentTypeIdentifiers::data)}},
        {"t.frag", {"frag"}, {"x-shader/x-fragment"}, {"t.source-code"}},
        {"t.jpeg2", {"jp2", "jpg"}, {"image/jp2"}, {"t.image"}},
    });
    return table;
}

ContentType type(const std::string& identifier) {
    return *fixtureTable().type(identifier);
}

std::vector<ContentType> types(const std::vector<std::string>& identifiers) {
    std::vector<ContentType> list;
    for (const auto& identifier : identifiers) {
        list.push_back(type(identifier));
    }
    return list;
}

// The door: jpeg, png, html, webm, gif, frag, in that order.
std::vector<ContentType> door() {
    return doorTypes(
        {"image/jpeg", "image/png", "text/html", "video/webm", "image/gif", "x-shader/x-fragment"},
        fixtureTable());
}

TEST(BarMediaFormatsProbe, TheDoorTypesEachMIMETypeItKnowsAndDropsTheRest) {
    EXPECT_EQ(doorTypes({"image/png", "video/unknown", "IMAGE/JPEG"}, fixtureTable()),
              types({"t.png", "t.jpeg"}));
    EXPECT_EQ(door(), types({"t.jpeg", "t.png", "t.html", "t.webm", "t.gif", "t.frag"}));
}

TEST(BarMediaFormatsProbe, TheDoorsOwnSetKeepsConcreteTypesAndOpensFamiliesInDoorOrder) {
    struct Case {
        std::string name;
        std::vector<std::string> accepted;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"families in door order, concretes as given, each once",
         {"t.image", "t.html", "t.png", "t.movie"},
         {"t.jpeg", "t.png", "t.gif", "t.html", "t.webm"}},
        // A concrete format the door does not serve is still in the accepted set.
        {"a concrete outside the door stays",
         {"t.jpeg2", "t.image"},
         {"t.jpeg2", "t.jpeg", "t.png", "t.gif"}},
        {"a family opens before a later concrete", {"t.source-code", "t.png"}, {"t.frag", "t.png"}},
        {"nothing accepted", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(byteDoorOwnSet(types(c.accepted), door()), types(c.expected));
    }
}

TEST(BarMediaFormatsProbe, OnlyCommasSpacesAndFullStopsBreakWords) {
    struct Case {
        std::string text;
        bool namesPNG;
    };
    const std::vector<Case> cases{
        {"files ending in png", true},
        {"png, jpeg or gif", true},
        {"ending in png.", true},
        {"png.jpeg", true},
        {"ending in PNG", false},
        {"png; jpeg", false},
        {"(png or jpeg)", false},
        {"\"png\"", false},
        {"png: the format", false},
        {"png\nnext", false},
        {"png\tnext", false},
        {"pngs", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mediaWords(c.text).contains("png"), c.namesPNG);
    }
    EXPECT_EQ(mediaWords(" a,,b. a "), (std::set<std::string>{"a", "b"}));
}

TEST(BarMediaFormatsProbe, SplittingKeepsEmptyPiecesOnlyWhenAskedAndStopsAtTheLimit) {
    EXPECT_EQ(splitAtWordBreaks("a, b", std::nullopt, false),
              (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(splitAtWordBreaks("a, b", std::nullopt, true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitAtWordBreaks("a b c.d", 2, true), (std::vector<std::string>{"a", "b", "c.d"}));
    EXPECT_EQ(splitAtWordBreaks(".", std::nullopt, false), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(splitAtWordBreaks("", std::nullopt, true).empty());
}

TEST(BarMediaFormatsProbe, EachTypeIsNamedByItsExtensionOrItsFamilysMembersNeverByTheFamilyWord) {
    struct Case {
        std::string name;
        std::string identifier;
        std::string text;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases{
        {"a concrete named", "t.jpeg", "jpeg", {}},
        {"a concrete named only by an alias", "t.jpeg", "jpg", {"the words never name jpeg"}},
        {"a family named member by member", "t.image", "jpeg, png or gif", {}},
        {"a family missing members",
         "t.image",
         "png",
         {"the words never name jpeg, which the byte door opens",
          "the words never name gif, which the byte door opens"}},
        // The family word alone is the problem; its members are then not judged.
        {"the family word", "t.image", "any image", {"the words say the image family word"}},
        {"the family word beside its members",
         "t.image",
         "image jpeg png gif",
         {"the words say the image family word"}},
        // "source code" can never be one word, so the family is judged by its members.
        {"a spaced family word",
         "t.source-code",
         "source code",
         {"the words never name frag, which the byte door opens"}},
        {"a spaced family by its member", "t.source-code", "frag", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatNamingProblemsForType(type(c.identifier), mediaWords(c.text), door()),
                  c.problems);
    }
    EXPECT_EQ(familyWord(type("t.source-code")), "source code");
    EXPECT_EQ(doorExtensionsInFamily(type("t.image"), door()),
              (std::vector<std::string>{"jpeg", "png", "gif"}));
}

TEST(BarMediaFormatsProbe, AnAliasNamedBesideThePreferredExtensionsIsAProblemOncePerDeclaringType) {
    struct Case {
        std::string name;
        std::vector<std::string> panel;
        std::string text;
        std::vector<std::string> problems;
    };
    const std::vector<Case> cases{
        {"no alias", {"t.png", "t.jpeg", "t.html"}, "png, jpeg or html", {}},
        {"two aliases in type and tag order",
         {"t.png", "t.jpeg", "t.html"},
         "png, jpeg, jpe, htm, jpg or html",
         {"the words name the alias jpg", "the words name the alias jpe",
          "the words name the alias htm"}},
        {"an alias of two types",
         {"t.jpeg", "t.jpeg2"},
         "jpeg jp2 jpg",
         {"the words name the alias jpg", "the words name the alias jpg"}},
        // An extension that is some panel type's preferred one is no alias.
        {"a preferred extension of another type", {"t.jpeg", "t.png"}, "jpeg png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(aliasProblems(c.text, types(c.panel)), c.problems);
    }
}

BarMediaFormatsReadings goodReadings() {
    BarMediaFormatsReadings readings;
    readings.panelTypes = types({"t.jpeg", "t.png", "t.webm"});
    readings.panelIdentifiers = {"t.jpeg", "t.png", "t.webm"};
    readings.doorSet = readings.panelTypes;
    readings.door = door();
    readings.panelMessage = "Pick files ending in jpeg, png or webm.";
    readings.refusalDetail = "Only jpeg, png or webm.";
    readings.mediaCaptions = {"Says which media: jpeg, png or webm.", "Some media."};
    readings.panelImageNote = "no panel image was asked for";
    return readings;
}

TEST(BarMediaFormatsProbe, AGoodRunPrintsItsTextsTheAnsweringCaptionsAndTheOKLineWithItsNote) {
    const auto verdict = judgeBarMediaFormats(goodReadings());
    EXPECT_EQ(verdict.status, 0);
    EXPECT_TRUE(verdict.failures.empty());
    ASSERT_EQ(verdict.lines.size(), 4u);
    EXPECT_EQ(verdict.lines[0], "PANEL MESSAGE: Pick files ending in jpeg, png or webm.");
    EXPECT_EQ(verdict.lines[1], "REFUSAL DETAIL: Only jpeg, png or webm.");
    EXPECT_EQ(verdict.lines[2], "MEDIA CAPTION: Says which media: jpeg, png or webm.");
    EXPECT_TRUE(verdict.lines[3].starts_with("OK BAR-MEDIA-FORMATS the panel gates on exactly"));
    EXPECT_TRUE(verdict.lines[3].ends_with("no alias beside it; no panel image was asked for"));
}

TEST(BarMediaFormatsProbe, EachLegFindsItsOwnFaults) {
    struct Case {
        std::string name;
        std::function<void(BarMediaFormatsReadings&)> change;
        std::vector<std::string> failures;
    };
    const std::vector<Case> cases{
        {"the same set in another order fails leg A",
         [](auto& r) {
             r.panelIdentifiers = {"t.png", "t.jpeg", "t.webm"};
         },
         {"leg A: the panel gates on [\"t.png\", \"t.jpeg\", \"t.webm\"] rather than the byte "
          "door's own set [\"t.jpeg\", \"t.png\", \"t.webm\"]"}},
        {"an untyped panel entry fails leg A",
         [](auto& r) { r.panelIdentifiers.push_back("video/x-other"); },
         {"leg A: the panel gates on [\"t.jpeg\", \"t.png\", \"t.webm\", \"video/x-other\"] "
          "rather than the byte door's own set [\"t.jpeg\", \"t.png\", \"t.webm\"]"}},
        {"a panel without a message is judged as an empty text",
         [](auto& r) {
             r.panelMessage.reset();
             r.panelTypes.push_back(type("t.image"));
             r.panelIdentifiers.push_back("t.image");
             r.doorSet = r.panelTypes;
         },
         {"leg B: the words never name jpeg", "leg B: the words never name png",
          "leg B: the words never name webm",
          "leg B: the words never name jpeg, which the byte door opens",
          "leg B: the words never name png, which the byte door opens",
          "leg B: the words never name gif, which the byte door opens",
          // The captions and the refusal never named gif either.
          "leg C: the words never name gif, which the byte door opens",
          "leg D: no caption on the Background page answers for every format the panel "
          "accepts, out of 2 that mention media"}},
        {"an alias in the message fails leg B",
         [](auto& r) { r.panelMessage = "jpeg, png, webm or jpg"; },
         {"leg B: the words name the alias jpg"}},
        {"the refusal misses a format and names an alias",
         [](auto& r) { r.refusalDetail = "jpg or png."; },
         {"leg C: the words never name jpeg", "leg C: the words never name webm",
          "leg C: the words name the alias jpg"}},
        {"no refusal at all",
         [](auto& r) { r.refusalDetail.reset(); },
         {"leg C: the wrong-kind-of-file refusal was never built"}},
        {"no caption mentions media",
         [](auto& r) { r.mediaCaptions.clear(); },
         {"leg D: no caption on the Background page answers for every format the panel "
          "accepts, out of 0 that mention media"}},
        {"two answering captions with one alias each",
         [](auto& r) {
             r.mediaCaptions = {"media: jpeg png webm jpg", "Not all media.",
                                "media again, jpeg png webm jpe jpg"};
         },
         {"leg D: the words name the alias jpg", "leg D: the words name the alias jpg",
          "leg D: the words name the alias jpe"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto readings = goodReadings();
        c.change(readings);
        const auto verdict = judgeBarMediaFormats(readings);
        EXPECT_EQ(verdict.failures, c.failures);
        EXPECT_EQ(verdict.status, 1);
    }
}

TEST(BarMediaFormatsProbe, AFailingRunPrintsEveryFailureBeforeTheFinalLineThatJoinsThem) {
    auto readings = goodReadings();
    readings.panelMessage.reset();
    readings.mediaCaptions = {"Some media."};
    const auto verdict = judgeBarMediaFormats(readings);
    ASSERT_EQ(verdict.failures.size(), 4u);
    const std::vector<std::string> expected{
        "PANEL MESSAGE: none",
        "REFUSAL DETAIL: Only jpeg, png or webm.",
        "FAIL: leg B: the words never name jpeg",
        "FAIL: leg B: the words never name png",
        "FAIL: leg B: the words never name webm",
        "FAIL: leg D: no caption on the Background page answers for every format the panel "
        "accepts, out of 1 that mention media",
        "FAIL BAR-MEDIA-FORMATS leg B: the words never name jpeg; leg B: the words never name "
        "png; leg B: the words never name webm; leg D: no caption on the Background page answers "
        "for every format the panel accepts, out of 1 that mention media",
    };
    EXPECT_EQ(verdict.lines, expected);
    // The image note stands only on the OK line.
    for (const auto& line : verdict.lines) {
        EXPECT_EQ(line.find("panel image"), std::string::npos) << line;
    }
}

TEST(BarMediaFormatsProbe, ThePanelImageNoteSaysWhatHappenedToTheImage) {
    using Kind = PanelImageAttempt::Kind;
    struct Case {
        PanelImageAttempt attempt;
        std::string note;
    };
    const std::vector<Case> cases{
        {{Kind::notAskedFor}, "no panel image was asked for"},
        {{Kind::noContentView, "/e/p.png"}, "the panel drew no content view of its own to image"},
        {{Kind::noBitmap, "/e/p.png"}, "the panel's content view cached no bitmap"},
        {{Kind::noPNG, "/e/p.png"}, "the panel's cached bitmap encoded no PNG"},
        {{Kind::written, "/e/p.png", false}, "the panel's content view was written to /e/p.png"},
        {{Kind::written, "/e/p.png", true},
         "the panel drew a blank content view, which is out-of-process panel chrome this route "
         "cannot reach, written to /e/p.png as the blind spot it is"},
        // A failed write never reads as written.
        {{Kind::writeFailed, "/missing/p.png", false, "No such file or directory"},
         "the panel's content view could not be written to /missing/p.png: No such file or "
         "directory"},
        {{Kind::writeFailed, "/missing/p.png", true, "Permission denied"},
         "the panel drew a blank content view, which is out-of-process panel chrome this route "
         "cannot reach, and it could not be written to /missing/p.png: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.note);
        EXPECT_EQ(panelImageNote(c.attempt), c.note);
    }
}

TEST(BarMediaFormatsProbe, ABitmapIsUniformWhenEverySampleEveryEightPixelsMatchesTheFirst) {
    const auto blank = platform::Bitmap::blank(20, 20, 1.0);
    auto at = [&blank](int x, int y) {
        auto changed = blank;
        changed.setPixel(x, y, 0xFF102030);
        return changed;
    };
    struct Case {
        std::string name;
        platform::Bitmap bitmap;
        bool uniform;
    };
    const std::vector<Case> cases{
        {"blank", blank, true},
        {"a sampled pixel differs", at(16, 8), false},
        {"the first pixel differs", at(0, 0), false},
        // Between the samples nothing is looked at.
        {"an unsampled pixel differs", at(3, 5), true},
        {"no pixels", platform::Bitmap{}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isUniformBitmap(c.bitmap), c.uniform);
    }
}

SettingsRow toggleCaptioned(std::optional<std::string> caption) {
    SettingsToggle control;
    control.label = "Toggle";
    control.caption = std::move(caption);
    control.binding = SettingsBinding{"key", std::nullopt};
    return SettingsRow::toggle(std::move(control));
}

TEST(BarMediaFormatsProbe, TheMediaCaptionsComeFromEveryBackgroundDestinationInRowOrder) {
    const std::vector<ProbeDestinationOutline> outline{
        {"General", {{"S", {toggleCaptioned("General media")}}}},
        {"Background",
         {{"S1", {toggleCaptioned("First media"), toggleCaptioned(std::nullopt)}},
          {"S2", {toggleCaptioned("Media in capitals"), toggleCaptioned("Second media")}}}},
        {"background", {{"S", {toggleCaptioned("lower-case title media")}}}},
        {"Background", {{"S", {toggleCaptioned("Another media")}}}},
    };
    EXPECT_EQ(backgroundMediaCaptions(outline),
              (std::vector<std::string>{"First media", "Second media", "Another media"}));
}

class BarMediaFormatsRun : public test_support::ProbeKitSuite {
protected:
    void SetUp() override {
        ProbeKitSuite::SetUp();
        setProgramBarBaseMaker([this] { return std::optional<ProgramBarBase>(base()); });
    }
    void TearDown() override {
        setProgramBarBaseMaker({});
        ProbeKitSuite::TearDown();
    }
    std::vector<std::string> run(std::map<std::string, std::string> environment) {
        ProbeRun probe;
        probe.launch = test_support::launchOf(std::move(environment));
        probe.output = recorded.output();
        probe.executor = &executor;
        runBarMediaFormatsProbe(probe);
        return recorded.lines();
    }
    test_support::RecordedOutput recorded;
};

TEST_F(BarMediaFormatsRun, TheProgramsPanelRefusalAndCaptionAgreeWithTheDoor) {
    const auto lines = run({{std::string(barMediaFormatsVariable), ""}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << lines.back();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[0].starts_with("PANEL MESSAGE: Choose media for the bar to wear."));
    EXPECT_TRUE(lines[1].starts_with("REFUSAL DETAIL: The file does not hold media"));
    EXPECT_TRUE(lines[2].starts_with("MEDIA CAPTION: Says which media the bar can draw."));
    EXPECT_TRUE(lines[3].ends_with("; no panel image was asked for")) << lines[3];
}

TEST_F(BarMediaFormatsRun, ThePanelImageIsWrittenWhereAskedAndAFailedWriteSaysWhy) {
    const auto good = scratch.path() / "panel.png";
    const auto goodLines = run({{std::string(barMediaFormatsVariable), ""},
                                {std::string(barMediaFormatsImageVariable), good.string()}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0}) << goodLines.back();
    EXPECT_TRUE(std::filesystem::is_regular_file(good));
    EXPECT_GT(std::filesystem::file_size(good), 0u);
    EXPECT_TRUE(
        goodLines.back().ends_with("written to " + good.string()) ||
        goodLines.back().ends_with("written to " + good.string() + " as the blind spot it is"))
        << goodLines.back();

    recorded = {};
    const auto missing = scratch.path() / "no-such-folder" / "panel.png";
    const auto missingLines = run({{std::string(barMediaFormatsVariable), ""},
                                   {std::string(barMediaFormatsImageVariable), missing.string()}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0});
    EXPECT_FALSE(std::filesystem::exists(missing));

    // A file already at the path stays as it was.
    recorded = {};
    const auto taken = scratch.path() / "taken.png";
    { std::ofstream(taken) << "mine"; }
    const auto takenLines = run({{std::string(barMediaFormatsVariable), ""},
                                 {std::string(barMediaFormatsImageVariable), taken.string()}});
    ASSERT_EQ(recorded.exits, std::vector<int>{0});
    EXPECT_TRUE(
        takenLines.back().ends_with("could not be written to " + taken.string() + ": File exists"))
        << takenLines.back();
    std::ifstream kept(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".writing-"), std::string::npos)
            << "a staged copy was left behind: " << entry.path();
    }
    EXPECT_TRUE(missingLines.back().ends_with("could not be written to " + missing.string() +
                                              ": No such file or directory"))
        << missingLines.back();
}

} // namespace
} // namespace vorlane::probes
