/*
 * Tests that a version tree goes into an archive and comes out the same, and that an archive which
 * is damaged, untrue to its manifest or too large is refused. Good archives come from packTree and
 * packDelta; bad ones are put together by hand or made by damaging good bytes. They go to
 * unpackArchive with the manifest digest that a signed item would name, and the error code tells
 * one kind of refusal from another. After a refusal, nothing of the tree may be left on disk.
 * verifyArchive, which checks the raw bytes against a signed reference, is tested on its own at
 * the end.
 */
#include "Platform/Archive/ArchiveWriter.h"
#include "Platform/Archive/CompressedStream.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Update/UpdatePackage.h"
#include "tests/PlatformUpdate/Support/UpdateTestSupport.h"
#include "tools/Release/ReleaseTool.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vorlane::update_test {
namespace {

using platform::ArchiveField;
using platform::ArchiveHeader;
using platform::update::ArchiveStorage;
using platform::update::ManifestEntry;
using platform::update::ManifestEntryKind;
using platform::update::packDelta;
using platform::update::PackedArchive;
using platform::update::packTree;
using platform::update::unpackArchive;
using platform::update::UpdateManifest;
using platform::update::verifyArchive;
using platform::update::writeManifest;

// Takes the archive out of a packer's result. An error becomes an exception, so a failed pack ends
// the test with the packer's own words and not with a bad variant access.
PackedArchive packed(std::variant<PackedArchive, UpdateError> result) {
    if (const auto* error = std::get_if<UpdateError>(&result))
        throw std::runtime_error(error->description);
    return std::get<PackedArchive>(std::move(result));
}

// Size and digest are worked out from `data`, so the entry is true of it. The tests get a mismatch
// by giving handArchive other data than was listed here.
ManifestEntry fileEntry(const std::string& path, const std::string& data,
                        std::uint32_t mode = 0644) {
    return {path, ManifestEntryKind::file, mode, data.size(), platform::sha256Hex(data), {}};
}
// The mode is fixed at 0755, while HandEntry starts from 0644. A folder made by hand has to be
// given 0755 to agree with this entry.
ManifestEntry folderEntry(const std::string& path) {
    return {path, ManifestEntryKind::directory, 0755, 0, {}, {}};
}
ManifestEntry linkEntry(const std::string& path, const std::string& target) {
    return {path, ManifestEntryKind::link, 0, 0, {}, target};
}

// Keeps the entries in the order given. An empty list still makes a valid manifest, which the
// tests use where the entries do not matter.
std::string manifestOf(std::vector<ManifestEntry> entries) {
    UpdateManifest manifest;
    manifest.entries = std::move(entries);
    return writeManifest(manifest);
}

TEST(UpdatePackageTests, AWholeTreeUnpacksToTheSameTreeWithItsManifest) {
    test_support::ScratchFolder scratch;
    const fs::path tree = scratch.path() / "tree";
    makeVersionTree(tree, "2.0.0", 2, sampleFiles("two"));
    // No file leads to this folder, so it comes out again only if the archive has an entry for the
    // folder itself.
    fs::create_directories(tree / "share/empty");
    // A read-only folder is still filled, and keeps its mode.
    fs::permissions(tree / "share/vorlane/Samples", fs::perms(0555));
    for (const auto storage : {ArchiveStorage::compressed, ArchiveStorage::stored}) {
        const bool stored = storage == ArchiveStorage::stored;
        const PackedArchive archive = packed(packTree(tree, storage));
        // Stored, the archive format itself; compressed, the stream around it.
        EXPECT_EQ(std::string(archive.bytes.begin(), archive.bytes.begin() + 4),
                  stored ? "AA01" : "pbze");
        const fs::path out = scratch.path() / (stored ? "stored" : "compressed") / "tree";
        // Only the parent is made here; the tree's own folder is left for unpackArchive to create.
        fs::create_directories(out.parent_path());
        const auto error = unpackArchive(archive.bytes, out, archive.manifestSha256);
        ASSERT_EQ(error, std::nullopt) << describe(error);
        EXPECT_EQ(readText(out / "manifest.json"), archive.manifestBytes);
        // The unpacker leaves the manifest in the tree, and the packed tree had none, so it has to
        // go before the digests are compared.
        fs::remove(out / "manifest.json");
        EXPECT_EQ(folderDigest(out), folderDigest(tree));
        EXPECT_EQ(fs::status(out / "bin/vorlane").permissions() & fs::perms::all, fs::perms(0755));
        EXPECT_EQ(fs::read_symlink(out / "lib/libvorlane.so"), "libvorlane.so.1");
        // A user who is not root cannot remove files from a folder without write permission, so it
        // is opened again before the scratch folder is cleared.
        fs::permissions(out / "share/vorlane/Samples", fs::perms(0755));
    }
    fs::permissions(tree / "share/vorlane/Samples", fs::perms(0755));
}

TEST(UpdatePackageTests, ADeltaCarriesOnlyChangedFilesAndUnpacksOverTheRunningVersion) {
    test_support::ScratchFolder scratch;
    const fs::path oldTree = scratch.path() / "old";
    const fs::path newTree = scratch.path() / "new";
    makeVersionTree(oldTree, "1.0.0", 1, sampleFiles("one"));
    auto files = sampleFiles("two");
    // One file goes and one comes, so the delta has to cope with both as well as with changed and
    // unchanged files.
    files.erase("share/vorlane/Samples/readme.txt");
    files["share/vorlane/added.txt"] = "new in two\n";
    makeVersionTree(newTree, "2.0.0", 2, files);
    const PackedArchive full = packed(packTree(newTree));
    const PackedArchive delta = packed(packDelta(oldTree, newTree));
    // A delta carries the manifest of the whole new tree, not of the changes. That is why one
    // manifest digest in a feed item can serve the full archive and its deltas.
    EXPECT_EQ(delta.manifestSha256, full.manifestSha256);
    // The 50,000 unchanged bytes are not in it.
    EXPECT_LT(delta.bytes.size() + 40000, full.bytes.size());

    const fs::path out = scratch.path() / "staging/tree";
    fs::create_directories(out.parent_path());
    // The last argument is the running version, from which the files that the delta leaves out are
    // taken.
    const auto error = unpackArchive(delta.bytes, out, delta.manifestSha256, oldTree);
    ASSERT_EQ(error, std::nullopt) << describe(error);
    fs::remove(out / "manifest.json");
    // Equal digests also show that the erased readme was not carried over from the old tree.
    EXPECT_EQ(folderDigest(out), folderDigest(newTree));
}

TEST(UpdatePackageTests, ADeltaRefusesARunningVersionWhoseUnchangedFileWasChanged) {
    test_support::ScratchFolder scratch;
    const fs::path oldTree = scratch.path() / "old";
    const fs::path newTree = scratch.path() / "new";
    makeVersionTree(oldTree, "1.0.0", 1, sampleFiles("one"));
    makeVersionTree(newTree, "2.0.0", 2, sampleFiles("two"));
    const PackedArchive delta = packed(packDelta(oldTree, newTree));
    const fs::path out = scratch.path() / "staging/tree";
    fs::create_directories(out.parent_path());

    const std::string path = "share/vorlane/unchanged.bin";
    // The changed file keeps its 50,000 bytes, so its length gives nothing away and the digest has
    // to. A link in the file's place must be refused as well, whatever it points to.
    const struct {
        const char* name;
        std::function<void()> damage;
        UpdateErrorCode code;
    } cases[] = {
        {"changed", [&] { writeFile(oldTree / path, std::string(50000, 'X')); },
         UpdateErrorCode::manifestMismatch},
        {"removed", [&] { fs::remove(oldTree / path); }, UpdateErrorCode::manifestMismatch},
        {"made a link", [&] { fs::create_symlink("/etc/passwd", oldTree / path); },
         UpdateErrorCode::manifestMismatch},
    };
    for (const auto& c : cases) {
        c.damage();
        const auto error = unpackArchive(delta.bytes, out, delta.manifestSha256, oldTree);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(c.code)) << c.name << ": " << describe(error);
        // symlink_status, so that even a dangling link left at this path would be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(out))) << c.name << ": the tree was left";
        // Clears the path for the next case: create_symlink would throw if something still stood
        // there. Removing a path that is already gone does nothing, so the second case works too.
        fs::remove(oldTree / path);
    }
    // Without the running version a delta cannot be made whole.
    const auto error = unpackArchive(delta.bytes, out, delta.manifestSha256);
    EXPECT_TRUE(error && error->is(UpdateErrorCode::archiveMalformed)) << describe(error);
}

