#include "Probes/BarMedia/CanvasCaptureKit.h"

#include "Platform/Types/ContentTypes.h"
#include "Platform/UI/Images.h"
#include "Probes/Kit/ProbeReport.h"
#include "tests/Probes/ProbeTestSupport.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using platform::CapturedImage;

CapturedImage imageOf(int width, int height, std::vector<CaptureColor> pixels) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    for (const auto& pixel : pixels) {
        image.rgba.insert(image.rgba.end(), pixel.begin(), pixel.end());
    }
    return image;
}

CapturedImage flatImage(int width, int height, CaptureColor color) {
    return imageOf(width, height, std::vector<CaptureColor>(std::size_t(width * height), color));
}

// The PNG's pixels as the toolkit decodes them.
platform::Bitmap decodedKitBitmap(const std::vector<std::uint8_t>& png) {
    vorlane::test_support::ScratchFolder folder("vorlane-canvas-kit");
    const auto path = folder.path() / "picture.png";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    const auto image = platform::Images::fromFile(path.string());
    if (!image) {
        return {};
    }
    return image->bitmap();
}

TEST(CanvasCaptureKit, ReporterPrintsTheLineAndTracksOnlyFailures) {
    struct Case {
        std::string name;
        bool passed;
        std::string detail;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"leg-x-holds", true, "", "PROBE leg-x-holds: OK"},
        {"leg-x-fails", false, "", "PROBE leg-x-fails: FAIL"},
        {"leg-x-detail", true, "why it held", "PROBE leg-x-detail: OK (why it held)"},
        {"leg-x-detail-fails", false, "reported undrawable",
         "PROBE leg-x-detail-fails: FAIL (reported undrawable)"},
    };
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    CriterionFailureList failures{"earlier"};
    for (const auto& item : cases) {
        reportProbeCriterionIntoTrackedList(report, item.name, item.passed, item.detail, failures);
    }
    std::vector<std::string> expectedLines;
    for (const auto& item : cases) {
        expectedLines.push_back(item.line);
    }
    EXPECT_EQ(recorded.lines(), expectedLines);
    EXPECT_EQ(failures, (CriterionFailureList{"earlier", "leg-x-fails", "leg-x-detail-fails"}));
}

TEST(CanvasCaptureKit, ALegListPrintsInOrderAndUnmeasuredLinesTouchNoList) {
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    CriterionFailureList failures;
    printLeg(report, {{"b-second", false, "d"}, {"a-first", true, ""}, {"c-third", false, ""}},
             failures);
    printUnmeasuredCriterion(report, "leg-a-capture",
                             "no on-screen compositor, set VORLANE_PROBE_ALLOW_ONSCREEN=1 to "
                             "drive it");
    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{
                  "PROBE b-second: FAIL (d)", "PROBE a-first: OK", "PROBE c-third: FAIL",
                  "PROBE leg-a-capture: unmeasured (no on-screen compositor, set "
                  "VORLANE_PROBE_ALLOW_ONSCREEN=1 to drive it)"}));
    EXPECT_EQ(failures, (CriterionFailureList{"b-second", "c-third"}));
    EXPECT_EQ(report.failures(), failures);
    EXPECT_TRUE(report.unmeasuredCriteria().empty());
}

// A capture taken is what a leg needed, not what it measured: held, it prints as a precondition
// the lane never counts; not taken, it fails the leg as before.
TEST(CanvasCaptureKit, ALegsHeldPreconditionPrintsAsHeldAndAMissingOneFails) {
    test_support::RecordedOutput recorded;
    ProbeReport report(recorded.output());
    CriterionFailureList failures;
    LegCriterion missing = heldPrecondition("leg-b-capture-was-taken");
    missing.passed = false;
    missing.detail = "absent: offScreen";
    printLeg(report,
             {heldPrecondition("leg-a-capture-was-taken", "delta=0.0"),
              {"leg-a-holds", true, ""},
              missing},
             failures);
    EXPECT_EQ(recorded.lines(), (std::vector<std::string>{
                                    "PROBE PRECONDITION leg-a-capture-was-taken: held (delta=0.0)",
                                    "PROBE leg-a-holds: OK",
                                    "PROBE leg-b-capture-was-taken: FAIL (absent: offScreen)"}));
    EXPECT_EQ(failures, (CriterionFailureList{"leg-b-capture-was-taken"}));
    EXPECT_EQ(report.failures(), failures);
}

