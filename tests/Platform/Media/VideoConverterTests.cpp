// The system converter over the real libraries: H.264 clips in both containers come out as VP9
// in WebM with every picture, their size and their colors, converted by a process of their own
// that ends with the conversion; a file that is no video, and a conversion stopped part way,
// come out as nothing.
#include "Platform/Media/VideoConverter.h"

#include "tests/Platform/Media/Support/H264Clip.h"
#include "tests/Support/ProcFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using testing::H264ClipRecipe;

// The processes this one started that still exist (zombies among them), each with what it maps.
struct Child {
    std::string program;
    std::string maps;
};

std::vector<Child> childProcesses() {
    std::vector<Child> children;
    std::error_code listing;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", listing)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string stat = test_support::readProcFile(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent != ::getpid()) {
            continue;
        }
        std::error_code failed;
        Child child;
        child.program = std::filesystem::read_symlink(entry.path() / "exe", failed).filename();
        child.maps = test_support::readProcFile(entry.path() / "maps");
        children.push_back(std::move(child));
    }
    return children;
}

struct ContainerCase {
    const char* container;
    int width;
    int height;
};

class VideoConverterContainers : public ::testing::TestWithParam<ContainerCase> {};

TEST_P(VideoConverterContainers, AnH264ClipBecomesVP9InWebMWithEveryPicture) {
    H264ClipRecipe recipe;
    recipe.container = GetParam().container;
    recipe.width = GetParam().width;
    recipe.height = GetParam().height;
    const auto clip = testing::makeH264Clip(recipe);
    ASSERT_TRUE(clip.has_value()) << "the libraries made no H.264 clip";
    const auto source = testing::readVideo(*clip);
    ASSERT_TRUE(source.has_value());
    ASSERT_EQ(source->codec, "h264");

    VideoConversionControl control;
    std::vector<double> heard;
    control.progress = [&heard](double fraction) { heard.push_back(fraction); };
    const VideoConversion converted = systemVideoConverter().convertToWebM(*clip, control);
    ASSERT_EQ(converted.kind, VideoConversion::Kind::converted) << converted.reason;

    const auto result = testing::readVideo(converted.bytes);
    ASSERT_TRUE(result.has_value()) << "the converted bytes hold no video the libraries read";
    EXPECT_NE(result->container.find("webm"), std::string::npos) << result->container;
    EXPECT_EQ(result->codec, "vp9");
    EXPECT_EQ(result->width, recipe.width);
    EXPECT_EQ(result->height, recipe.height);
    EXPECT_EQ(result->decodedFrames, recipe.frameCount);
    // The first picture keeps its colors (the encoder's loss stays within a few levels).
    EXPECT_NEAR(result->firstRed, source->firstRed, 6.0);
    EXPECT_NEAR(result->firstGreen, source->firstGreen, 6.0);
    EXPECT_NEAR(result->firstBlue, source->firstBlue, 6.0);

    ASSERT_FALSE(heard.empty()) << "no progress was reported";
    for (std::size_t i = 1; i < heard.size(); ++i) {
        EXPECT_GE(heard[i], heard[i - 1]) << "progress went back at report " << i;
    }
    EXPECT_LT(heard.front(), 0.5);
    EXPECT_EQ(heard.back(), 1.0);
}

// The libraries are mapped by a process of the conversion's own, which is gone once it answered:
// the caller (the bar) never maps them, and gets back whatever they allocated.
TEST(VideoConverter, ConvertsInAProcessOfItsOwnThatEndsWithTheConversion) {
    H264ClipRecipe recipe;
    recipe.frameCount = 48;
    const auto clip = testing::makeH264Clip(recipe);
    ASSERT_TRUE(clip.has_value());
    // Read while the conversion reports, before its last pictures are encoded.
    std::vector<Child> during;
    VideoConversionControl control;
    control.progress = [&during](double fraction) {
        if (during.empty() && fraction < 0.5) {
            during = childProcesses();
        }
    };
    const auto converted = systemVideoConverter().convertToWebM(*clip, control);
    ASSERT_EQ(converted.kind, VideoConversion::Kind::converted) << converted.reason;
    ASSERT_EQ(during.size(), 1u) << "no process of the conversion's own ran it";
    EXPECT_EQ(during.front().program, "VorlaneVideoConversion");
    EXPECT_NE(during.front().maps.find("libavcodec"), std::string::npos)
        << "the conversion's process maps no codec library";
    EXPECT_TRUE(childProcesses().empty()) << "the conversion's process outlived its answer";
}

