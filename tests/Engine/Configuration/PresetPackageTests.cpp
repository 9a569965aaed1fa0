// Preset packages: what is written reads back unchanged, every bound refuses exactly one past
// its limit with its payload, irregular and nameless entries are refused, the configuration is
// found by its exact name, and hostile packages cost no more memory than their bounds allow.
#include "Engine/Configuration/PresetPackage.h"
#include "tests/Support/Noise.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetRefusal.h"
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveHeader.h"
#include "Platform/Archive/ArchiveReader.h"
#include "Platform/Archive/ArchiveWriter.h"
#include "Platform/Archive/BlockCodec.h"
#include "Platform/Archive/CompressedStream.h"

#include "tests/Support/Bytes.h"
#include "tests/Support/LargestAllocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vorlane::PresetPackage;
using vorlane::PresetRefusal;
using vorlane::platform::ArchiveError;
using vorlane::platform::ArchiveField;
using vorlane::platform::ArchiveHeader;
using vorlane::platform::ArchiveReader;
using vorlane::platform::ArchiveWriter;
using vorlane::platform::CompressedStream;

using vorlane::test_support::allocationsNotMeasured;
using vorlane::test_support::canMeasureAllocations;
using vorlane::test_support::largestAllocationDuring;

using Bytes = std::vector<std::uint8_t>;
using Entry = PresetPackage::Entry;
using Kind = PresetPackage::EntryKind;

constexpr std::int64_t mebibytes4 = 4'194'304;
constexpr std::int64_t mebibytes16 = 16'777'216;

// ---- helpers ---------------------------------------------------------------------------------

using vorlane::test_support::bytesOf;

using vorlane::test_support::noise;

// Configuration-like JSON text of about `size` bytes.
Bytes envelopeText(std::size_t size) {
    std::string text = "{\"formatVersion\":7,\"items\":[";
    std::uint64_t x = 12345;
    while (text.size() < size) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        text += "{\"token\":\"item-" + std::to_string(x >> 40) + "\",\"section\":\"" +
                (x & 1 ? "leading" : "trailing") + "\",\"index\":" + std::to_string(x % 97) + "},";
    }
    text += "{}]}";
    return bytesOf(text);
}

Entry regular(std::string name, Bytes bytes) {
    return {std::move(name), std::move(bytes), Kind::regularFile};
}

std::optional<PresetRefusal> refusalOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const PresetRefusal& refusal) {
        return refusal;
    }
    return std::nullopt;
}

// Both readers refuse the package with `expected` (entryNames never raises the missing
// configuration, so that case is checked on configBytes alone).
void expectBothRefuse(const Bytes& package, const PresetRefusal& expected,
                      const std::string& context = {}) {
    const auto byConfig = refusalOf([&] { PresetPackage::configBytes(package); });
    ASSERT_TRUE(byConfig) << context << ": configBytes accepted the package";
    EXPECT_EQ(*byConfig, expected)
        << context << ": " << byConfig->what() << " instead of " << expected.what();
    if (expected.is<PresetRefusal::PackageCarriesNoConfiguration>()) {
        return;
    }
    const auto byNames = refusalOf([&] { PresetPackage::entryNames(package); });
    ASSERT_TRUE(byNames) << context << ": entryNames accepted the package";
    EXPECT_EQ(*byNames, expected) << context << ": " << byNames->what() << " instead of "
                                  << expected.what();
}

// A package made of hand-built headers (fields the package writer never writes), each followed
// by the data given for it, which may be less than its blobs declare.
struct RawEntry {
    ArchiveHeader header;
    std::vector<Bytes> blobs;
};

Bytes packageOf(const std::vector<RawEntry>& entries) {
    Bytes archive;
    for (const RawEntry& e : entries) {
        const Bytes wire = e.header.encode();
        archive.insert(archive.end(), wire.begin(), wire.end());
        for (const Bytes& blob : e.blobs) {
            archive.insert(archive.end(), blob.begin(), blob.end());
        }
    }
    return CompressedStream::compress(archive);
}

