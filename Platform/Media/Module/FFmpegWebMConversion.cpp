// The conversion's one entry: decodes the first video stream of a file in memory with the
// system's FFmpeg libraries and encodes it again as VP9 in WebM, frame for frame at the source's
// size and times. Built into the conversion's own program, so only that process maps the
// libraries.
#include "Platform/Media/Module/WebMConversion.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Frees what the libraries allocated when the conversion ends, however it ends.
struct Resources {
    AVIOContext* inputIO = nullptr;
    AVFormatContext* input = nullptr;
    AVCodecContext* decoder = nullptr;
    AVCodecContext* encoder = nullptr;
    AVIOContext* outputIO = nullptr;
    AVFormatContext* output = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* decoded = nullptr;
    AVFrame* converted = nullptr;
    AVPacket* packet = nullptr;

    // A conversion may stop with any part of this set, so the calls either accept null or stand
    // behind a check. Muxer and demuxer go before the I/O contexts they point at. Each I/O buffer
    // is freed through its context, since the library may have replaced the one it was given.
    ~Resources() {
        av_packet_free(&packet);
        av_frame_free(&converted);
        av_frame_free(&decoded);
        sws_freeContext(scaler);
        if (output != nullptr) {
            avformat_free_context(output);
        }
        if (outputIO != nullptr) {
            av_freep(&outputIO->buffer);
            avio_context_free(&outputIO);
        }
        avcodec_free_context(&encoder);
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
        if (inputIO != nullptr) {
            av_freep(&inputIO->buffer);
            avio_context_free(&inputIO);
        }
    }
};

// The source as the demuxer reads it: a cursor over the bytes in memory.
struct SourceCursor {
    const unsigned char* bytes;
    std::int64_t size;
    std::int64_t position = 0;
};

// Where a seek of the muxer's or demuxer's kind lands in a stream at `position` of `size` bytes,
// or -1 for a mode it does not know; AVSEEK_SIZE asks the size, which is answered as is.
std::int64_t seekTarget(std::int64_t position, std::int64_t size, std::int64_t offset, int whence) {
    // The size question is a flag, so it is answered before the mode is looked at. With position
    // 100 and size 1000, SEEK_CUR by 20 gives 120 and SEEK_END by -50 gives 950; range checks are
    // left to the callers.
    if ((whence & AVSEEK_SIZE) != 0) {
        return size;
    }
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        return offset;
    case SEEK_CUR:
        return position + offset;
    case SEEK_END:
        return size + offset;
    default:
        return -1;
    }
}

// Hands the demuxer the next bytes at the cursor; the end is reported as AVERROR_EOF, not as a
// count of zero. With 100000 bytes, the cursor at 65536 and 65536 wanted, the 34464 left are
// copied.
int readSource(void* opaque, std::uint8_t* buffer, int wanted) {
    auto& cursor = *static_cast<SourceCursor*>(opaque);
    const std::int64_t left = cursor.size - cursor.position;
    if (left <= 0) {
        return AVERROR_EOF;
    }
    const int count = static_cast<int>(std::min<std::int64_t>(left, wanted));
    std::memcpy(buffer, cursor.bytes + cursor.position, static_cast<std::size_t>(count));
    cursor.position += count;
    return count;
}

// A target equal to the size is allowed: the next read then reports the end. A refused seek leaves
// the cursor where it was.
std::int64_t seekSource(void* opaque, std::int64_t offset, int whence) {
    auto& cursor = *static_cast<SourceCursor*>(opaque);
    const std::int64_t target = seekTarget(cursor.position, cursor.size, offset, whence);
    if ((whence & AVSEEK_SIZE) != 0) {
        return target;
    }
    if (target < 0 || target > cursor.size) {
        return -1;
    }
    cursor.position = target;
    return target;
}

// The converted file as the muxer writes it: positioned writes handed to the caller, which
// grows its copy; the muxer seeks back to fill in the sizes and the index.
struct SinkCursor {
    VorlaneVideoConversionJob* job;
    std::int64_t position = 0;
    std::int64_t size = 0;
};

