// Speed of serving and measuring stored media, over sparse 1 GiB files (nothing is written but
// the few headers): a range answer of the asset scheme with its 64 KiB read from the file (target
// under 1 ms, whatever the asset's size, since nothing but the range is read), and the type and
// video size of an MP4 whose index sits at its end (target under 5 ms: the walk skips the media
// data by its size).
#include "Hosting/Media/AssetMeasurements.h"
#include "Hosting/Media/AssetSchemeHandler.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace vorlane;
namespace fs = std::filesystem;

// Builds one-gibibyte sparse files in a shared scratch folder and times the media code on them.
// The helpers assemble big-endian MP4 boxes and write them at chosen offsets, leaving holes
// between them. Each benchmark makes its file and checks that it measures before the timed loop,
// so set-up is not counted and a failed set-up is reported as an error instead of a time.
constexpr std::int64_t gibibyte = std::int64_t{1} << 30;

// Emits the lowest count bytes, highest first: 0x0102 with count 4 shifts by 24, 16, 8 and 0 and
// gives 00 00 01 02. Bits above those bytes are dropped silently.
std::vector<std::uint8_t> bigEndian(std::uint64_t value, int count) {
    std::vector<std::uint8_t> bytes;
    for (int shift = 8 * (count - 1); shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return bytes;
}

std::vector<std::uint8_t> box(std::string_view type, const std::vector<std::uint8_t>& payload) {
    // The size field counts its own four bytes and the four of the type, so a payload of 100 bytes
    // is written as 108. The type must be four characters for that sum to hold.
    auto bytes = bigEndian(8 + payload.size(), 4);
    bytes.insert(bytes.end(), type.begin(), type.end());
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

// A scratch folder removed when the benchmarks end.
class ScratchAssets {
public:
    ScratchAssets() {
        std::string pattern = (fs::temp_directory_path() / "vorlane-bench-assets-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the pattern is a mutable
        // string. On failure folder_ stays empty, and the destructor then removes nothing.
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
        }
    }
    ~ScratchAssets() {
        std::error_code ignored;
        if (!folder_.empty()) {
            // The error_code overload reports a failed removal without throwing, since an
            // exception leaving a destructor would end the program.
            fs::remove_all(folder_, ignored);
        }
    }
    const fs::path& folder() const { return folder_; }

    // A sparse file of `size` bytes holding `parts` at their offsets.
    fs::path sparse(const std::string& name, std::int64_t size,
                    const std::vector<std::pair<std::int64_t, std::vector<std::uint8_t>>>& parts) {
        const fs::path path = folder_ / name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // ftruncate sets the length without writing data, so the gaps read as zeros. From here on
        // one failure makes written false, skips the remaining writes and yields an empty path; a
        // short write counts as a failure too.
        bool written = fd >= 0 && ::ftruncate(fd, size) == 0;
        for (const auto& [offset, bytes] : parts) {
            written = written && ::pwrite(fd, bytes.data(), bytes.size(), offset) ==
                                     static_cast<ssize_t>(bytes.size());
        }
        if (fd >= 0) {
            ::close(fd);
        }
        return written ? path : fs::path();
    }

private:
    fs::path folder_;
};

ScratchAssets& scratch() {
    // Created on first use and destroyed at normal program exit, so both benchmarks share one
    // folder.
    static ScratchAssets assets;
    return assets;
}

void BM_AssetRangeAnswerOfAGibibyteAsset(benchmark::State& state) {
    const std::string hash(64, 'a');
    const auto png = std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const fs::path file = scratch().sparse(hash, gibibyte, {{0, png}});
    const auto measured = measureAssetFile(file);
    if (file.empty() || !measured) {
        state.SkipWithError("the sparse asset could not be made");
        return;
    }
    const AssetSchemeHandler handler(scratch().folder(), {hash});
    // Both ends of a byte range are inclusive: 536936447 - 536870912 + 1 is 65536 bytes, starting
    // halfway into the file.
    const AssetRequest request{"vorlane-asset://canvas/" + hash, "bytes=536870912-536936447"};
    std::vector<std::uint8_t> body;
    for (auto _ : state) {
        const auto answer = handler.answer(request, measured->facts);
        body.resize(static_cast<std::size_t>(answer->byteCount));
        // The file is opened and closed in each iteration, so the time covers a whole answer and
        // not just the read.
        const int fd = ::open(answer->file.c_str(), O_RDONLY | O_CLOEXEC);
        benchmark::DoNotOptimize(::pread(fd, body.data(), body.size(), answer->first));
        ::close(fd);
        benchmark::DoNotOptimize(body.data());
    }
    state.counters["rangeBytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_AssetRangeAnswerOfAGibibyteAsset)->Unit(benchmark::kMicrosecond);

void BM_KindAndSizeOfAGibibyteMovieIndexedAtItsEnd(benchmark::State& state) {
    // These 76 zero bytes stand for the track header fields ahead of width and height. The two
    // sizes follow as 16.16 fixed point, so 3840 becomes 0x0F000000.
    auto trackHeader = std::vector<std::uint8_t>(76, 0);
    for (const std::uint64_t value : {std::uint64_t{3840} << 16, std::uint64_t{2160} << 16}) {
        const auto field = bigEndian(value, 4);
        trackHeader.insert(trackHeader.end(), field.begin(), field.end());
    }
    const auto fileType = box("ftyp", {'i', 's', 'o', 'm', 0, 0, 0, 0, 'i', 's', 'o', 'm'});
    auto moovPayload = box("mvhd", std::vector<std::uint8_t>(100, 0));
    const auto track = box("trak", box("tkhd", trackHeader));
    moovPayload.insert(moovPayload.end(), track.begin(), track.end());
    const auto moov = box("moov", moovPayload);
    // The index box ends exactly at the end of the file. It takes 216 bytes here, which puts it at
    // offset 1073741608.
    const std::int64_t moovAt = gibibyte - static_cast<std::int64_t>(moov.size());
    const std::int64_t mdatAt = static_cast<std::int64_t>(fileType.size());
    // The media box must span exactly from its own header to the index, because the walk adds this
    // size to find the next box: 1073741608 - 20 = 1073741588, which still fits the four-byte
    // field.
    const auto mdatHeader = bigEndian(static_cast<std::uint64_t>(moovAt - mdatAt), 4);
    std::vector<std::uint8_t> mdat = mdatHeader;
    mdat.insert(mdat.end(), {'m', 'd', 'a', 't'});
    const fs::path file =
        scratch().sparse("movie", gibibyte, {{0, fileType}, {mdatAt, mdat}, {moovAt, moov}});
    const auto measured = file.empty() ? std::nullopt : measureAssetFile(file);
    // Checking the size and type first ensures the loop times a walk that really reached the index
    // at the end.
    if (!measured || measured->pixelSize != VideoPixelSize{3840, 2160} ||
        measured->facts.contentType != "video/mp4") {
        state.SkipWithError("the sparse movie did not measure as made");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(measureAssetFile(file));
    }
}
BENCHMARK(BM_KindAndSizeOfAGibibyteMovieIndexedAtItsEnd)->Unit(benchmark::kMicrosecond);

} // namespace