TEST(UpdatePackageTests, AnArchiveThatDiffersFromItsManifestIsRefused) {
    const std::string data = "program\n";
    const std::string manifest =
        manifestOf({folderEntry("bin"), fileEntry("bin/vorlane", data, 0755)});
    const std::string expected = platform::sha256Hex(manifest);
    // Apart from the first case, where the expected digest is wrong, the archives carry the right
    // manifest and depart from it in one entry. "prograM\n" has the same 8 bytes in length as the
    // listed data, so the digest must catch it, while "program!\n" has 9 and differs in size too.
    const struct {
        const char* name;
        std::vector<std::uint8_t> archive;
        std::string expectedDigest;
    } cases[] = {
        {"the signed item names another manifest",
         handArchive(manifest, {{"bin", 'D', {}, {}, 0755}, {"bin/vorlane", 'F', data, {}, 0755}}),
         std::string(64, '0')},
        {"other bytes",
         handArchive(manifest,
                     {{"bin", 'D', {}, {}, 0755}, {"bin/vorlane", 'F', "prograM\n", {}, 0755}}),
         expected},
        {"other size",
         handArchive(manifest,
                     {{"bin", 'D', {}, {}, 0755}, {"bin/vorlane", 'F', "program!\n", {}, 0755}}),
         expected},
        {"other mode",
         handArchive(manifest, {{"bin", 'D', {}, {}, 0755}, {"bin/vorlane", 'F', data, {}, 0644}}),
         expected},
        {"a file missing", handArchive(manifest, {{"bin", 'D', {}, {}, 0755}}), expected},
        {"a file not listed",
         handArchive(manifest, {{"bin", 'D', {}, {}, 0755},
                                {"bin/vorlane", 'F', data, {}, 0755},
                                {"bin/extra", 'F', "x", {}, 0755}}),
         expected},
        {"a folder where a file belongs",
         handArchive(manifest, {{"bin", 'D', {}, {}, 0755}, {"bin/vorlane", 'D', {}, {}, 0755}}),
         expected},
    };
    for (const auto& c : cases) {
        test_support::ScratchFolder scratch;
        const fs::path out = scratch.path() / "tree";
        const auto error = unpackArchive(c.archive, out, c.expectedDigest);
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::manifestMismatch))
            << c.name << ": " << describe(error);
        // Lists the folder around the tree and not just the tree, so anything left beside it under
        // another name would show as well.
        EXPECT_EQ(namesIn(scratch.path()), std::vector<std::string>{}) << c.name;
    }
}

