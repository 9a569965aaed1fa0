// The volume hold probe's own judgements: the source scan for mounting calls, the verdict's
// lists, and when an open file keeps the fixture's volume busy.
#include "Probes/System/VolumeHoldFixture.h"
#include "Probes/System/VolumeHoldProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vorlane::probes {
namespace {

class MountScanFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (std::filesystem::temp_directory_path() / "mount-scan-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        root = name;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    void write(const std::string& relative, const std::string& text) {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::filesystem::path root;
};

TEST_F(MountScanFolder, ListsEachPatternOfEachSourceButTheChecksOwnFiles) {
    write("Hosting/Files/Mounter.cpp", "g_volume_mount(v); // and <sys/mount.h>\n");
    write("Hosting/Files/Clean.h", "g_mount_unmount_with_operation(m);\n");
    write("Engine/Deep/Nested/Tool.h", "run(\"udisksctl mount -b /dev/x\");\n");
    // Not a source: never read, whatever it holds.
    write("Engine/notes.txt", "g_volume_mount\n");
    // The check's own files name every pattern.
    write("Probes/System/VolumeHoldProbe.cpp", "g_volume_mount udisksctl mount\n");
    write("Probes/System/VolumeHoldProbe.h", "g_volume_mount\n");
    const std::vector<std::string> patterns{"g_volume_mount", "udisksctl mount", "<sys/mount.h>"};
    const auto scan = scanForMountCalls(root, {"Engine", "Hosting", "Probes", "Missing"}, patterns,
                                        "VolumeHoldProbe");
    EXPECT_EQ(scan.occurrences,
              (std::vector<std::string>{"Tool.h:udisksctl mount", "Mounter.cpp:g_volume_mount",
                                        "Mounter.cpp:<sys/mount.h>"}));
    EXPECT_EQ(scan.filesScanned, 3u);
}

TEST_F(MountScanFolder, AFolderWithNothingToReadScansNoFile) {
    const auto scan = scanForMountCalls(root, {"Platform"}, {"g_volume_mount"}, "VolumeHoldProbe");
    EXPECT_TRUE(scan.occurrences.empty());
    EXPECT_EQ(scan.filesScanned, 0u);
}

TEST(VolumeHoldVerdict, ListsJoinWithoutSpacesOrQuotes) {
    EXPECT_EQ(volumeHoldVerdictText({}, {"br-opens-in-finder"}),
              "failed=[] unmeasured=[br-opens-in-finder]");
    EXPECT_EQ(volumeHoldVerdictText({"br-drop-on-trash-ejects", "configurable"}, {}),
              "failed=[br-drop-on-trash-ejects,configurable] unmeasured=[]");
}

TEST(VolumeHoldBusy, OnlyAPathAtOrInsideTheMountPointHoldsIt) {
    const std::string mount = "/run/probe/mount-2/VorlaneProbeVol824";
    struct Case {
        std::string path;
        bool holds;
    };
    for (const Case& c : {Case{mount, true}, Case{mount + "/probe-payload.txt", true},
                          Case{mount + "/a/b", true}, Case{mount + "-other/file", false},
                          Case{"/run/probe/mount-2", false}, Case{"socket:[1234]", false}}) {
        EXPECT_EQ(holdsPathUnder({"/dev/null", c.path}, mount), c.holds) << c.path;
    }
    EXPECT_FALSE(holdsPathUnder({}, mount));
}

} // namespace
} // namespace vorlane::probes