// The libraries of Debian 12 pass the buffer as writable, later ones as const.
int writeSink(void* opaque, std::uint8_t* buffer, int count) {
    auto& cursor = *static_cast<SinkCursor*>(opaque);
    if (cursor.job->write(cursor.job->context, buffer, static_cast<std::size_t>(count),
                          cursor.position) != 0) {
        return AVERROR(EIO);
    }
    cursor.position += count;
    // Rewriting earlier bytes must not shrink the size: after 5000 bytes, a seek to 40 and a write
    // of 8 leave position 48 and size 5000, which later seeks from the end go by.
    cursor.size = std::max(cursor.size, cursor.position);
    return count;
}

std::int64_t seekSink(void* opaque, std::int64_t offset, int whence) {
    auto& cursor = *static_cast<SinkCursor*>(opaque);
    const std::int64_t target = seekTarget(cursor.position, cursor.size, offset, whence);
    if ((whence & AVSEEK_SIZE) != 0) {
        return target;
    }
    if (target < 0) {
        return -1;
    }
    cursor.position = target;
    return target;
}

// Puts the reason in the job and returns the given status, so a step can report and leave in one
// statement. The library's own text is added only for a nonzero error; snprintf cuts a long reason
// to fit the array.
int fail(VorlaneVideoConversionJob* job, int status, const char* what, int error = 0) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (error != 0) {
        av_strerror(error, text, sizeof(text));
        std::snprintf(job->reason, sizeof(job->reason), "%s: %s", what, text);
    } else {
        std::snprintf(job->reason, sizeof(job->reason), "%s", what);
    }
    return status;
}

constexpr int ioBufferSize = 64 * 1024;

// Runs one conversion. openInput comes first, as openOutput needs the size, time base and frame
// rate it finds; then run feeds the decoder, drainDecoder passes pictures to encode, and
// drainEncoder moves finished packets to the muxer, which writes through sink_. The I/O contexts
// point at source_ and sink_ inside this object, so it must not be copied or moved once run has
// begun. A step's status other than vorlaneVideoConverted ends the run.
class Conversion {
public:
    explicit Conversion(VorlaneVideoConversionJob* job)
        : job_(job), source_{job->input, static_cast<std::int64_t>(job->inputSize)}, sink_{job} {}

    int run() {
        if (const int opened = openInput(); opened != vorlaneVideoConverted) {
            return opened;
        }
        if (const int opened = openOutput(); opened != vorlaneVideoConverted) {
            return opened;
        }
        r_.packet = av_packet_alloc();
        r_.decoded = av_frame_alloc();
        if (r_.packet == nullptr || r_.decoded == nullptr) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        while (true) {
            // Asked before each packet is read, so a cancel waits for the work on the current
            // packet; the final draining below does not ask again.
            if (job_->cancelled(job_->context) != 0) {
                return fail(job_, vorlaneVideoCancelled, "cancelled");
            }
            const int read = av_read_frame(r_.input, r_.packet);
            if (read == AVERROR_EOF) {
                break;
            }
            if (read < 0) {
                // A cut-short source still gives the frames read so far.
                break;
            }
            if (r_.packet->stream_index != streamIndex_) {
                av_packet_unref(r_.packet);
                continue;
            }
            // The decoder keeps what it needs of the packet, so it can be released at once, before
            // the result is looked at. Invalid data reported by this call does not end the run;
            // the loop goes on with the packets that follow.
            const int sent = avcodec_send_packet(r_.decoder, r_.packet);
            av_packet_unref(r_.packet);
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                return fail(job_, vorlaneVideoUnreadable, "the video could not be decoded", sent);
            }
            if (const int drained = drainDecoder(); drained != vorlaneVideoConverted) {
                return drained;
            }
        }
        // A null packet starts the decoder's flush: pictures it held back, for reordering or on
        // its threads, come out in the drain that follows.
        avcodec_send_packet(r_.decoder, nullptr);
        if (const int drained = drainDecoder(); drained != vorlaneVideoConverted) {
            return drained;
        }
        if (framesEncoded_ == 0) {
            return fail(job_, vorlaneVideoUnreadable, "the video holds no picture it can decode");
        }
        // The encoder is flushed the same way, and its last packets must reach the muxer before
        // the trailer closes the file.
        if (const int sent = avcodec_send_frame(r_.encoder, nullptr); sent < 0) {
            return fail(job_, vorlaneVideoFailed, "the encoder could not finish", sent);
        }
        if (const int drained = drainEncoder(); drained != vorlaneVideoConverted) {
            return drained;
        }
        if (const int ended = av_write_trailer(r_.output); ended < 0) {
            return fail(job_, vorlaneVideoFailed, "the WebM file could not be finished", ended);
        }
        // The last bytes may still sit in the I/O buffer, and the flush brings them to writeSink.
        // It returns nothing, so a failure is read from the context's error field.
        avio_flush(r_.outputIO);
        if (r_.outputIO->error < 0) {
            return fail(job_, vorlaneVideoFailed, "the WebM file could not be written",
                        r_.outputIO->error);
        }
        // Reported only here, as encode stops at 0.99: 1.0 means the whole file has been handed
        // over.
        job_->progress(job_->context, 1.0);
        return vorlaneVideoConverted;
    }

