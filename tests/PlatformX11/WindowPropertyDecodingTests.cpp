// What other clients put on their windows, decoded with no server: texts that need not be
// UTF-8, icons whose headers lie, WM_HINTS, and startup messages that never end.
#include "Platform/Json/JsonWriter.h"
#include "Platform/Text/UnicodeText.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/XcbConnection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

constexpr std::uint32_t utf8Type = 300; // any atom other than STRING

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A client may make a title as long as the server takes (a megabyte); what is kept is cut where
// it is read, at a character's start, so nothing downstream copies or measures the rest.
TEST(WindowPropertyDecodingTest, ATitleLongerThanAnyBarShowsIsCutAtACharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t limit;
        std::string expected;
    };
    const std::string euro = "\xE2\x82\xAC";
    const std::vector<Case> cases = {
        {"short enough stays whole", "Notes", 5, "Notes"},
        {"ASCII cut at the limit", "Notes of today", 5, "Notes"},
        {"a character the limit falls in goes whole", "ab" + euro + "c", 4, "ab"},
        {"a character ending at the limit stays", "ab" + euro + "c", 5, "ab" + euro},
        {"bad bytes are repaired before the cut", "ab\xFF\xFF", 4, "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyValue value;
        value.type = utf8Type;
        value.format = 8;
        value.bytes = bytesOf(c.bytes);
        EXPECT_EQ(value.text(c.limit), c.expected);
    }
    PropertyValue huge;
    huge.type = utf8Type;
    huge.format = 8;
    std::string megabyte;
    while (megabyte.size() < (1u << 20)) {
        megabyte += "Caf\xC3\xA9 ";
    }
    huge.bytes = bytesOf(megabyte);
    const std::string kept = huge.text(longestTitleBytes);
    EXPECT_LE(kept.size(), longestTitleBytes);
    EXPECT_GT(kept.size(), longestTitleBytes - 4);
    EXPECT_TRUE(isWellFormedUtf8(kept));
    EXPECT_EQ(megabyte.compare(0, kept.size(), kept), 0);
}

TEST(WindowPropertyDecodingTest, TitlesBecomeWellFormedUtf8ThatTheWriterTakes) {
    struct Case {
        const char* name;
        std::uint32_t type;
        std::uint8_t format;
        std::string bytes;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain UTF-8 stays", utf8Type, 8, "Caf\xC3\xA9 \xE2\x80\x94 notes",
         "Caf\xC3\xA9 \xE2\x80\x94 notes"},
        {"a lone continuation byte", utf8Type, 8, "a\x80z", "a\xEF\xBF\xBDz"},
        {"an overlong slash", utf8Type, 8, "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a sequence cut at the end", utf8Type, 8, "ok\xF0\x9F\x98", "ok\xEF\xBF\xBD"},
        {"a surrogate", utf8Type, 8, "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"STRING in ISO 8859-1", stringTypeAtom, 8, "Caf\xE9", "Caf\xC3\xA9"},
        {"STRING holding UTF-8", stringTypeAtom, 8, "Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"a counted NUL", utf8Type, 8, std::string("Term\0\0", 6), "Term"},
        {"a NUL inside, then bad bytes", utf8Type, 8, std::string("a\0\xFF", 3),
         std::string("a\0\xEF\xBF\xBD", 5)},
        {"16-bit items are no text", utf8Type, 16, "ab", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyValue value;
        value.type = c.type;
        value.format = c.format;
        value.bytes = bytesOf(c.bytes);
        const std::string title = value.text();
        EXPECT_EQ(title, c.expected);
        EXPECT_TRUE(isWellFormedUtf8(title));
        EXPECT_NO_THROW((void)dumpCompact(nlohmann::json{{"title", title}}));
    }
}

TEST(WindowPropertyDecodingTest, ClassesSplitAtNulsAndEachBecomesWellFormed) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"instance and class", std::string("xterm\0XTerm\0", 12), {"xterm", "XTerm"}},
        {"no final NUL", std::string("xterm\0XTerm", 11), {"xterm", "XTerm"}},
        {"an empty instance", std::string("\0XTerm\0", 7), {"", "XTerm"}},
        {"invalid bytes in the class",
         std::string("ed\0\xFE\xFF\0", 6),
         {"ed", "\xC3\xBE\xC3\xBF"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PropertyValue value;
        value.type = stringTypeAtom;
        value.format = 8;
        value.bytes = bytesOf(c.bytes);
        EXPECT_EQ(value.texts(), c.expected);
    }
    PropertyValue invalid;
    invalid.type = utf8Type;
    invalid.format = 8;
    invalid.bytes = bytesOf(std::string("\xC3\0\xE2\x82", 4));
    const auto texts = invalid.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "\xEF\xBF\xBD");
    EXPECT_EQ(texts[1], "\xEF\xBF\xBD");
}