ArchiveHeader header(std::initializer_list<ArchiveField> fields) {
    ArchiveHeader h;
    for (const ArchiveField& f : fields) {
        h.append(f);
    }
    return h;
}

ArchiveField path(std::string name) {
    return ArchiveField::string("PAT", std::move(name));
}
ArchiveField type(char letter) {
    return ArchiveField::unsignedInteger("TYP", static_cast<std::uint8_t>(letter));
}

RawEntry plainFile(std::string name, Bytes data) {
    return {header({path(std::move(name)), type('F'), ArchiveField::blob("DAT", data.size())}),
            {data}};
}

// The decompressed archive of a package, entry by entry.
std::vector<std::pair<ArchiveHeader, Bytes>> unpack(const Bytes& package) {
    CompressedStream source(package, 1u << 30);
    ArchiveReader reader(source);
    std::vector<std::pair<ArchiveHeader, Bytes>> out;
    while (auto h = reader.readHeader()) {
        Bytes data;
        if (const ArchiveField* f = h->field("DAT")) {
            data.resize(f->as<ArchiveField::Blob>()->size);
            reader.readBlob("DAT", data);
        }
        out.emplace_back(*h, data);
    }
    return out;
}

std::vector<std::string> namesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries) {
        names.push_back(e.name);
    }
    return names;
}

// ---- writing and reading back ----------------------------------------------------------------

TEST(PresetPackage, WrittenConfigurationReadsBackByteIdentical) {
    Bytes everyByte(256);
    for (int i = 0; i < 256; ++i) {
        everyByte[i] = static_cast<std::uint8_t>(i);
    }
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"empty object", bytesOf("{}")},
        {"every byte value", everyByte},
        {"envelope", envelopeText(20'000)},
        // Several compressed blocks.
        {"large envelope", envelopeText(3'000'000)},
    };
    for (const auto& [name, config] : cases) {
        const Bytes package = PresetPackage::write(config);
        EXPECT_EQ(vorlane::sniffPresetFileKind(package), vorlane::PresetFileKind::package) << name;
        EXPECT_EQ(PresetPackage::configBytes(package), config) << name;
        EXPECT_EQ(PresetPackage::entryNames(package), std::vector<std::string>{"config.json"})
            << name;
        EXPECT_EQ(PresetPackage::write(config), package) << name << ": writing is deterministic";
        if (config.size() > 10'000) {
            EXPECT_LT(package.size(), config.size() / 2) << name;
        }
    }
}

