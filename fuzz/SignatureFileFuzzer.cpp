// Feeds arbitrary bytes to the reader of detached signature files, which come from wherever the
// image came from. The reader must answer, never throw; a file that reads carries an identifier
// and a team; and the facts of the fixed image beside such a file always hash the image's own
// bytes, are signed exactly when the file reads, and are valid only when the file vouches for
// those bytes under the anchor.
#include "Hosting/Trust/DetachedSignature.h"
#include "Hosting/Trust/DetachedSignatureReader.h"
#include "Platform/Crypto/Sha256.h"
#include "fuzz/FuzzFinding.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

// The public key of RFC 8032's first test vector: the corpus's valid files are certified by it.
constexpr platform::Ed25519PublicKey anchor{
    0xd7, 0x5a, 0x98, 0x01, 0x82, 0xb1, 0x0a, 0xb7, 0xd5, 0x4b, 0xfe, 0xd3, 0xc9, 0x64, 0x07, 0x3a,
    0x0e, 0xe1, 0x72, 0xf3, 0xda, 0xa6, 0x23, 0x25, 0xaf, 0x02, 0x1a, 0x68, 0xf7, 0x07, 0x51, 0x1a,
};
constexpr std::string_view imageBytes = "fuzz image\n";

// One folder for the run, holding the image; the signature file beside it is each input. Never
// destroyed, so the folder's removal at exit can still name it.
const std::filesystem::path& image() {
    static const auto* const path = new std::filesystem::path([] {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("vorlane-signature-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "image.so";
        std::ofstream(file, std::ios::binary) << imageBytes;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(image().parent_path(), ignored);
        });
        return file;
    }());
    return *path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const auto signature = DetachedSignature::read(bytes);
        if (signature && (signature->identifier.empty() || signature->team.empty())) {
            finding("a file without an identifier or team reads");
        }
        std::ofstream(DetachedSignature::pathBeside(image()), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        const DetachedSignatureReader reader(anchor);
        const auto facts = reader.readFacts(image());
        if (!facts || facts->imageHash != platform::sha256Hex(imageBytes)) {
            finding("the facts do not hash the image's own bytes");
        }
        if (facts->isSigned != signature.has_value() ||
            facts->teamID != (signature ? std::optional(signature->team) : std::nullopt)) {
            finding("the facts' signing does not follow the file");
        }
        if (facts->isValid && !signature->vouchesFor(platform::sha256(imageBytes), anchor)) {
            finding("facts are valid for a file that does not vouch for the image");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        finding("the reader threw");
    }
    return 0;
}
