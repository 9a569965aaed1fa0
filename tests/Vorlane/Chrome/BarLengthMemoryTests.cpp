// The bar's settled length kept in its file from one start to the next: what a later start
// reads back, what it refuses to read, and a write that cannot land.
#include "Vorlane/Chrome/BarLengthMemory.h"

#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

class BarLengthMemoryTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<FileBarLengthMemory> open() {
        return FileBarLengthMemory::open(file, executor);
    }
    void writeFile(const std::string& text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    test_support::ScratchFolder folder{"vorlane-bar-length"};
    std::filesystem::path file = folder.path() / "cache" / "Bar Length";
};

TEST_F(BarLengthMemoryTest, ALaterStartRecallsTheLastLengthKeptForItsLayoutOnly) {
    {
        const auto memory = open();
        EXPECT_EQ(memory->recall("horizontal 44 12 12"), std::nullopt);
        memory->keep("horizontal 44 12 12", 180);
        memory->keep("horizontal 44 12 12", 291.5);
        // Recalled at once by the bar that keeps it; on the disk once the loop turns.
        EXPECT_EQ(memory->recall("horizontal 44 12 12"), 291.5);
        executor.runUntilIdle();
    }
    const auto later = open();
    EXPECT_EQ(later->recall("horizontal 44 12 12"), 291.5);
    EXPECT_EQ(later->recall("vertical 44 12 12"), std::nullopt);
    EXPECT_EQ(later->recall("horizontal 48 12 12"), std::nullopt);
}

TEST_F(BarLengthMemoryTest, AFileThatDoesNotReadAsALayoutAndAPlausibleLengthRecallsNothing) {
    const std::vector<std::string> damaged{
        "",
        "horizontal 44 12 12",
        "horizontal 44 12 12\n",
        "horizontal 44 12 12\nwide\n",
        "horizontal 44 12 12\n291 px\n",
        "horizontal 44 12 12\n-291\n",
        "horizontal 44 12 12\n0\n",
        "horizontal 44 12 12\ninf\n",
        "horizontal 44 12 12\n1e9\n",
        "\n291\n",
        "horizontal 44 12 12\n" + std::string(600, '1') + "\n",
    };
    std::filesystem::create_directories(file.parent_path());
    for (const auto& text : damaged) {
        writeFile(text);
        EXPECT_EQ(open()->recall("horizontal 44 12 12"), std::nullopt) << text;
    }
    // A folder where the file should be reads as nothing kept, and is left as it is.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    EXPECT_EQ(open()->recall("horizontal 44 12 12"), std::nullopt);
}

TEST_F(BarLengthMemoryTest, AWriteThatCannotLandIsDroppedAndTheBarGoesOn) {
    // The folder the file goes in is a file.
    std::ofstream(file.parent_path()) << "not a folder";
    const auto memory = open();
    memory->keep("horizontal 44 12 12", 291);
    EXPECT_NO_THROW(executor.runUntilIdle());
    EXPECT_EQ(memory->recall("horizontal 44 12 12"), 291);
    EXPECT_EQ(open()->recall("horizontal 44 12 12"), std::nullopt);
}

} // namespace
} // namespace vorlane