// Entries that would reach outside the staging folder, or make something that is no file, folder
// or link; the manifest lists them all, so only the unpacker's own rules stand in the way.
TEST(UpdatePackageTests, HostileEntriesAreRefusedWithNothingWrittenOutsideTheTree) {
    test_support::ScratchFolder outside;
    const std::string outsidePath = (outside.path() / "planted").string();
    // In "links that climb out together", a/up leads from a to the top of the tree, and out names
    // a/up/.. from there. Read as words that is a, inside the tree; followed on disk it is the
    // folder above the tree.
    const struct {
        const char* name;
        // Empty where the path or the type alone must lead to refusal. An unlisted file is
        // otherwise a manifestMismatch, so the expected archiveUnsafeEntry shows that an entry's
        // own form is judged before it is looked up.
        std::vector<ManifestEntry> listed;
        std::vector<HandEntry> entries;
    } cases[] = {
        {"absolute path", {}, {{outsidePath, 'F', "x"}}},
        {"parent folder", {}, {{"../planted", 'F', "x"}}},
        {"parent folder inside",
         {folderEntry("a")},
         {{"a", 'D', {}, {}, 0755}, {"a/../../planted", 'F', "x"}}},
        {"link to an absolute path",
         {linkEntry("l", outside.path().string())},
         {{"l", 'L', {}, outside.path().string()}}},
        {"link climbing out", {linkEntry("l", "../..")}, {{"l", 'L', {}, "../.."}}},
        // Each link stays inside on its own words; together they climb out.
        {"links that climb out together",
         {folderEntry("a"), linkEntry("a/up", ".."), linkEntry("out", "a/up/..")},
         {{"a", 'D', {}, {}, 0755}, {"a/up", 'L', {}, ".."}, {"out", 'L', {}, "a/up/.."}}},
        {"a file behind a link", {linkEntry("l", ".")}, {{"l", 'L', {}, "."}, {"l/x", 'F', "x"}}},
        {"character device", {}, {{"dev", 'C'}}},
        {"block device", {}, {{"disk", 'B'}}},
        {"fifo", {}, {{"pipe", 'P'}}},
    };
    for (const auto& c : cases) {
        test_support::ScratchFolder staging;
        const std::string manifest = manifestOf(c.listed);
        const fs::path out = staging.path() / "tree";
        const auto error =
            unpackArchive(handArchive(manifest, c.entries), out, platform::sha256Hex(manifest));
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::archiveUnsafeEntry))
            << c.name << ": " << describe(error);
        // Both folders are looked at because the entries aim at different places: "../planted" and
        // "a/../../planted" would land here beside the tree, the absolute path in `outside`.
        EXPECT_EQ(namesIn(staging.path()), std::vector<std::string>{}) << c.name;
        EXPECT_EQ(namesIn(outside.path()), std::vector<std::string>{}) << c.name;
    }
}

