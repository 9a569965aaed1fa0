// Measuring stored assets: the type from the head, the video size from the container, kept once
// measured and announced when it arrives, one measurement per hash however many ask, and
// nothing kept for an asset that is missing, a link, or no content hash.
#include "Hosting/Media/AssetMeasurements.h"
#include "Platform/Crypto/Sha256.h"
#include "tests/Hosting/Media/MediaBytesTestSupport.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Holds jobs until the test runs them, counting how many were handed to it.
class HeldWorker final : public platform::Worker {
public:
    void submit(std::function<void()> job) override {
        ++submitted;
        jobs.push_back(std::move(job));
    }
    void runAll() {
        auto pending = std::move(jobs);
        jobs.clear();
        for (auto& job : pending) {
            job();
        }
    }
    int submitted = 0;
    std::vector<std::function<void()>> jobs;
};

using test_support::bytesOf;

using test_support::bigEndian;

using test_support::mediaBox;

Bytes concatenated(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// An MP4 whose movie box follows its media data.
Bytes movie(std::uint32_t width, std::uint32_t height) {
    Bytes header(76, 0);
    header = concatenated({header, bigEndian(std::uint64_t{width} << 16, 4),
                           bigEndian(std::uint64_t{height} << 16, 4)});
    return concatenated({mediaBox("ftyp", bytesOf("isom\0\0\0\0isom")),
                         mediaBox("mdat", Bytes(3000, 9)),
                         mediaBox("moov", mediaBox("trak", mediaBox("tkhd", header)))});
}

class AssetMeasurementsTest : public test_support::ExecutorFixture {
protected:
    std::string put(const Bytes& bytes) {
        const std::string hash = platform::sha256Hex(bytes);
        std::ofstream(folder / hash, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return hash;
    }

    std::vector<std::string> announced;
    test_support::ScratchFolder scratch;
    fs::path folder = scratch.path();
    platform::InlineWorker worker;
    std::shared_ptr<AssetMeasurements> measurements = [this] {
        auto made = AssetMeasurements::create(folder, worker, executor);
        made->addMeasuredHandler([this](const std::string& hash) { announced.push_back(hash); });
        return made;
    }();
};

TEST_F(AssetMeasurementsTest, MeasuresTypeLengthAndVideoSize) {
    struct Case {
        std::string name;
        Bytes bytes;
        AssetMeasurement expected;
    };
    const Bytes png = concatenated({bytesOf("\x89PNG\r\n\x1a\n"), Bytes(2000, 0)});
    const Bytes mp4 = movie(1920, 1080);
    const Bytes page = bytesOf("<!doctype html><p>hello</p>");
    const std::vector<Case> cases = {
        {"picture", png, {{2008, "image/png"}, std::nullopt}},
        {"video",
         mp4,
         {{static_cast<std::int64_t>(mp4.size()), "video/mp4"}, VideoPixelSize{1920, 1080}}},
        {"page", page, {{static_cast<std::int64_t>(page.size()), "text/html"}, std::nullopt}},
        {"empty", {}, {{0, "application/octet-stream"}, std::nullopt}},
    };
    for (const auto& c : cases) {
        const std::string hash = put(c.bytes);
        EXPECT_EQ(finish(measurements->measure(hash)), c.expected) << c.name;
        EXPECT_EQ(measureAssetFile(folder / hash), c.expected) << c.name;
    }
}

TEST_F(AssetMeasurementsTest, AMeasurementArrivesLaterIsAnnouncedAndKept) {
    const std::string hash = put(movie(640, 480));
    EXPECT_EQ(measurements->measurement(hash), std::nullopt);
    EXPECT_THAT(announced, ::testing::IsEmpty());
    executor.runUntilIdle();
    EXPECT_THAT(announced, ::testing::ElementsAre(hash));
    // Kept: the file is not read again, so its removal changes nothing until it is forgotten.
    fs::remove(folder / hash);
    const auto kept = measurements->measurement(hash);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pixelSize, (VideoPixelSize{640, 480}));
    executor.runUntilIdle();
    EXPECT_THAT(announced, ::testing::ElementsAre(hash));
    measurements->forget(hash);
    EXPECT_EQ(finish(measurements->measure(hash)), std::nullopt);
}

TEST_F(AssetMeasurementsTest, AMissingAssetIsNotKeptAndIsFoundOnceStored) {
    const Bytes bytes = bytesOf("GIF89a....");
    const std::string hash = platform::sha256Hex(bytes);
    EXPECT_EQ(finish(measurements->measure(hash)), std::nullopt);
    EXPECT_THAT(announced, ::testing::IsEmpty());
    put(bytes);
    const auto found = finish(measurements->measure(hash));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->facts, (AssetFacts{10, "image/gif"}));
    EXPECT_THAT(announced, ::testing::ElementsAre(hash));
}

