// Makes the tests' H.264 clips and reads videos back, through the system's FFmpeg libraries; the
// files pass through a scratch file, as the MPEG-4 writer seeks back to finish its index.
#include "tests/Platform/Media/Support/H264Clip.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace vorlane::testing {

namespace {

// A scratch file removed when it goes.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& suffix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("vorlane-clip-XXXXXX" + suffix)).string();
        const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~ScratchFile() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The bar's hue for one frame, from red through green to blue.
void barColor(int frame, int frameCount, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    const double t = frameCount > 1 ? double(frame) / double(frameCount - 1) : 0.0;
    r = static_cast<std::uint8_t>(255 * std::max(0.0, 1.0 - 2.0 * t));
    g = static_cast<std::uint8_t>(255 * (1.0 - std::abs(2.0 * t - 1.0)));
    b = static_cast<std::uint8_t>(255 * std::max(0.0, 2.0 * t - 1.0));
}

} // namespace

std::optional<std::vector<std::uint8_t>> makeH264Clip(const H264ClipRecipe& recipe) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr) {
        codec = avcodec_find_encoder(AV_CODEC_ID_H264);
    }
    if (codec == nullptr) {
        std::cerr << "makeH264Clip: the libraries have no H.264 encoder" << std::endl;
        return std::nullopt;
    }
    const ScratchFile file("." + recipe.container);
    if (file.path().empty()) {
        return std::nullopt;
    }
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, recipe.container.c_str(), file.path().c_str());
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    if (output == nullptr || encoder == nullptr) {
        return std::nullopt;
    }
    encoder->width = recipe.width;
    encoder->height = recipe.height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = AVRational{1, recipe.framesPerSecond};
    encoder->framerate = AVRational{recipe.framesPerSecond, 1};
    encoder->gop_size = recipe.framesPerSecond;
    av_opt_set(encoder->priv_data, "preset", "ultrafast", 0);
    if ((output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
        encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    AVStream* stream = nullptr;
    AVFrame* rgb = av_frame_alloc();
    AVFrame* yuv = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scaler = nullptr;
    const auto drain = [&] {
        while (avcodec_receive_packet(encoder, packet) == 0) {
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(output, packet);
        }
    };
    do {
        if (avcodec_open2(encoder, codec, nullptr) < 0) {
            std::cerr << "makeH264Clip: the H.264 encoder would not open" << std::endl;
            break;
        }
        stream = avformat_new_stream(output, nullptr);
        avcodec_parameters_from_context(stream->codecpar, encoder);
        stream->time_base = encoder->time_base;
        if (avio_open(&output->pb, file.path().c_str(), AVIO_FLAG_WRITE) < 0 ||
            avformat_write_header(output, nullptr) < 0) {
            break;
        }
        rgb->format = AV_PIX_FMT_RGB24;
        yuv->format = AV_PIX_FMT_YUV420P;
        rgb->width = yuv->width = recipe.width;
        rgb->height = yuv->height = recipe.height;
        av_frame_get_buffer(rgb, 0);
        av_frame_get_buffer(yuv, 0);
        scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGB24, recipe.width,
                                recipe.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                nullptr);
        const int barWidth = std::max(1, recipe.width / 4);
        for (int frame = 0; frame < recipe.frameCount; ++frame) {
            std::uint8_t r = 0, g = 0, b = 0;
            barColor(frame, recipe.frameCount, r, g, b);
            const int barLeft = recipe.frameCount > 1
                                    ? (recipe.width - barWidth) * frame / (recipe.frameCount - 1)
                                    : 0;
            for (int y = 0; y < recipe.height; ++y) {
                std::uint8_t* row = rgb->data[0] + y * rgb->linesize[0];
                for (int x = 0; x < recipe.width; ++x) {
                    const bool onBar = x >= barLeft && x < barLeft + barWidth;
                    row[3 * x] = onBar ? r : h264GroundRed;
                    row[3 * x + 1] = onBar ? g : h264GroundGreen;
                    row[3 * x + 2] = onBar ? b : h264GroundBlue;
                }
            }
            av_frame_make_writable(yuv);
            sws_scale(scaler, rgb->data, rgb->linesize, 0, recipe.height, yuv->data, yuv->linesize);
            yuv->pts = frame;
            avcodec_send_frame(encoder, yuv);
            drain();
        }
        avcodec_send_frame(encoder, nullptr);
        drain();
        av_write_trailer(output);
        avio_closep(&output->pb);
        std::ifstream in(file.path(), std::ios::binary);
        bytes.emplace(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } while (false);
    if (output->pb != nullptr) {
        avio_closep(&output->pb);
    }
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&yuv);
    av_frame_free(&rgb);
    avcodec_free_context(&encoder);
    avformat_free_context(output);
    return bytes;
}

std::optional<VideoReading> readVideo(const std::vector<std::uint8_t>& bytes) {
    const ScratchFile file(".video");
    if (file.path().empty()) {
        return std::nullopt;
    }
    {
        std::ofstream out(file.path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, file.path().c_str(), nullptr, nullptr) < 0) {
        return std::nullopt;
    }
    std::optional<VideoReading> reading;
    AVCodecContext* decoder = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVFrame* rgb = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scaler = nullptr;
    do {
        if (avformat_find_stream_info(input, nullptr) < 0) {
            break;
        }
        const AVCodec* codec = nullptr;
        const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (index < 0 || codec == nullptr) {
            break;
        }
        decoder = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoder, input->streams[index]->codecpar);
        if (avcodec_open2(decoder, codec, nullptr) < 0) {
            break;
        }
        VideoReading read;
        read.container = input->iformat->name;
        read.codec = avcodec_get_name(input->streams[index]->codecpar->codec_id);
        read.width = input->streams[index]->codecpar->width;
        read.height = input->streams[index]->codecpar->height;
        const auto take = [&] {
            while (avcodec_receive_frame(decoder, frame) == 0) {
                if (read.decodedFrames++ == 0) {
                    rgb->format = AV_PIX_FMT_RGB24;
                    rgb->width = frame->width;
                    rgb->height = frame->height;
                    av_frame_get_buffer(rgb, 0);
                    scaler = sws_getContext(frame->width, frame->height,
                                            static_cast<AVPixelFormat>(frame->format), frame->width,
                                            frame->height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr,
                                            nullptr, nullptr);
                    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, rgb->data,
                              rgb->linesize);
                    double sums[3] = {0, 0, 0};
                    for (int y = 0; y < rgb->height; ++y) {
                        const std::uint8_t* row = rgb->data[0] + y * rgb->linesize[0];
                        for (int x = 0; x < rgb->width; ++x) {
                            for (int c = 0; c < 3; ++c) {
                                sums[c] += row[3 * x + c];
                            }
                        }
                    }
                    const double count = double(rgb->width) * double(rgb->height);
                    read.firstRed = sums[0] / count;
                    read.firstGreen = sums[1] / count;
                    read.firstBlue = sums[2] / count;
                }
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(input, packet) >= 0) {
            if (packet->stream_index == index) {
                avcodec_send_packet(decoder, packet);
                take();
            }
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        take();
        reading = read;
    } while (false);
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&rgb);
    av_frame_free(&frame);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return reading;
}

} // namespace vorlane::testing
