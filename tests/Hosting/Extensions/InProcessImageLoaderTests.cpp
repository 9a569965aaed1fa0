// The in-process image loader: the test image opens from a sealed copy, with or without the digest
// it was checked at; what is no library, lacks the entry, returns no extension or has other bytes
// than were checked is refused; and unloading lets go of the extension once and closes the image
// once, while an extension someone still holds keeps its code.
#include "Hosting/Extensions/InProcessImageLoader.h"

#include "Platform/Crypto/Sha256.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace vorlane {
namespace {

std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

std::string digestOf(const std::filesystem::path& file) {
    return platform::digestHex(*platform::sha256OfFile(file));
}

TEST(InProcessImageLoader, OpensTheImageWithOrWithoutTheDigestItWasCheckedAt) {
    const InProcessImageLoader loader;
    for (const auto& digest :
         {std::optional<std::string>(), std::optional(digestOf(VORLANE_TEST_IMAGE_PATH))}) {
        SCOPED_TRACE(digest.value_or("no digest"));
        const auto loaded = loader.load(VORLANE_TEST_IMAGE_PATH, digest);
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->instance(), nullptr);
        EXPECT_EQ(loaded->instance()->manifest().id, "app.vorlane.test-image");
        EXPECT_TRUE(loaded->hasImageHandle());
    }
}

TEST(InProcessImageLoader, RefusesWhatMayNotRunAndLeavesNothingOpen) {
    test_support::ScratchFolder scratch;
    std::ofstream(scratch.path() / "text.so") << "not a library";
    const InProcessImageLoader loader;
    const struct {
        const char* what;
        std::filesystem::path image;
        std::optional<std::string> digest;
        // Whether the library was opened, and so stays mapped with its copy held, before it was
        // refused.
        bool opened;
    } cases[] = {
        {"not a library", scratch.path() / "text.so", std::nullopt, false},
        {"no file", scratch.path() / "missing.so", std::nullopt, false},
        {"a folder", scratch.path(), std::nullopt, false},
        {"other bytes than were checked", VORLANE_TEST_IMAGE_PATH,
         platform::sha256Hex(std::string_view("other bytes")), false},
        {"the digest in upper case", VORLANE_TEST_IMAGE_PATH,
         [] {
             std::string digest = digestOf(VORLANE_TEST_IMAGE_PATH);
             for (char& digit : digest) {
                 digit = static_cast<char>(std::toupper(static_cast<unsigned char>(digit)));
             }
             return digest;
         }(),
         false},
        {"no entry", VORLANE_IMAGE_WITHOUT_ENTRY_PATH, std::nullopt, true},
        {"an entry returning null", VORLANE_IMAGE_WITH_NULL_ENTRY_PATH, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = openDescriptors();
        EXPECT_EQ(loader.load(c.image, c.digest), nullptr);
        EXPECT_EQ(openDescriptors(), before + (c.opened ? 1 : 0));
    }
}

TEST(InProcessImageLoader, UnloadLetsGoOfTheExtensionAndClosesTheImageOnce) {
    auto loaded = InProcessImageLoader().load(VORLANE_TEST_IMAGE_PATH);
    ASSERT_NE(loaded, nullptr);
    const std::weak_ptr<Extension> watched = loaded->instance();
    loaded->unload();
    EXPECT_EQ(loaded->instance(), nullptr);
    EXPECT_FALSE(loaded->hasImageHandle());
    EXPECT_TRUE(watched.expired()) << "the loader held the only reference";
    loaded->unload();
    EXPECT_FALSE(loaded->hasImageHandle());

    // An extension still held elsewhere once its image is closed keeps working: the image stays
    // mapped.
    auto again = InProcessImageLoader().load(VORLANE_TEST_IMAGE_PATH);
    ASSERT_NE(again, nullptr);
    const std::shared_ptr<Extension> kept = again->instance();
    again.reset();
    EXPECT_EQ(kept->manifest().id, "app.vorlane.test-image");
}

} // namespace
} // namespace vorlane
