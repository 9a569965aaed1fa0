// The asset scheme's answers: every form of the Range header on a 10-byte asset, the empty
// asset, the wrapper document, and the requests it refuses (other hashes, other schemes, assets
// not held). The answer names the file and the bytes of it to send and reads nothing.
#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Canvas/MediaWrapperDocument.h"
#include "Hosting/Media/AssetSchemeHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

const std::string held(64, 'a');
const std::string other(64, 'b');
const std::filesystem::path folder = "/stores/assets";

std::string urlOf(const std::string& hash, std::string_view query = "") {
    return "vorlane-asset://canvas-1/" + hash + std::string(query);
}

class AssetSchemeHandlerTest : public ::testing::Test {
protected:
    AssetSchemeHandler handler{folder, {held}};
    AssetFacts tenBytes{10, "image/png"};
};

struct RangeCase {
    std::optional<std::string> header;
    int status;
    std::int64_t first;
    std::int64_t count;
    std::optional<std::string> contentRange;
};

TEST_F(AssetSchemeHandlerTest, EveryRangeFormOnATenByteAsset) {
    const std::vector<RangeCase> cases = {
        {std::nullopt, 200, 0, 10, std::nullopt},
        {"bytes=0-0", 206, 0, 1, "bytes 0-0/10"},
        {"bytes=0-9", 206, 0, 10, "bytes 0-9/10"},
        {"bytes=5-", 206, 5, 5, "bytes 5-9/10"},
        {"bytes=5-100", 206, 5, 5, "bytes 5-9/10"},
        {"bytes=9-9", 206, 9, 1, "bytes 9-9/10"},
        {"bytes=-3", 206, 7, 3, "bytes 7-9/10"},
        {"bytes=-10", 206, 0, 10, "bytes 0-9/10"},
        {"bytes=-30", 206, 0, 10, "bytes 0-9/10"},
        {"bytes=+2-+4", 206, 2, 3, "bytes 2-4/10"},
        {"bytes=-+3", 206, 7, 3, "bytes 7-9/10"},
        {"bytes=3-9223372036854775807", 206, 3, 7, "bytes 3-9/10"},
        {"bytes=10-", 416, 0, 0, "bytes */10"},
        {"bytes=10-20", 416, 0, 0, "bytes */10"},
        {"bytes=9223372036854775807-", 416, 0, 0, "bytes */10"},
        {"bytes=9-3", 200, 0, 10, std::nullopt},
        {"bytes=0-1,4-5", 200, 0, 10, std::nullopt},
        {"bytes=abc", 200, 0, 10, std::nullopt},
        {"bytes=a-5", 200, 0, 10, std::nullopt},
        {"bytes=1-b", 200, 0, 10, std::nullopt},
        {"items=0-1", 200, 0, 10, std::nullopt},
        {"Bytes=0-1", 200, 0, 10, std::nullopt},
        {"bytes= 0-1", 200, 0, 10, std::nullopt},
        {"bytes =0-1", 200, 0, 10, std::nullopt},
        {"bytes=0 -1", 200, 0, 10, std::nullopt},
        {"bytes=-", 200, 0, 10, std::nullopt},
        {"bytes=", 200, 0, 10, std::nullopt},
        {"bytes=-0", 200, 0, 10, std::nullopt},
        {"bytes=--3", 200, 0, 10, std::nullopt},
        {"bytes=-1-2", 200, 0, 10, std::nullopt},
        {"bytes=+-1-2", 200, 0, 10, std::nullopt},
        {"bytes=99999999999999999999-", 200, 0, 10, std::nullopt},
        {"bytes=0-99999999999999999999", 200, 0, 10, std::nullopt},
        {"", 200, 0, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto answer = handler.answer({urlOf(held), c.header}, tenBytes);
        const std::string label = c.header.value_or("(none)");
        ASSERT_TRUE(answer) << label;
        EXPECT_EQ(answer->status, c.status) << label;
        EXPECT_EQ(answer->header("Content-Range"), c.contentRange) << label;
        EXPECT_EQ(answer->header("X-Content-Type-Options"), "nosniff") << label;
        EXPECT_EQ(answer->header("Content-Security-Policy"),
                  std::string(CanvasContentSecurityPolicy::personSuppliedValue))
            << label;
        if (c.status == 416) {
            EXPECT_EQ(answer->body, AssetAnswer::Body::none) << label;
            EXPECT_EQ(answer->headers.size(), 3u) << label;
            continue;
        }
        EXPECT_EQ(answer->body, AssetAnswer::Body::assetBytes) << label;
        EXPECT_EQ(answer->file, folder / held) << label;
        EXPECT_EQ(answer->first, c.first) << label;
        EXPECT_EQ(answer->byteCount, c.count) << label;
        EXPECT_EQ(answer->header("Content-Length"), std::to_string(c.count)) << label;
        EXPECT_EQ(answer->header("Content-Type"), "image/png") << label;
        EXPECT_EQ(answer->header("Accept-Ranges"), "bytes") << label;
    }
}

TEST_F(AssetSchemeHandlerTest, HeadersComeInTheirOrder) {
    const auto whole = handler.answer({urlOf(held), std::nullopt}, tenBytes);
    ASSERT_TRUE(whole);
    const std::string person(CanvasContentSecurityPolicy::personSuppliedValue);
    EXPECT_EQ(whole->headers, (Headers{{"X-Content-Type-Options", "nosniff"},
                                       {"Content-Security-Policy", person},
                                       {"Content-Type", "image/png"},
                                       {"Accept-Ranges", "bytes"},
                                       {"Content-Length", "10"}}));
    const auto part = handler.answer({urlOf(held), "bytes=2-3"}, tenBytes);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->headers, (Headers{{"X-Content-Type-Options", "nosniff"},
                                      {"Content-Security-Policy", person},
                                      {"Content-Type", "image/png"},
                                      {"Accept-Ranges", "bytes"},
                                      {"Content-Range", "bytes 2-3/10"},
                                      {"Content-Length", "2"}}));
}