INSTANTIATE_TEST_SUITE_P(Containers, VideoConverterContainers,
                         ::testing::Values(ContainerCase{"mp4", 160, 40},
                                           ContainerCase{"mov", 96, 54}),
                         [](const auto& info) {
                             return std::string(info.param.container) +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// A picked file is handed over as it is open: read from its start wherever its position stood,
// and still the caller's once the conversion answered.
TEST(VideoConverter, AnOpenFileIsConvertedFromItsStartAndStaysOpen) {
    const auto clip = testing::makeH264Clip();
    ASSERT_TRUE(clip.has_value());
    char name[] = "/tmp/vorlane-converted-file-XXXXXX";
    const int fd = ::mkstemp(name);
    ASSERT_GE(fd, 0);
    ::unlink(name);
    ASSERT_EQ(::write(fd, clip->data(), clip->size()), static_cast<ssize_t>(clip->size()));
    VideoConversionControl control;
    const auto converted = systemVideoConverter().convertFileToWebM(fd, control);
    ASSERT_EQ(converted.kind, VideoConversion::Kind::converted) << converted.reason;
    const auto result = testing::readVideo(converted.bytes);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->decodedFrames, H264ClipRecipe{}.frameCount);
    EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "the conversion closed the caller's file";
    ::close(fd);
}

TEST(VideoConverter, BytesThatHoldNoVideoAreUnreadable) {
    const std::vector<std::uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'v', 'i', 'd', 'e', 'o'};
    VideoConversionControl control;
    const auto converted = systemVideoConverter().convertToWebM(text, control);
    EXPECT_EQ(converted.kind, VideoConversion::Kind::unreadable);
    EXPECT_TRUE(converted.bytes.empty());
    EXPECT_FALSE(converted.reason.empty());
}

TEST(VideoConverter, AClipCutShortBeforeItsIndexIsUnreadable) {
    const auto clip = testing::makeH264Clip();
    ASSERT_TRUE(clip.has_value());
    // The MPEG-4 writer puts the index after the pictures: without it none can be found.
    const std::vector<std::uint8_t> head(clip->begin(), clip->begin() + clip->size() / 2);
    VideoConversionControl control;
    const auto converted = systemVideoConverter().convertToWebM(head, control);
    EXPECT_EQ(converted.kind, VideoConversion::Kind::unreadable) << converted.reason;
    EXPECT_TRUE(converted.bytes.empty());
}

TEST(VideoConverter, AConversionStoppedPartWayGivesNothing) {
    H264ClipRecipe recipe;
    recipe.frameCount = 48;
    const auto clip = testing::makeH264Clip(recipe);
    ASSERT_TRUE(clip.has_value());
    VideoConversionControl control;
    int reports = 0;
    control.progress = [&](double) {
        if (++reports == 2) {
            control.cancelled = true;
        }
    };
    const auto converted = systemVideoConverter().convertToWebM(*clip, control);
    EXPECT_EQ(converted.kind, VideoConversion::Kind::cancelled);
    EXPECT_TRUE(converted.bytes.empty());
    EXPECT_LT(reports, 10) << "the conversion ran on after it was stopped";
    EXPECT_TRUE(childProcesses().empty()) << "a stopped conversion's process was left behind";
}

} // namespace
} // namespace vorlane::platform
