// Speed of deciding whether a 10 MiB extension image may run: reading its signature facts (the
// file's SHA-256 in chunks, the signature file, two Ed25519 verifications), and the loader's own
// check (a sealed copy of the file and its digest). Each scan pays both for every trusted image;
// the target is under 30 ms for the facts.
#include "Hosting/Trust/DetachedSignatureReader.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Loading/SealedImage.h"

#include "tests/Support/ImageSigning.h"
#include "tests/Support/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

constexpr std::size_t imageBytes = 10 * 1024 * 1024;

struct SignedImage {
    test_support::ScratchFolder scratch{"vorlane-bench"};
    test_support::ImageSigning signing;
    std::filesystem::path image = scratch.path() / "large.so";

    SignedImage() {
        std::vector<char> bytes(imageBytes);
        std::mt19937 random(11);
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
        std::ofstream(image, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        signing.sign(image, "VORLANEHOSTQA");
    }
};

void BM_ReadFactsOfTenMebibyteSignedImage(benchmark::State& state) {
    const SignedImage fixture;
    const DetachedSignatureReader reader(fixture.signing.anchorKey());
    for (auto _ : state) {
        const auto facts = reader.readFacts(fixture.image);
        if (!facts || !facts->isValid) {
            state.SkipWithError("the image did not verify");
            return;
        }
        benchmark::DoNotOptimize(facts);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * imageBytes));
}
BENCHMARK(BM_ReadFactsOfTenMebibyteSignedImage)->Unit(benchmark::kMillisecond);

void BM_SealedCopyAndDigestOfTenMebibyteImage(benchmark::State& state) {
    const SignedImage fixture;
    for (auto _ : state) {
        const auto copy = platform::SealedImage::copy(fixture.image);
        if (!copy) {
            state.SkipWithError("no sealed copy");
            return;
        }
        benchmark::DoNotOptimize(platform::sha256Hex(copy->bytes()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * imageBytes));
}
BENCHMARK(BM_SealedCopyAndDigestOfTenMebibyteImage)->Unit(benchmark::kMillisecond);

} // namespace
