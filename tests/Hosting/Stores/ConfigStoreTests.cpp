// The configuration file's location, reads and atomic writes, and size-checked reading of picked
// preset and share files.
#include "Engine/Configuration/PresetRefusal.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/PresetFileBytes.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/KilledChild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;
using test_support::textOf;
using test_support::writePlain;
using ::testing::ElementsAre;

using test_support::bytesOf;

// Runs the configuration store and the picked-file reader against real files, pipes and folders
// under a ScratchFolder, checking what is left on disk as well as what the calls return. The two
// report trouble differently: ConfigStore gives false or nullopt, while PresetFileBytes throws a
// PresetRefusal or a filesystem_error. Read cost is the difference between two values of
// platform::bytesReadFromFiles(), so its absolute value does not matter. The URL override outlasts
// the call that sets it, so a test that sets it has to clear it again.
TEST(ConfigStore, UrlIsTheOverrideExactlyOrTheFileInTheSupportFolder) {
    ScratchFolder scratch;
    EXPECT_EQ(ConfigStore::testOverrideURL(), std::nullopt);
    EXPECT_EQ(ConfigStore::url(), SupportDirectory::url() / "config.vorlanepreset");
    const fs::path file = scratch.path() / "elsewhere.json";
    ConfigStore::setTestOverrideURL(file);
    EXPECT_EQ(ConfigStore::url(), file);
    ConfigStore::setTestOverrideURL(std::nullopt);
    EXPECT_EQ(ConfigStore::url(), SupportDirectory::url() / "config.vorlanepreset");
}

TEST(ConfigStore, WriteMakesTheWholeFolderChain) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "a" / "b" / "c" / "config.vorlanepreset";
    EXPECT_TRUE(ConfigStore::write(bytesOf("{}"), file));
    EXPECT_EQ(textOf(file), "{}");
    EXPECT_EQ(ConfigStore::read(file), bytesOf("{}"));
    // The second write meets folders and a file that already exist, so it shows replacement where
    // the first showed creation.
    EXPECT_TRUE(ConfigStore::write(bytesOf("{\"x\":1}"), file));
    EXPECT_EQ(textOf(file), "{\"x\":1}");
    // Listing the folder shows that neither write left a temporary file beside the target.
    EXPECT_THAT(scratch.namesIn(file.parent_path()), ElementsAre("config.vorlanepreset"));
}

TEST(ConfigStore, WriteWhereNoFolderCanBeMadeFailsAndMakesNothing) {
    ScratchFolder scratch;
    writePlain(scratch.path() / "blocker", "a file");
    // The parent `blocker` is a plain file, so `sub` cannot be created beneath it.
    EXPECT_FALSE(ConfigStore::write(bytesOf("{}"), scratch.path() / "blocker" / "sub" / "config"));
    EXPECT_THAT(scratch.names(), ElementsAre("blocker"));
    EXPECT_EQ(textOf(scratch.path() / "blocker"), "a file");
}

TEST(ConfigStore, AFailedWriteLeavesThePreviousFile) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "config.vorlanepreset";
    ASSERT_TRUE(ConfigStore::write(bytesOf("old content"), file));
    platform::AtomicWriteHooks hooks;
    // The write breaks off after 3 of its 11 bytes. Writing straight into the target would already
    // have damaged the old content by then.
    hooks.failAfterBytes = 3;
    EXPECT_FALSE(ConfigStore::write(bytesOf("new content"), file, hooks));
    EXPECT_EQ(textOf(file), "old content");
    EXPECT_THAT(scratch.names(), ElementsAre("config.vorlanepreset"));
}

