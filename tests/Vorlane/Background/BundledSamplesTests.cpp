/*
 * Checks which samples folder is chosen when several candidates lie on disk, and that the wave
 * shader copied by the build is accepted as drawable media. The choice is tested on real directory
 * trees under a scratch root, so a result depends on what exists there and not on stubs. The last
 * test reads the build output instead: it needs VORLANE_TEST_PROGRAM_FOLDER defined and the
 * samples already copied, then passes the shader's bytes through the media check and the fact
 * reader.
 */
#include "Vorlane/Background/BundledSamples.h"

#include "Vorlane/Background/BarMediaCanvas.h"
#include "Vorlane/Background/MediaPick.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;

// An output stream creates a file but not its missing parent folders, so the parents are made
// first.
void makeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(BundledSamples, TheFolderBesideTheProgramComesFirstThenTheInstalledPrefixes) {
    // Each layout is made under a fresh root; the program lives in "prefix/bin", the configured
    // install folder is "configured/Samples". Paths are relative to the root.
    struct Case {
        const char* name;
        std::vector<const char*> folders;
        std::vector<const char*> files;
        // False passes no program folder although prefix/bin still exists on disk, so samples
        // lying there must not be found.
        bool programKnown;
        std::optional<const char*> expected;
    };
    const std::vector<Case> cases = {
        {"build tree", {"prefix/bin/Samples"}, {}, true, "prefix/bin/Samples"},
        {"installed program",
         {"prefix/share/vorlane/Samples"},
         {},
         true,
         "prefix/share/vorlane/Samples"},
        {"beside the program wins over the installed one",
         {"prefix/bin/Samples", "prefix/share/vorlane/Samples", "configured/Samples"},
         {},
         true,
         "prefix/bin/Samples"},
        {"installed program wins over the configured prefix",
         {"prefix/share/vorlane/Samples", "configured/Samples"},
         {},
         true,
         "prefix/share/vorlane/Samples"},
        {"only the configured prefix", {"configured/Samples"}, {}, true, "configured/Samples"},
        {"program folder unknown",
         {"prefix/bin/Samples", "configured/Samples"},
         {},
         false,
         "configured/Samples"},
        {"a file named Samples is no folder",
         {"configured/Samples"},
         {"prefix/bin/Samples", "prefix/share/vorlane/Samples"},
         true,
         "configured/Samples"},
        {"nothing shipped", {}, {}, true, std::nullopt},
        {"nothing shipped and no program folder", {}, {}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder root;
        fs::create_directories(root.path() / "prefix/bin");
        for (const auto* folder : c.folders) {
            fs::create_directories(root.path() / folder);
        }
        // A plain file at prefix/bin/Samples exists without being a folder, so the row that makes
        // one expects the search to go on to configured/Samples.
        for (const auto* file : c.files) {
            makeFile(root.path() / file);
        }
        const auto program =
            c.programKnown ? std::optional<fs::path>(root.path() / "prefix/bin") : std::nullopt;
        const auto found = BundledSamples::folderFor(program, root.path() / "configured/Samples");
        // The message dereferences found only when the expectation fails, which is just when it
        // holds a value.
        if (!c.expected) {
            EXPECT_FALSE(found) << found->string();
            continue;
        }
        ASSERT_TRUE(found);
        // Compares the folders on disk and not their spelling, so a result that reaches the same
        // place through ".." still matches.
        EXPECT_TRUE(fs::equivalent(*found, root.path() / *c.expected)) << found->string();
    }
}

TEST(BundledSamples, AnUnconfiguredInstallFolderIsNeverTheWorkingFolder) {
    ScratchFolder root;
    // An empty path must not be read as the current folder, which may hold anything.
    EXPECT_FALSE(BundledSamples::folderFor(root.path(), fs::path{}));
    EXPECT_FALSE(BundledSamples::folderFor(std::nullopt, fs::path{}));
}

// Binary mode keeps line endings as stored. A file that cannot be opened gives an empty vector, so
// callers must check for that.
std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The build copies the samples beside the program; the shipped wave shader must be found there
// and be what the shader canvas draws when a person picks it.
TEST(BundledSamples, TheBuildTreeShipsTheWaveShaderBesideTheProgram) {
    // The empty install folder leaves the program folder as the one starting point, so a
    // configured install cannot hide a missing copy.
    const auto folder =
        BundledSamples::folderFor(fs::path(VORLANE_TEST_PROGRAM_FOLDER), fs::path{});
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->lexically_normal(),
              (fs::path(VORLANE_TEST_PROGRAM_FOLDER) / "Samples").lexically_normal());
    const auto shader = *folder / "wave.frag";
    ASSERT_TRUE(fs::is_regular_file(shader));
    const auto bytes = readBytes(shader);
    ASSERT_FALSE(bytes.empty());

    EXPECT_EQ(MediaPick::checkPickedMedia(bytes).kind, PickedMediaCheck::Kind::drawable);
    const auto facts = storedMediaFacts(bytes);
    EXPECT_EQ(facts.kindToken, "shader");
    ASSERT_TRUE(facts.shaderSource);
    // The source must be the file's bytes unchanged, with nothing trimmed or rewritten on the way.
    EXPECT_EQ(*facts.shaderSource, std::string(bytes.begin(), bytes.end()));
    // The page compiles a picked shader against its own uniforms and reads gl_FragColor.
    for (const char* word : {"uResolution", "uTime", "uColorA", "uColorB", "uPointerActive",
                             "uPointer", "gl_FragColor", "precision mediump float"}) {
        EXPECT_NE(facts.shaderSource->find(word), std::string::npos) << word;
    }
}

} // namespace
} // namespace vorlane