TEST(PresetPackage, WritesTheConfigurationEntryInTheArchiveLayout) {
    const Bytes package = PresetPackage::write(bytesOf("{}"));
    ASSERT_EQ(std::string(package.begin(), package.begin() + 4), "pbze");
    CompressedStream source(package, 1 << 20);
    Bytes archive(100);
    archive.resize(source.read(archive));
    Bytes expected = bytesOf("AA01");
    expected.insert(expected.end(), {6 + 17 + 5 + 6 + 6, 0});
    for (const std::string_view part :
         {std::string_view("PATP\x0B\0config.json", 17), std::string_view("TYP1F"),
          std::string_view("MOD2\xA4\x01"), std::string_view("DATA\x02\0", 6),
          std::string_view("{}")}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(archive, expected);
}

TEST(PresetPackage, WritesEachEntryKindWithItsFields) {
    const std::vector<Entry> entries = {
        {"config.json", bytesOf("{\"a\":1}"), Kind::regularFile},
        {"folder", bytesOf("ignored"), Kind::directory},
        {"link", bytesOf("../target"), Kind::symbolicLink},
        {"hard", bytesOf("ignored"), Kind::hardLink},
        {"device", {}, Kind::characterDevice},
    };
    const auto mode = ArchiveField::unsignedInteger("MOD", 420);
    const std::vector<std::pair<ArchiveHeader, Bytes>> expected = {
        {header({path("config.json"), type('F'), mode, ArchiveField::blob("DAT", 7)}),
         bytesOf("{\"a\":1}")},
        {header({path("folder"), type('D'), mode}), {}},
        {header({path("link"), type('L'), mode, ArchiveField::string("LNK", "../target")}), {}},
        {header({path("hard"), type('F'), mode, ArchiveField::unsignedInteger("HLC", 1)}), {}},
        {header({path("device"), type('C'), mode}), {}},
    };
    EXPECT_EQ(unpack(PresetPackage::write(entries)), expected);
}

TEST(PresetPackage, WritesLinkTargetsAsTextWithIllFormedSequencesReplaced) {
    const std::string replacement = "\xEF\xBF\xBD";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"caf\xC3\xA9/\xF0\x9F\x99\x82", "caf\xC3\xA9/\xF0\x9F\x99\x82"},
        {"a\xFF"
         "b",
         "a" + replacement + "b"},
        {"\xC0\xAF", replacement + replacement},
        // A cut-off sequence is one replacement, however many of its bytes are there.
        {"x\xE2\x82", "x" + replacement},
        {"\xF0\x9F\x99", replacement},
        // An encoded surrogate is ill-formed from its second byte on.
        {"\xED\xA0\x80", replacement + replacement + replacement},
        {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
        {"\x80\xBF", replacement + replacement},
    };
    for (const auto& [target, text] : cases) {
        const auto unpacked =
            unpack(PresetPackage::write({{"l", bytesOf(target), Kind::symbolicLink}}));
        ASSERT_EQ(unpacked.size(), 1u);
        const auto* link = unpacked[0].first.field("LNK")->as<ArchiveField::String>();
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->value, text);
    }
}