TEST(UpdatePackageTests, BytesThatAreNoArchiveOfOursAreRefused) {
    const std::string empty = manifestOf({});
    // A sound archive in every other way, but its first entry is a folder where manifest.json has
    // to stand.
    platform::ArchiveWriter noManifest;
    ArchiveHeader header;
    header.append(ArchiveField::string("PAT", "bin"));
    header.append(ArchiveField::unsignedInteger("TYP", 'D'));
    noManifest.writeHeader(header);
    std::vector<std::uint8_t> truncated = handArchive(empty, {{"a", 'F', std::string(5000, 'a')}});
    // Half of the compressed bytes: the start still looks like an archive, and the stream then
    // ends too soon.
    truncated.resize(truncated.size() / 2);
    // This manifest and the next are true of the entries sent with them, so what is refused is the
    // order in the one case and the repetition in the other.
    const std::string folderAndFile = manifestOf({folderEntry("bin"), fileEntry("bin/x", "x")});
    const std::string oneFile = manifestOf({fileEntry("x", "x")});
    // The manifest "[" is expected under its own digest, so the digest check passes and the
    // refusal has to come from reading it.
    const struct {
        const char* name;
        std::string manifest; // the one the signed item names
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", empty, {}},
        {"text", empty, {'h', 'e', 'l', 'l', 'o'}},
        {"no manifest first", empty, platform::CompressedStream::compress(noManifest.finish())},
        {"cut short", empty, truncated},
        {"a manifest that is no JSON", "[", handArchive("[", {})},
        {"a file before its folder", folderAndFile,
         handArchive(folderAndFile, {{"bin/x", 'F', "x"}, {"bin", 'D', {}, {}, 0755}})},
        {"an entry twice", oneFile, handArchive(oneFile, {{"x", 'F', "x"}, {"x", 'F', "x"}})},
    };
    for (const auto& c : cases) {
        test_support::ScratchFolder staging;
        const auto error =
            unpackArchive(c.bytes, staging.path() / "tree", platform::sha256Hex(c.manifest));
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::archiveMalformed))
            << c.name << ": " << describe(error);
        EXPECT_EQ(namesIn(staging.path()), std::vector<std::string>{}) << c.name;
    }
}