TEST(ConfigStore, WhatCannotBeReadReadsAsAbsent) {
    ScratchFolder scratch;
    EXPECT_EQ(ConfigStore::read(scratch.path() / "missing"), std::nullopt);
    EXPECT_EQ(ConfigStore::read(scratch.path()), std::nullopt) << "a folder";
    // Opening a pipe that has no writer normally blocks, so a reader that does not guard against
    // it would hang here instead of failing.
    ASSERT_EQ(::mkfifo((scratch.path() / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(ConfigStore::read(scratch.path() / "pipe"), std::nullopt) << "never waits";
    writePlain(scratch.path() / "empty", "");
    // An empty file is present: it reads as an empty vector, which must stay distinct from the
    // nullopt of a missing one.
    EXPECT_EQ(ConfigStore::read(scratch.path() / "empty"), std::vector<std::uint8_t>{});
}

// A configuration file is bounded as a settings file the user picks: one of the largest size is
// read whole, one a byte larger reads as absent and costs no read of its content.
TEST(ConfigStore, AFileLargerThanASettingsFileMayBeReadsAsAbsentUnread) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "config.vorlanepreset";
    writePlain(file, "");
    // Growing the file this way fills it with zeros without the test having to build the content
    // in memory.
    fs::resize_file(file, ConfigStore::maximumBytes);
    const auto largest = ConfigStore::read(file);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->size(), ConfigStore::maximumBytes);
    fs::resize_file(file, ConfigStore::maximumBytes + 1);
    const auto before = platform::bytesReadFromFiles();
    EXPECT_EQ(ConfigStore::read(file), std::nullopt);
    // The allowance of 64 KiB leaves room for small incidental reads but not for reading the
    // content.
    EXPECT_LT(platform::bytesReadFromFiles() - before, 64U * 1024U);
    // Three gigabytes, sparse on disk, are refused as cheaply.
    fs::resize_file(file, std::uintmax_t{3} << 30);
    // The size is 3,221,225,472 bytes, beyond a signed 32-bit integer, so a size narrowed to one
    // could slip under the limit.
    EXPECT_EQ(ConfigStore::read(file), std::nullopt);
    // `before` was taken ahead of the first refusal, so both refused reads together must stay
    // within the allowance.
    EXPECT_LT(platform::bytesReadFromFiles() - before, 64U * 1024U);
}

// A child process saves and is killed at each step of the write in turn; the file holds the old
// configuration or the new, whole.
TEST(ConfigStore, SaveKilledAtEveryStepLeavesTheOldFileOrTheNewWhole) {
    ScratchFolder scratch;
    const fs::path file = scratch.path() / "config.vorlanepreset";
    const std::vector<std::uint8_t> before = bytesOf(std::string(3000, 'o'));
    const std::vector<std::uint8_t> after = bytesOf(std::string(9000, 'n'));
    std::vector<platform::AtomicWriteStep> steps;
    platform::AtomicWriteHooks recording;
    recording.chunkBytes = 1024;
    recording.atStep = [&](platform::AtomicWriteStep step) { steps.push_back(step); };
    // A full run without a kill records the sequence of steps, which gives the loop below its
    // stopping points. The children use the same chunk size and content so that their steps line
    // up with it.
    ASSERT_TRUE(ConfigStore::write(after, file, recording));
    const auto renamed = static_cast<std::size_t>(
        std::find(steps.begin(), steps.end(), platform::AtomicWriteStep::renamed) - steps.begin());

    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE(stop);
        bool seeded = true;
        // The first callback puts the old content back, since the recording run and any round
        // killed late leave the new content in the file. Its result is accumulated with &&, so one
        // failed seeding stays visible.
        const auto status = test_support::statusOfKilledChild(
            [&](int) { seeded = seeded && ConfigStore::write(before, file); },
            [&] {
                platform::AtomicWriteHooks hooks;
                hooks.chunkBytes = 1024;
                // The counter lives inside the lambda and is compared before it is incremented:
                // stop 0 kills at the first step, stop 2 at the third. SIGKILL cannot be caught,
                // so the child gets no chance to tidy up.
                hooks.atStep = [stop, reached = std::size_t{0}](platform::AtomicWriteStep) mutable {
                    if (reached++ == stop) {
                        ::raise(SIGKILL);
                    }
                };
                ConfigStore::write(after, file, hooks);
            });
        ASSERT_TRUE(seeded);
        ASSERT_TRUE(status) << "the saving child never reached its step";
        // The raw wait status must show death by SIGKILL; a child that exited normally would prove
        // nothing about an interrupted save.
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << *status;
        // The index of the renamed step itself already expects the new content, because that step
        // is reported once the rename is done.
        EXPECT_EQ(ConfigStore::read(file), stop >= renamed ? after : before);
    }
}

// --- picked files ---

