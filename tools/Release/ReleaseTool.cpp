/*
 * Builds and signs what a publisher hands out: key files, full and delta archives of a tree,
 * detached signatures, and the feed that lists them. The command line is dispatched at the end to
 * one function per command, which reads its inputs whole into memory, does its work and then
 * writes the results. The feed command collects item sources first, then describes each one with
 * its length, digest, signature and manifest digest, and finally signs the serialized feed. Errors
 * travel as exceptions, and only the dispatcher turns them into exit statuses. The functions
 * outside the anonymous namespace can also be called without a command line.
 */
#include "tools/Release/ReleaseTool.h"

#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveReader.h"
#include "Platform/Archive/CompressedStream.h"
#include "Platform/Crypto/Base64.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Text/AsciiText.h"
#include "Platform/Update/UpdateInstallation.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace vorlane::release {

namespace fs = std::filesystem;
using namespace platform::update;

namespace {

// Misuse of the command line: status 2 and the usage.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kUsage =
    "usage: vorlane-release keygen KEY\n"
    "       vorlane-release pack [--stored] TREE OUT\n"
    "       vorlane-release delta [--stored] OLD-TREE NEW-TREE OUT\n"
    "       vorlane-release sign KEY FILE\n"
    "       vorlane-release feed --key KEY [--out FEED] [--previous FEED] [--description FILE]\n"
    "                            [--item VERSION BUILD ARCHIVE URL [--channel NAME]\n"
    "                             [--delta FROM-BUILD ARCHIVE URL]...]...\n";

std::vector<std::uint8_t> readWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    // For an empty file this insertion sets the failbit on the string stream, not on the file, and
    // the result is simply an empty vector.
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    return {text.begin(), text.end()};
}

void writeWholeFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a write that fails only at the flush is
    // noticed. A failed open leaves the stream in the failed state too, so the one test below
    // covers opening, writing and closing.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void writeWholeFile(const fs::path& file, std::string_view text) {
    writeWholeFile(file,
                   std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// Nothing is copied: the span is valid only while the text behind it lives unchanged.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Parses a build number from the command line. A minus sign is accepted, but a leading plus or
// space is not.
std::int64_t wholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. An empty or overflowing text sets the error, while "12a" parses as 12
    // without one and is caught because parsing stopped before the end.
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError("not a whole number: " + std::string(text));
    return value;
}

// Bridges the update library's result variants to this file's exceptions. An UpdateError becomes a
// plain runtime_error, so it ends with status 1 and no usage text. The result is taken by value so
// that a large archive can be moved out instead of copied.
template <class T> T valueOrThrow(std::variant<T, UpdateError> result) {
    if (auto* error = std::get_if<UpdateError>(&result))
        throw std::runtime_error(error->description);
    return std::move(std::get<T>(result));
}

void printArchive(std::ostream& out, const PackedArchive& packed) {
    out << "length " << packed.bytes.size() << "\n"
        << "sha256 " << platform::sha256Hex(packed.bytes) << "\n"
        << "manifestSha256 " << packed.manifestSha256 << "\n";
}

// The archive is loaded at once, while options or the description are still being read, so an
// unreadable file stops the command before anything is written. The URL is only carried along and
// nothing is fetched from it.
ServedArchive servedArchive(const fs::path& file, std::string url) {
    return {readWholeFile(file), std::move(url)};
}

