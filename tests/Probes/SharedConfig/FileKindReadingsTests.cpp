// The file-kind check's readings: what an outcome is made of and when two are equal, the
// configuration a file carries whether it is a package or loose, its format version read and
// rewritten, the fingerprint of a folder and the identity sweep.
#include "Probes/SharedConfig/FileKindReadings.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Probes/Kit/ProbeBytes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;

// A valid loose preset with known words. Several tests use its bytes as the reference, and the
// name "A shared bar" is read back from them below.
Bytes shippedBytes() {
    const PresetEnvelope shipped = FlagshipPresets::berth();
    return PresetEnvelopeIO::exportPreset(shipped.config, shipped.lockfile,
                                          PresetMeta{"A shared bar", "the sender", "words", "1.0"});
}

// Builds a review whose rows have nothing but an id, in the order given; the outcome's part count
// and row list come from these. Its author words are left at their defaults, so words found in an
// outcome cannot have come from here.
SharedConfigImportReview reviewOf(std::vector<std::string> ids) {
    std::vector<SharedConfigImportReviewRow> rows;
    for (auto& id : ids) {
        SharedConfigImportReviewRow row;
        row.id = std::move(id);
        rows.push_back(std::move(row));
    }
    return SharedConfigImportReview(std::move(rows), {}, SharedConfigAuthorWords{});
}

