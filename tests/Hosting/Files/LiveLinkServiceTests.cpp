// Saved link files in both forms, and the limits that keep a hostile file cheap.
#include "Hosting/Files/LiveLinkService.h"

#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace vorlane {
namespace {

using test_support::RecordingOpener;
using test_support::ScratchDir;

// Feeds saved links to the reader, first as bytes in memory and then as files on disk. A link is
// either an XML property list with a URL key or a shortcut with a URL line in its section; both
// come back as one optional address. The byte tests lower one limit at a time to show which one
// refuses a file, and the file tests add paths that are too large, missing, circular or would
// block. This sample has a nested value ahead of the URL, so a reader must step over it, and an
// escaped ampersand that must come back as a plain one.
const std::string browserPlist =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>Title</key>
	<array><integer>3</integer><dict><key>x</key><true/></dict></array>
	<key>URL</key>
	<string>https://example.org/a?b=1&amp;c=2</string>
</dict>
</plist>
)";

std::string plistWith(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + body + "</plist>";
}

// Puts the arrays ahead of the URL key, so the reader has to get through all of them before it can
// reach the address.
std::string nested(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return plistWith("<dict><key>x</key>" + open + close +
                     "<key>URL</key><string>https://a.example</string></dict>");
}

TEST(LinkAddressFromBytes, ReadsEachFormAndRefusesOtherShapes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> expected;
    };
    // Some cases differ by one detail: the key is matched by case, so url isn't URL; a repeated
    // key takes its last value, so a full address followed by an empty one gives nothing; and
    // spaces around a shortcut's address are trimmed.
    const std::vector<Case> cases = {
        {"browser plist", browserPlist, "https://example.org/a?b=1&c=2"},
        {"URL is a number", plistWith("<dict><key>URL</key><integer>4</integer></dict>"),
         std::nullopt},
        {"top level is an array", plistWith("<array><string>https://a.example</string></array>"),
         std::nullopt},
        {"no URL key", plistWith("<dict><key>url</key><string>https://a</string></dict>"),
         std::nullopt},
        {"truncated plist", browserPlist.substr(0, browserPlist.size() - 20), std::nullopt},
        {"unknown element", plistWith("<dict><key>URL</key><blob/></dict>"), std::nullopt},
        {"empty URL string", plistWith("<dict><key>URL</key><string></string></dict>"),
         std::nullopt},
        {"empty URL string after a full one",
         plistWith("<dict><key>URL</key><string>https://a.example</string>"
                   "<key>URL</key><string></string></dict>"),
         std::nullopt},
        {"shortcut", "[InternetShortcut]\r\nURL=https://example.org/x\r\n",
         "https://example.org/x"},
        {"shortcut after another section",
         "[DEFAULT]\nURL=https://wrong.example\n[InternetShortcut]\nIconIndex=0\nURL= "
         "https://right.example \n",
         "https://right.example"},
        {"URL line outside the section", "[Other]\nURL=https://a.example\n", std::nullopt},
        {"empty URL line", "[InternetShortcut]\nURL=\n", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(linkAddressFromBytes(c.bytes), c.expected) << c.name;
    }
}