TEST(PresetPackage, WritingThrowsTheArchiveErrorForWhatTheFormatCannotHold) {
    EXPECT_THROW(PresetPackage::write({regular(std::string(70'000, 'n'), {})}), ArchiveError);
    EXPECT_THROW(PresetPackage::write({{"l", Bytes(70'000, 'x'), Kind::symbolicLink}}),
                 ArchiveError);
}

TEST(PresetPackage, ReadsAnArchiveStoredWithoutCompression) {
    ArchiveWriter writer;
    const RawEntry entry = plainFile("config.json", bytesOf("{\"plain\":true}"));
    writer.writeHeader(entry.header);
    writer.writeBlob("DAT", entry.blobs[0]);
    const Bytes archive = writer.finish();
    EXPECT_EQ(PresetPackage::configBytes(archive), bytesOf("{\"plain\":true}"));
}

// ---- finding the configuration ---------------------------------------------------------------

TEST(PresetPackage, TakesTheFirstEntryNamedExactlyConfigJson) {
    const Bytes config = bytesOf("{\"formatVersion\":7}");
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        std::optional<Bytes> expected;
    };
    const Case cases[] = {
        {"beside a signature",
         {regular("config.json", config), regular("signature", bytesOf("sig"))},
         config},
        {"after a signature",
         {regular("signature", bytesOf("sig")), regular("config.json", config)},
         config},
        {"among path-like names",
         {regular("/etc/passwd", bytesOf("x")), regular("../../outside", bytesOf("y")),
          regular("", bytesOf("z")), regular("config.json", config),
          regular("dir/config.json", bytesOf("w"))},
         config},
        {"first of two",
         {regular("config.json", config), regular("config.json", bytesOf("2"))},
         config},
        {"capitalised only", {regular("Config.json", config)}, std::nullopt},
        {"with a folder part", {regular("./config.json", config)}, std::nullopt},
        {"absolute", {regular("/config.json", config)}, std::nullopt},
        {"nested", {regular("dir/config.json", config)}, std::nullopt},
        {"trailing space", {regular("config.json ", config)}, std::nullopt},
        {"no entries", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Bytes package = PresetPackage::write(c.entries);
        if (c.expected) {
            EXPECT_EQ(PresetPackage::configBytes(package), *c.expected) << c.name;
        } else {
            expectBothRefuse(package, PresetRefusal::packageCarriesNoConfiguration(), c.name);
        }
        EXPECT_EQ(PresetPackage::entryNames(package), namesOf(c.entries)) << c.name;
    }
}

TEST(PresetPackage, AConfigurationWithoutDataIsEmpty) {
    const Bytes package = packageOf({{header({path("config.json"), type('F')}), {}}});
    EXPECT_EQ(PresetPackage::configBytes(package), Bytes{});
}

TEST(PresetPackage, PassesOverBlobsOtherThanTheData) {
    const Bytes config = bytesOf("{\"k\":\"v\"}");
    const Bytes package = packageOf(
        {{header({path("config.json"), type('F'), ArchiveField::blob("XAT", 5),
                  ArchiveField::hash("SH2", Bytes(32, 1)), ArchiveField::blob("DAT", config.size()),
                  ArchiveField::timespec("MTM", 1, 2), ArchiveField::flag("FLG")}),
          {bytesOf("xattr"), config}},
         plainFile("other", bytesOf("data"))});
    EXPECT_EQ(PresetPackage::configBytes(package), config);
    EXPECT_EQ(PresetPackage::entryNames(package),
              (std::vector<std::string>{"config.json", "other"}));
}

// ---- refused entries -------------------------------------------------------------------------

TEST(PresetPackage, RefusesEntriesThatAreNotPlainRegularFiles) {
    const Bytes config = bytesOf("{}");
    struct Case {
        const char* name;
        Bytes package;
        std::string refusedName;
    };
    const Case cases[] = {
        {"directory", PresetPackage::write({{"config.json", {}, Kind::directory}}), "config.json"},
        {"symbolic link", PresetPackage::write({{"signature", bytesOf("t"), Kind::symbolicLink}}),
         "signature"},
        {"hard link", PresetPackage::write({{"config.json", {}, Kind::hardLink}}), "config.json"},
        {"character device", PresetPackage::write({{"dev", {}, Kind::characterDevice}}), "dev"},
        {"regular file carrying a link",
         packageOf({{header({path("config.json"), type('F'), ArchiveField::string("LNK", "t"),
                             ArchiveField::blob("DAT", 2)}),
                     {config}}}),
         "config.json"},
        {"link field of another type",
         packageOf({{header({path("x"), type('F'), ArchiveField::unsignedInteger("LNK", 0)}), {}}}),
         "x"},
        {"hard link count of another type",
         packageOf({{header({path("x"), type('F'), ArchiveField::string("HLC", "1")}), {}}}), "x"},
        {"no type", packageOf({{header({path("x"), ArchiveField::blob("DAT", 2)}), {config}}}),
         "x"},
        {"type as text", packageOf({{header({path("x"), ArchiveField::string("TYP", "F")}), {}}}),
         "x"},
        {"fifo", packageOf({{header({path("x"), type('P')}), {}}}), "x"},
        {"directory after a sound configuration",
         PresetPackage::write({regular("config.json", config), {"d", {}, Kind::directory}}), "d"},
        {"second configuration irregular",
         PresetPackage::write(
             {regular("config.json", config), {"config.json", {}, Kind::directory}}),
         "config.json"},
    };
    for (const Case& c : cases) {
        expectBothRefuse(c.package, PresetRefusal::irregularPackageEntry(c.refusedName), c.name);
    }
}

TEST(PresetPackage, RefusesEntriesThatNameNothing) {
    const PresetRefusal expected = PresetRefusal::malformedPackage("an entry names nothing");
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"no name", packageOf({{header({type('F')}), {}}})},
        {"name as a number",
         packageOf({{header({ArchiveField::unsignedInteger("PAT", 7), type('F')}), {}}})},
        {"name as a blob",
         packageOf({{header({ArchiveField::blob("PAT", 1), type('F')}), {bytesOf("x")}}})},
        // The name is asked for before the type.
        {"nameless directory", packageOf({{header({type('D')}), {}}})},
        {"nameless entry after the configuration",
         packageOf({plainFile("config.json", bytesOf("{}")), {header({type('F')}), {}}})},
    };
    for (const auto& [name, package] : cases) {
        expectBothRefuse(package, expected, name);
    }
    // An empty name is a name.
    const Bytes emptyName = PresetPackage::write({regular("", {}), regular("config.json", {})});
    EXPECT_EQ(PresetPackage::entryNames(emptyName), (std::vector<std::string>{"", "config.json"}));
}

// ---- bounds ----------------------------------------------------------------------------------

TEST(PresetPackage, SizeGateAdmitsFourMebibytesAndRefusesOneByteMore) {
    // Neither buffer is a sound package: only the one past the gate says so by its size, which
    // shows that nothing of it was decoded.
    Bytes atLimit(mebibytes4, 0);
    std::copy_n("pbze", 4, atLimit.begin());
    Bytes pastLimit = atLimit;
    pastLimit.push_back(0);
    expectBothRefuse(atLimit,
                     PresetRefusal::malformedPackage("the archive could not be decompressed"),
                     "at the limit");
    expectBothRefuse(pastLimit, PresetRefusal::packageTooLarge(mebibytes4 + 1), "past the limit");

    // A sound package past the limit is refused all the same.
    const Bytes large = PresetPackage::write(
        {regular("config.json", bytesOf("{}")), regular("noise", noise(mebibytes4, 1))});
    ASSERT_GT(large.size(), static_cast<std::size_t>(mebibytes4));
    expectBothRefuse(large, PresetRefusal::packageTooLarge(static_cast<std::int64_t>(large.size())),
                     "sound but large");
}

TEST(PresetPackage, AdmitsSixtyFourEntriesAndRefusesTheSixtyFifth) {
    const auto package = [](int count) {
        std::vector<Entry> entries{regular("config.json", bytesOf("{}"))};
        for (int i = 1; i < count; ++i) {
            entries.push_back(regular("entry-" + std::to_string(i), bytesOf("x")));
        }
        return PresetPackage::write(entries);
    };
    EXPECT_EQ(PresetPackage::configBytes(package(64)), bytesOf("{}"));
    EXPECT_EQ(PresetPackage::entryNames(package(64)).size(), 64u);
    for (const int count : {65, 66, 200}) {
        expectBothRefuse(package(count), PresetRefusal::packageCarriesTooManyEntries(65),
                         std::to_string(count) + " entries");
    }
    // Entries the reader would refuse count like any other before the 65th is reached.
    std::vector<Entry> irregularLast(65, regular("e", {}));
    irregularLast.back() = {"d", {}, Kind::directory};
    expectBothRefuse(PresetPackage::write(irregularLast),
                     PresetRefusal::packageCarriesTooManyEntries(65), "65th irregular");
}

TEST(PresetPackage, AdmitsAnEntryOfFiftyTimesThePackageAndRefusesOneByteMore) {
    // The ratio is to the whole package's size, so the entry's size is found by iteration:
    // the package's size barely moves with the size of a run of zeros.
    const auto packageDeclaring = [](std::int64_t extra) {
        std::size_t size = 10'000;
        for (int i = 0; i < 50; ++i) {
            const Bytes package = PresetPackage::write(
                {regular("config.json", bytesOf("{}")), regular("big", Bytes(size, 0))});
            const auto next =
                static_cast<std::size_t>(50 * static_cast<std::int64_t>(package.size()) + extra);
            if (next == size) {
                return package;
            }
            size = next;
        }
        ADD_FAILURE() << "no package of the wanted size was found";
        return Bytes{};
    };
    const Bytes atLimit = packageDeclaring(0);
    EXPECT_EQ(PresetPackage::configBytes(atLimit), bytesOf("{}"));
    EXPECT_EQ(PresetPackage::entryNames(atLimit), (std::vector<std::string>{"config.json", "big"}));
    expectBothRefuse(packageDeclaring(1), PresetRefusal::packageEntryExpandsTooFar("big"),
                     "one byte more");
}

TEST(PresetPackage, AdmitsSixteenMebibytesInAllAndRefusesOneByteMore) {
    // Incompressible filler makes the package large enough that the ratio admits the zeros.
    const Bytes config = bytesOf("{}");
    const Bytes filler = noise(400'000, 2);
    const auto zeros = static_cast<std::size_t>(mebibytes16) - config.size() - filler.size();
    const Bytes atLimit =
        PresetPackage::write({regular("config.json", config), regular("filler", filler),
                              regular("zeros", Bytes(zeros, 0))});
    EXPECT_EQ(PresetPackage::configBytes(atLimit), config);
    EXPECT_EQ(PresetPackage::entryNames(atLimit),
              (std::vector<std::string>{"config.json", "filler", "zeros"}));

    // The refusal carries the sum reached at the entry that passed the bound; the data of that
    // entry is never needed, so it is declared without being there.
    const Bytes pastLimit =
        packageOf({plainFile("config.json", config),
                   plainFile("filler", filler),
                   {header({path("zeros"), type('F'), ArchiveField::blob("DAT", zeros + 1)}), {}},
                   plainFile("after", bytesOf("never reached"))});
    const auto largest = largestAllocationDuring([&] {
        expectBothRefuse(pastLimit, PresetRefusal::packageExpandsTooFar(mebibytes16 + 1), "past");
    });
    if (!largest) {
        GTEST_SKIP() << allocationsNotMeasured;
    }
    EXPECT_LT(*largest, std::size_t{2} << 20);
}

TEST(PresetPackage, CountsEveryBlobAnEntryDeclaresAgainstTheBounds) {
    // Passing over any blob means decompressing it, so blobs other than the data count too.
    const Bytes filler = noise(400'000, 3);
    const Bytes tooFarAlone = packageOf(
        {plainFile("config.json", bytesOf("{}")),
         {header({path("attrs"), type('F'), ArchiveField::blob("XAT", std::uint64_t{1} << 40)}),
          {}}});
    const Bytes tooFarTogether =
        packageOf({plainFile("filler", filler),
                   {header({path("attrs"), type('F'), ArchiveField::blob("DAT", 1),
                            ArchiveField::blob("XAT", mebibytes16 - 400'000)}),
                    {}}});
    const auto largest = largestAllocationDuring([&] {
        expectBothRefuse(tooFarAlone, PresetRefusal::packageEntryExpandsTooFar("attrs"), "alone");
        expectBothRefuse(tooFarTogether, PresetRefusal::packageExpandsTooFar(mebibytes16 + 1),
                         "together");
    });
    if (!largest) {
        GTEST_SKIP() << allocationsNotMeasured;
    }
    EXPECT_LT(*largest, std::size_t{2} << 20);
}

TEST(PresetPackage, RefusesHugeDeclaredDataBeforeAnyBufferIsMade) {
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"data size near 2^62",
         packageOf({{header({path("config.json"), type('F'),
                             ArchiveField::blob("DAT", std::uint64_t{1} << 62)}),
                     {}}})},
        {"data size past the signed range",
         packageOf({{header({path("config.json"), type('F'),
                             ArchiveField::blob("DAT", ~std::uint64_t{0})}),
                     {}}})},
    };
    for (const auto& [name, package] : cases) {
        const auto largest = largestAllocationDuring([&] {
            expectBothRefuse(package, PresetRefusal::packageEntryExpandsTooFar("config.json"),
                             name);
        });
        if (largest) {
            EXPECT_LT(*largest, std::size_t{256} << 10) << name;
        }
    }
    if (!canMeasureAllocations()) {
        GTEST_SKIP() << allocationsNotMeasured;
    }
}

// ---- malformed packages ------------------------------------------------------------------------

Bytes streamWithBlocks(std::uint64_t blockSize,
                       const std::vector<std::pair<std::uint64_t, Bytes>>& blocks) {
    Bytes out = bytesOf("pbze");
    const auto big = [&out](std::uint64_t v) {
        for (int i = 7; i >= 0; --i) {
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        }
    };
    big(blockSize);
    for (const auto& [decoded, stored] : blocks) {
        big(decoded);
        big(stored.size());
        out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
}

TEST(PresetPackage, RefusesMalformedPackagesWithTheirReasons) {
    const Bytes sound = PresetPackage::write(bytesOf("{\"formatVersion\":7}"));
    // A sound first block followed by one that claims a gigabyte.
    const Bytes archiveStart = [] {
        ArchiveWriter writer;
        const RawEntry e = plainFile("a", bytesOf("1"));
        writer.writeHeader(e.header);
        writer.writeBlob("DAT", e.blobs[0]);
        return writer.finish();
    }();
    const Bytes hugeLaterBlock =
        streamWithBlocks(std::uint64_t{1} << 40, {{archiveStart.size(), archiveStart},
                                                  {std::uint64_t{1} << 30, Bytes(64, 0)}});
    const Bytes hugeFirstBlock = streamWithBlocks(
        std::uint64_t{1} << 40,
        {{std::uint64_t{1} << 40, vorlane::platform::BlockCodec::encodeRaw(bytesOf("AA01"))}});

    struct Case {
        const char* name;
        Bytes package;
        // Empty: the reason is the archive layer's own description.
        std::string reason;
    };
    const Case cases[] = {
        {"empty", {}, "the archive could not be decompressed"},
        {"another compression",
         [&sound] {
             Bytes b = sound;
             b[3] = 'x';
             return b;
         }(),
         "the archive could not be decompressed"},
        {"block size zero", streamWithBlocks(0, {}), "the archive could not be decompressed"},
        {"cut-off stream header", Bytes(sound.begin(), sound.begin() + 8),
         "the archive could not be decompressed"},
        {"first block claims a terabyte", hugeFirstBlock, "the archive could not be decompressed"},
        {"not an archive inside", CompressedStream::compress(bytesOf("{\"formatVersion\":7}")),
         "the archive could not be decoded"},
        {"nameless entry", packageOf({{header({type('F')}), {}}}), "an entry names nothing"},
        {"cut in the middle",
         Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(sound.size() / 2)), ""},
        {"later block claims a gigabyte", hugeLaterBlock, ""},
        {"uncompressed header shorter than its start", bytesOf(std::string("AA01\x05\0", 6)), ""},
    };
    for (const Case& c : cases) {
        for (const bool names : {false, true}) {
            std::optional<PresetRefusal> refusal;
            const auto largest = largestAllocationDuring([&] {
                refusal = refusalOf([&] {
                    names ? (void)PresetPackage::entryNames(c.package)
                          : (void)PresetPackage::configBytes(c.package);
                });
            });
            ASSERT_TRUE(refusal) << c.name;
            const auto* malformed = refusal->as<PresetRefusal::MalformedPackage>();
            ASSERT_NE(malformed, nullptr) << c.name << ": " << refusal->what();
            if (c.reason.empty()) {
                EXPECT_FALSE(malformed->reason.empty()) << c.name;
            } else {
                EXPECT_EQ(malformed->reason, c.reason) << c.name;
            }
            if (largest) {
                EXPECT_LT(*largest, std::size_t{2} << 20) << c.name;
            }
        }
    }
    if (!canMeasureAllocations()) {
        GTEST_SKIP() << allocationsNotMeasured;
    }
}

} // namespace
