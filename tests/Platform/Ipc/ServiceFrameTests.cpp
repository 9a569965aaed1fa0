// The service link's frames: written and read back whole however the bytes arrive, and every
// kind of malformed frame stops the reader for good.
#include "Platform/Ipc/ServiceFrame.h"
#include "tests/Support/Bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::platform {
namespace {

using test_support::bytesOf;

// A frame whose body is `body` as it stands, with a length that says so.
ServiceBytes rawFrame(const std::string& body) {
    const auto length = static_cast<std::uint32_t>(body.size());
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        text.push_back(static_cast<char>((length >> shift) & 0xFF));
    }
    text += body;
    return ServiceBytes(text.begin(), text.end());
}

ServiceBytes encoded(const ServiceFrame& frame) {
    auto bytes = encodeServiceFrame(frame);
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(ServiceBytes{});
}

TEST(ServiceFrame, IsALengthInFourBigEndianBytesThenTheJsonObject) {
    const auto bytes = encoded(ServiceFrame{7, ServiceFrameType::reply, "poll", bytesOf("[]")});
    const std::string body(bytes.begin() + 4, bytes.end());
    EXPECT_EQ(body, R"({"data":"W10=","id":7,"method":"poll","type":"reply"})");
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], body.size());
}

TEST(ServiceFrame, ReadsFramesSplitAnywhereAndSeveralInOneRead) {
    const ServiceFrame first{1, ServiceFrameType::request, "setup", bytesOf("/images/a.so")};
    const ServiceFrame second{2, ServiceFrameType::reply, "poll", {}};
    const ServiceFrame third{18446744073709551615u, ServiceFrameType::request, "invoke",
                             ServiceBytes{0, 255, 10, 13}};
    ServiceBytes stream = encoded(first);
    const auto more = encoded(second);
    const auto last = encoded(third);
    stream.insert(stream.end(), more.begin(), more.end());
    stream.insert(stream.end(), last.begin(), last.end());

    // Every way of cutting the stream in two, and one byte at a time.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        ServiceFrameReader reader;
        std::vector<ServiceFrame> frames;
        reader.feed(std::span(stream).first(cut));
        while (auto frame = reader.take()) {
            frames.push_back(*frame);
        }
        reader.feed(std::span(stream).subspan(cut));
        while (auto frame = reader.take()) {
            frames.push_back(*frame);
        }
        ASSERT_EQ(frames, (std::vector<ServiceFrame>{first, second, third})) << "cut at " << cut;
        EXPECT_FALSE(reader.failed());
        EXPECT_EQ(reader.buffered(), 0u);
    }
    ServiceFrameReader trickle;
    std::vector<ServiceFrame> frames;
    for (const auto byte : stream) {
        trickle.feed(std::span(&byte, 1));
        while (auto frame = trickle.take()) {
            frames.push_back(*frame);
        }
    }
    EXPECT_EQ(frames, (std::vector<ServiceFrame>{first, second, third}));
}

TEST(ServiceFrame, WaitsForTheRestOfAFrameWithoutFailing) {
    ServiceFrameReader reader;
    const auto whole = encoded(ServiceFrame{3, ServiceFrameType::request, "poll", bytesOf("[]")});
    reader.feed(std::span(whole).first(whole.size() - 1));
    EXPECT_FALSE(reader.take().has_value());
    EXPECT_FALSE(reader.failed());
    reader.feed(std::span(whole).last(1));
    EXPECT_TRUE(reader.take().has_value());
}

