// Writing and reading the service link's frames.
#include "Platform/Ipc/ServiceFrame.h"

#include "Platform/Crypto/Base64.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace vorlane::platform {
namespace {

// Size of the length prefix, which counts the body alone and not itself.
constexpr std::size_t kLengthBytes = 4;

const char* typeName(ServiceFrameType type) {
    return type == ServiceFrameType::request ? "request" : "reply";
}

// Turns one JSON body into a frame, or nothing if any part is unfit. Other keys are ignored.
std::optional<ServiceFrame> frameFromBody(std::span<const std::uint8_t> body) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(body.begin(), body.end());
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto id = document.find("id");
    const auto type = document.find("type");
    const auto method = document.find("method");
    const auto data = document.find("data");
    // All four keys are required, in replies too, though the method may be an empty string. An id
    // of -1 or 1.5 is refused, since only unsigned integers pass.
    if (id == document.end() || !id->is_number_unsigned() || type == document.end() ||
        !type->is_string() || method == document.end() || !method->is_string() ||
        data == document.end() || !data->is_string()) {
        return std::nullopt;
    }
    ServiceFrame frame;
    frame.id = id->get<std::uint64_t>();
    const auto& typeText = type->get_ref<const std::string&>();
    if (typeText == "request") {
        frame.type = ServiceFrameType::request;
    } else if (typeText == "reply") {
        frame.type = ServiceFrameType::reply;
    } else {
        return std::nullopt;
    }
    frame.method = method->get<std::string>();
    auto bytes = base64Decode(data->get_ref<const std::string&>());
    if (!bytes) {
        return std::nullopt;
    }
    frame.data = std::move(*bytes);
    return frame;
}

} // namespace

std::optional<ServiceBytes> encodeServiceFrame(const ServiceFrame& frame) {
    std::string body;
    try {
        const nlohmann::json document = {{"id", frame.id},
                                         {"type", typeName(frame.type)},
                                         {"method", frame.method},
                                         {"data", base64Encode(frame.data)}};
        body = document.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt; // a method that is not UTF-8
    }
    // The limit applies to the JSON text, in which Base64 makes the data about a third longer than
    // its raw bytes.
    if (body.size() > kMaxServiceFrameLength) {
        return std::nullopt;
    }
    ServiceBytes bytes;
    bytes.reserve(kLengthBytes + body.size());
    const auto length = static_cast<std::uint32_t>(body.size());
    // Highest byte first, whatever the machine's byte order: a body of 300 bytes is announced as
    // 0, 0, 1, 44.
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<std::uint8_t>((length >> shift) & 0xFF));
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

void ServiceFrameReader::feed(std::span<const std::uint8_t> bytes) {
    if (failed_) {
        return;
    }
    // What was taken already is dropped once it is most of the buffer, so a long-lived
    // connection neither moves every byte on each frame nor keeps what it has read.
    if (start_ > 0 && start_ >= buffer_.size() / 2) {
        // With 100 bytes held and 60 taken, the remaining 40 move to the front; with only 20
        // taken, nothing moves yet.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

// Nothing means either that more bytes are needed or that the reader has failed. One feed may
// complete several frames, so call this until it answers nothing.
std::optional<ServiceFrame> ServiceFrameReader::take() {
    if (failed_ || buffered() < kLengthBytes) {
        return std::nullopt;
    }
    const std::uint8_t* head = buffer_.data() + start_;
    std::size_t length = 0;
    for (std::size_t index = 0; index < kLengthBytes; ++index) {
        // Reverses the encoder's order: 0, 0, 1, 44 becomes 1 * 256 + 44 = 300.
        length = (length << 8) | head[index];
    }
    // Checked before waiting for the body, so an oversized announcement fails at once instead of
    // gathering bytes.
    if (length > kMaxServiceFrameLength) {
        fail();
        return std::nullopt;
    }
    // At least four bytes are present here, so the subtraction cannot wrap. Nothing is consumed,
    // and the next call reads the same prefix again.
    if (buffered() - kLengthBytes < length) {
        return std::nullopt;
    }
    auto frame = frameFromBody(std::span<const std::uint8_t>(head + kLengthBytes, length));
    if (!frame) {
        fail();
        return std::nullopt;
    }
    start_ += kLengthBytes + length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return frame;
}

// Failure is final: feed() then drops its input and take() answers nothing, even for intact frames
// that followed the bad one.
void ServiceFrameReader::fail() {
    failed_ = true;
    buffer_.clear();
    buffer_.shrink_to_fit();
    start_ = 0;
}

} // namespace vorlane::platform