private:
    int openInput() {
        auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
        r_.inputIO = avio_alloc_context(buffer, ioBufferSize, 0, &source_, &readSource, nullptr,
                                        &seekSource);
        r_.input = avformat_alloc_context();
        // The buffer belongs to the I/O context once there is one, so it is freed by hand only
        // when none was made; Resources frees the rest.
        if (r_.inputIO == nullptr || r_.input == nullptr) {
            if (r_.inputIO == nullptr) {
                av_free(buffer);
            }
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        r_.input->pb = r_.inputIO;
        // Marks the I/O context as the caller's, so closing the input leaves it for Resources to
        // free.
        r_.input->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (const int opened = avformat_open_input(&r_.input, nullptr, nullptr, nullptr);
            opened < 0) {
            // avformat_open_input frees the context it was given when it fails.
            r_.input = nullptr;
            return fail(job_, vorlaneVideoUnreadable, "the file is no video container", opened);
        }
        if (const int found = avformat_find_stream_info(r_.input, nullptr); found < 0) {
            return fail(job_, vorlaneVideoUnreadable, "the container's streams are unreadable",
                        found);
        }
        const AVCodec* codec = nullptr;
        // The call also looks for a decoder, so a video in a codec these libraries cannot decode
        // is turned away here, as is a file without video.
        streamIndex_ = av_find_best_stream(r_.input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        if (streamIndex_ < 0 || codec == nullptr) {
            return fail(job_, vorlaneVideoUnreadable, "the file holds no video it can decode");
        }
        const AVStream* stream = r_.input->streams[streamIndex_];
        r_.decoder = avcodec_alloc_context3(codec);
        if (r_.decoder == nullptr ||
            avcodec_parameters_to_context(r_.decoder, stream->codecpar) < 0) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        r_.decoder->thread_count = 0;
        if (const int opened = avcodec_open2(r_.decoder, codec, nullptr); opened < 0) {
            return fail(job_, vorlaneVideoUnreadable, "the video's decoder would not open", opened);
        }
        if (r_.decoder->width <= 0 || r_.decoder->height <= 0) {
            return fail(job_, vorlaneVideoUnreadable, "the video names no size");
        }
        inputTimeBase_ = stream->time_base;
        // Counted in ticks of the stream's time base. The container's own duration is in
        // microseconds and is rescaled: 10 seconds is 10000000 there and 900000 in a 1/90000 base.
        // Zero means unknown, and encode then reports no progress.
        duration_ = stream->duration != AV_NOPTS_VALUE
                        ? stream->duration
                        : (r_.input->duration != AV_NOPTS_VALUE
                               ? av_rescale_q(r_.input->duration, AV_TIME_BASE_Q, inputTimeBase_)
                               : 0);
        startTime_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
        frameRate_ = av_guess_frame_rate(r_.input, const_cast<AVStream*>(stream), nullptr);
        return vorlaneVideoConverted;
    }

    int openOutput() {
        const AVCodec* codec = avcodec_find_encoder_by_name("libvpx-vp9");
        if (codec == nullptr) {
            return fail(job_, vorlaneVideoFailed, "the libraries have no VP9 encoder");
        }
        r_.encoder = avcodec_alloc_context3(codec);
        if (r_.encoder == nullptr) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        r_.encoder->width = r_.decoder->width;
        r_.encoder->height = r_.decoder->height;
        r_.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        r_.encoder->sample_aspect_ratio = r_.decoder->sample_aspect_ratio;
        // Sharing the source's time base lets encode pass a picture's time on unchanged, so uneven
        // gaps between pictures survive.
        r_.encoder->time_base = inputTimeBase_;
        // An unknown rate (0/1) leaves the encoder's default group size. At 30000/1001 the group
        // is 120000 / 1001 = 119 pictures, about four seconds; one picture every five seconds
        // gives 4 / 5 = 0, raised to 1.
        if (frameRate_.num > 0 && frameRate_.den > 0) {
            r_.encoder->framerate = frameRate_;
            // A picture that opens a group every few seconds, so a loop restarts cheaply.
            r_.encoder->gop_size = std::clamp(4 * frameRate_.num / frameRate_.den, 1, 240);
        }
        r_.encoder->thread_count = 0;
        // Constant quality, no bitrate target; the fastest of the encoder's settings, as the
        // conversion runs while the user waits.
        r_.encoder->bit_rate = 0;
        // Set before avcodec_open2, which applies them. A lower crf means better quality and a
        // larger file, row-mt lets threads share the work within a picture, and a lag of 0 keeps
        // the encoder from holding pictures back to look ahead.
        av_opt_set(r_.encoder->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(r_.encoder->priv_data, "cpu-used", 8, 0);
        av_opt_set_int(r_.encoder->priv_data, "crf", 32, 0);
        av_opt_set_int(r_.encoder->priv_data, "row-mt", 1, 0);
        av_opt_set_int(r_.encoder->priv_data, "lag-in-frames", 0, 0);

        if (avformat_alloc_output_context2(&r_.output, nullptr, "webm", nullptr) < 0 ||
            r_.output == nullptr) {
            return fail(job_, vorlaneVideoFailed, "the libraries have no WebM writer");
        }
        // Decided before the encoder opens: with the flag, its setup data goes to the container's
        // header instead of into the packets.
        if ((r_.output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
            r_.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        if (const int opened = avcodec_open2(r_.encoder, codec, nullptr); opened < 0) {
            return fail(job_, vorlaneVideoFailed, "the VP9 encoder would not open", opened);
        }
        outputStream_ = avformat_new_stream(r_.output, nullptr);
        if (outputStream_ == nullptr ||
            avcodec_parameters_from_context(outputStream_->codecpar, r_.encoder) < 0) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        // Only a request: avformat_write_header may put the container's own base here, which is
        // why drainEncoder rescales.
        outputStream_->time_base = r_.encoder->time_base;
        outputStream_->avg_frame_rate = r_.encoder->framerate;
        auto* buffer = static_cast<unsigned char*>(av_malloc(ioBufferSize));
        r_.outputIO =
            avio_alloc_context(buffer, ioBufferSize, 1, &sink_, nullptr, &writeSink, &seekSink);
        if (r_.outputIO == nullptr) {
            av_free(buffer);
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        r_.output->pb = r_.outputIO;
        r_.output->flags |= AVFMT_FLAG_CUSTOM_IO;
        if (const int written = avformat_write_header(r_.output, nullptr); written < 0) {
            return fail(job_, vorlaneVideoFailed, "the WebM header could not be written", written);
        }
        r_.converted = av_frame_alloc();
        if (r_.converted == nullptr) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        // av_frame_get_buffer sizes the planes from these three fields, so they are set first.
        r_.converted->format = r_.encoder->pix_fmt;
        r_.converted->width = r_.encoder->width;
        r_.converted->height = r_.encoder->height;
        if (av_frame_get_buffer(r_.converted, 0) < 0) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        return vorlaneVideoConverted;
    }

    // Takes pictures until the decoder wants more input (EAGAIN) or is fully flushed (EOF); both
    // are normal ends. One packet may yield no picture or several, and emptying the decoder makes
    // room for the next packet.
    int drainDecoder() {
        while (true) {
            const int received = avcodec_receive_frame(r_.decoder, r_.decoded);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                return vorlaneVideoConverted;
            }
            if (received < 0) {
                return fail(job_, vorlaneVideoUnreadable, "the video could not be decoded",
                            received);
            }
            const int encoded = encode(*r_.decoded);
            av_frame_unref(r_.decoded);
            if (encoded != vorlaneVideoConverted) {
                return encoded;
            }
        }
    }

    // Converts one picture to the encoder's format, sends it and drains what comes out. A dropped
    // picture counts as success: after one at 3000, another at 3000 or 2000 is skipped and 3001 is
    // taken.
    int encode(const AVFrame& frame) {
        std::int64_t pts = frame.best_effort_timestamp != AV_NOPTS_VALUE
                               ? frame.best_effort_timestamp
                               : (frame.pts != AV_NOPTS_VALUE ? frame.pts : lastPts_ + 1);
        // The encoder takes strictly rising times; a picture at a time already given is dropped.
        if (framesEncoded_ > 0 && pts <= lastPts_) {
            return vorlaneVideoConverted;
        }
        // Keeps the scaler while size and format stay the same and replaces it when they differ,
        // so a source that changes size midway is scaled to the size the encoder was opened with.
        r_.scaler = sws_getCachedContext(r_.scaler, frame.width, frame.height,
                                         static_cast<AVPixelFormat>(frame.format),
                                         r_.encoder->width, r_.encoder->height, r_.encoder->pix_fmt,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (r_.scaler == nullptr) {
            return fail(job_, vorlaneVideoUnreadable, "the video's pictures cannot be converted");
        }
        // The encoder may still hold the last picture's buffer; the frame then gets a new one, so
        // sws_scale does not draw over pixels in use.
        if (av_frame_make_writable(r_.converted) < 0) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        sws_scale(r_.scaler, frame.data, frame.linesize, 0, frame.height, r_.converted->data,
                  r_.converted->linesize);
        r_.converted->pts = pts;
        lastPts_ = pts;
        ++framesEncoded_;
        if (const int sent = avcodec_send_frame(r_.encoder, r_.converted); sent < 0) {
            return fail(job_, vorlaneVideoFailed, "the encoder refused a picture", sent);
        }
        // With a start of 500, a duration of 4000 and a picture at 2500, done is 2000 / 4000 =
        // 0.5. The clamp covers pictures before the start or past the stated duration.
        if (duration_ > 0) {
            const double done =
                static_cast<double>(pts - startTime_) / static_cast<double>(duration_);
            job_->progress(job_->context, std::clamp(done, 0.0, 0.99));
        }
        return drainEncoder();
    }

    // Moves packets to the muxer until the encoder wants another picture or has finished. Failures
    // leave the loop by break, so its packet is freed on one path.
    int drainEncoder() {
        AVPacket* packet = av_packet_alloc();
        if (packet == nullptr) {
            return fail(job_, vorlaneVideoFailed, "out of memory");
        }
        int status = vorlaneVideoConverted;
        while (true) {
            const int received = avcodec_receive_packet(r_.encoder, packet);
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
                break;
            }
            if (received < 0) {
                status = fail(job_, vorlaneVideoFailed, "the encoder failed", received);
                break;
            }
            // A time of 3000 in a 1/90000 base becomes 33 in a 1/1000 one. The write then takes
            // over the packet's data and leaves it blank for the next round.
            av_packet_rescale_ts(packet, r_.encoder->time_base, outputStream_->time_base);
            packet->stream_index = outputStream_->index;
            if (const int written = av_interleaved_write_frame(r_.output, packet); written < 0) {
                status = fail(job_, vorlaneVideoFailed, "a picture could not be written", written);
                break;
            }
        }
        av_packet_free(&packet);
        return status;
    }

    VorlaneVideoConversionJob* job_;
    SourceCursor source_;
    SinkCursor sink_;
    // Declared after the cursors and so destroyed before them, while the I/O contexts still point
    // at living objects.
    Resources r_;
    int streamIndex_ = -1;
    AVStream* outputStream_ = nullptr;
    AVRational inputTimeBase_{1, 1};
    AVRational frameRate_{0, 1};
    std::int64_t duration_ = 0;
    std::int64_t startTime_ = 0;
    std::int64_t lastPts_ = std::numeric_limits<std::int64_t>::min();
    // Zero also tells encode that lastPts_ holds no picture's time yet.
    std::int64_t framesEncoded_ = 0;
};

} // namespace

// Checks the job, then runs one conversion whose resources are released on return. A null job has
// nowhere to put a reason, so it gets only the status; otherwise the reason is emptied first and
// stays empty on success. The job's context is not checked, as it is only passed to the callbacks.
extern "C" int vorlaneConvertVideoToWebM(VorlaneVideoConversionJob* job) {
    if (job == nullptr) {
        return vorlaneVideoFailed;
    }
    job->reason[0] = '\0';
    if (job->input == nullptr || job->inputSize == 0 || job->write == nullptr ||
        job->progress == nullptr || job->cancelled == nullptr) {
        return fail(job, vorlaneVideoFailed, "the job is incomplete");
    }
    // Why a conversion failed goes back in the job's reason, for the bar's own log.
    av_log_set_level(AV_LOG_QUIET);
    Conversion conversion(job);
    return conversion.run();
}