TEST(LinkAddressFromBytes, StopsAtTheDepthObjectAndSizeLimits) {
    LinkFileLimits limits;
    limits.maxDepth = 8;
    // Six arrays inside the dictionary make seven levels, within the limit of 8. Nine make ten,
    // and then the whole file is refused, although a good address follows.
    EXPECT_EQ(linkAddressFromBytes(nested(6), limits), "https://a.example");
    EXPECT_EQ(linkAddressFromBytes(nested(9), limits), std::nullopt);
    // Deep enough to exhaust a recursive reader's stack without the limit.
    EXPECT_EQ(linkAddressFromBytes(nested(20000), LinkFileLimits{1 << 20, 16, 2048}), std::nullopt);

    std::string many;
    for (int i = 0; i < 100; ++i) {
        many += "<integer>1</integer>";
    }
    // The 100 integers and the few objects around them come to a little over 100, so a limit of
    // 200 lets the file through and 50 stops it.
    const auto wide = plistWith("<dict><key>x</key><array>" + many +
                                "</array><key>URL</key><string>https://a.example</string></dict>");
    limits = LinkFileLimits{};
    limits.maxObjects = 200;
    EXPECT_EQ(linkAddressFromBytes(wide, limits), "https://a.example");
    limits.maxObjects = 50;
    EXPECT_EQ(linkAddressFromBytes(wide, limits), std::nullopt);

    limits = LinkFileLimits{};
    // One byte under the sample's size is enough to refuse it.
    limits.maxBytes = browserPlist.size() - 1;
    EXPECT_EQ(linkAddressFromBytes(browserPlist, limits), std::nullopt);
}

class LiveLinkServiceTest : public test_support::ExecutorFixture {};

TEST_F(LiveLinkServiceTest, ReadsLinkFilesUpToTheCap) {
    ScratchDir dir;
    RecordingOpener opener;
    LiveLinkService service(opener, LinkFileLimits{1024, 16, 2048});
    const auto webloc = dir.write("a.webloc", browserPlist);
    const auto url = dir.write("b.url", "[InternetShortcut]\nURL=https://b.example\n");
    // The address stands at the start, well within the first 1024 bytes, so a nullopt shows that
    // an oversized file is refused outright and not read up to the cap.
    const auto big = dir.write("big.url", "[InternetShortcut]\nURL=https://c.example\n" +
                                              std::string(2000, '#'));
    EXPECT_EQ(service.resolvedURL(webloc.string()), "https://example.org/a?b=1&c=2");
    EXPECT_EQ(service.resolvedURL(url.string()), "https://b.example");
    EXPECT_EQ(service.resolvedURL(big.string()), std::nullopt);
    EXPECT_EQ(service.resolvedURL((dir.path() / "missing.url").string()), std::nullopt);
    EXPECT_EQ(service.resolvedURL(dir.path().string()), std::nullopt);
}

// A link file that is a symbolic link to itself, or one of two links to each other, or a link
// to a pipe no one writes to, answers nothing at once rather than hang or follow forever.
TEST_F(LiveLinkServiceTest, ALinkToItselfOrAPipeAnswersNothing) {
    ScratchDir dir;
    RecordingOpener opener;
    LiveLinkService service(opener);
    const auto self = dir.path() / "self.url";
    std::filesystem::create_symlink(self, self);
    const auto first = dir.path() / "first.webloc";
    const auto second = dir.path() / "second.webloc";
    std::filesystem::create_symlink(second, first);
    std::filesystem::create_symlink(first, second);
    const auto pipe = dir.path() / "pipe.url";
    // Opening a pipe for reading normally blocks until some process opens it for writing, which
    // would stall the caller here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto toPipe = dir.path() / "to-pipe.url";
    std::filesystem::create_symlink(pipe, toPipe);
    for (const auto& path : {self, first, second, pipe, toPipe}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(service.resolvedURL(path.string()), std::nullopt);
    }
    // The counterpart to the loops: a link that ends at an ordinary file is still followed, so
    // refusing every link wouldn't pass.
    const auto real = dir.write("real.url", "[InternetShortcut]\nURL=https://real.example\n");
    const auto toReal = dir.path() / "to-real.url";
    std::filesystem::create_symlink(real, toReal);
    EXPECT_EQ(service.resolvedURL(toReal.string()), "https://real.example");
}

TEST_F(LiveLinkServiceTest, OpensTheAddressAsGiven) {
    RecordingOpener opener;
    LiveLinkService service(opener);
    EXPECT_TRUE(finish(service.open("https://example.org/?q=a b")));
    // The space stays as it was. Unlike a document's path, the address isn't encoded on its way to
    // the opener.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/?q=a b"}));
}

} // namespace
} // namespace vorlane
