// Speed of writing and reading a shared configuration file as large as a reader accepts: a
// package of nearly 4 MiB whose configuration is JSON with long random tokens, so that it
// compresses only in part.
#include "Engine/Configuration/PresetPackage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using vorlane::PresetPackage;

// Appends whole 81-byte items until the text reaches the requested size, then closes the array.
// The result can therefore run past the size by up to one item plus the closing characters.
std::vector<std::uint8_t> configurationOf(std::size_t size) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text = "{\"formatVersion\":7,\"items\":[";
    // The seed is fixed, so each run builds the same bytes. It must not be zero, since shifts and
    // xors would then yield zero forever.
    std::uint64_t x = 88172645463325252ull;
    while (text.size() < size) {
        text += "{\"token\":\"";
        for (int i = 0; i < 48; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            // The mask gives 0 to 63, matching the 64 characters, so the array's terminating NUL
            // is never picked.
            text += alphabet[x & 63];
        }
        text += "\",\"section\":\"leading\"},";
    }
    // Each item ends in a comma, so an empty object follows the last one to keep the JSON valid.
    text += "{}]}";
    return {text.begin(), text.end()};
}

struct Fixture {
    std::vector<std::uint8_t> configuration;
    std::vector<std::uint8_t> package;
};

// The largest configuration of this kind whose package still passes the size gate.
const Fixture& fixture() {
    // Built on the first call and then shared by both benchmarks, which fetch it before their
    // timed loops.
    static const Fixture value = [] {
        constexpr std::size_t target = PresetPackage::Limits::archiveByteCount - 64 * 1024;
        std::size_t size = 5'000'000;
        Fixture f;
        for (int attempt = 0; attempt < 8; ++attempt) {
            f.configuration = configurationOf(size);
            f.package = PresetPackage::write(f.configuration);
            if (f.package.size() <= PresetPackage::Limits::archiveByteCount &&
                f.package.size() + 128 * 1024 > target) {
                break;
            }
            // Scales the size by how far the package missed the target. If 5,000,000 bytes packed
            // to 5,000,000 and the target were 4,000,000, the next try would use 4,000,000.
            // Multiplying first keeps the integer division from losing the ratio.
            size = size * target / f.package.size();
        }
        return f;
    }();
    return value;
}

void BM_PresetPackageWrite(benchmark::State& state) {
    const Fixture& f = fixture();
    for (auto _ : state) {
        auto package = PresetPackage::write(f.configuration);
        benchmark::DoNotOptimize(package.data());
    }
    state.counters["packageBytes"] = static_cast<double>(f.package.size());
    // Throughput counts configuration bytes, not package bytes, so the write and read figures
    // compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.configuration.size()));
}
BENCHMARK(BM_PresetPackageWrite)->Unit(benchmark::kMillisecond);

void BM_PresetPackageRead(benchmark::State& state) {
    const Fixture& f = fixture();
    // Checks the round trip once, outside the timing. The return keeps the timed loop from
    // starting after the error.
    if (PresetPackage::configBytes(f.package) != f.configuration) {
        state.SkipWithError("the package does not read back");
        return;
    }
    for (auto _ : state) {
        auto configuration = PresetPackage::configBytes(f.package);
        benchmark::DoNotOptimize(configuration.data());
    }
    state.counters["packageBytes"] = static_cast<double>(f.package.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(f.configuration.size()));
}
BENCHMARK(BM_PresetPackageRead)->Unit(benchmark::kMillisecond);

} // namespace