TEST(CanvasCaptureKit, SortedFileNamesListsHiddenEntriesInByteOrder) {
    vorlane::test_support::ScratchFolder folder("vorlane-canvas-kit");
    for (const auto* name : {"b.png", ".hidden", "A.mov", "a"}) {
        std::ofstream(folder.path() / name) << "x";
    }
    std::filesystem::create_directory(folder.path() / "sub");
    EXPECT_EQ(sortedFileNames(folder.path()),
              (std::vector<std::string>{".hidden", "A.mov", "a", "b.png", "sub"}));
    EXPECT_TRUE(sortedFileNames(folder.path() / "missing").empty());
    EXPECT_TRUE(sortedFileNames(folder.path() / "b.png").empty());
}

TEST(CanvasCaptureKit, SolidPNGIsOneOpaqueColourOfTheSize) {
    const auto png = solidPNGData(7, 3);
    ASSERT_TRUE(png);
    const auto bitmap = decodedKitBitmap(*png);
    ASSERT_EQ(bitmap.width, 7);
    ASSERT_EQ(bitmap.height, 3);
    for (const auto word : bitmap.pixels) {
        EXPECT_EQ(word, 0xFF6699E6u);
    }
    EXPECT_FALSE(solidPNGData(0, 3));
    EXPECT_FALSE(solidPNGData(3, -1));
}

TEST(CanvasCaptureKit, QuadrantSplitsAtThirtyFivePercentAndHalfTheHeight) {
    constexpr std::uint32_t red = 0xFFE61A1A;
    constexpr std::uint32_t green = 0xFF1ACC1A;
    constexpr std::uint32_t blue = 0xFF1A33E6;
    constexpr std::uint32_t yellow = 0xFFE6CC1A;
    struct Probe {
        int x;
        int y;
        std::uint32_t word;
    };
    struct Case {
        int width;
        int height;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {200,
         80,
         {{0, 0, red},
          {69, 39, red},
          {70, 0, green},
          {199, 39, green},
          {0, 40, blue},
          {69, 79, blue},
          {70, 40, yellow},
          {199, 79, yellow}}},
        // An odd height leaves the top row clear; the lower half still starts at height / 2 rows
        // above the bottom.
        {20,
         5,
         {{0, 0, 0u}, {19, 0, 0u}, {6, 1, red}, {7, 2, green}, {0, 3, blue}, {7, 4, yellow}}},
    };
    for (const auto& item : cases) {
        const auto png = makeQuadrantFixturePNG(item.width, item.height);
        ASSERT_TRUE(png);
        const auto bitmap = decodedKitBitmap(*png);
        ASSERT_EQ(bitmap.width, item.width);
        ASSERT_EQ(bitmap.height, item.height);
        for (const auto& probe : item.probes) {
            EXPECT_EQ(bitmap.pixel(probe.x, probe.y), probe.word)
                << item.width << "x" << item.height << " at " << probe.x << "," << probe.y;
        }
    }
    EXPECT_FALSE(makeQuadrantFixturePNG(0, 80));
}

TEST(CanvasCaptureKit, BoxesAndFixedPointNumbers) {
    EXPECT_EQ(mp4Box("ftyp", {}), (std::vector<std::uint8_t>{0, 0, 0, 8, 'f', 't', 'y', 'p'}));
    EXPECT_EQ(mp4Box("free", {1, 2, 3}),
              (std::vector<std::uint8_t>{0, 0, 0, 11, 'f', 'r', 'e', 'e', 1, 2, 3}));
    const std::vector<std::uint8_t> big(300, 7);
    const auto box = mp4Box("mdat", big);
    ASSERT_EQ(box.size(), 308u);
    EXPECT_EQ((std::vector<std::uint8_t>(box.begin(), box.begin() + 4)),
              (std::vector<std::uint8_t>{0, 0, 1, 0x34}));

    struct Case {
        std::uint32_t value;
        std::array<std::uint8_t, 4> bytes;
    };
    for (const auto& item : std::vector<Case>{{2, {0, 2, 0, 0}},
                                              {64, {0, 0x40, 0, 0}},
                                              {65535, {0xFF, 0xFF, 0, 0}},
                                              {0x12345, {0x23, 0x45, 0, 0}}}) {
        EXPECT_EQ(fixed16Dot16(item.value), item.bytes) << item.value;
    }
}