TEST(WindowPropertyDecodingTest, AnIconWhoseHeaderClaimsMoreThanItCarriesIsRefused) {
    const std::uint32_t red = 0xFFFF0000u;
    struct Case {
        const char* name;
        std::vector<std::uint32_t> words;
        int side;
        std::optional<std::pair<int, int>> expected;
    };
    const std::vector<Case> cases = {
        {"65535 by 65535 with a short payload", {65535, 65535, red, red, red}, 64, std::nullopt},
        {"at the side bound, short by one",
         [red] {
             std::vector<std::uint32_t> words{4096, 1};
             words.resize(2 + 4095, red);
             return words;
         }(),
         64, std::nullopt},
        {"past the side bound", {4097, 1, red}, 64, std::nullopt},
        {"a product that would overflow 32 bits", {65536, 65536, red}, 64, std::nullopt},
        {"a zero side", {0, 4, red}, 64, std::nullopt},
        {"a header alone", {2, 2}, 64, std::nullopt},
        {"a whole 2 by 1", {2, 1, red, red}, 64, std::pair{2, 1}},
        {"a whole icon, then a lying one", {1, 1, red, 65535, 65535, red}, 64, std::pair{1, 1}},
        {"the largest that fits the side",
         {1, 1, red, 2, 2, red, red, red, red, 4, 4},
         2,
         std::pair{2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto icon = decodeIconOfSize(c.words, c.side);
        ASSERT_EQ(icon.has_value(), c.expected.has_value());
        if (icon) {
            EXPECT_EQ(icon->width, c.expected->first);
            EXPECT_EQ(icon->height, c.expected->second);
            EXPECT_EQ(icon->rgba.size(), static_cast<std::size_t>(icon->width) * icon->height * 4);
            EXPECT_EQ(icon->rgba[0], 0xFF);
            EXPECT_EQ(icon->rgba[3], 0xFF);
        }
    }
}

TEST(WindowPropertyDecodingTest, HintsNameAnIconPixmapOnlyWithItsFlag) {
    constexpr std::uint32_t pixmapFlag = 1u << 2;
    constexpr std::uint32_t maskFlag = 1u << 5;
    struct Case {
        const char* name;
        std::vector<std::uint32_t> items;
        std::optional<IconHints> expected;
    };
    const std::vector<Case> cases = {
        {"pixmap and mask", {pixmapFlag | maskFlag, 0, 0, 77, 0, 0, 0, 78, 0}, IconHints{77, 78}},
        {"a mask without its flag", {pixmapFlag, 0, 0, 77, 0, 0, 0, 78, 0}, IconHints{77, 0}},
        {"a mask flag past the end", {pixmapFlag | maskFlag, 0, 0, 77}, IconHints{77, 0}},
        {"no pixmap flag", {maskFlag, 0, 0, 77, 0, 0, 0, 78}, std::nullopt},
        {"a pixmap of none", {pixmapFlag, 0, 0, 0}, std::nullopt},
        {"too short", {pixmapFlag, 0, 0}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeIconHints(c.items), c.expected);
    }
}

TEST(WindowPropertyDecodingTest, OnlyAWindowWhoseHintsRefuseInputAndThatTakesNoFocusItselfRefuses) {
    constexpr std::uint32_t inputFlag = 1u << 0;
    constexpr std::uint32_t pixmapFlag = 1u << 2;
    struct Case {
        const char* name;
        std::vector<std::uint32_t> hints;
        bool offersTakeFocus;
        bool takes;
    };
    const std::vector<Case> cases = {
        {"no hints", {}, false, true},
        {"hints without the input flag", {pixmapFlag, 0, 0, 77}, false, true},
        {"input true", {inputFlag, 1}, false, true},
        {"input false", {inputFlag | pixmapFlag, 0, 0, 77}, false, false},
        {"input false, asking for the focus itself", {inputFlag, 0}, true, true},
        {"the flag with no input field", {inputFlag}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(takesInputFocus(c.hints, c.offersTakeFocus), c.takes);
    }
}

TEST(WindowPropertyDecodingTest, PixmapIconsAreReadOnlyAtASizeABarDrawsAndWhole) {
    EXPECT_FALSE(pixmapSizeAccepted(65535, 65535, maximumPixmapIconSide));
    EXPECT_FALSE(pixmapSizeAccepted(maximumPixmapIconSide + 1, 1, maximumPixmapIconSide));
    EXPECT_FALSE(pixmapSizeAccepted(0, 16, maximumPixmapIconSide));
    EXPECT_TRUE(
        pixmapSizeAccepted(maximumPixmapIconSide, maximumPixmapIconSide, maximumPixmapIconSide));
    EXPECT_TRUE(pixmapSizeAccepted(4000, 3000, maximumPixmapSide));

    // 2 × 2 at depth 32: blue, green, red, alpha per pixel.
    const std::vector<std::uint8_t> colour = {1, 2,  3,  4,  5,  6,  7,  8,
                                              9, 10, 11, 12, 13, 14, 15, 16};
    const PixmapBytes pixmap{2, 2, 32, colour, 32, true};
    const auto image = decodePixmap(pixmap, std::nullopt, maximumPixmapIconSide);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba,
              (std::vector<std::uint8_t>{3, 2, 1, 4, 7, 6, 5, 8, 11, 10, 9, 12, 15, 14, 13, 16}));
    // A mask row per 32-bit unit; low bit first, so 0b01 keeps the left pixel of a row.
    const std::vector<std::uint8_t> maskBits = {1, 0, 0, 0, 2, 0, 0, 0};
    const auto masked =
        decodePixmap(pixmap, PixmapBytes{2, 2, 1, maskBits, 32, true}, maximumPixmapIconSide);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->rgba,
              (std::vector<std::uint8_t>{3, 2, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 15, 14, 13, 16}));

    struct Refused {
        const char* name;
        PixmapBytes pixmap;
    };
    const std::vector<std::uint8_t> few = {1, 2, 3};
    const std::vector<Refused> refused = {
        {"colour bytes short of the size",
         PixmapBytes{2, 2, 32, std::span(colour).first(12), 32, true}},
        {"a bitmap short of its rows", PixmapBytes{64, 2, 1, few, 32, true}},
        {"a depth not read", PixmapBytes{2, 2, 16, colour, 32, true}},
        {"a claimed 65535 square", PixmapBytes{65535, 65535, 32, colour, 32, true}},
        {"a scanline pad of nothing", PixmapBytes{2, 2, 1, colour, 0, true}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodePixmap(c.pixmap, std::nullopt, maximumPixmapIconSide));
    }
}

// The 20-byte pieces a sender cuts a message into, the first a BEGIN.
std::vector<std::vector<std::uint8_t>> piecesOf(const std::string& message) {
    std::string text = message;
    text.push_back('\0');
    std::vector<std::vector<std::uint8_t>> pieces;
    for (std::size_t at = 0; at < text.size(); at += 20) {
        std::vector<std::uint8_t> piece(20, 0);
        const auto part = text.substr(at, 20);
        std::copy(part.begin(), part.end(), piece.begin());
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<std::string> feed(StartupMessageAssembler& assembler, std::uint32_t window,
                              const std::vector<std::vector<std::uint8_t>>& pieces,
                              bool firstBegins = true) {
    std::vector<std::string> complete;
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (auto message = assembler.take(window, firstBegins && index == 0, pieces[index])) {
            complete.push_back(*message);
        }
    }
    return complete;
}

TEST(WindowPropertyDecodingTest, StartupMessagesAreJoinedAndOneThatNeverEndsIsDropped) {
    const std::string remove = "remove: ID=\"launch-1\"";
    const std::string longest(maximumStartupMessageBytes, 'x');
    const std::string tooLong = "remove: ID=" + std::string(maximumStartupMessageBytes, 'y');
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, bool>> messages; // text, whether sent with a BEGIN
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"one message over two pieces", {{remove, true}}, {remove}},
        {"a message at the cap", {{longest, true}}, {longest}},
        {"past the cap, then one that fits", {{tooLong, true}, {remove, true}}, {remove}},
        {"the tail of a dropped message is no message", {{tooLong, true}}, {}},
        {"pieces with no BEGIN", {{remove, false}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartupMessageAssembler assembler;
        std::vector<std::string> complete;
        for (const auto& [text, begins] : c.messages) {
            const auto got = feed(assembler, 7, piecesOf(text), begins);
            complete.insert(complete.end(), got.begin(), got.end());
        }
        EXPECT_EQ(complete, c.expected);
        EXPECT_EQ(assembler.unfinished(), 0u);
    }
}

TEST(WindowPropertyDecodingTest, AStartupMessageThatNeverEndsHoldsAtMostTheCap) {
    StartupMessageAssembler assembler;
    std::vector<std::uint8_t> piece(20, 'z');
    EXPECT_FALSE(assembler.take(9, true, piece));
    for (int index = 0; index < 100000; ++index) {
        EXPECT_FALSE(assembler.take(9, false, piece));
    }
    EXPECT_LE(assembler.heldBytes(), maximumStartupMessageBytes);
    // A BEGIN from the same sender starts over, and its message comes through whole.
    EXPECT_EQ(feed(assembler, 9, piecesOf("new: ID=a")), std::vector<std::string>{"new: ID=a"});
}

TEST(WindowPropertyDecodingTest, ManySendersThatNeverEndAreBounded) {
    StartupMessageAssembler assembler;
    const std::vector<std::uint8_t> piece(20, 'q');
    for (std::uint32_t window = 1; window <= 5000; ++window) {
        (void)assembler.take(window, true, piece);
    }
    EXPECT_EQ(assembler.unfinished(), maximumUnfinishedStartupMessages);
    EXPECT_EQ(assembler.heldBytes(), maximumUnfinishedStartupMessages * 20);
    // The newest senders are the ones kept: the last one's message still completes.
    std::vector<std::uint8_t> end(20, 0);
    end[0] = '!';
    const auto message = assembler.take(5000, false, end);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, std::string(20, 'q') + "!");
}

TEST(WindowPropertyDecodingTest, AWindowsClaimedProcessCountsOnlyWhereTheServerCannotTell) {
    struct Case {
        const char* what;
        std::optional<std::int32_t> server;
        std::optional<std::uint32_t> claim;
        ProcessStanding standing;
        std::optional<std::int32_t> process;
    };
    const Case cases[] = {
        {"the server's answer over a claim of another process", 700, 900, ProcessStanding::user,
         700},
        {"the server's answer over a claim of pid 1", 700, 1, ProcessStanding::session, 700},
        {"the server's answer with no claim", 700, std::nullopt, ProcessStanding::gone, 700},
        {"no answer: the user's own running program", std::nullopt, 900, ProcessStanding::user,
         900},
        {"no answer: another user's process", std::nullopt, 900, ProcessStanding::otherUser,
         std::nullopt},
        {"no answer: the session's own", std::nullopt, 900, ProcessStanding::session, std::nullopt},
        {"no answer: no such process", std::nullopt, 900, ProcessStanding::gone, std::nullopt},
        {"no answer: pid 1 however it stands", std::nullopt, 1, ProcessStanding::user,
         std::nullopt},
        {"no answer: pid 0", std::nullopt, 0, ProcessStanding::user, std::nullopt},
        {"no answer: past the largest pid", std::nullopt, 0x80000000u, ProcessStanding::user,
         std::nullopt},
        {"neither", std::nullopt, std::nullopt, ProcessStanding::gone, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        EXPECT_EQ(windowProcess(testCase.server, testCase.claim, testCase.standing),
                  testCase.process);
    }
}

TEST(WindowPropertyDecodingTest, StartupMessagesAreReadKeyByKeyNeverInsideAValue) {
    struct Case {
        std::string message;
        std::optional<std::string> kind;
        std::map<std::string, std::string, std::less<>> values;
    };
    const std::vector<Case> cases = {
        {R"(remove: ID="vorlane-1-2_TIME3")", "remove", {{"ID", "vorlane-1-2_TIME3"}}},
        {"remove: ID=bare-id", "remove", {{"ID", "bare-id"}}},
        // Another key's quoted value that holds " ID=" names no launch.
        {R"(remove: NAME="x ID=victim" ID=real)",
         "remove",
         {{"NAME", "x ID=victim"}, {"ID", "real"}}},
        {R"(remove: NAME="x ID=victim")", "remove", {{"NAME", "x ID=victim"}}},
        // Nor does a key that only ends in ID.
        {"change: APPLICATION_ID=org.example.App",
         "change",
         {{"APPLICATION_ID", "org.example.App"}}},
        // Escapes keep quotes, backslashes and spaces.
        {R"(new: ID="a\"b\\c" NAME=two\ words)", "new", {{"ID", "a\"b\\c"}, {"NAME", "two words"}}},
        // The first of a key given twice stands; pieces without a key or '=' are passed over.
        {R"(new:   ID=first ID=second junk ="x ID=y" "ID=z w" SCREEN=0)",
         "new",
         {{"ID", "first"}, {"SCREEN", "0"}}},
        {R"(new: ID="never closed)", "new", {{"ID", "never closed"}}},
        {"remove:", "remove", {}},
        {"no colon ID=x", std::nullopt, {}},
        {": ID=x", std::nullopt, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.message);
        const auto parsed = parseStartupMessage(testCase.message);
        ASSERT_EQ(parsed.has_value(), testCase.kind.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->kind, *testCase.kind);
            EXPECT_EQ(parsed->values, testCase.values);
        }
    }
}

} // namespace
} // namespace vorlane::platform::x11