// The items of a small JSON description: {"items": [{"version", "build", "channel"?,
// "archive": FILE, "url", "deltas"?: [{"fromBuild", "archive": FILE, "url"}]}]}, files taken
// from the description's folder.
std::vector<ItemSource> describedItems(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = readWholeFile(file);
    const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end());
    // For a description given as a bare file name this is empty, and the joined paths are then
    // relative to the current directory. An archive named by an absolute path ignores the folder,
    // as path joining does.
    const fs::path folder = file.parent_path();
    std::vector<ItemSource> items;
    // Required members are read with at(), which throws when one is absent; that ends the command
    // with status 1. Only "channel" and "deltas" are tested for first.
    for (const nlohmann::json& entry : document.at("items")) {
        ItemSource item;
        item.version = entry.at("version").get<std::string>();
        item.build = entry.at("build").get<std::int64_t>();
        if (entry.contains("channel"))
            item.channel = entry.at("channel").get<std::string>();
        item.archive = servedArchive(folder / entry.at("archive").get<std::string>(),
                                     entry.at("url").get<std::string>());
        if (entry.contains("deltas")) {
            for (const nlohmann::json& delta : entry.at("deltas")) {
                item.deltas.emplace_back(
                    delta.at("fromBuild").get<std::int64_t>(),
                    servedArchive(folder / delta.at("archive").get<std::string>(),
                                  delta.at("url").get<std::string>()));
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

int keygen(const std::vector<std::string>& arguments, std::ostream& out) {
    if (arguments.size() != 2)
        throw UsageError("keygen takes the private key's file");
    const fs::path file = arguments[1];
    const Ed25519KeyPair pair = platform::makeEd25519KeyPair();
    // Writing the private key first means that an existing key file stops the command before its
    // .pub is touched.
    writePrivateKeyFile(file, pair.privateKey);
    const std::string publicText = keyText(pair.publicKey);
    writeWholeFile(fs::path(file.string() + ".pub"), publicText + "\n");
    out << publicText << "\n";
    return 0;
}

// The command's operands after an optional --stored, which leaves the archive uncompressed.
std::vector<std::string> operands(const std::vector<std::string>& arguments,
                                  ArchiveStorage& storage) {
    std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    storage = ArchiveStorage::compressed;
    // The flag is recognised only directly after the command name; in another place it counts as
    // an ordinary operand.
    if (!rest.empty() && rest.front() == "--stored") {
        storage = ArchiveStorage::stored;
        rest.erase(rest.begin());
    }
    return rest;
}

// A version installed from a tree whose update.json names no feed, or trusts no key, never
// updates again: once it runs, the next release cannot reach its users. The archive is still
// made (a publisher may mean it), but the publisher is told on `err`, the file named.
void warnOfAVersionThatCannotUpdate(const fs::path& tree, std::ostream& err) {
    const fs::path file = tree / "update.json";
    // The result has to stay in a named variable, because the pointer taken from it below looks
    // inside it.
    const auto read = readUpdateConfiguration(file);
    const auto* configuration = std::get_if<UpdateConfiguration>(&read);
    if (configuration == nullptr) {
        err << "vorlane-release: warning: " << std::get<UpdateError>(read).description
            << ": the version this archive installs will not update itself\n";
        return;
    }
    if (!configuration->feedAddress)
        err << "vorlane-release: warning: " << file.string()
            << " names no update feed: the version this archive installs will not update"
               " itself (install it with --feed)\n";
    // Tested independently of the feed address, so a tree that lacks both gets two warnings.
    if (configuration->trustedKeys.empty())
        err << "vorlane-release: warning: " << file.string()
            << " names no trusted key: the version this archive installs will refuse every"
               " update (install it with --trust)\n";
}

int packCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    ArchiveStorage storage{};
    const auto rest = operands(arguments, storage);
    if (rest.size() != 2)
        throw UsageError("pack takes a tree and the archive to write");
    // A tree that cannot be packed throws here, before the output file is opened, so an archive
    // already at that path survives the failure.
    const PackedArchive packed = valueOrThrow(packTree(rest[0], storage));
    writeWholeFile(rest[1], packed.bytes);
    printArchive(out, packed);
    // The warning comes after the archive is written and leaves the status at 0.
    warnOfAVersionThatCannotUpdate(rest[0], err);
    return 0;
}

int deltaCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    ArchiveStorage storage{};
    const auto rest = operands(arguments, storage);
    if (rest.size() != 3)
        throw UsageError("delta takes the old tree, the new tree and the archive to write");
    const PackedArchive packed = valueOrThrow(packDelta(rest[0], rest[1], storage));
    writeWholeFile(rest[2], packed.bytes);
    printArchive(out, packed);
    // The new tree is the one checked, since its update.json is what an updated copy ends up with.
    warnOfAVersionThatCannotUpdate(rest[1], err);
    return 0;
}

int signCommand(const std::vector<std::string>& arguments, std::ostream& out) {
    if (arguments.size() != 3)
        throw UsageError("sign takes the private key's file and the file to sign");
    const Ed25519PrivateKey key = readPrivateKeyFile(arguments[1]);
    // The signature covers the file's raw bytes, so changing even a line ending afterwards makes
    // it stale.
    const std::string signature = signatureText(key, readWholeFile(arguments[2]));
    writeWholeFile(fs::path(arguments[2] + ".sig"), signature + "\n");
    out << signature << "\n";
    return 0;
}

int feedCommand(const std::vector<std::string>& arguments, std::ostream& out) {
    std::optional<fs::path> keyFile;
    fs::path output = "feed.json";
    std::optional<fs::path> previousFile;
    std::vector<ItemSource> items;
    // Hands out the values after the option at index `at` and moves `at` to the last of them; the
    // loop's own increment then reaches the next option. With --item at index 3, the values are 4
    // to 7, `at` becomes 7, and parsing goes on at 8.
    const auto take = [&](std::size_t& at, std::size_t count) {
        // The last value's index is at + count, so it has to be below the size. The test runs
        // before `at` moves, so the message still names the option.
        if (at + count >= arguments.size())
            throw UsageError(arguments[at] + " takes " + std::to_string(count) + " value(s)");
        std::vector<std::string> values(arguments.begin() + static_cast<std::ptrdiff_t>(at + 1),
                                        arguments.begin() +
                                            static_cast<std::ptrdiff_t>(at + 1 + count));
        at += count;
        return values;
    };
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        const std::string& option = arguments[at];
        if (option == "--key") {
            keyFile = take(at, 1)[0];
        } else if (option == "--out") {
            output = take(at, 1)[0];
        } else if (option == "--previous") {
            previousFile = take(at, 1)[0];
        } else if (option == "--description") {
            // Described items join the same list as those from --item, so order on the command
            // line is order in the feed, and a --channel or --delta that follows applies to the
            // last described item.
            for (ItemSource& item : describedItems(take(at, 1)[0]))
                items.push_back(std::move(item));
        } else if (option == "--item") {
            const auto values = take(at, 4);
            ItemSource item;
            item.version = values[0];
            item.build = wholeNumber(values[1]);
            item.archive = servedArchive(values[2], values[3]);
            items.push_back(std::move(item));
        } else if (option == "--channel") {
            const auto values = take(at, 1);
            if (items.empty())
                throw UsageError("--channel follows the --item it belongs to");
            // Position decides ownership: the channel goes to the latest item so far, and a second
            // --channel for that item replaces the first.
            items.back().channel = values[0];
        } else if (option == "--delta") {
            const auto values = take(at, 3);
            if (items.empty())
                throw UsageError("--delta follows the --item it belongs to");
            items.back().deltas.emplace_back(wholeNumber(values[0]),
                                             servedArchive(values[1], values[2]));
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    // Checked only after the whole line is parsed, because --key may come before or after the
    // items.
    if (!keyFile)
        throw UsageError("feed needs --key");
    const Ed25519PrivateKey key = readPrivateKeyFile(*keyFile);
    std::optional<UpdateFeed> previous;
    if (previousFile) {
        // The previous feed is the publisher's own file: only its sequence matters here.
        const std::vector<std::uint8_t> bytes = readWholeFile(*previousFile);
        const nlohmann::json document = nlohmann::json::parse(bytes.begin(), bytes.end());
        previous = UpdateFeed{};
        // The previous feed is read fully before any output is written, so --previous and --out
        // may name the same file.
        previous->sequence = document.at("sequence").get<std::int64_t>();
    }
    UpdateFeed feed;
    feed.sequence = nextSequence(previous);
    // Each item is checked and signed here, and one bad archive throws. Output starts only after
    // this loop, so a refused item leaves the existing feed and its signature alone.
    for (const ItemSource& item : items)
        feed.items.push_back(describeItem(key, item));
    const SignedFeed signedFeed = signFeed(key, feed);
    // These must be the very bytes that were signed; formatting or ending them differently, even
    // with an added newline, would break the signature. The signature file can take a newline
    // because it is not itself signed.
    writeWholeFile(output, signedFeed.bytes);
    writeWholeFile(fs::path(output.string() + ".sig"), signedFeed.signature + "\n");
    out << "sequence " << feed.sequence << "\n"
        << "items " << feed.items.size() << "\n";
    return 0;
}

} // namespace

void writePrivateKeyFile(const fs::path& file, const Ed25519PrivateKey& key) {
    // O_EXCL: a key already there is never replaced; the mode is the owner's alone from the
    // moment the file exists.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        throw std::runtime_error("cannot create " + file.string() + " (it may exist already)");
    const std::string text = keyText(key) + "\n";
    // A short write counts as a failure too: the whole text has to go out in this one call.
    const bool written =
        ::write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // The umask can only take bits away from the mode given to open, so this sets it to exactly
    // 0600.
    const bool moded = ::fchmod(descriptor, 0600) == 0;
    // The three results are gathered separately so that the descriptor is closed even when the
    // write or the mode change failed; joining the calls with && would skip the close.
    const bool closed = ::close(descriptor) == 0;
    if (!written || !moded || !closed)
        throw std::runtime_error("cannot write " + file.string());
}

Ed25519PrivateKey readPrivateKeyFile(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = readWholeFile(file);
    const auto key =
        readKeyText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!key)
        throw std::runtime_error(file.string() + " holds no private key");
    return *key;
}