TEST(CanvasCaptureKit, UndecodableMP4HasTheBoxesAndTheTrackSize) {
    const auto bytes = undecodableMP4Data(64, 32);
    ASSERT_EQ(bytes.size(), 208u);
    const auto at = [&](std::size_t offset, std::size_t length) {
        return std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(offset),
                                         bytes.begin() + std::ptrdiff_t(offset + length));
    };
    const auto text = [](std::string_view value) {
        return std::vector<std::uint8_t>(value.begin(), value.end());
    };
    // Each box: where it starts, its declared size and its type.
    struct Box {
        std::size_t offset;
        std::uint8_t size;
        std::string_view type;
    };
    for (const auto& box : std::vector<Box>{{0, 28, "ftyp"},
                                            {28, 108, "moov"},
                                            {36, 100, "trak"},
                                            {44, 92, "tkhd"},
                                            {136, 72, "mdat"}}) {
        EXPECT_EQ(at(box.offset, 4), (std::vector<std::uint8_t>{0, 0, 0, box.size})) << box.type;
        EXPECT_EQ(at(box.offset + 4, 4), text(box.type));
    }
    EXPECT_EQ(at(8, 20), text(std::string("isom\0\0\0\0isomiso2mp41", 20)));
    EXPECT_EQ(at(52, 76), std::vector<std::uint8_t>(76, 0));
    EXPECT_EQ(at(128, 4), (std::vector<std::uint8_t>{0x00, 0x40, 0x00, 0x00}));
    EXPECT_EQ(at(132, 4), (std::vector<std::uint8_t>{0x00, 0x20, 0x00, 0x00}));
    EXPECT_EQ(at(144, 64), std::vector<std::uint8_t>(64, 0));
}

TEST(CanvasCaptureKit, BytesEqualNeedsTheSameBytesAndNoMore) {
    struct Case {
        std::vector<std::uint8_t> expected;
        std::vector<std::uint8_t> data;
        bool equal;
    };
    for (const auto& item : std::vector<Case>{{{}, {}, true},
                                              {{'a', 'b'}, {'a', 'b'}, true},
                                              {{'a', 'b'}, {'a', 'b', 'c'}, false},
                                              {{'a', 'b', 'c'}, {'a', 'b'}, false},
                                              {{'a', 'b'}, {'a', 'c'}, false},
                                              {{}, {0}, false}}) {
        EXPECT_EQ(bytesEqual(item.expected, item.data), item.equal)
            << item.expected.size() << " vs " << item.data.size();
    }
}

TEST(CanvasCaptureKit, ColourAtFractionPicksFloorsAndRefusesOutside) {
    // 4 x 2: each pixel's red byte is its index, so the pick is visible.
    std::vector<CaptureColor> pixels;
    for (std::uint8_t index = 0; index < 8; ++index) {
        pixels.push_back({index, 0, 0, 255});
    }
    const auto image = imageOf(4, 2, pixels);
    struct Case {
        double x;
        double y;
        std::optional<int> index;
    };
    const std::vector<Case> cases = {
        {0.0, 0.0, 0},
        {0.25, 0.75, 5},
        {0.75, 0.25, 3},
        {0.999, 0.999, 7},
        {1.0, 0.0, std::nullopt},
        {0.0, 1.0, std::nullopt},
        {-0.01, 0.5, std::nullopt},
        {0.5, -0.5, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), 0.5, std::nullopt},
    };
    for (const auto& item : cases) {
        const auto color = bitmapColorAtFraction(image, item.x, item.y);
        if (item.index) {
            ASSERT_TRUE(color) << item.x << "," << item.y;
            EXPECT_EQ((*color)[0], *item.index) << item.x << "," << item.y;
        } else {
            EXPECT_FALSE(color) << item.x << "," << item.y;
        }
    }
    // A picture whose bytes fall short of its size has no pixel where the bytes end.
    auto short_ = image;
    short_.rgba.resize(16);
    EXPECT_TRUE(bitmapColorAtFraction(short_, 0.75, 0.0));
    EXPECT_FALSE(bitmapColorAtFraction(short_, 0.0, 0.5));
}