TEST_F(AssetMeasurementsTest, OnlyContentHashesNameFilesAndLinksAreNotFollowed) {
    const std::string target = put(bytesOf("BM bitmap"));
    const std::string link(64, 'c');
    fs::create_symlink(folder / target, folder / link);
    EXPECT_EQ(finish(measurements->measure(link)), std::nullopt);
    EXPECT_EQ(measureAssetFile(folder / link), std::nullopt);
    fs::create_directory(folder / std::string(64, 'd'));
    EXPECT_EQ(finish(measurements->measure(std::string(64, 'd'))), std::nullopt);

    std::ofstream(folder / "plain") << "BM";
    for (const std::string& name :
         {std::string("plain"), std::string("../plain"), std::string(64, 'A'), std::string()}) {
        EXPECT_EQ(finish(measurements->measure(name)), std::nullopt) << name;
        EXPECT_EQ(measurements->measurement(name), std::nullopt) << name;
    }
    executor.runUntilIdle();
    EXPECT_THAT(announced, ::testing::IsEmpty());
}

// The scheme answers from the kept measurement, and the range it names is the asset's own bytes.
TEST_F(AssetMeasurementsTest, TheSchemeServesTheMeasuredAssetsOwnBytes) {
    const Bytes bytes = bytesOf("GIF89a3456789");
    const std::string hash = put(bytes);
    const AssetSchemeHandler handler(folder, {hash});
    const auto measured = finish(measurements->measure(hash));
    ASSERT_TRUE(measured);
    const auto answer = handler.answer({"vorlane-asset://c/" + hash, "bytes=-4"}, measured->facts);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 206);
    EXPECT_EQ(answer->header("Content-Type"), "image/gif");
    EXPECT_EQ(answer->header("Content-Range"), "bytes 9-12/13");
    std::ifstream in(answer->file, std::ios::binary);
    in.seekg(answer->first);
    std::string sent(static_cast<std::size_t>(answer->byteCount), '\0');
    in.read(sent.data(), static_cast<std::streamsize>(sent.size()));
    EXPECT_EQ(sent, "6789");
}

class HeldMeasurementsTest : public test_support::ExecutorFixture {
protected:
    test_support::ScratchFolder scratch;
    HeldWorker worker;
    std::shared_ptr<AssetMeasurements> measurements =
        AssetMeasurements::create(scratch.path(), worker, executor);
};

TEST_F(HeldMeasurementsTest, OneMeasurementServesEveryoneWhoAsksMeanwhile) {
    const Bytes bytes = bytesOf("\xFF\xD8\xFF jpeg");
    const std::string hash = platform::sha256Hex(bytes);
    std::ofstream(scratch.path() / hash, std::ios::binary) << "\xFF\xD8\xFF jpeg";
    int announcements = 0;
    measurements->addMeasuredHandler([&](const std::string&) { ++announcements; });

    auto first = measurements->measure(hash);
    EXPECT_EQ(measurements->measurement(hash), std::nullopt);
    auto second = measurements->measure(hash);
    executor.runUntilIdle();
    EXPECT_EQ(worker.submitted, 1);
    worker.runAll();
    executor.runUntilIdle();
    ASSERT_TRUE(first.isReady());
    ASSERT_TRUE(second.isReady());
    const AssetFacts jpeg{8, "image/jpeg"};
    EXPECT_EQ(first.result()->facts, jpeg);
    EXPECT_EQ(second.result()->facts, jpeg);
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(measurements->measurement(hash)->facts, jpeg);
    EXPECT_EQ(worker.submitted, 1);
}

TEST_F(HeldMeasurementsTest, AMeasurementOutlivingItsOwnerEndsQuietly) {
    const std::string hash(64, 'e');
    int announcements = 0;
    measurements->addMeasuredHandler([&](const std::string&) { ++announcements; });
    EXPECT_EQ(measurements->measurement(hash), std::nullopt);
    executor.runUntilIdle();
    ASSERT_EQ(worker.submitted, 1);
    measurements.reset();
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(announcements, 0);
}

} // namespace
} // namespace vorlane
