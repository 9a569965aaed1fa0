// A mint cut short at each of its steps, by a kill or by a failure in process, leaves the
// history whole: the index decodes, lists only versions whose files read back, and is either the
// one before the mint or the one after.
#include "Hosting/History/HistoryStore.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/KilledChild.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::envelopeBytes;
using test_support::historyConfig;
using test_support::ScratchFolder;

// Every point at which a mint touches the disk, in order: each step of its atomic writes and
// the moment before each removal.
enum class MintStep { write, removal };

StoreWriteHooks hooksAt(std::function<void(MintStep)> reach) {
    StoreWriteHooks hooks;
    hooks.atomicWrite.chunkBytes = 2048;
    hooks.atomicWrite.atStep = [reach](platform::AtomicWriteStep) { reach(MintStep::write); };
    hooks.beforeRemove = [reach](const fs::path&) { reach(MintStep::removal); };
    return hooks;
}

// A folder with one automatic version of a large configuration; the mint under test adds a
// second and, with cap 1, evicts the first.
struct MintFixture {
    static ConfigSnapshot bigConfig(int variant) {
        ConfigSnapshot config = historyConfig(variant);
        for (int i = 0; i < 40; ++i) {
            SettingsBag bag;
            bag.values.emplace("note", SettingsValue::text(std::string(64, 'a' + i % 26)));
            config.extensionSettings.push_back(
                ExtensionSelection{"app.example.ext" + std::to_string(i), bag});
        }
        return config;
    }

    std::vector<std::string> before;
    std::vector<std::string> after;

    static HistoryMintOptions options() {
        HistoryMintOptions options;
        options.automaticCap = 1;
        options.now = test_support::utc(2025, 3, 1, 10, 15);
        return options;
    }

    // The folder before the mint, made once and copied for each run (a copy needs no syncs).
    static void seed(const fs::path& folder) {
        static const ScratchFolder templateFolder;
        static const fs::path seeded = [] {
            const fs::path made = templateFolder.path() / "History";
            HistoryStore store(made);
            store.mint(envelopeBytes(bigConfig(1)), bigConfig(1), options());
            return made;
        }();
        fs::copy(seeded, folder, fs::copy_options::recursive);
    }

    static HistoryMintReport mintUnderTest(const fs::path& folder, StoreWriteHooks hooks) {
        HistoryStore store(folder, std::move(hooks));
        return store.mint(envelopeBytes(bigConfig(2)), bigConfig(2), options());
    }
};

std::vector<std::string> configsListed(const fs::path& folder) {
    // Whole: the index decodes as it is (no rebuild), and every listed version reads back.
    const auto index = HistoryStore::readIndexFile(folder);
    EXPECT_TRUE(index.has_value()) << "the index is torn";
    if (!index) {
        return {};
    }
    std::vector<std::string> items;
    HistoryStore store(folder);
    for (const auto& entry : index->entries) {
        const auto envelope = store.readEnvelope(entry.id);
        EXPECT_TRUE(envelope.has_value()) << "listed but unreadable: " << entry.filename;
        if (envelope) {
            items.push_back(std::to_string(envelope->envelope.config.chrome.itemSize));
        }
    }
    return items;
}

std::vector<MintStep> stepsOfOneMint(const fs::path& folder) {
    MintFixture::seed(folder);
    std::vector<MintStep> steps;
    const auto report =
        MintFixture::mintUnderTest(folder, hooksAt([&](MintStep step) { steps.push_back(step); }));
    EXPECT_TRUE(report.entry().has_value());
    return steps;
}

// The step at which the index replaces the old one: the rename of the mint's second write.
std::size_t indexRenameStep(const fs::path& scratch) {
    std::vector<platform::AtomicWriteStep> writes;
    MintFixture::seed(scratch);
    StoreWriteHooks hooks;
    hooks.atomicWrite.chunkBytes = 2048;
    std::size_t count = 0;
    std::size_t renames = 0;
    std::size_t found = 0;
    hooks.atomicWrite.atStep = [&](platform::AtomicWriteStep step) {
        if (step == platform::AtomicWriteStep::renamed && ++renames == 2) {
            found = count;
        }
        ++count;
    };
    hooks.beforeRemove = [&](const fs::path&) { ++count; };
    MintFixture::mintUnderTest(scratch, hooks);
    return found;
}

const std::vector<std::string> oldHistory{"31.000000"};
const std::vector<std::string> newHistory{"32.000000"};

TEST(HistoryAtomicity, MintKilledAtEveryStepLeavesTheHistoryWhole) {
    ScratchFolder scratch;
    const auto steps = stepsOfOneMint(scratch.path() / "probe");
    const std::size_t renamed = indexRenameStep(scratch.path() / "probe-rename");
    ASSERT_GT(std::count(steps.begin(), steps.end(), MintStep::write), 12);
    ASSERT_EQ(std::count(steps.begin(), steps.end(), MintStep::removal), 1);

    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE(stop);
        fs::path folder;
        const auto status = test_support::statusOfKilledChild(
            [&](int attempt) {
                folder = scratch.path() /
                         ("run-" + std::to_string(stop) + "-" + std::to_string(attempt));
                MintFixture::seed(folder);
            },
            [&] {
                std::size_t reached = 0;
                MintFixture::mintUnderTest(folder, hooksAt([&](MintStep) {
                                               if (reached++ == stop) {
                                                   ::raise(SIGKILL);
                                               }
                                           }));
            });
        ASSERT_TRUE(status) << "the minting child never reached its step";
        ASSERT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << *status;
        EXPECT_EQ(configsListed(folder), stop >= renamed ? newHistory : oldHistory);
    }
}

TEST(HistoryAtomicity, MintFailingAtEveryStepAnswersWhatItLeft) {
    ScratchFolder scratch;
    const auto steps = stepsOfOneMint(scratch.path() / "probe");
    const std::size_t renamed = indexRenameStep(scratch.path() / "probe-rename");
    for (std::size_t stop = 0; stop < steps.size(); ++stop) {
        SCOPED_TRACE(stop);
        const fs::path folder = scratch.path() / ("run-" + std::to_string(stop));
        MintFixture::seed(folder);
        std::size_t reached = 0;
        const auto report = MintFixture::mintUnderTest(folder, hooksAt([&](MintStep) {
                                                           if (reached++ == stop) {
                                                               throw std::runtime_error("cut");
                                                           }
                                                       }));
        const bool removal = steps[stop] == MintStep::removal;
        EXPECT_EQ(report.wasNotWritten(), !removal);
        EXPECT_EQ(report.unevicted.size(), removal ? 1U : 0U);
        EXPECT_EQ(configsListed(folder), stop >= renamed ? newHistory : oldHistory);
        // No temporary is left behind by a failure.
        for (const auto& name : ScratchFolder::namesIn(folder)) {
            EXPECT_FALSE(name.starts_with(".")) << name;
        }
    }
}

} // namespace
} // namespace vorlane