// A file of exactly `size` bytes starting with `head`, the rest zeros (sparse).
fs::path fileOfSize(const fs::path& path, std::string_view head, std::uintmax_t size) {
    writePlain(path, head);
    fs::resize_file(path, size);
    return path;
}

// Turns a thrown refusal into a value that a table row can compare; nullopt means the file was
// read. Other exceptions are not caught here and fail the test.
std::optional<PresetRefusal> refusalReading(const fs::path& path) {
    try {
        PresetFileBytes::read(path);
    } catch (const PresetRefusal& refusal) {
        return refusal;
    }
    return std::nullopt;
}

TEST(PresetFileBytes, EachKindIsRefusedAboveItsLimitBeforeItIsRead) {
    ScratchFolder scratch;
    const std::uintmax_t limit = 4'194'304;
    // The first bytes decide the kind, and blanks before a brace are skipped. Packages and loose
    // objects stop at 4,194,304 bytes, unknown kinds at 16,777,216, so the 10,000,000-byte unknown
    // file is accepted although it exceeds the smaller limit. Four blanks followed by zeros show
    // no brace and count as unknown.
    const struct {
        const char* name;
        std::string head;
        std::uintmax_t size;
        std::optional<PresetRefusal> expected;
    } rows[] = {
        {"package at the limit", "AA01", limit, std::nullopt},
        {"package one byte over", "AA01", limit + 1, PresetRefusal::packageTooLarge(4'194'305)},
        {"compressed package over", "pbze", limit + 1, PresetRefusal::packageTooLarge(4'194'305)},
        {"loose object over", "{", limit + 1, PresetRefusal::looseObjectTooLarge(4'194'305)},
        {"loose object after blanks over", " \t\r\n{", limit + 1,
         PresetRefusal::looseObjectTooLarge(4'194'305)},
        {"loose object at the limit", "{", limit, std::nullopt},
        {"unknown kind of 10 MB", "GIF89a", 10'000'000, std::nullopt},
        {"unknown kind at its cap", "GIF89a", 16 * 1024 * 1024, std::nullopt},
        {"unknown kind above its cap", "GIF89a", 16 * 1024 * 1024 + 1,
         PresetRefusal::unrecognizedFileKind()},
        {"blank head above the cap", "    ", 16 * 1024 * 1024 + 1,
         PresetRefusal::unrecognizedFileKind()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path path = fileOfSize(scratch.path() / "picked", row.head, row.size);
        const std::uint64_t before = platform::bytesReadFromFiles();
        EXPECT_EQ(refusalReading(path), row.expected);
        // A refused file is judged by its head alone; an accepted one is read whole once more.
        const std::uint64_t read = platform::bytesReadFromFiles() - before;
        if (row.expected) {
            EXPECT_LE(read, PresetFileBytes::headByteCount);
        } else {
            EXPECT_LE(read, row.size + PresetFileBytes::headByteCount);
            // The lower bound shows that the counter really registers the content, without which
            // the upper bounds would mean little.
            EXPECT_GE(read, row.size);
        }
        if (!row.expected) {
            // This second read comes after the difference was taken, so it does not inflate the
            // measured cost.
            EXPECT_EQ(PresetFileBytes::read(path).size(), row.size);
        }
        fs::remove(path);
    }
}

TEST(PresetFileBytes, ReadsSmallAndEmptyFilesWhole) {
    ScratchFolder scratch;
    writePlain(scratch.path() / "empty", "");
    EXPECT_TRUE(PresetFileBytes::read(scratch.path() / "empty").empty());
    writePlain(scratch.path() / "small", "{\"formatVersion\":7}");
    EXPECT_EQ(PresetFileBytes::read(scratch.path() / "small"), bytesOf("{\"formatVersion\":7}"));
}

TEST(PresetFileBytes, FileSystemErrorsPassThrough) {
    ScratchFolder scratch;
    // A missing file or a folder is an error of the file system and not a PresetRefusal, so
    // callers can tell the two apart.
    EXPECT_THROW(PresetFileBytes::read(scratch.path() / "missing"), fs::filesystem_error);
    EXPECT_THROW(PresetFileBytes::read(scratch.path()), fs::filesystem_error);
}

} // namespace
} // namespace vorlane