// A stored archive (no stream around it) of its manifest and then headers alone: files whose data
// the archive only declares, for sizes no test could write.
std::vector<std::uint8_t> storedArchiveDeclaring(const std::string& manifest,
                                                 const std::vector<ManifestEntry>& files) {
    platform::ArchiveWriter writer;
    ArchiveHeader first;
    first.append(ArchiveField::string("PAT", "manifest.json"));
    first.append(ArchiveField::unsignedInteger("TYP", 'F'));
    first.append(ArchiveField::unsignedInteger("MOD", 0644));
    first.append(ArchiveField::blob("DAT", manifest.size()));
    writer.writeHeader(first);
    writer.writeBlob("DAT", spanOf(manifest));
    // The writer is finished after the manifest, and the file headers are then added as plain
    // bytes with no data behind them. This works because nothing is compressed around a stored
    // archive, so it can simply be made longer.
    std::vector<std::uint8_t> bytes = writer.finish();
    for (const ManifestEntry& file : files) {
        ArchiveHeader header;
        header.append(ArchiveField::string("PAT", file.path));
        header.append(ArchiveField::unsignedInteger("TYP", 'F'));
        header.append(ArchiveField::unsignedInteger("MOD", file.mode));
        // The size is taken from the entry on trust: a header of a few bytes can declare 2 TiB.
        header.append(ArchiveField::blob("DAT", file.size));
        const auto encoded = header.encode();
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

// The digest has the right form but belongs to no data. It is never compared, because the size is
// refused before any data is read.
ManifestEntry declaredFile(const std::string& path, std::uint64_t size) {
    return {path, ManifestEntryKind::file, 0644, size, std::string(64, 'a'), {}};
}

// What a signed archive may ask is bounded before anything is given to it: the manifest's sizes
// summed and capped before the tree's folder is made, blocks capped before they are decoded.
// Each is refused as an error (never an exception out of the unpacker), with nothing left.
TEST(UpdatePackageTests, AnArchiveThatAsksForMoreThanAnUpdateMayHoldIsRefusedBeforeAnyWrite) {
    // Made in 64 bits, as the products below do not fit in an int: 2048 GiB is 2 to the power of
    // 41.
    constexpr std::uint64_t gibibyte = std::uint64_t{1} << 30;
    const auto manifestWith = [](std::vector<ManifestEntry> files) {
        return manifestOf(std::move(files));
    };
    const std::string twoTebibytes = manifestWith({declaredFile("big", 2048 * gibibyte)});
    // The sizes add up to 10 GiB in the manifest, while the archive sent with it declares only the
    // first file. The refusal must come from the manifest's sum and not from the entries.
    const std::string twoOfFive =
        manifestWith({declaredFile("a", 5 * gibibyte), declaredFile("b", 5 * gibibyte)});
    // Twice 2 to the power of 63 is 2 to the power of 64, which wraps to 0 in 64 bits. A plain sum
    // would pass any cap, so the addition itself has to be guarded.
    const std::string overflowing = manifestWith(
        {declaredFile("a", std::uint64_t{1} << 63), declaredFile("b", std::uint64_t{1} << 63)});
    // "pbze", a block size of 6 GiB, and one block declaring that much from 16 stored bytes.
    std::vector<std::uint8_t> sixGibibyteBlock = {'p', 'b', 'z', 'e'};
    // Each number is written as eight bytes, the highest first. 6 GiB is 0x180000000 and becomes
    // 00 00 00 01 80 00 00 00.
    for (const std::uint64_t value : {6 * gibibyte, 6 * gibibyte, std::uint64_t{16}}) {
        for (int shift = 56; shift >= 0; shift -= 8)
            sixGibibyteBlock.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    sixGibibyteBlock.resize(sixGibibyteBlock.size() + 16, 0x5a);
    const struct {
        const char* name;
        std::string manifest;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"one file of 2 TiB", twoTebibytes,
         storedArchiveDeclaring(twoTebibytes, {declaredFile("big", 2048 * gibibyte)})},
        {"two files of 5 GiB", twoOfFive,
         storedArchiveDeclaring(twoOfFive, {declaredFile("a", 5 * gibibyte)})},
        {"sizes whose sum wraps around", overflowing,
         storedArchiveDeclaring(overflowing, {declaredFile("a", std::uint64_t{1} << 63)})},
        {"a block of 6 GiB", manifestOf({}), sixGibibyteBlock},
    };
    // Four letters, three numbers of eight bytes and 16 bytes of block data: 4 + 24 + 16 = 44.
    EXPECT_EQ(sixGibibyteBlock.size(), 44u);
    for (const auto& c : cases) {
        test_support::ScratchFolder staging;
        std::optional<UpdateError> error;
        // Memory asked for at the declared size would end in an exception such as bad_alloc. The
        // macro turns that into a failure of this case, and `error` is declared outside it because
        // the macro runs the statement in a block of its own.
        EXPECT_NO_THROW(error = unpackArchive(c.bytes, staging.path() / "tree",
                                              platform::sha256Hex(c.manifest)))
            << c.name;
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::archiveMalformed))
            << c.name << ": " << describe(error);
        EXPECT_EQ(namesIn(staging.path()), std::vector<std::string>{}) << c.name;
    }
}

