// The bar media probe's fixtures and judgements: the pictures, movies and SVG it picks (and that
// the pick path takes them as the probe expects), the machine-local names of the written
// configuration, the checks of a refused pick, the fill landing test, the open panel's offer,
// the kit's page wait as the probe uses it (5 s on the executor's clock) and the refusal alert
// images.
#include "Probes/BarMedia/BarMediaProbe.h"

#include "Platform/Scheduling/ManualExecutor.h"
#include "Platform/UI/Images.h"
#include "Probes/BarMedia/CanvasPageScripts.h"
#include "Vorlane/Background/MediaPick.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Support/TestApplication.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;

QImage decodedMediaImage(const std::optional<std::vector<std::uint8_t>>& bytes) {
    QImage image;
    if (bytes) {
        image.loadFromData(bytes->data(), int(bytes->size()), "PNG");
    }
    return image;
}

TEST(BarMediaProbeFixtures, TheGradientRunsFromBlueToRedAcrossItsColumns) {
    const QImage image = decodedMediaImage(makeGradientPNG(320, 80));
    ASSERT_EQ(image.width(), 320);
    ASSERT_EQ(image.height(), 80);
    struct Case {
        int x;
        QRgb expected;
    };
    // green 0.15 -> 38; t = x / 319.
    for (const Case& c : {Case{0, qRgba(0, 38, 255, 255)}, Case{319, qRgba(255, 38, 0, 255)},
                          Case{160, qRgba(128, 38, 127, 255)}}) {
        for (const int y : {0, 40, 79}) {
            EXPECT_EQ(image.pixel(c.x, y), c.expected) << c.x << "," << y;
        }
    }
    EXPECT_FALSE(makeGradientPNG(0, 80));
}

TEST(BarMediaProbeFixtures, TheFillFixtureIsOpaqueOnTheLeftHalfAndClearOnTheRight) {
    const QImage image = decodedMediaImage(makeHalfTransparentPNG(100));
    ASSERT_EQ(image.width(), 100);
    ASSERT_EQ(image.height(), 100);
    for (const int y : {0, 50, 99}) {
        const QRgb left = image.pixel(49, y);
        EXPECT_EQ(qAlpha(left), 255) << y;
        EXPECT_EQ(qRed(left), 230) << y;
        EXPECT_EQ(qGreen(left), qRound(y / 99.0 * 255)) << y;
        EXPECT_EQ(qBlue(left), 26) << y;
        EXPECT_EQ(qAlpha(image.pixel(50, y)), 0) << y;
        EXPECT_EQ(qAlpha(image.pixel(99, y)), 0) << y;
    }
    // One column halves to none: nothing opaque.
    const QImage single = decodedMediaImage(makeHalfTransparentPNG(1));
    ASSERT_EQ(single.width(), 1);
    EXPECT_EQ(qAlpha(single.pixel(0, 0)), 0);
}

