// The menu probes' own pieces: the no-surface probe refuses, building nothing, when there is no
// stored configuration to wear; the row list pictures are written only where they can be, at
// the size their rows ask for; and the member menu's titles are the item menu of the view asked
// about, the member's own rather than its group's.
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Menus/ItemMenuRowVisibilityProbe.h"
#include "Probes/Menus/MemberMenuProbe.h"
#include "Probes/Menus/NoSurfaceRightClickProbe.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"
#include "tests/Probes/ProbeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

// The width and height a PNG file's header declares.
std::pair<std::uint32_t, std::uint32_t> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 24u);
    if (bytes.size() < 24) {
        return {0, 0};
    }
    const auto word = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | std::uint32_t(bytes[at + 3]);
    };
    EXPECT_EQ(bytes[1], 'P');
    return {word(16), word(20)};
}

class MenuProbeTest : public test_support::ProbeKitSuite {
protected:
    void TearDown() override {
        if (controller) {
            tearDownProbeBar(controller);
        }
        controller.reset();
        ProbeKitSuite::TearDown();
    }

    std::shared_ptr<BarController> controller;
};

TEST_F(MenuProbeTest, WithoutAStoredConfigurationTheNoSurfaceProbeRefusesBuildingNothing) {
    ASSERT_FALSE(fs::exists(ConfigStore::url()));
    test_support::RecordedOutput recorded;
    ProbeRun run;
    run.launch = test_support::launchOf({{std::string(noSurfaceRightClickVariable), "1"}});
    run.output = recorded.output();
    run.executor = &executor;
    run.tag = "NOSURFACE-RIGHT-CLICK";

    runNoSurfaceRightClickProbe(run);

    const std::string reason =
        "the developer's config.vorlanepreset could not be read as the fixture source";
    EXPECT_EQ(
        recorded.lines(),
        (std::vector<std::string>{
            "PROBE the-stored-configuration-is-the-fixture-source: UNMEASURED (" + reason + ")",
            "UNMEASURED NOSURFACE-RIGHT-CLICK "
            "unmeasured=the-stored-configuration-is-the-fixture-source reason=" +
                reason}));
    // Nothing was isolated, so there is nothing to restore.
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"exit 2"}));
    EXPECT_FALSE(probeScratchRoot());
}

TEST_F(MenuProbeTest, ARowListPictureHasARowPerTitleAndIsNamedOnlyWhenWritten) {
    const std::vector<std::string> titles = {"Activate", "Minimize", "Close"};
    const auto written = renderRowList(titles, scratch.path(), "rows.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, scratch.path() / "rows.png");
    // 320 points wide; rows of the menu font's size plus 10, and 28 points of margins.
    const auto [width, height] = pngSize(*written);
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 3u * 23u + 28u);

    EXPECT_FALSE(renderRowList(titles, scratch.path() / "absent", "rows.png"));
    EXPECT_FALSE(fs::exists(scratch.path() / "absent"));
}

TEST_F(MenuProbeTest, TheMemberMenuTitlesAreTheMembersOwnItemMenu) {
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = std::make_shared<DragProbeSpaceService>();
    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    windows->windows = {x, y};
    spaces->currentSpaceID = "probe.space";
    spaces->rosterBySpace[spaces->currentSpaceID] = {x, y};
    controller = settle(makeProbeBarController(windows, spaces, false, stage()));
    ASSERT_NE(controller, nullptr);
    driving::makeUserGroup(*controller, {x.identity, y.identity});
    settle(driving::refresh(*controller));

    const auto records = inspection::userGroupRecords(*controller);
    ASSERT_EQ(records.size(), 1u);
    bool container = false;
    bool memberFound = false;
    std::vector<std::string> memberTitles;
    std::vector<std::string> groupTitles;
    ASSERT_TRUE(inspection::readItemView(
        *controller, records.front().identityToken, [&](const BoxItemView& group) {
            container = isGroupContainerView(group);
            inspection::readChildItemViews(group, [&](const BoxItemView& member) {
                if (!memberFound && inspection::factsOf(member).identity == y.identity) {
                    memberFound = true;
                    memberTitles = itemMenuTitles(member, *controller);
                }
            });
            groupTitles = itemMenuTitles(group, *controller);
        }));
    ASSERT_TRUE(container);
    ASSERT_TRUE(memberFound);

    EXPECT_NE(std::find(memberTitles.begin(), memberTitles.end(), "Activate"), memberTitles.end());
    EXPECT_EQ(std::find(groupTitles.begin(), groupTitles.end(), "Activate"), groupTitles.end());
}

} // namespace
} // namespace vorlane::probes
