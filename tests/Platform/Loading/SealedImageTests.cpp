// The sealed copy of an image file: its bytes are the file's as read, the copy cannot be changed
// however it is reached, and a copy opened as a library is that copy's code, even after earlier
// copies were opened, closed and let go.
#include "Platform/Loading/DynamicImage.h"
#include "Platform/Loading/SealedImage.h"

#include "tests/Support/Bytes.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

using namespace vorlane::platform;

namespace {

using ImageKind = int (*)();

using vorlane::test_support::bytesOf;

std::vector<uint8_t> copied(const SealedImage& copy) {
    return std::vector<uint8_t>(copy.bytes().begin(), copy.bytes().end());
}

TEST(SealedImage, HoldsTheBytesAsReadWhateverHappensToTheFileLater) {
    vorlane::test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "image.so";
    std::ofstream(file, std::ios::binary) << "first contents";
    const auto copy = SealedImage::copy(file);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copied(*copy), bytesOf("first contents"));

    std::ofstream(file, std::ios::binary | std::ios::trunc) << "other";
    EXPECT_EQ(copied(*copy), bytesOf("first contents"));

    std::ofstream(scratch.path() / "empty.so", std::ios::binary);
    const auto empty = SealedImage::copy(scratch.path() / "empty.so");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->bytes().empty());
}

TEST(SealedImage, CannotBeWrittenGrownOrShrunkThroughItsName) {
    vorlane::test_support::ScratchFolder scratch;
    const auto file = scratch.path() / "image.so";
    std::ofstream(file, std::ios::binary) << "sealed bytes";
    const auto copy = SealedImage::copy(file);
    ASSERT_NE(copy, nullptr);

    const int descriptor = ::open(copy->loadablePath().c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(descriptor, 0) << "the name opens the copy";
    errno = 0;
    EXPECT_EQ(::pwrite(descriptor, "X", 1, 0), -1);
    EXPECT_EQ(errno, EPERM);
    EXPECT_EQ(::pwrite(descriptor, "X", 1, 100), -1) << "no growing";
    EXPECT_NE(::ftruncate(descriptor, 2), 0) << "no shrinking";
    EXPECT_EQ(::fcntl(descriptor, F_ADD_SEALS, 0), -1) << "the seals are sealed";
    ::close(descriptor);
    EXPECT_EQ(copied(*copy), bytesOf("sealed bytes"));
}

TEST(SealedImage, IsRefusedForWhatIsNoRegularFile) {
    vorlane::test_support::ScratchFolder scratch;
    const auto pipe = scratch.path() / "pipe.so";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(SealedImage::copy(scratch.path() / "missing.so"), nullptr);
    EXPECT_EQ(SealedImage::copy(scratch.path()), nullptr);
    EXPECT_EQ(SealedImage::copy(pipe), nullptr);
}

TEST(SealedImage, OpensAsTheLibraryItHolds) {
    vorlane::test_support::ScratchFolder scratch;
    std::ofstream(scratch.path() / "text.so") << "not a library";
    EXPECT_EQ(DynamicImage::open(SealedImage::copy(scratch.path() / "text.so")), nullptr);
    EXPECT_EQ(DynamicImage::open(std::shared_ptr<const SealedImage>()), nullptr);

    auto image = DynamicImage::open(SealedImage::copy(VORLANE_IMAGE_WITH_NULL_ENTRY_PATH));
    ASSERT_NE(image, nullptr);
    const auto kind = reinterpret_cast<ImageKind>(image->symbol("vorlane_test_image_kind"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind(), 2);
    image->close();
    EXPECT_FALSE(image->isOpen());
    // Resident: the code stays mapped for whatever the image made and still holds.
    EXPECT_EQ(kind(), 2);
}

TEST(SealedImage, ACopyOpenedAfterOthersWereLetGoIsItself) {
    // The dynamic loader answers a name it has loaded with the image it loaded under it; were a
    // let-go copy's name handed to the next copy, the next open would map the earlier image.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (const auto& [path, expected] : {std::pair{VORLANE_IMAGE_WITH_NULL_ENTRY_PATH, 2},
                                             std::pair{VORLANE_IMAGE_WITHOUT_ENTRY_PATH, 1}}) {
            auto image = DynamicImage::open(SealedImage::copy(path));
            ASSERT_NE(image, nullptr);
            const auto kind = reinterpret_cast<ImageKind>(image->symbol("vorlane_test_image_kind"));
            ASSERT_NE(kind, nullptr);
            EXPECT_EQ(kind(), expected);
            EXPECT_EQ(image->symbol("vorlane_runner_extension_entry") != nullptr, expected == 2);
        }
    }
}

} // namespace
