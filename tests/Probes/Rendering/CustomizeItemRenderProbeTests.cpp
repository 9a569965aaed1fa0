#include "Probes/Rendering/CustomizeItemRenderProbe.h"

#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

class CustomizeItemRenderProbeTest : public vorlane::test_support::GuiTestSuite {
protected:
    struct Outcome {
        std::string text;
        int status = -1;
    };

    Outcome run(const std::map<std::string, std::string>& environment) {
        std::ostringstream out;
        Outcome outcome;
        ProbeOutput output;
        output.out = &out;
        output.endProcess = [&outcome](int status) { outcome.status = status; };
        ProbeLaunch launch;
        launch.environment = environment;
        launch.environment.emplace(customizeRenderVariable, "");
        runCustomizeItemRender(output, launch);
        outcome.text = out.str();
        return outcome;
    }

    vorlane::test_support::ScratchFolder folder{"customize-render"};
};

TEST_F(CustomizeItemRenderProbeTest, WritesTheWindowAtItsContentSizeAndNamesThePathVerbatim) {
    const auto path = (folder.path() / "render.png").string();
    const auto outcome = run({{std::string(customizeRenderPathVariable), path}});
    EXPECT_EQ(outcome.text, "CUSTOMIZE ITEM RENDER PROBE: OK (" + path + ")\n");
    EXPECT_EQ(outcome.status, 0);
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(path), "PNG"));
    const double scale = image.devicePixelRatio();
    EXPECT_EQ(image.width(), static_cast<int>(360 * scale));
    EXPECT_EQ(image.height(), static_cast<int>(320 * scale));
    // A drawn window, not a blank sheet.
    std::vector<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            colours.push_back(image.pixel(x, y));
        }
    }
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    EXPECT_GT(colours.size(), 3u);
}

TEST_F(CustomizeItemRenderProbeTest, WithoutAPathItRefuses) {
    const auto outcome = run({});
    EXPECT_EQ(outcome.text, "CUSTOMIZE ITEM RENDER PROBE: UNMEASURED (no path)\n");
    EXPECT_EQ(outcome.status, 2);
}

TEST_F(CustomizeItemRenderProbeTest, AWriteThatFailsIsAFailureAndLeavesNoFile) {
    const auto path = folder.path() / "missing" / "render.png";
    const auto outcome = run({{std::string(customizeRenderPathVariable), path.string()}});
    EXPECT_TRUE(outcome.text.starts_with("CUSTOMIZE ITEM RENDER PROBE: FAIL (write error "))
        << outcome.text;
    EXPECT_TRUE(outcome.text.ends_with(")\n")) << outcome.text;
    EXPECT_EQ(outcome.text.find(" OK "), std::string::npos);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CustomizeItemRenderProbeTest, TheFixtureLookIsTheFixedOne) {
    const auto draft = customizeRenderFixtureDraft();
    EXPECT_EQ(draft.symbolName, "star.fill");
    EXPECT_EQ(draft.label, "Renamed Live");
    EXPECT_EQ(draft.tint, (CodableColor{0.2, 0.4, 0.6, 1.0}));
    EXPECT_FALSE(draft.foreground.has_value());
    EXPECT_FALSE(draft.background.has_value());
}

} // namespace
} // namespace vorlane::probes
