// The system converter: finds and opens the conversion module once, on the first conversion,
// and runs each conversion through its one entry with the output gathered in memory.
#include "Platform/Media/VideoConverter.h"

#include "Platform/Loading/DynamicImage.h"
#include "Platform/Media/VideoConversionModule.h"

#include <cstring>
#include <memory>
#include <utility>

namespace vorlane::platform {

namespace {

constexpr const char* moduleFileName = "libVorlaneMediaConversion.so";

#ifndef VORLANE_MEDIA_CONVERSION_MODULE
#define VORLANE_MEDIA_CONVERSION_MODULE nullptr
#endif

using OpenedModule = DynamicImage::ModuleWithEntry<VorlaneConvertVideoToWebM>;

// Kept for the life of the process: the libraries' own threads and tables may outlive a
// conversion.
const OpenedModule& conversionModule() {
    static const OpenedModule opened = DynamicImage::openModuleWith<VorlaneConvertVideoToWebM>(
        moduleFileName, VORLANE_MEDIA_CONVERSION_MODULE, vorlaneConvertVideoToWebMName);
    return opened;
}

struct JobContext {
    std::vector<std::uint8_t>* output;
    VideoConversionControl* control;
};

int writeAt(void* context, const unsigned char* data, std::size_t size, std::int64_t offset) {
    auto& output = *static_cast<JobContext*>(context)->output;
    if (offset < 0) {
        return -1;
    }
    const auto start = static_cast<std::size_t>(offset);
    if (output.size() < start + size) {
        output.resize(start + size);
    }
    std::memcpy(output.data() + start, data, size);
    return 0;
}

void reportProgress(void* context, double fraction) {
    auto* control = static_cast<JobContext*>(context)->control;
    if (control->progress) {
        control->progress(fraction);
    }
}

int isCancelled(void* context) {
    return static_cast<JobContext*>(context)->control->cancelled.load() ? 1 : 0;
}

class SystemVideoConverter final : public VideoConverter {
public:
    VideoConversion convertToWebM(std::span<const std::uint8_t> source,
                                  VideoConversionControl& control) const override {
        const OpenedModule& module = conversionModule();
        if (module.entry == nullptr) {
            return {VideoConversion::Kind::unavailable,
                    {},
                    "the video conversion module could not be opened (" + module.module.why + ")"};
        }
        std::vector<std::uint8_t> output;
        JobContext context{&output, &control};
        VorlaneVideoConversionJob job{};
        job.input = source.data();
        job.inputSize = source.size();
        job.context = &context;
        job.write = &writeAt;
        job.progress = &reportProgress;
        job.cancelled = &isCancelled;
        const int status = module.entry(&job);
        job.reason[sizeof(job.reason) - 1] = '\0';
        std::string reason(job.reason);
        switch (status) {
        case vorlaneVideoConverted:
            return {VideoConversion::Kind::converted, std::move(output), {}};
        case vorlaneVideoUnreadable:
            return {VideoConversion::Kind::unreadable, {}, std::move(reason)};
        case vorlaneVideoCancelled:
            return {VideoConversion::Kind::cancelled, {}, "cancelled"};
        default:
            return {VideoConversion::Kind::failed, {}, std::move(reason)};
        }
    }
};

} // namespace

const VideoConverter& systemVideoConverter() {
    static const SystemVideoConverter converter;
    return converter;
}

} // namespace vorlane::platform
