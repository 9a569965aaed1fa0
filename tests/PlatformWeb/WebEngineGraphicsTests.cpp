// Whether the engine draws with GL: only where a hardware render node opens, or where its
// switches ask for WebGL on software GL.
#include "Platform/Web/WebEngine.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

enum class Entry { file, folder, danglingLink };

struct RenderNodeCase {
    std::string name;
    std::vector<std::pair<std::string, Entry>> entries;
    bool opens;
};

class RenderNodeTest : public ::testing::TestWithParam<RenderNodeCase> {};

TEST_P(RenderNodeTest, OnlyARenderNodeThatOpensForReadingAndWritingCounts) {
    const test_support::ScratchFolder scratch("vorlane-render-nodes");
    const auto folder = scratch.path() / "dri";
    std::filesystem::create_directory(folder);
    for (const auto& [name, entry] : GetParam().entries) {
        switch (entry) {
        case Entry::file:
            std::ofstream(folder / name).put('\0');
            break;
        case Entry::folder:
            std::filesystem::create_directory(folder / name);
            break;
        case Entry::danglingLink:
            std::filesystem::create_symlink(scratch.path() / "gone", folder / name);
            break;
        }
    }
    EXPECT_EQ(canOpenRenderNode(folder), GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, RenderNodeTest,
    ::testing::Values(
        RenderNodeCase{"NoNodes", {}, false},
        // A primary node alone is the display's, which a GL driver opens only when the X server
        // authorises it; the render node is what a user's GL draws through.
        RenderNodeCase{"APrimaryNodeOnly", {{"card0", Entry::file}}, false},
        RenderNodeCase{"ARenderNode", {{"card0", Entry::file}, {"renderD128", Entry::file}}, true},
        // Even root cannot open a folder, or a link to nothing, for writing.
        RenderNodeCase{"ARenderNodeThatCannotOpen", {{"renderD128", Entry::folder}}, false},
        RenderNodeCase{"AGoneNodeBesideOneThatOpens",
                       {{"renderD128", Entry::danglingLink}, {"renderD129", Entry::file}},
                       true}),
    [](const ::testing::TestParamInfo<RenderNodeCase>& info) { return info.param.name; });

TEST(RenderNodeTest, AMissingFolderHasNoNode) {
    const test_support::ScratchFolder scratch("vorlane-render-nodes");
    EXPECT_FALSE(canOpenRenderNode(scratch.path() / "dri"));
}

TEST(WebEngineGraphicsTest, SoftwareGLDrawsWithoutGLUnlessTheSwitchesAskForWebGLOnIt) {
    EXPECT_TRUE(drawsWithoutGL(false, ""));
    EXPECT_TRUE(drawsWithoutGL(false, "--renderer-process-limit=1 --no-zygote"));
    EXPECT_FALSE(drawsWithoutGL(true, ""));
    EXPECT_FALSE(drawsWithoutGL(false, "--enable-unsafe-swiftshader --ignore-gpu-blocklist"));
}

} // namespace
} // namespace vorlane::platform