TEST(CanvasCaptureKit, BitmapsDifferBySizeOrAnyPixel) {
    const CaptureColor grey{9, 9, 9, 255};
    const auto base = flatImage(3, 2, grey);
    auto lastPixel = base;
    lastPixel.rgba.back() = 254;
    auto shortBytes = base;
    shortBytes.rgba.resize(20);
    struct Case {
        const char* name;
        CapturedImage first;
        CapturedImage second;
        bool differ;
    };
    const std::vector<Case> cases = {
        {"same", base, flatImage(3, 2, grey), false},
        {"last pixel alpha", base, lastPixel, true},
        {"wider", base, flatImage(4, 2, grey), true},
        {"same count, other shape", base, flatImage(2, 3, grey), true},
        {"a pixel missing on one side", base, shortBytes, true},
        {"both missing the same pixel", shortBytes, shortBytes, false},
        {"no pixels", flatImage(0, 0, grey), flatImage(0, 0, grey), false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(bitmapsDiffer(item.first, item.second), item.differ) << item.name;
        EXPECT_EQ(bitmapsDiffer(item.second, item.first), item.differ) << item.name;
    }
}

TEST(CanvasCaptureKit, GridsCompareCountAndEveryPlace) {
    const CaptureColor red{255, 0, 0, 255};
    const PanelGrid grid(9, red);
    auto oneMissing = grid;
    oneMissing[4].reset();
    auto oneOther = grid;
    oneOther[8] = CaptureColor{255, 0, 0, 254};
    EXPECT_TRUE(optionalColorArrayEqual(grid, grid));
    EXPECT_TRUE(optionalColorArrayEqual(oneMissing, oneMissing));
    EXPECT_FALSE(optionalColorArrayEqual(grid, oneMissing));
    EXPECT_FALSE(optionalColorArrayEqual(grid, oneOther));
    EXPECT_FALSE(optionalColorArrayEqual(grid, PanelGrid(8, red)));

    const PageGrid page(9, {10, 20, 30, 255});
    auto changed = page;
    changed[3][2] = 31;
    EXPECT_TRUE(intArrayArrayEqual(page, page));
    EXPECT_FALSE(intArrayArrayEqual(page, changed));
    EXPECT_FALSE(intArrayArrayEqual(page, PageGrid(8, {10, 20, 30, 255})));
    EXPECT_FALSE(intArrayArrayEqual(PageGrid{{1, 2, 3}}, PageGrid{{1, 2, 3, 4}}));
    EXPECT_TRUE(intArrayArrayEqual(PageGrid{}, PageGrid{}));
}

TEST(CanvasCaptureKit, ColourTextNamesTheBytesOrNone) {
    EXPECT_EQ(captureColorText(CaptureColor{230, 26, 26, 255}), "rgba(230, 26, 26, 255)");
    EXPECT_EQ(captureColorText(std::nullopt), "none");
}

TEST(CanvasCaptureKit, OpenPanelAcceptsConformingTypesOnly) {
    const auto& table = platform::ContentTypeTable::builtIn();
    const auto type = [&](std::string_view identifier) { return *table.type(identifier); };
    const auto png = type("vorlane.content.png");
    const auto webm = type("vorlane.content.webm-movie");
    const auto text = type(platform::ContentTypeIdentifiers::text);
    const auto panel = [](std::vector<std::string> types) {
        platform::OpenPanelRequest request;
        request.contentTypes = std::move(types);
        return request;
    };
    struct Case {
        const char* name;
        platform::ContentType type;
        platform::OpenPanelRequest panel;
        bool accepts;
    };
    const std::vector<Case> cases = {
        {"exact MIME type", png, panel({"video/webm", "image/png"}), true},
        {"a supertype by identifier", png, panel({"vorlane.content.image"}), true},
        {"a sibling only", png, panel({"image/jpeg", "video/webm"}), false},
        {"a subtype does not take its supertype", type("vorlane.content.image"),
         panel({"image/png"}), false},
        {"video against images", webm, panel({"vorlane.content.image"}), false},
        {"an unknown entry", text, panel({"application/x-unknown"}), false},
        {"an empty list", png, panel({}), false},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(openPanelAccepts(item.type, item.panel), item.accepts) << item.name;
    }
}

} // namespace
} // namespace vorlane::probes
