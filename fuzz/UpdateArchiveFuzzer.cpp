// Feeds arbitrary bytes to the unpacking of an update archive, whole or a delta, into a staging
// folder: the part an attacker reaches once an archive's signature and digest verify. Those
// checks are stubbed by this harness: the archive's length, digest and signature are never
// checked here (verifyArchive is not called), and the manifest digest the signed feed item
// would name is taken from the archive's own first entry, read by the harness, so the
// manifest's and the entries' readers are reached. The first byte asks for a running version's
// folder beside it, which a delta takes its unchanged files from. Besides never crashing, an
// unpacking writes nothing outside its destination, leaves no destination when it fails, and
// leaves one that matches its manifest when it succeeds.
#include "Platform/Archive/ArchiveError.h"
#include "Platform/Archive/ArchiveField.h"
#include "Platform/Archive/ArchiveReader.h"
#include "Platform/Archive/CompressedStream.h"
#include "Platform/Update/UpdateFiles.h"
#include "Platform/Update/UpdateManifest.h"
#include "Platform/Update/UpdatePackage.h"
#include "fuzz/FuzzFinding.h"
#include "tests/Support/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace vorlane::platform;
using namespace vorlane::platform::update;

using vorlane::fuzz::finding;

// The scratch folder of one input: the running version (a small tree) and the staging place,
// removed with everything in it when the input is done, so a run leaves nothing behind.
struct Scratch {
    vorlane::test_support::ScratchFolder folder{"vorlane-fuzz-update-archive"};
    fs::path running = folder.path() / "running";
    fs::path staging = folder.path() / "staging";

    Scratch() {
        fs::create_directories(running / "bin");
        fs::create_directories(staging);
        std::ofstream(running / "bin" / "vorlane") << "the running program";
        std::ofstream(running / "update.json") << "{}";
    }
};

// The digest of the manifest the archive starts with, as a verified feed item would name it;
// empty when the archive does not start with one the harness can read.
std::string manifestDigestOf(std::span<const std::uint8_t> bytes) {
    try {
        CompressedStream stream(bytes, 1u << 24);
        ArchiveReader reader(stream);
        const auto header = reader.readHeader();
        const ArchiveField* data = header ? header->field("DAT") : nullptr;
        const auto* blob = data != nullptr ? data->as<ArchiveField::Blob>() : nullptr;
        if (blob == nullptr || blob->size > (1u << 20)) {
            return {};
        }
        std::vector<std::uint8_t> manifest(static_cast<std::size_t>(blob->size));
        reader.readBlob("DAT", manifest);
        return manifestDigest(manifest);
    } catch (const ArchiveError&) {
        return {};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Scratch folders;
    const std::span<const std::uint8_t> archive(data + 1, size - 1);
    const std::optional<fs::path> running =
        (data[0] & 1) != 0 ? std::optional<fs::path>(folders.running) : std::nullopt;
    const fs::path destination = folders.staging / "version";
    const auto failure = unpackArchive(archive, destination, manifestDigestOf(archive), running);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folders.staging, error)) {
        if (entry.path() != destination) {
            finding("an unpacking wrote beside its destination");
        }
    }
    const bool exists = fs::symlink_status(destination, error).type() != fs::file_type::not_found;
    if (failure && exists) {
        finding("a failed unpacking left its destination");
    }
    if (!failure) {
        if (!exists) {
            finding("an unpacking that succeeded left no destination");
        }
        const auto manifestBytes = [&] {
            std::ifstream in(destination / std::string(manifestFileName), std::ios::binary);
            return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
        }();
        const auto manifest = readManifest(manifestBytes);
        if (!std::holds_alternative<UpdateManifest>(manifest) ||
            checkTreeAgainstManifest(destination, std::get<UpdateManifest>(manifest))) {
            finding("an unpacked tree that differs from its manifest");
        }
    }
    std::string runningProgram;
    std::getline(std::ifstream(folders.running / "bin" / "vorlane"), runningProgram);
    if (runningProgram != "the running program") {
        finding("the running version was changed");
    }
    removeWholeTree(destination);
    return 0;
}