TEST(ServiceFrame, TakesABodyOfExactlyTheLimitButRefusesALongerLengthAtOnce) {
    // Only the length is read: a frame announcing one byte over the limit fails before any of
    // its body arrives.
    ServiceFrameReader over;
    const std::uint32_t tooLong = kMaxServiceFrameLength + 1;
    const ServiceBytes head{
        static_cast<std::uint8_t>(tooLong >> 24), static_cast<std::uint8_t>(tooLong >> 16),
        static_cast<std::uint8_t>(tooLong >> 8), static_cast<std::uint8_t>(tooLong)};
    over.feed(head);
    EXPECT_FALSE(over.take().has_value());
    EXPECT_TRUE(over.failed());

    const ServiceBytes giant{0xFF, 0xFF, 0xFF, 0xFF};
    ServiceFrameReader largest;
    largest.feed(giant);
    EXPECT_FALSE(largest.take().has_value());
    EXPECT_TRUE(largest.failed());

    // A body of exactly the limit is a frame (data padded out to it).
    const std::string prefix = R"({"id":1,"type":"request","method":"m","data":")";
    const std::string suffix = R"("})";
    std::size_t dataLength = kMaxServiceFrameLength - prefix.size() - suffix.size();
    dataLength -= dataLength % 4;
    std::string body = prefix + std::string(dataLength, 'A') + suffix;
    body.insert(prefix.size() - 1, std::string(kMaxServiceFrameLength - body.size(), ' '));
    ASSERT_EQ(body.size(), kMaxServiceFrameLength);
    ServiceFrameReader limit;
    limit.feed(rawFrame(body));
    const auto frame = limit.take();
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->data.size(), dataLength / 4 * 3);

    EXPECT_FALSE(encodeServiceFrame(ServiceFrame{1, ServiceFrameType::request, "m",
                                                 ServiceBytes(kMaxServiceFrameLength, 0)})
                     .has_value());
}

TEST(ServiceFrame, RefusesEveryBodyThatIsNotSuchAnObject) {
    const struct {
        const char* what;
        std::string body;
    } cases[] = {
        {"not JSON", "not json"},
        {"empty body", ""},
        {"cut-off JSON", R"({"id":1,"type":"request")"},
        {"an array", R"([1,"request","m",""])"},
        {"a string", R"("request")"},
        {"missing id", R"({"type":"request","method":"m","data":""})"},
        {"missing type", R"({"id":1,"method":"m","data":""})"},
        {"missing method", R"({"id":1,"type":"request","data":""})"},
        {"missing data", R"({"id":1,"type":"request","method":"m"})"},
        {"negative id", R"({"id":-1,"type":"request","method":"m","data":""})"},
        {"fractional id", R"({"id":1.5,"type":"request","method":"m","data":""})"},
        {"id as text", R"({"id":"1","type":"request","method":"m","data":""})"},
        {"unknown type", R"({"id":1,"type":"notice","method":"m","data":""})"},
        {"type as number", R"({"id":1,"type":0,"method":"m","data":""})"},
        {"method as number", R"({"id":1,"type":"reply","method":3,"data":""})"},
        {"data as array", R"({"id":1,"type":"reply","method":"m","data":[1]})"},
        {"bad Base64 alphabet", R"({"id":1,"type":"reply","method":"m","data":"W1*="})"},
        {"Base64 without padding", R"({"id":1,"type":"reply","method":"m","data":"W10"})"},
        {"Base64 with a line break", R"({"id":1,"type":"reply","method":"m","data":"W1\n0="})"},
        {"method not UTF-8", "{\"id\":1,\"type\":\"reply\",\"method\":\"\xff\",\"data\":\"\"}"},
    };
    const auto good = encoded(ServiceFrame{9, ServiceFrameType::reply, "poll", {}});
    for (const auto& example : cases) {
        ServiceFrameReader reader;
        auto bytes = rawFrame(example.body);
        // A good frame after the bad one is never handed out.
        bytes.insert(bytes.end(), good.begin(), good.end());
        reader.feed(bytes);
        EXPECT_FALSE(reader.take().has_value()) << example.what;
        EXPECT_TRUE(reader.failed()) << example.what;
        EXPECT_FALSE(reader.take().has_value()) << example.what;
        reader.feed(good);
        EXPECT_FALSE(reader.take().has_value()) << example.what;
    }
}

TEST(ServiceFrame, AFrameBeforeAMalformedOneIsStillHandedOut) {
    const ServiceFrame first{1, ServiceFrameType::request, "poll", bytesOf("[]")};
    auto bytes = encoded(first);
    const auto bad = rawFrame("{}");
    bytes.insert(bytes.end(), bad.begin(), bad.end());
    ServiceFrameReader reader;
    reader.feed(bytes);
    EXPECT_EQ(reader.take(), first);
    EXPECT_FALSE(reader.take().has_value());
    EXPECT_TRUE(reader.failed());
}

TEST(ServiceFrame, AMethodThatIsNotUtf8CannotBeWritten) {
    EXPECT_FALSE(
        encodeServiceFrame(ServiceFrame{1, ServiceFrameType::request, "\xc3\x28", {}}).has_value());
}

} // namespace
} // namespace vorlane::platform
