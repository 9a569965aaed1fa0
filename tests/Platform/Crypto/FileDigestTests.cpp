// The streaming file digest: the same digest as the bytes in memory on both sides of its chunk
// size, and nothing for what is no regular file, without waiting on a pipe.
#include "Platform/Crypto/Sha256.h"

#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>
#include <vector>

using namespace vorlane::platform;

namespace {

TEST(FileDigest, EqualsTheDigestOfTheFilesBytes) {
    vorlane::test_support::ScratchFolder scratch;
    std::mt19937 random(7);
    for (const std::size_t size : {0u, 1u, 65535u, 65536u, 65537u, 300001u}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes(size);
        for (auto& byte : bytes) {
            byte = static_cast<uint8_t>(random());
        }
        const auto path = scratch.path() / ("file-" + std::to_string(size));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const auto digest = sha256OfFile(path);
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(*digest, sha256(std::span<const uint8_t>(bytes)));
        EXPECT_EQ(digestHex(*digest), sha256Hex(std::span<const uint8_t>(bytes)));
    }
}

TEST(FileDigest, HasNoneForWhatIsNoRegularFile) {
    vorlane::test_support::ScratchFolder scratch;
    const auto pipe = scratch.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(sha256OfFile(scratch.path() / "missing"), std::nullopt);
    EXPECT_EQ(sha256OfFile(scratch.path()), std::nullopt);
    EXPECT_EQ(sha256OfFile(pipe), std::nullopt) << "a pipe without a writer is not waited on";
}

} // namespace