// The one place where signatures become text: archives, the feed and the sign command all use it,
// so they share a single encoding.
std::string signatureText(const Ed25519PrivateKey& key, std::span<const std::uint8_t> bytes) {
    return platform::base64Encode(platform::ed25519Sign(key, bytes));
}

// Length, digest and signature are all taken from the same bytes, so the archive must be in its
// final form; repacking it means making a new reference.
UpdateArchiveRef archiveReference(const Ed25519PrivateKey& key,
                                  std::span<const std::uint8_t> archive, std::string url) {
    UpdateArchiveRef reference;
    reference.url = std::move(url);
    reference.length = archive.size();
    reference.sha256 = platform::sha256Hex(archive);
    reference.signature = signatureText(key, archive);
    return reference;
}

// Reads only the archive's first entry, which must be the manifest, and digests its content.
// Nothing is returned when the archive has no entry, starts with something else or cannot be
// parsed; the caller decides whether that is an error.
std::optional<std::string> archiveManifestDigest(std::span<const std::uint8_t> archive) {
    try {
        // The 1 is widened before the shift because shifting a 32-bit int by 32 places is
        // undefined.
        platform::CompressedStream stream(archive, std::uint64_t{1} << 32);
        platform::ArchiveReader reader(stream);
        const auto header = reader.readHeader();
        if (!header)
            return std::nullopt;
        const auto* path = header->field("PAT");
        const auto* data = header->field("DAT");
        // The order matters: a missing field gives a null pointer, and a field of another type
        // gives null from as(), so each is ruled out before the value behind it is read.
        if (path == nullptr || data == nullptr ||
            path->as<platform::ArchiveField::String>() == nullptr ||
            path->as<platform::ArchiveField::String>()->value != manifestFileName ||
            data->as<platform::ArchiveField::Blob>() == nullptr)
            return std::nullopt;
        // The buffer takes its size from the header, since the blob is read into memory that
        // already exists.
        std::vector<std::uint8_t> manifest(data->as<platform::ArchiveField::Blob>()->size);
        reader.readBlob("DAT", manifest);
        return manifestDigest(manifest);
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
}

// Builds a feed entry from the archive's own bytes and refuses one whose manifest digest cannot be
// found. Version, build and channel are copied from the source as given and are not compared with
// the archive's content.
UpdateItem describeItem(const Ed25519PrivateKey& key, const ItemSource& source) {
    UpdateItem item;
    item.version = source.version;
    item.build = source.build;
    item.channel = source.channel;
    item.archive = archiveReference(key, source.archive.bytes, source.archive.url);
    const auto manifest = archiveManifestDigest(source.archive.bytes);
    if (!manifest)
        throw std::runtime_error(source.archive.url + " is no update archive");
    item.manifestSha256 = *manifest;
    for (const auto& [fromBuild, delta] : source.deltas) {
        // A delta names the same manifest as the full archive: both make the same tree.
        if (archiveManifestDigest(delta.bytes) != manifest)
            throw std::runtime_error(delta.url + " does not make the tree " + source.archive.url +
                                     " makes");
        item.deltas.push_back({fromBuild, archiveReference(key, delta.bytes, delta.url)});
    }
    return item;
}

SignedFeed signFeed(const Ed25519PrivateKey& key, const UpdateFeed& feed) {
    SignedFeed signedFeed;
    // The feed names its key, so a copy that refuses it can say whether the signature was
    // damaged or made with a key it does not trust.
    UpdateFeed named = feed;
    named.signedBy = platform::base64Encode(platform::ed25519PublicKey(key));
    // The key's name has to be set on the copy before this point: the text made here is what gets
    // signed, so the signature covers that name too. The caller's feed stays unchanged.
    signedFeed.bytes = writeFeed(named);
    signedFeed.signature = signatureText(key, bytesOf(signedFeed.bytes));
    return signedFeed;
}

// Numbers start at 1 without a previous feed and otherwise go up by one, so a previous sequence of
// 41 gives 42.
std::int64_t nextSequence(const std::optional<UpdateFeed>& previous) {
    return previous ? previous->sequence + 1 : 1;
}

int runReleaseTool(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
    // The misuse handler stands before the general one because UsageError is itself a
    // std::exception. Failures from JSON parsing, files and packing reach the second handler and
    // give status 1 without the usage text.
    try {
        if (arguments.empty())
            throw UsageError("no command given");
        const std::string& command = arguments.front();
        if (command == "keygen")
            return keygen(arguments, out);
        if (command == "pack")
            return packCommand(arguments, out, err);
        if (command == "delta")
            return deltaCommand(arguments, out, err);
        if (command == "sign")
            return signCommand(arguments, out);
        if (command == "feed")
            return feedCommand(arguments, out);
        throw UsageError("unknown command " + command);
    } catch (const UsageError& error) {
        err << "vorlane-release: " << error.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& error) {
        err << "vorlane-release: " << error.what() << "\n";
        return 1;
    }
}

} // namespace vorlane::release
