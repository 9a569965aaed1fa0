// The conversion's own short-lived process: the one program that links the system's FFmpeg
// libraries, so the bar never maps them and gets back all a conversion's memory when it ends.
// It reads the source from its standard input to the end, writes the converted file at the
// offsets the writer asks for into descriptor 3, and tells the bar on its standard output, one
// line each: "progress F" (F the share done, 0 to 1) as it goes, then "reason TEXT" when the
// conversion failed and last "status N" (a VorlaneVideoConversionStatus). The bar stops a
// conversion by ending the process.
#include "Platform/Media/Module/WebMConversion.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int outputDescriptor = 3;

int writeAt(void*, const unsigned char* data, std::size_t size, std::int64_t offset) {
    while (size > 0) {
        const ssize_t written = ::pwrite(outputDescriptor, data, size, offset);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return -1;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
        offset += written;
    }
    return 0;
}

void reportProgress(void*, double fraction) {
    std::printf("progress %.6f\n", fraction);
    std::fflush(stdout);
}

int neverCancelled(void*) {
    return 0;
}

bool readAll(int descriptor, std::vector<unsigned char>& bytes) {
    unsigned char chunk[1 << 16];
    while (true) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

int answer(int status, const char* reason) {
    if (reason != nullptr && reason[0] != '\0') {
        std::printf("reason ");
        // One line: a line break in the libraries' words would end it early.
        for (const char* c = reason; *c != '\0'; ++c) {
            std::putchar(*c == '\n' || *c == '\r' ? ' ' : *c);
        }
        std::putchar('\n');
    }
    std::printf("status %d\n", status);
    std::fflush(stdout);
    return status == vorlaneVideoConverted ? 0 : 1;
}

} // namespace

int main() {
    std::vector<unsigned char> source;
    if (!readAll(STDIN_FILENO, source)) {
        return answer(vorlaneVideoFailed, "the source could not be read");
    }
    if (::lseek(outputDescriptor, 0, SEEK_CUR) < 0) {
        return answer(vorlaneVideoFailed, "no seekable output was given");
    }
    VorlaneVideoConversionJob job{};
    job.input = source.data();
    job.inputSize = source.size();
    job.context = nullptr;
    job.write = &writeAt;
    job.progress = &reportProgress;
    job.cancelled = &neverCancelled;
    const int status = vorlaneConvertVideoToWebM(&job);
    job.reason[sizeof(job.reason) - 1] = '\0';
    return answer(status, job.reason);
}
