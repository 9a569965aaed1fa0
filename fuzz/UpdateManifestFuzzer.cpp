// Feeds arbitrary bytes to the reader of an update's manifest.json, which lists every entry of
// a version tree; the feed's signed item names its digest, so its bytes are what a release key
// signed for. Besides never crashing, a manifest read lists each safe path once, in order, with
// what its kind allows, and writes and reads back as itself.
#include "Platform/Update/UpdateManifest.h"
#include "fuzz/FuzzFinding.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace {

using namespace vorlane::platform::update;

using vorlane::fuzz::finding;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = readManifest(std::span(data, size));
    if (const auto* error = std::get_if<UpdateError>(&result)) {
        if (error->code != static_cast<int>(UpdateErrorCode::archiveMalformed)) {
            finding("a manifest refused with another code than a malformed one's");
        }
        return 0;
    }
    const auto& manifest = std::get<UpdateManifest>(result);
    for (std::size_t index = 0; index < manifest.entries.size(); ++index) {
        const auto& entry = manifest.entries[index];
        if (!isSafeRelativePath(entry.path) || entry.path == manifestFileName) {
            finding("a path outside the tree, or the manifest's own");
        }
        if (index > 0 && !(manifest.entries[index - 1].path < entry.path)) {
            finding("paths out of order or listed twice");
        }
        if (manifest.find(entry.path) != &entry) {
            finding("an entry its own path does not find");
        }
        if ((entry.mode & ~07777u) != 0) {
            finding("a mode beyond the permission bits");
        }
    }
    const std::string written = writeManifest(manifest);
    const auto again = readManifest(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    const auto* reread = std::get_if<UpdateManifest>(&again);
    if (reread == nullptr || *reread != manifest) {
        finding("a manifest read does not write and read back as itself");
    }
    return 0;
}
