// The canvas's policy texts as they must read, and the wrapper page: its markup, its inline
// script being the hashed script byte for byte, and the hash admitting nothing else.
#include "Hosting/Canvas/CanvasContentSecurityPolicy.h"
#include "Hosting/Canvas/MediaWrapperDocument.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vorlane {
namespace {

namespace Policy = CanvasContentSecurityPolicy;
namespace Wrapper = MediaWrapperDocument;

std::string hashOf(std::string_view text) {
    return platform::base64Encode(platform::sha256(text));
}

std::string inlineScriptOf(const std::string& page) {
    const auto start = page.find("<script>");
    const auto end = page.find("</script>");
    if (start == std::string::npos || end == std::string::npos || end < start) {
        return "";
    }
    return page.substr(start + 8, end - start - 8);
}

TEST(CanvasContentSecurityPolicy, PolicyTextsReadAsFixed) {
    EXPECT_EQ(Policy::value,
              "default-src 'none'; connect-src 'none'; script-src 'none'; style-src "
              "vorlane-asset:; img-src vorlane-asset:; media-src vorlane-asset:; font-src "
              "vorlane-asset:; object-src 'none'; frame-src vorlane-asset:; worker-src 'none'; "
              "base-uri 'none'; form-action 'none'");
    EXPECT_EQ(Policy::metaTag, "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                                   std::string(Policy::value) + "\">");
    EXPECT_EQ(Policy::metaTagFor(Policy::value), Policy::metaTag);
    EXPECT_EQ(Policy::personSuppliedValue,
              "default-src 'none'; connect-src 'none'; script-src 'unsafe-inline'; style-src "
              "vorlane-asset: 'unsafe-inline'; img-src vorlane-asset: data:; media-src "
              "vorlane-asset:; font-src vorlane-asset: data:; object-src 'none'; frame-src "
              "'none'; worker-src 'none'; base-uri 'none'; form-action 'none'");
    EXPECT_EQ(Policy::wrapperValue("AB+/="),
              "default-src 'none'; connect-src 'none'; script-src 'sha256-AB+/='; style-src "
              "vorlane-asset: 'unsafe-inline'; img-src vorlane-asset: data:; media-src "
              "vorlane-asset:; font-src vorlane-asset: data:; object-src 'none'; frame-src "
              "'none'; worker-src 'none'; base-uri 'none'; form-action 'none'");
}

TEST(CanvasContentSecurityPolicy, AMetaTagEscapesWhatWouldEndItsAttribute) {
    EXPECT_EQ(Policy::metaTagFor("a\"><script>&"), "<meta http-equiv=\"Content-Security-Policy\" "
                                                   "content=\"a&quot;&gt;&lt;script&gt;&amp;\">");
}

TEST(MediaWrapperDocument, TheMarkupHoldsTheScriptVerbatim) {
    EXPECT_EQ(Wrapper::html(),
              "<!doctype html><html><head><meta charset=\"utf-8\"></head><body>"
              "<img id=\"vorlane-wrapped-image\" alt=\"\">"
              "<video id=\"vorlane-wrapped-video\" muted loop playsinline autoplay></video>"
              "<canvas id=\"vorlane-wrapped-paint\"></canvas><script>" +
                  Wrapper::script() + "</script></body></html>");
    EXPECT_EQ(inlineScriptOf(Wrapper::html()), Wrapper::script());
    // A script that closed its own element would cut the page short.
    EXPECT_EQ(Wrapper::script().find("</"), std::string::npos);
    EXPECT_THAT(Wrapper::script(), ::testing::StartsWith("(function () {\n  \"use strict\";"));
    for (const char* function :
         {"window.__vorlaneWrapped =", "window.__vorlaneWrappedRepeat =",
          "window.__vorlaneWrappedPlayback =", "window.__vorlaneWrappedSize ="}) {
        EXPECT_THAT(Wrapper::script(), ::testing::HasSubstr(function));
    }
    EXPECT_EQ(Wrapper::documentQuery, "document");
    EXPECT_EQ(Wrapper::bytesQuery, "bytes");
}

TEST(MediaWrapperDocument, ThePolicyAdmitsThePagesScriptAndNoOther) {
    const std::string hash = Wrapper::scriptHash();
    EXPECT_EQ(hash, hashOf(inlineScriptOf(Wrapper::html())));
    // 32 bytes in Base64: 43 symbols and one pad.
    EXPECT_EQ(hash.size(), 44u);
    EXPECT_EQ(Wrapper::policy(), Policy::wrapperValue(hash));
    std::string changed = Wrapper::script();
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'a' ? 'b' : 'a';
    EXPECT_NE(hashOf(changed), hash);
    EXPECT_THAT(Wrapper::policy(), ::testing::HasSubstr("script-src 'sha256-" + hash + "';"));
}

TEST(MediaWrapperDocument, ThePageCarryingItsPolicyKeepsTheScriptAndPutsThePolicyFirst) {
    const std::string page = Wrapper::htmlCarryingPolicy();
    EXPECT_EQ(inlineScriptOf(page), Wrapper::script());
    const std::string meta = Policy::metaTagFor(Wrapper::policy());
    EXPECT_EQ(page.find("<meta charset=\"utf-8\">" + meta + "</head>"),
              std::string("<!doctype html><html><head>").size());
    std::string without = page;
    without.erase(without.find(meta), meta.size());
    EXPECT_EQ(without, Wrapper::html());
}

} // namespace
} // namespace vorlane
