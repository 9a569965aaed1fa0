// The frames of the service link between two processes: a 4-byte big-endian length, then that
// many bytes of one JSON object {"id": number, "type": "request"|"reply", "method": text,
// "data": Base64 text}. The reader is pure (bytes in, whole frames or an error out), so it can
// be fed anything a peer might send.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::platform {

using ServiceBytes = std::vector<std::uint8_t>;

// The longest JSON body a frame may carry; a longer length ends the connection before anything
// of it is read, so a peer cannot make us hold more than this for one frame.
inline constexpr std::size_t kMaxServiceFrameLength = 16 * 1024 * 1024;

enum class ServiceFrameType { request, reply };

struct ServiceFrame {
    // Chosen by the side that sends the request; its reply carries the same one.
    std::uint64_t id = 0;
    ServiceFrameType type = ServiceFrameType::request;
    std::string method;
    ServiceBytes data;

    bool operator==(const ServiceFrame&) const = default;
};

// The frame's bytes, length first. Nothing when it cannot be written: a method that is not
// UTF-8, or a body longer than kMaxServiceFrameLength.
std::optional<ServiceBytes> encodeServiceFrame(const ServiceFrame& frame);

// Takes bytes as they arrive, in pieces of any size, and hands out the whole frames among them
// in order. The first malformed frame (a length over the limit, a body that is not such an
// object, a member missing or of the wrong kind, data that is not canonical Base64) stops it
// for good: nothing more is handed out and failed() says so.
class ServiceFrameReader {
public:
    void feed(std::span<const std::uint8_t> bytes);

    // The next whole frame, or nothing when the bytes so far hold none (or the reader failed).
    std::optional<ServiceFrame> take();

    bool failed() const { return failed_; }
    // Bytes fed and not yet taken as a frame.
    std::size_t buffered() const { return buffer_.size() - start_; }

private:
    void fail();

    ServiceBytes buffer_;
    std::size_t start_ = 0;
    bool failed_ = false;
};

} // namespace vorlane::platform