TEST(BarMediaProbeFixtures, TheOversizedMovieIsTheDocumentedBoxesAndThePickRefusesItBySize) {
    const auto movie = makeMovieFixture("qt  ", 4000, 3100);
    ASSERT_EQ(movie.size(), 128u);
    const auto at = [&](std::size_t offset, std::size_t count) {
        return std::vector<std::uint8_t>(movie.begin() + long(offset),
                                         movie.begin() + long(offset + count));
    };
    const auto text = [](std::string_view value) {
        return std::vector<std::uint8_t>(value.begin(), value.end());
    };
    EXPECT_EQ(at(0, 4), (std::vector<std::uint8_t>{0, 0, 0, 0x14}));
    EXPECT_EQ(at(4, 4), text("ftyp"));
    EXPECT_EQ(at(8, 4), text("qt  "));
    EXPECT_EQ(at(12, 4), (std::vector<std::uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(at(16, 4), text("qt  "));
    EXPECT_EQ(at(20, 8), (std::vector<std::uint8_t>{0, 0, 0, 0x6C, 'm', 'o', 'o', 'v'}));
    EXPECT_EQ(at(28, 8), (std::vector<std::uint8_t>{0, 0, 0, 0x64, 't', 'r', 'a', 'k'}));
    EXPECT_EQ(at(36, 8), (std::vector<std::uint8_t>{0, 0, 0, 0x5C, 't', 'k', 'h', 'd'}));
    EXPECT_EQ(at(44, 76), std::vector<std::uint8_t>(76, 0));
    EXPECT_EQ(at(120, 8), (std::vector<std::uint8_t>{0x0F, 0xA0, 0, 0, 0x0C, 0x1C, 0, 0}));

    const auto alone = makeMovieWithoutMovieBox("qt  ");
    EXPECT_EQ(alone, at(0, 20));

    EXPECT_EQ(MediaPick::checkPickedMedia(movie),
              (PickedMediaCheck{PickedMediaCheck::Kind::oversized, 4000, 3100}));
    EXPECT_EQ(MediaPick::checkPickedMedia(alone).kind, PickedMediaCheck::Kind::undrawable);
    // Within the budget the same boxes are a drawable video.
    EXPECT_EQ(MediaPick::checkPickedMedia(makeMovieFixture("qt  ", 320, 80)).kind,
              PickedMediaCheck::Kind::drawable);
}

TEST(BarMediaProbeFixtures, TheSVGIs141BytesInThreeLinesWithItsOwnExtent) {
    const std::string svg = pickedSVGText();
    EXPECT_EQ(svg.size(), 141u);
    EXPECT_EQ(std::count(svg.begin(), svg.end(), '\n'), 2);
    EXPECT_NE(svg.back(), '\n');
    EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("\n  <rect width=\"200\" height=\"80\" fill=\"#3355ee\"/>\n"),
              std::string::npos);
    const std::vector<std::uint8_t> bytes(svg.begin(), svg.end());
    EXPECT_EQ(platform::Images::sizeOf(bytes), (platform::ImageBytesSize{200, 80}));
    EXPECT_EQ(MediaPick::checkPickedMedia(bytes).kind, PickedMediaCheck::Kind::drawable);
}

TEST(BarMediaProbeConfiguration, MachineLocalNamesMatchWholeFoldersNotAnyWordWithTheLogin) {
    const auto names = machineLocalNames("/home/al/", "al", "/tmp/vorlane-probe-bar-media-X");
    struct Case {
        const char* text;
        std::optional<std::string> found;
    };
    const std::vector<Case> cases = {
        {R"({"image":{"_0":{"file":{"hash":"ab"}}},"metal":"/home/alice/x"})", std::nullopt},
        {R"({"label":"a normal word like 'total' or 'al'"})", std::nullopt},
        {R"({"path":"/home/al/Pictures/x.png"})", "/home/al"},
        {R"({"path":"/home/al"})", "/home/al"},
        {R"({"name":"chosen-wallpaper.png"})", "chosen-wallpaper"},
        {R"({"name":"a-copy-under-another-name"})", "a-copy-under-another-name"},
        {R"({"path":"/tmp/vorlane-probe-bar-media-X/assets/ab"})",
         "/tmp/vorlane-probe-bar-media-X"},
        // The list's order decides between two names the text carries.
        {R"({"a":"/home/al/b","b":"chosen-wallpaper"})", "chosen-wallpaper"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstMachineLocalName(names, c.text), c.found) << c.text;
    }
    // A home folder elsewhere is matched as named and in its usual form.
    const auto elsewhere = machineLocalNames("/srv/run/home", "bo", "");
    EXPECT_EQ(firstMachineLocalName(elsewhere, "x /srv/run/home/y"), "/srv/run/home");
    EXPECT_EQ(firstMachineLocalName(elsewhere, "x /home/bo/y"), "/home/bo");
    EXPECT_EQ(firstMachineLocalName(elsewhere, "x /home/bob/y"), std::nullopt);
    // Nothing to match is left out rather than matching everything.
    EXPECT_EQ(firstMachineLocalName(machineLocalNames("", "", ""), "anything at all"),
              std::nullopt);
}

struct RefusalFixture {
    std::string held = "h";
    int surfaceMark = 0;
    std::vector<std::uint8_t> written{1, 2, 3};

    RefusalState before() const {
        RefusalState state;
        state.material = expectedImageMaterial(held);
        state.surface = &surfaceMark;
        state.row = BarMediaSummary::drawing(320, 80);
        return state;
    }
    RefusalState unchanged() const {
        RefusalState state = before();
        state.file = written;
        state.listing = {held};
        return state;
    }
};

TEST(BarMediaProbeRefusals, EachChangeFailsWithItsLegsMessageInTheCheckOrder) {
    const RefusalFixture fixture;
    int otherSurface = 0;
    struct Change {
        const char* what;
        std::function<void(RefusalState&)> apply;
        // The leg message it fails with; none where the leg does not look at it.
        std::function<std::optional<std::string_view>(const RefusalLeg&)> message;
    };
    const std::vector<Change> changes = {
        {"nothing", [](RefusalState&) {},
         [](const RefusalLeg&) { return std::optional<std::string_view>(); }},
        {"the file's bytes", [](RefusalState& s) { s.file = std::vector<std::uint8_t>{9}; },
         [](const RefusalLeg& leg) { return leg.fileMessage; }},
        {"the file is gone", [](RefusalState& s) { s.file.reset(); },
         [](const RefusalLeg& leg) { return leg.fileMessage; }},
        {"a second asset", [](RefusalState& s) { s.listing.push_back("x"); },
         [](const RefusalLeg& leg) { return std::optional(leg.storeMessage); }},
        {"an empty store", [](RefusalState& s) { s.listing.clear(); },
         [](const RefusalLeg& leg) { return std::optional(leg.storeMessage); }},
        {"the material", [](RefusalState& s) { s.material = expectedImageMaterial("x"); },
         [](const RefusalLeg& leg) { return std::optional(leg.configurationMessage); }},
        {"the material is gone", [](RefusalState& s) { s.material.reset(); },
         [](const RefusalLeg& leg) { return std::optional(leg.configurationMessage); }},
        {"an equal but new surface", [&](RefusalState& s) { s.surface = &otherSurface; },
         [](const RefusalLeg& leg) { return std::optional(leg.surfaceMessage); }},
        {"the row", [](RefusalState& s) { s.row = BarMediaSummary::unreadable(); },
         [](const RefusalLeg& leg) { return leg.rowMessage; }},
        // The store is looked at before the surface.
        {"the store and the surface",
         [&](RefusalState& s) {
             s.listing.push_back("x");
             s.surface = &otherSurface;
         },
         [](const RefusalLeg& leg) { return std::optional(leg.storeMessage); }},
    };
    for (const auto& leg : refusalLegs()) {
        for (const auto& change : changes) {
            auto after = fixture.unchanged();
            change.apply(after);
            const auto expected = change.message(leg);
            EXPECT_EQ(refusalFailure(leg, leg.expected, fixture.written, fixture.held,
                                     fixture.before(), after),
                      expected ? std::optional<std::string>(*expected) : std::nullopt)
                << leg.fixture << ": " << change.what;
        }
    }
}

TEST(BarMediaProbeRefusals, AWrongOutcomeFailsFirstWithItsRendering) {
    const RefusalFixture fixture;
    const auto& legs = refusalLegs();
    ASSERT_EQ(legs[0].fixture, "not-media.png");
    ASSERT_EQ(legs[3].expected, BarMediaPickOutcome::oversized(4000, 3100));
    auto after = fixture.unchanged();
    after.listing.push_back("x");
    EXPECT_EQ(refusalFailure(legs[0], BarMediaPickOutcome::adopted("x", false), fixture.written,
                             fixture.held, fixture.before(), after),
              "leg F: an undrawable file reported adopted(hash: x, wasAlreadyHeld: false) "
              "rather than being refused");
    EXPECT_EQ(refusalFailure(legs[3], BarMediaPickOutcome::oversized(4000, 3000), fixture.written,
                             fixture.held, fixture.before(), fixture.unchanged()),
              "leg F3: an oversized image reported oversized(pixelWidth: 4000, pixelHeight: "
              "3000) rather than .oversized");
    EXPECT_EQ(refusalFailure(legs[1], BarMediaPickOutcome::undrawable(), fixture.written,
                             fixture.held, fixture.before(), fixture.unchanged()),
              "leg F1: a file that was never written reported undrawable rather than "
              ".unreadableSource");
}

TEST(BarMediaProbeFills, AFillLandsOnlyAsTheSameStoredFileWithThatFill) {
    const auto picked =
        BarMaterial::image(ImageRef::file("f"), MediaFill::tile, CodableColor{1, 0, 0, 1});
    EXPECT_TRUE(fillHasLanded(picked, "f", MediaFill::tile));
    EXPECT_FALSE(fillHasLanded(picked, "f", MediaFill::fit));
    EXPECT_FALSE(fillHasLanded(picked, "g", MediaFill::tile));
    EXPECT_FALSE(fillHasLanded(std::nullopt, "f", MediaFill::tile));
    EXPECT_FALSE(fillHasLanded(BarMaterial::solid({0, 0, 0, 1}), "f", MediaFill::fill));
    EXPECT_FALSE(fillHasLanded(
        BarMaterial::image(ImageRef::asset("f"), MediaFill::tile, BarMaterial::defaultFallback),
        "f", MediaFill::tile));
    EXPECT_TRUE(namesStoredFile(picked, "f"));
    EXPECT_FALSE(namesStoredFile(picked, "g"));
    EXPECT_EQ(expectedImageMaterial("f"), BarMaterial::image(ImageRef::file("f"), MediaFill::fill,
                                                             BarMaterial::defaultFallback));
}

TEST(BarMediaProbePanel, ThePickPanelPassesAndAFamilyOrAMissingTypeFails) {
    const auto expected = expectedPanelTypes();
    EXPECT_EQ(expected, (std::vector<std::string>{"video/mp4", "video/x-m4v", "video/quicktime",
                                                  "video/webm", "image/png", "image/gif"}));
    const auto panel = MediaPick::mediaOpenPanelRequest(true, std::nullopt, "/");
    EXPECT_TRUE(panelOffersOwnTypesAndNoFamily(panel.contentTypes));
    EXPECT_TRUE(panelOffersOwnTypesAndNoFamily(expected));
    auto family = expected;
    family.push_back("image/*");
    EXPECT_FALSE(panelOffersOwnTypesAndNoFamily(family));
    for (std::size_t index = 0; index < expected.size(); ++index) {
        auto missing = expected;
        missing.erase(missing.begin() + long(index));
        EXPECT_FALSE(panelOffersOwnTypesAndNoFamily(missing)) << expected[index];
    }
    EXPECT_FALSE(panelOffersOwnTypesAndNoFamily({}));
}

class LoadingOnlyPage final : public CanvasPage {
public:
    LoadingOnlyPage(platform::Executor& executor, std::function<bool()> loading)
        : executor_(&executor), loading_(std::move(loading)) {}
    platform::Task<std::optional<std::string>> evaluate(std::string) override {
        co_return std::nullopt;
    }
    platform::Task<std::optional<std::string>> call(std::string, std::string) override {
        co_return std::nullopt;
    }
    bool isLoading() const override { return loading_(); }
    platform::Executor& executor() const override { return *executor_; }

private:
    platform::Executor* executor_;
    std::function<bool()> loading_;
};

TEST(BarMediaProbePageWait, APageThatFinishesInsideTheTimeOutPassesAndOneStillLoadingFails) {
    struct Case {
        const char* name;
        // When the page stops loading, from the start; none: never.
        std::optional<platform::Duration> finishesAfter;
        bool finished;
        platform::Duration waited;
    };
    const std::vector<Case> cases = {
        {"never started loading", 0ms, true, 0ms},
        {"finishes at 4.99 s", 4990ms, true, 5000ms},
        {"finishes at 1 s", 1000ms, true, 1000ms},
        {"still loading at 5 s", std::nullopt, false, 5000ms},
        {"finishes just after 5 s", 5010ms, false, 5000ms},
    };
    for (const auto& c : cases) {
        platform::ManualExecutor executor;
        platform::setMainExecutor(&executor);
        const auto start = executor.now();
        auto page = std::make_shared<LoadingOnlyPage>(executor, [&] {
            return !c.finishesAfter || executor.now() - start < *c.finishesAfter;
        });
        auto task = waitForCanvasPageLoad(page, 5s);
        while (!task.isReady() && executor.nextDueTime()) {
            executor.advanceTo(*executor.nextDueTime());
        }
        ASSERT_TRUE(task.isReady()) << c.name;
        EXPECT_EQ(task.result(), c.finished) << c.name;
        EXPECT_EQ(executor.now() - start, c.waited) << c.name;
        platform::setMainExecutor(nullptr);
    }
}

TEST(BarMediaProbeRenderings, RowsMaterialsAndListingsNameTheirCaseAndPayload) {
    EXPECT_EQ(mediaSummaryText(BarMediaSummary::drawing(48, 80)),
              ".drawing(pixelWidth: 48, pixelHeight: 80)");
    EXPECT_EQ(mediaSummaryText(BarMediaSummary::unreadable()), ".unreadable");
    EXPECT_EQ(materialText(std::nullopt), "absent");
    EXPECT_NE(materialText(expectedImageMaterial("ab")).find("\"ab\""), std::string::npos);
    EXPECT_EQ(entryListText({"a", "b\"c"}), "[\"a\", \"b\\\"c\"]");
    EXPECT_EQ(entryListText({}), "[]");
}

class BarMediaRefusalImages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QApplication::instance()) {
            app = vorlane::test_support::makeTestApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() { app.reset(); }

    static inline int argc = 1;
    static inline char name[] = "VorlaneTests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QApplication> app;
};

TEST_F(BarMediaRefusalImages, AFolderGetsTheFiveAlertsAndAMissingOneNothing) {
    vorlane::test_support::ScratchFolder scratch;
    const auto folder = scratch.path() / "images";
    std::filesystem::create_directory(folder);
    writeRefusalAlertImages(folder.string());
    for (const char* name :
         {"unreadable-source", "empty-file", "undrawable", "oversized", "store-refused"}) {
        const auto file = folder / ("refusal-" + std::string(name) + ".png");
        QImage image(QString::fromStdString(file.string()));
        EXPECT_FALSE(image.isNull()) << name;
        EXPECT_GT(image.width(), 100) << name;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              5);

    const auto missing = scratch.path() / "not-there";
    writeRefusalAlertImages(missing.string());
    EXPECT_FALSE(std::filesystem::exists(missing));
    writeRefusalAlertImages(std::nullopt);
    writeRefusalAlertImages(std::string("relative/folder"));
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

} // namespace
} // namespace vorlane::probes
