// The system converter: finds and opens the conversion module once, on the first conversion,
// and runs each conversion through its one entry with the output gathered in memory.
#include "Platform/Media/VideoConverter.h"

#include "Platform/Loading/DynamicImage.h"
#include "Platform/Media/VideoConversionModule.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

namespace vorlane::platform {

namespace {

constexpr const char* moduleFileName = "libVorlaneMediaConversion.so";

std::vector<std::filesystem::path> moduleCandidates() {
#ifdef VORLANE_MEDIA_CONVERSION_MODULE
    return DynamicImage::modulePlaces(moduleFileName, VORLANE_MEDIA_CONVERSION_MODULE);
#else
    return DynamicImage::modulePlaces(moduleFileName, nullptr);
#endif
}

struct OpenedModule {
    std::unique_ptr<DynamicImage> image;
    VorlaneConvertVideoToWebM convert = nullptr;
    std::string why;
};

const OpenedModule& conversionModule() {
    static OpenedModule opened;
    static std::once_flag once;
    std::call_once(once, [] {
        opened.why = "no place to look for it";
        for (const auto& candidate : moduleCandidates()) {
            std::error_code failed;
            if (!std::filesystem::exists(candidate, failed)) {
                opened.why = candidate.string() + " is not there";
                continue;
            }
            // Kept for the life of the process: the libraries' own threads and tables may
            // outlive a conversion.
            auto image = DynamicImage::open(candidate, DynamicImage::Binding::nowLocalResident);
            if (!image) {
                opened.why = candidate.string() + " could not be opened";
                continue;
            }
            const auto entry = reinterpret_cast<VorlaneConvertVideoToWebM>(
                image->symbol(vorlaneConvertVideoToWebMName));
            if (entry == nullptr) {
                opened.why = candidate.string() + " has no entry";
                continue;
            }
            opened.image = std::move(image);
            opened.convert = entry;
            opened.why.clear();
            return;
        }
    });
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
        if (module.convert == nullptr) {
            return {VideoConversion::Kind::unavailable,
                    {},
                    "the video conversion module could not be opened (" + module.why + ")"};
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
        const int status = module.convert(&job);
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