// A temporary folder that lives as long as the object. Files put in it vanish with it, so a test
// leaves nothing behind even when an assertion returns early.
struct Folder {
    fs::path path;
    Folder() {
        // mkdtemp overwrites the trailing X characters in place, so it needs a writable buffer
        // rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "file-kind-readings-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    // The overload taking an error code does not throw on a failed removal, which would otherwise
    // end the process from inside a destructor.
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    // Creates the parent folders first, because opening a stream does not. Writing a name again
    // replaces its contents, which the fingerprint test relies on, and the temporary stream is
    // closed at the end of the statement, so the bytes can be read back at once.
    void put(const fs::path& name, std::string_view text) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

TEST(FileKindReadings, OutcomesTellAReviewFromEachWayAFileIsNotImported) {
    const Bytes bytes = shippedBytes();
    const PresetActionResult stopped = PresetImportStopped{};
    // Each case gives the three inputs of an outcome: the bytes if the file could be read, the
    // import's answer, and the review if one was shown. "Stopped" by itself does not decide the
    // outcome: with readable bytes and a review it is a review, without bytes it is a refusal.
    const struct {
        const char* name;
        std::optional<Bytes> bytes;
        PresetActionResult answer;
        std::optional<SharedConfigImportReview> review;
        std::string summary;
    } cases[] = {
        {"unreadable", std::nullopt, stopped, std::nullopt, "refusal(unreadable)"},
        {"read failed at the door", bytes, PresetImportReadFailed{}, std::nullopt,
         "refusal(unreadable)"},
        {"refused", bytes, PresetImportRefused{PresetRefusal::unrecognizedFileKind()}, std::nullopt,
         "refusal(refused(PresetRefusal.unrecognizedFileKind))"},
        {"reviewed with no row", bytes, stopped, reviewOf({}), "review(0 parts)"},
        {"reviewed with two rows", bytes, stopped, reviewOf({"a", "b"}), "review(2 parts)"},
        {"reviewed bytes the reader refuses", makeUTF8Data("{\"formatVersion\":99}"), stopped,
         reviewOf({"a"}), ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const FileOutcome outcome = fileOutcome(entry.bytes, entry.answer, entry.review);
        // An empty summary marks the case whose exact wording is left open. It still has to come
        // out as a refusal, because the prefix test below is false for it.
        if (!entry.summary.empty()) {
            EXPECT_EQ(outcome.summary(), entry.summary);
        }
        EXPECT_EQ(outcome.isReview(), entry.summary.starts_with("review"));
        // A refusal is present exactly when the outcome is no review, so one of the two can be
        // used to rule out the other.
        EXPECT_EQ(outcome.refusal.has_value(), !outcome.isReview());
    }
    // The name must be the one written in the file's own metadata, since the review passed in
    // carries default words.
    const FileOutcome reviewed = fileOutcome(bytes, stopped, reviewOf({"a", "b"}));
    ASSERT_TRUE(reviewed.words);
    EXPECT_EQ(reviewed.words->name, "A shared bar");
    EXPECT_EQ(reviewed.rows, (std::vector<std::string>{"a", "b"}));
}

TEST(FileKindReadings, OutcomesAreEqualOnlyWhenEveryFieldIs) {
    const Bytes bytes = shippedBytes();
    const PresetActionResult stopped = PresetImportStopped{};
    const FileOutcome reference = fileOutcome(bytes, stopped, reviewOf({"a", "b"}));
    // Built a second time from equal inputs, so equality has to compare contents and not identity.
    EXPECT_EQ(fileOutcome(bytes, stopped, reviewOf({"a", "b"})), reference);
    // Rows in another order, another row, other words or another import differ.
    EXPECT_NE(fileOutcome(bytes, stopped, reviewOf({"b", "a"})), reference);
    EXPECT_NE(fileOutcome(bytes, stopped, reviewOf({"a"})), reference);
    // Same configuration and lockfile as the reference with just the name changed, so any
    // difference found comes from the words or the bytes that hold them.
    const PresetEnvelope shipped = FlagshipPresets::berth();
    const Bytes otherWords = PresetEnvelopeIO::exportPreset(
        shipped.config, shipped.lockfile, PresetMeta{"Another", "the sender", "words", "1.0"});
    EXPECT_NE(fileOutcome(otherWords, stopped, reviewOf({"a", "b"})), reference);
    // Two equal refusals are equal outcomes, and neither is a review.
    const PresetActionResult refused = PresetImportRefused{PresetRefusal::unrecognizedFileKind()};
    EXPECT_EQ(fileOutcome(bytes, refused, std::nullopt), fileOutcome(bytes, refused, std::nullopt));
    // Both sides are refusals of the same file; they differ in the reason alone, which has to be
    // enough to tell them apart.
    EXPECT_NE(fileOutcome(bytes, refused, std::nullopt),
              fileOutcome(bytes, PresetImportRefused{PresetRefusal::unknownFormatVersion(8)},
                          std::nullopt));
}

TEST(FileKindReadings, APackageAndItsLooseObjectCarryOneConfiguration) {
    const Bytes loose = shippedBytes();
    // Wrapping must be lossless: taking the configuration out of the package gives back the loose
    // bytes exactly, and a file that is already loose passes through unchanged.
    const Bytes package = PresetPackage::write(loose);
    ASSERT_EQ(sniffPresetFileKind(package), PresetFileKind::package);
    EXPECT_EQ(configurationBytes(package), loose);
    EXPECT_EQ(configurationBytes(loose), loose);
    EXPECT_EQ(sniffedKindText(package), "package");
    EXPECT_EQ(sniffedKindText(loose), "looseObject");
    EXPECT_EQ(sniffedKindText(makeUTF8Data("a photograph")), "none");
    // A token only inside the package's compressed entry is found through the configuration.
    // Large enough that the archive entropy-codes it rather than keeping it as written.
    std::string filler;
    // Multiplying by 7919 modulo the prime 10007 gives 2000 different numbers in a scattered
    // order, starting w0, w7919, w5831, w3743. Varied text of this kind does not shrink to a few
    // repeats, and it is the same on every run.
    for (int index = 0; index < 2000; ++index) {
        filler += "w" + std::to_string(index * 7919 % 10007) + " ";
    }
    const Bytes withToken =
        makeUTF8Data(R"({"config":{"note":"group:app:app.vorlane.fixture )" + filler + R"("}})");
    const Bytes wrapped = PresetPackage::write(withToken);
    const std::string raw(wrapped.begin(), wrapped.end());
    // A precondition for the next check: if the prefix could be seen in the raw package, finding
    // it through the configuration would prove nothing about unpacking.
    ASSERT_EQ(raw.find("group:app:"), std::string::npos);
    EXPECT_EQ(identityHits(configurationText(wrapped), ""),
              (std::vector<std::string>{"group:app:"}));
    // A package whose entry cannot be taken out is read as it stands.
    const Bytes broken = makeUTF8Data("pbze but nothing an archive reader takes");
    EXPECT_EQ(configurationBytes(broken), broken);
}

// Each byte that is not part of a valid sequence becomes its own replacement character, EF BF BD
// in UTF-8. The two bytes of the cut sequence therefore give two marks, and so do the two of the
// overlong one. The text around them is kept, so a prefix such as "window:" can still be found in
// damaged input.
TEST(FileKindReadings, InvalidUtf8IsRepairedNotDropped) {
    // The literals with \x80 are split in two because a hex escape takes every hex digit that
    // follows; joined, the "1" would be read as part of the escape.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"plain", "window:1", "window:1"},
        {"a stray continuation byte",
         "window:\x80"
         "1",
         "window:\xEF\xBF\xBD"
         "1"},
        {"a cut sequence at the end", "group:app:\xE2\x82", "group:app:\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"an overlong encoding", "\xC0\xAFwindow:", "\xEF\xBF\xBD\xEF\xBF\xBDwindow:"},
        {"a valid two-byte letter", "caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const Bytes bytes(entry.bytes.begin(), entry.bytes.end());
        EXPECT_EQ(repairedUtf8(bytes), entry.text);
    }
}

TEST(FileKindReadings, FormatVersionsAreReadAndRewrittenOverTheConfiguration) {
    const Bytes loose = shippedBytes();
    const Bytes package = PresetPackage::write(loose);
    const auto shipped = storedFormatVersion(loose);
    ASSERT_TRUE(shipped);
    EXPECT_EQ(storedFormatVersion(package), shipped);
    // The version has to be an integer in a top-level object. An array, text that is not JSON and
    // a quoted "7" all read as no version instead of raising an error.
    const struct {
        const char* text;
        std::optional<std::int64_t> version;
    } reads[] = {{"[1,2]", std::nullopt},
                 {"not json", std::nullopt},
                 {R"({"formatVersion":"7"})", std::nullopt},
                 {R"({"formatVersion":3})", 3}};
    for (const auto& entry : reads) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(storedFormatVersion(makeUTF8Data(entry.text)), entry.version);
    }
    // A package comes back a loose object with sorted keys at the new version.
    const auto rewritten = rewritingFormatVersion(package, 8);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(sniffPresetFileKind(*rewritten), PresetFileKind::looseObject);
    EXPECT_EQ(storedFormatVersion(*rewritten), 8);
    const std::string text(rewritten->begin(), rewritten->end());
    EXPECT_LT(text.find("\"config\""), text.find("\"formatVersion\""));
    EXPECT_LT(text.find("\"formatVersion\""), text.find("\"meta\""));
    auto expected = nlohmann::json::parse(loose.begin(), loose.end());
    expected["formatVersion"] = 8;
    EXPECT_EQ(nlohmann::json::parse(text), expected);
    // An array has no place for a version, so nothing is returned, while an empty object gains the
    // field.
    EXPECT_FALSE(rewritingFormatVersion(makeUTF8Data("[1]"), 2));
    EXPECT_EQ(storedFormatVersion(*rewritingFormatVersion(makeUTF8Data("{}"), 2)), 2);
}

// An absent folder and a tree holding nothing but folders both give an empty fingerprint, so the
// two cannot be told apart by it.
TEST(FileKindReadings, AFingerprintFollowsEveryByteOfEveryFileBelowTheFolder) {
    const Folder folder;
    EXPECT_TRUE(storeFingerprint(folder.path / "absent").empty());
    fs::create_directories(folder.path / "only" / "folders");
    EXPECT_TRUE(storeFingerprint(folder.path).empty());
    folder.put("config.vorlanepreset", "abc");
    folder.put("History/index.json", "[]");
    const auto before = storeFingerprint(folder.path);
    ASSERT_EQ(before.size(), 2u);
    // An entry starts with the file's name without its folder, then its size in bytes: "abc" gives
    // 3 and "[]" gives 2.
    EXPECT_TRUE(before[0].starts_with("config.vorlanepreset:3:"));
    EXPECT_TRUE(before[1].starts_with("index.json:2:"));
    EXPECT_EQ(storeFingerprint(folder.path), before);
    // "abd" is as long as "abc", so name and size stay equal and the difference must come from the
    // part of the entry that follows the contents.
    folder.put("config.vorlanepreset", "abd");
    EXPECT_NE(storeFingerprint(folder.path), before);
    // The first file is put back before the new one is added, so the change seen next is due to
    // the added file alone, even though it is empty.
    folder.put("config.vorlanepreset", "abc");
    folder.put("History/v-1.vorlanepreset", "");
    EXPECT_NE(storeFingerprint(folder.path), before);
}

TEST(FileKindReadings, TheIdentitySweepNamesEachPrefixAndThePlantedToken) {
    const std::string token = "k1234:";
    // Hits come in a fixed order, not in order of appearance: the last text has "group:usergroup:"
    // first and "group:app:" last, yet "group:app:" leads the result. The planted token is
    // searched for along with the built-in prefixes.
    const struct {
        const char* text;
        std::vector<std::string> hits;
    } cases[] = {
        {"config.json", {}},
        {"a window:7 here", {"window:"}},
        {"group:app:x and k1234:abcd", {"group:app:", "k1234:"}},
        {"group:usergroup:1 window:2 group:app:3", {"group:app:", "group:usergroup:", "window:"}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.text);
        EXPECT_EQ(identityHits(entry.text, token), entry.hits);
        EXPECT_EQ(isFreeOfIdentity(entry.text, token), entry.hits.empty());
    }
    // An empty list counts as free of identity, and a single hit in one string is enough to fail
    // the whole list.
    EXPECT_TRUE(allFreeOfIdentity({}, token));
    EXPECT_TRUE(allFreeOfIdentity({"config.json", "signature"}, token));
    EXPECT_FALSE(allFreeOfIdentity({"config.json", "k1234:x.json"}, token));
    // The result keeps the order of the strings searched for, not their order in the text: "b"
    // comes before "a".
    EXPECT_EQ(containedStrings({"b", "a", "z"}, "abc"), (std::vector<std::string>{"b", "a"}));
}

TEST(FileKindReadings, FileVerbsAndSnapshotDescriptions) {
    // A title is kept for its single ellipsis character. Plain "Save" and the three typed dots of
    // "Load..." are both left out.
    EXPECT_EQ(fileVerbTitles({"Active preset", "Save\u2026", "Save", "Load\u2026", "Load..."}),
              (std::vector<std::string>{"Save\u2026", "Load\u2026"}));
    EXPECT_EQ(describeSnapshot(std::nullopt), "none");
    ConfigSnapshot snapshot;
    snapshot.layoutManager.id = "app.vorlane.flex";
    // The layout's id is followed by a slash even with no sources; sources are then joined by plus
    // signs in their own order.
    EXPECT_EQ(describeSnapshot(snapshot), "app.vorlane.flex/");
    snapshot.sources = {SourceSelection{"one", {}}, SourceSelection{"two", {}}};
    EXPECT_EQ(describeSnapshot(snapshot), "app.vorlane.flex/one+two");
}

} // namespace
} // namespace vorlane::probes