TEST_F(AssetSchemeHandlerTest, AnEmptyAssetIsServedWholeWhateverTheRange) {
    const AssetFacts empty{0, "application/octet-stream"};
    for (const std::optional<std::string>& header :
         {std::optional<std::string>(), std::optional<std::string>("bytes=0-0"),
          std::optional<std::string>("bytes=-1"), std::optional<std::string>("bytes=0-")}) {
        const auto answer = handler.answer({urlOf(held), header}, empty);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
        EXPECT_EQ(answer->body, AssetAnswer::Body::assetBytes);
        EXPECT_EQ(answer->byteCount, 0);
        EXPECT_EQ(answer->header("Content-Length"), "0");
        EXPECT_EQ(answer->header("Content-Type"), "application/octet-stream");
    }
}

TEST_F(AssetSchemeHandlerTest, TheDocumentQueryGivesTheWrapperWhateverTheRange) {
    const auto answer = handler.answer({urlOf(held, "?document"), "bytes=0-0"}, tenBytes);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, AssetAnswer::Body::document);
    EXPECT_EQ(answer->document, MediaWrapperDocument::html());
    EXPECT_EQ(answer->headers,
              (Headers{{"X-Content-Type-Options", "nosniff"},
                       {"Content-Security-Policy", MediaWrapperDocument::policy()},
                       {"Content-Type", "text/html; charset=utf-8"},
                       {"Content-Length", std::to_string(MediaWrapperDocument::html().size())}}));
    // Other queries ask for the bytes.
    for (const std::string_view query : {"?bytes", "?Document", "?document=1", "?", ""}) {
        const auto bytes = handler.answer({urlOf(held, query), "bytes=0-0"}, tenBytes);
        ASSERT_TRUE(bytes) << query;
        EXPECT_EQ(bytes->status, 206) << query;
        EXPECT_EQ(bytes->body, AssetAnswer::Body::assetBytes) << query;
    }
    // The document proves the asset is held too.
    EXPECT_FALSE(handler.answer({urlOf(held, "?document"), std::nullopt}, std::nullopt));
}

TEST_F(AssetSchemeHandlerTest, RefusesWhatItWasNotMadeToServe) {
    const AssetSchemeHandler lenient{folder,
                                     {held, "..", "../../etc/passwd", std::string(64, 'A')}};
    const std::vector<std::string> urls = {
        urlOf(other),
        "vorlane-asset://canvas-1/",
        "vorlane-asset://canvas-1",
        "vorlane-asset:" + held,
        "https://canvas-1/" + held,
        "file:///stores/assets/" + held,
        "vorlane-asset://canvas-1/..",
        "vorlane-asset://canvas-1/" + std::string(64, 'A'),
        "vorlane-asset://canvas-1/" + held + "/",
        "",
    };
    for (const auto& url : urls) {
        EXPECT_FALSE(lenient.answer({url, std::nullopt}, tenBytes)) << url;
        EXPECT_FALSE(lenient.permittedHash(url)) << url;
    }
    // Not held by the store.
    EXPECT_FALSE(handler.answer({urlOf(held), std::nullopt}, std::nullopt));
    // The host is not looked at, the last path component is the hash, and the scheme's case
    // does not matter.
    EXPECT_EQ(handler.permittedHash("vorlane-asset://anything/deeper/" + held + "?x#y"), held);
    EXPECT_EQ(handler.permittedHash("VORLANE-ASSET://c/" + held), held);
    EXPECT_TRUE(handler.answer({"vorlane-asset://other-canvas/" + held, std::nullopt}, tenBytes));
}

TEST(AssetRangeGrammar, LargeAssetsKeepExactOffsets) {
    const std::int64_t gib = std::int64_t{1} << 30;
    EXPECT_EQ(evaluateAssetRange("bytes=-1", gib),
              (AssetRange{AssetRange::Kind::satisfiable, gib - 1, gib - 1}));
    EXPECT_EQ(evaluateAssetRange("bytes=1073741823-", gib),
              (AssetRange{AssetRange::Kind::satisfiable, gib - 1, gib - 1}));
    EXPECT_EQ(evaluateAssetRange("bytes=1073741824-", gib).kind, AssetRange::Kind::unsatisfiable);
    EXPECT_EQ(evaluateAssetRange("bytes=0-", 0).kind, AssetRange::Kind::noUsableRange);
    EXPECT_EQ(evaluateAssetRange("bytes=0-", -5).kind, AssetRange::Kind::noUsableRange);
}

} // namespace
} // namespace vorlane
