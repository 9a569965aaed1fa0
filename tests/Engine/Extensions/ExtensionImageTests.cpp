// An extension image opened at run time shares the program's one copy of the engine: its
// extension registers through the host's context type, and an error it raises is the host's own
// type, caught as such.
#include "Engine/Contributions/ExtensionError.h"
#include "Platform/Loading/DynamicImage.h"
#include "Platform/Scheduling/ManualExecutor.h"

#include "tests/Engine/Loading/LoaderTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace vorlane {
namespace {

using platform::DynamicImage;

constexpr const char* entrySymbol = "vorlane_runner_extension_entry";

struct ExtensionImageTest : test_support::ExecutorFixture {
    // Opened first, so it is closed only after everything the image's code supplied is gone.
    std::unique_ptr<DynamicImage> image =
        DynamicImage::open(VORLANE_TEST_IMAGE_PATH, DynamicImage::Binding::nowGlobal);
    testing::LoaderHarness harness;
};

TEST_F(ExtensionImageTest, TheImagesExtensionRegistersThroughTheHostAndFailsWithAHostError) {
    ASSERT_NE(image, nullptr);
    auto entry = reinterpret_cast<Extension* (*)()>(image->symbol(entrySymbol));
    ASSERT_NE(entry, nullptr);
    std::shared_ptr<Extension> extension(entry());
    ASSERT_EQ(extension->manifest().id, "app.vorlane.test-image");

    const ExtensionCandidate candidate(
        extension->manifest(), [extension] { return extension; }, std::nullopt, std::nullopt);
    ASSERT_EQ(harness.loader->load(candidate), ActivationStatus::active());
    ASSERT_EQ(harness.host->commands().declaredCommands().size(), 2u);

    auto answered = harness.host->commands().dispatch("app.vorlane.test-image.answer");
    EXPECT_TRUE(finish(std::move(answered)));

    auto failed = harness.host->commands().dispatch("app.vorlane.test-image.fail");
    try {
        (void)finish(std::move(failed));
        ADD_FAILURE() << "the image's command did not fail";
    } catch (const ExtensionError& error) {
        const auto* duplicate = error.as<ExtensionError::DuplicateServiceKey>();
        ASSERT_NE(duplicate, nullptr);
        EXPECT_EQ(duplicate->key, "raised-in-image");
    }

    // Withdrawn before the image closes: the registry holds the image's code until then.
    EXPECT_TRUE(harness.loader->deactivate("app.vorlane.test-image"));
    EXPECT_TRUE(harness.host->commands().declaredCommands().empty());
}

TEST(DynamicImage, RefusesWhatIsNotALibraryAndClosesOnce) {
    const auto scratch = std::filesystem::temp_directory_path() / "vorlane-not-an-image.so";
    std::ofstream(scratch) << "plain text";
    EXPECT_EQ(DynamicImage::open(scratch, DynamicImage::Binding::nowLocal), nullptr);
    std::filesystem::remove(scratch);
    EXPECT_EQ(DynamicImage::open("/nonexistent/image.so", DynamicImage::Binding::nowLocal),
              nullptr);

    auto image = DynamicImage::open(VORLANE_TEST_IMAGE_PATH, DynamicImage::Binding::nowLocal);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->symbol("no_such_symbol"), nullptr);
    EXPECT_NE(image->symbol(entrySymbol), nullptr);
    image->close();
    EXPECT_FALSE(image->isOpen());
    EXPECT_EQ(image->symbol(entrySymbol), nullptr);
    image->close();
}

} // namespace
} // namespace vorlane
