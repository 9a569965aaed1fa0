// The runner's image loader over real images: a good image's extension loads ready with its
// items, every other image gives nothing, the reader is asked about the image it opened, and a
// loaded runner closes its image once.
#include "Hosting/RunnerLink/RunnerImageLoader.h"

#include "Engine/Resolution/CapabilityInvocation.h"
#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Reads no facts, and notes every image it is asked about.
class NotingReader final : public SignatureReader {
public:
    std::optional<SignatureFacts> readFacts(const std::filesystem::path& image) const override {
        asked.push_back(image);
        return facts;
    }
    mutable std::vector<std::filesystem::path> asked;
    std::optional<SignatureFacts> facts;
};

std::vector<std::string> idsOf(const std::vector<WireSourceItem>& items) {
    std::vector<std::string> ids;
    for (const auto& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

class RunnerImageLoaderTest : public test_support::ExecutorFixture {
protected:
    NotingReader reader;
};

TEST_F(RunnerImageLoaderTest, TheEntrySymbolIsTheImageContractsName) {
    EXPECT_EQ(RunnerImageLoader::runnerImageEntrySymbolName, "vorlane_runner_extension_entry");
}

TEST_F(RunnerImageLoaderTest, AGoodImageLoadsReadyWithItsItems) {
    reader.facts = SignatureFacts{true, true, std::string("OTHERTEAM"), std::string("abc123")};
    auto runner = RunnerImageLoader::loadRunner(VORLANE_RUNNER_FIXTURE_IMAGE_PATH, reader);
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->imageHandle());
    EXPECT_EQ(reader.asked, std::vector<std::filesystem::path>{VORLANE_RUNNER_FIXTURE_IMAGE_PATH});
    ASSERT_EQ(runner->core()->sources().size(), 1u);
    EXPECT_EQ(runner->core()->sources().front()->id(), "app.vorlane.test-runner-fixture.items");

    const auto items = finish(runner->core()->pollItems({}));
    EXPECT_EQ(idsOf(items), (std::vector<std::string>{"fixture.folder", "fixture.note"}));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().capabilityKeys, (TextSet{"accept-drop", "expandable"}));
    EXPECT_EQ(items.front().render,
              WireRenderSpec::icon(ImageRef::hostImage("folder"), std::string("Downloads")));

    const CapabilityInvocation drop{"accept-drop", {'[', '1', ']'}, std::nullopt};
    EXPECT_EQ(finish(runner->core()->invoke(drop)),
              CapabilityInvocationResult::value({'[', '1', ']'}));

    // A core still held elsewhere keeps working after the unload: its image is not closed
    // under it.
    auto core = runner->core();
    runner->unload();
    EXPECT_FALSE(runner->imageHandle());
    EXPECT_FALSE(runner->core());
    EXPECT_EQ(idsOf(finish(core->pollItems({}))),
              (std::vector<std::string>{"fixture.folder", "fixture.note"}));
    core.reset();
}

TEST_F(RunnerImageLoaderTest, AnImageWhoseExtensionRegistersNothingServableStillLoads) {
    // Its extension declares and registers commands only: ready, with nothing to poll.
    auto runner = RunnerImageLoader::loadRunner(VORLANE_TEST_IMAGE_PATH, reader);
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->core()->sources().empty());
    EXPECT_TRUE(finish(runner->core()->pollItems({})).empty());
    runner->unload();
}

TEST_F(RunnerImageLoaderTest, EveryOtherImageGivesNothing) {
    const auto scratch = std::filesystem::temp_directory_path() /
                         ("vorlane-runner-loader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    const auto text = scratch / "not-a-library.so";
    std::ofstream(text) << "not a dynamic library\n";

    for (const std::filesystem::path& path :
         {scratch / "missing.so", text, std::filesystem::path(VORLANE_NO_ENTRY_IMAGE_PATH),
          std::filesystem::path(VORLANE_RUNNER_REFUSED_IMAGE_PATH)}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(RunnerImageLoader::loadRunner(path, reader), nullptr);
    }
    // Only the image that opened with an entry had its signature read.
    EXPECT_EQ(reader.asked, std::vector<std::filesystem::path>{VORLANE_RUNNER_REFUSED_IMAGE_PATH});
    std::filesystem::remove_all(scratch);
}

TEST_F(RunnerImageLoaderTest, UnloadClosesTheImageOnceAndAHandedOverImageIsNotClosedHere) {
    auto runner = RunnerImageLoader::loadRunner(VORLANE_RUNNER_FIXTURE_IMAGE_PATH, reader);
    ASSERT_TRUE(runner);
    auto taken = runner->takeImageHandle();
    ASSERT_TRUE(taken);
    EXPECT_FALSE(runner->imageHandle());
    runner->unload();
    EXPECT_TRUE(taken->isOpen()) << "the new owner closes it";

    auto other = RunnerImageLoader::loadRunner(VORLANE_RUNNER_FIXTURE_IMAGE_PATH, reader);
    ASSERT_TRUE(other);
    other->unload();
    EXPECT_FALSE(other->imageHandle());
    EXPECT_NO_THROW(other->unload());
    EXPECT_FALSE(other->imageHandle());

    // The runner's core (and the extension's code in it) goes before the image is closed.
    runner.reset();
    taken->close();
}

TEST(LoadedRunner, RefusesANullCore) {
    EXPECT_THROW(LoadedRunner(nullptr, nullptr), std::invalid_argument);
}

} // namespace
} // namespace vorlane
