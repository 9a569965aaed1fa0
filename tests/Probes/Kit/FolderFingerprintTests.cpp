// A folder's fingerprint tells an untouched folder from one whose files were rewritten in place
// (same name, same size), added, removed, or which appeared or vanished as a whole.
#include "Probes/Kit/FolderFingerprint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class FolderFingerprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vorlane-fingerprint-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        folder = root / "History";
        writeFile(folder / "1.vorlanepreset", "alpha");
        writeFile(folder / "nested" / "2.vorlanepreset", "beta");
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
    fs::path folder;
};

TEST_F(FolderFingerprintTest, ListsEveryFileByRelativePathSizeAndDigest) {
    const auto fingerprint = FolderFingerprint::take(folder);
    ASSERT_TRUE(fingerprint.present);
    ASSERT_EQ(fingerprint.entries.size(), 2u);
    EXPECT_EQ(fingerprint.entries[0].path, "1.vorlanepreset");
    EXPECT_EQ(fingerprint.entries[1].path, "nested/2.vorlanepreset");
    EXPECT_EQ(fingerprint.entries[0].size, 5u);
    EXPECT_EQ(fingerprint.entries[0].digest.size(), 64u);
    EXPECT_FALSE(fingerprintDifference(fingerprint, FolderFingerprint::take(folder)));
}

TEST_F(FolderFingerprintTest, NamesTheFirstDifference) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> change;
        std::string difference;
    };
    const Case cases[] = {
        // Same name and same size: only the digest shows it.
        {"rewritten in place", [](const fs::path& f) { writeFile(f / "1.vorlanepreset", "omega"); },
         "changed=1.vorlanepreset"},
        {"grown", [](const fs::path& f) { writeFile(f / "1.vorlanepreset", "alphas"); },
         "changed=1.vorlanepreset"},
        {"removed", [](const fs::path& f) { fs::remove(f / "nested" / "2.vorlanepreset"); },
         "removed=nested/2.vorlanepreset"},
        {"added", [](const fs::path& f) { writeFile(f / "3.vorlanepreset", "gamma"); },
         "added=3.vorlanepreset"},
        {"vanished", [](const fs::path& f) { fs::remove_all(f); }, "vanished"},
    };
    for (const auto& testCase : cases) {
        SetUp();
        const auto before = FolderFingerprint::take(folder);
        testCase.change(folder);
        EXPECT_EQ(fingerprintDifference(before, FolderFingerprint::take(folder)),
                  testCase.difference)
            << testCase.name;
    }
}

TEST_F(FolderFingerprintTest, AnAbsentFolderThatAppearsIsTouched) {
    const fs::path absent = root / "Missing";
    const auto before = FolderFingerprint::take(absent);
    EXPECT_FALSE(before.present);
    EXPECT_FALSE(fingerprintDifference(before, FolderFingerprint::take(absent)));
    writeFile(absent / "x", "y");
    EXPECT_EQ(fingerprintDifference(before, FolderFingerprint::take(absent)), "appeared");
}

} // namespace
} // namespace vorlane::probes