// The disk's free space is asked about the staging folder before anything is made in it: a tree
// that would leave less than the margin free is refused with a reason that gives the sizes, and
// nothing of it is left; a tree that fits to the byte, or a disk that cannot tell, unpacks.
TEST(UpdatePackageTests, ATreeTheDiskHasNoRoomForIsRefusedBeforeAnyWrite) {
    test_support::ScratchFolder scratch;
    const fs::path tree = scratch.path() / "tree";
    // Large enough for the tree to count in whole megabytes, with bytes that vary so that a piece
    // written in the wrong place would show when the file is read back.
    std::string large(4'000'000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>((i * 2654435761u) >> 11);
    makeVersionTree(tree, "2.0.0", 2, {{"lib/large.bin", large}});
    const PackedArchive archive = packed(packTree(tree, ArchiveStorage::stored));
    // What the tree takes: its files and its manifest.
    std::uint64_t treeBytes = archive.manifestBytes.size();
    for (const auto& entry : fs::recursive_directory_iterator(tree)) {
        // Counts update.json as well, which makeVersionTree wrote. The manifest is already in the
        // sum from the archive, so a file of that name is passed over and not counted twice.
        if (entry.is_regular_file() && entry.path().filename() != "manifest.json")
            treeBytes += entry.file_size();
    }
    // The message checked below gives this margin as 68 MB in fixed words, so a change of the
    // constant has to be followed there.
    constexpr std::uint64_t margin = platform::update::unpackFreeSpaceMargin;
    // The limit is the tree plus the margin: exactly that much is enough, one byte less is not.
    // Twice the tree is a little over 8 MB, which would hold the tree but falls far short of the
    // margin.
    const struct {
        const char* name;
        std::optional<std::uint64_t> free;
        bool refused;
    } cases[] = {
        {"the disk cannot tell", std::nullopt, false},
        {"room for the tree and the margin to the byte", margin + treeBytes, false},
        {"one byte short", margin + treeBytes - 1, true},
        {"room for the tree but not the margin", treeBytes * 2, true},
        {"less free than the margin", margin / 2, true},
    };
    for (const auto& c : cases) {
        test_support::ScratchFolder staging;
        const fs::path out = staging.path() / "tree";
        std::vector<fs::path> asked;
        bool destinationMadeFirst = false;
        // Answers in place of the disk. It notes which folder was asked about and whether the
        // tree's folder was already there at that moment, which could not be told after the call.
        const auto freeSpace = [&](const fs::path& folder) {
            asked.push_back(folder);
            destinationMadeFirst = destinationMadeFirst || fs::exists(out);
            return c.free;
        };
        std::optional<UpdateError> error;
        EXPECT_NO_THROW(error = unpackArchive(archive.bytes, out, archive.manifestSha256,
                                              std::nullopt, freeSpace))
            << c.name;
        // Exactly one question, and about the parent, since the tree's own folder does not exist
        // yet.
        EXPECT_EQ(asked, std::vector<fs::path>{staging.path()}) << c.name;
        EXPECT_FALSE(destinationMadeFirst)
            << c.name << ": the tree's folder came before the question";
        if (!c.refused) {
            EXPECT_EQ(error, std::nullopt) << c.name << ": " << describe(error);
            EXPECT_EQ(readText(out / "lib/large.bin"), large) << c.name;
            continue;
        }
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::installFailed)) << c.name << ": " << describe(error);
        // The need is rounded up and the free space below is rounded down, so the text never makes
        // the shortage look smaller than it is: 4,000,001 bytes needed read as 5 MB, and 4,999,999
        // bytes free as 4 MB.
        const std::string needs = std::to_string((treeBytes + 999'999) / 1'000'000) + " MB";
        const std::string has = std::to_string(*c.free / 1'000'000) + " MB free";
        EXPECT_EQ(error->description, "The update could not be installed (it needs " + needs +
                                          " on the disk and 68 MB left to spare, but the disk "
                                          "has " +
                                          has + ").")
            << c.name;
        EXPECT_EQ(namesIn(staging.path()), std::vector<std::string>{}) << c.name;
    }
}

// A file far larger than the unpacker's buffer goes to disk whole, its digest taken across the
// pieces; one byte off near its end is still found, and the tree begun goes.
TEST(UpdatePackageTests, AFileLargerThanTheBufferIsWrittenWholeOrRefusedWhole) {
    // 3,145,733 bytes. The number is odd, so a buffer of any even size is left with a partly
    // filled last piece, the one most easily lost.
    std::string data(3 * (1 << 20) + 5, '\0');
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string altered = data;
    // Flipping one bit always changes the byte and keeps the length. It sits next to the end, so a
    // digest that left out the last piece would not notice it.
    altered[altered.size() - 2] ^= 0x01;
    const std::string manifest = manifestOf({fileEntry("big.bin", data)});
    for (const bool alter : {false, true}) {
        test_support::ScratchFolder staging;
        const fs::path out = staging.path() / "tree";
        const auto archive = handArchive(manifest, {{"big.bin", 'F', alter ? altered : data}});
        const auto error = unpackArchive(archive, out, platform::sha256Hex(manifest));
        if (alter) {
            ASSERT_TRUE(error.has_value());
            EXPECT_TRUE(error->is(UpdateErrorCode::manifestMismatch)) << describe(error);
            // By the time the digest is known, most of the file has been through the unpacker, so
            // this shows that the work begun is taken away again.
            EXPECT_EQ(namesIn(staging.path()), std::vector<std::string>{});
        } else {
            ASSERT_EQ(error, std::nullopt) << describe(error);
            EXPECT_EQ(readText(out / "big.bin"), data);
        }
    }
}

TEST(UpdatePackageTests, AnArchiveIsVerifiedByLengthDigestAndSignatureUnderATrustedKey) {
    test_support::ScratchFolder scratch;
    makeVersionTree(scratch.path() / "tree", "2.0.0", 2, sampleFiles("two"));
    const PackedArchive archive = packed(packTree(scratch.path() / "tree"));
    const auto reference =
        release::archiveReference(trustedPrivateKey(), archive.bytes, "https://u/2.0.0.pbze");
    const Ed25519PublicKey otherPublic = platform::ed25519PublicKey(otherPrivateKey());
    // The key that fits stands second, so the answer has to name the key that verified the archive
    // and not just the first in the list.
    const Ed25519PublicKey keys[] = {otherPublic, trustedPublicKey()};

    const auto verified = verifyArchive(archive.bytes, reference, keys);
    ASSERT_TRUE(std::holds_alternative<Ed25519PublicKey>(verified)) << describe(errorOf(verified));
    EXPECT_EQ(std::get<Ed25519PublicKey>(verified), trustedPublicKey());

    std::vector<std::uint8_t> tampered = archive.bytes;
    tampered[tampered.size() / 2] ^= 0x01;
    // Length and digest are right here; only the key behind the signature is wrong.
    auto otherSigned = release::archiveReference(otherPrivateKey(), archive.bytes, reference.url);
    auto tamperedAndRedigested = reference;
    // The length is unchanged and the digest now fits the altered bytes, so the signature is the
    // only check left to refuse them.
    tamperedAndRedigested.sha256 = platform::sha256Hex(tampered);
    // Signed as it is, but the feed names another digest: the feed's word is checked too.
    auto otherDigest = reference;
    otherDigest.sha256 = platform::sha256Hex(tampered);
    auto badSignature = reference;
    badSignature.signature = "####";
    // The refusals are tried with this key alone. With both keys, the archive signed by the other
    // key would verify.
    const Ed25519PublicKey onlyTrusted[] = {trustedPublicKey()};
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        platform::update::UpdateArchiveRef reference;
    } cases[] = {
        {"one byte changed", tampered, reference},
        {"one byte changed, digest to match", tampered, tamperedAndRedigested},
        {"signed by another key", archive.bytes, otherSigned},
        {"a digest that is not the archive's", archive.bytes, otherDigest},
        {"a byte more",
         [&] {
             // One zero byte more, so the length no longer agrees with the signed reference.
             auto longer = archive.bytes;
             longer.push_back(0);
             return longer;
         }(),
         reference},
        {"a signature that is no Base64", archive.bytes, badSignature},
    };
    for (const auto& c : cases) {
        const auto error = errorOf(verifyArchive(c.bytes, c.reference, onlyTrusted));
        ASSERT_TRUE(error.has_value()) << c.name;
        EXPECT_TRUE(error->is(UpdateErrorCode::archiveNotVerified))
            << c.name << ": " << describe(error);
        // The phrase stops before the full stop, because a detail in brackets may stand between
        // the two.
        EXPECT_NE(error->description.find(
                      "The update was not installed: it does not match what the update server "
                      "signed"),
                  std::string::npos);
    }
}

} // namespace
} // namespace vorlane::update_test
