// The conversion over the system's FFmpeg libraries, as the conversion's own program calls it, and
// the statuses that program answers the bar with. C types alone, so the program needs none of
// the layers.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// One conversion: the whole source in memory, the converted file written through `write`.
struct VorlaneVideoConversionJob {
    const unsigned char* input;
    std::size_t inputSize;
    void* context;
    // Writes `size` bytes at `offset` of the output, growing it as needed; 0 on success.
    int (*write)(void* context, const unsigned char* data, std::size_t size, std::int64_t offset);
    // The share of the source converted so far, from 0 to 1; called on the converting thread.
    void (*progress)(void* context, double fraction);
    // Non-zero once the conversion is to stop.
    int (*cancelled)(void* context);
    // Why a conversion failed, in words, for the log.
    char reason[256];
};

enum VorlaneVideoConversionStatus {
    vorlaneVideoConverted = 0,
    // The source holds no video the libraries can decode.
    vorlaneVideoUnreadable = 1,
    vorlaneVideoCancelled = 2,
    // The encoder or the writer failed.
    vorlaneVideoFailed = 3,
};

// Converts the job's video (its first video stream; sound is left out, as the bar plays none) to
// VP9 in WebM at the source's size and timing. Blocks; safe to call from any thread.
int vorlaneConvertVideoToWebM(VorlaneVideoConversionJob* job);
}
