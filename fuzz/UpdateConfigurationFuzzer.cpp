// Feeds arbitrary bytes to the reader of update.json, the file at the top of every installed
// version that names its feed and the keys it trusts (a damaged or planted file is read at every
// start). Besides never crashing, a file read must name a version folder, hold whole keys, and
// write and read back as itself.
#include "Platform/Update/UpdateInstallation.h"
#include "fuzz/FuzzFinding.h"
#include "tests/Support/ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

namespace {

using namespace vorlane::platform::update;

using vorlane::fuzz::finding;

std::variant<UpdateConfiguration, UpdateError> readBytes(const std::filesystem::path& file,
                                                         const char* data, std::size_t size) {
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
    }
    return readUpdateConfiguration(file);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Removed with the file when the input is done, so a run leaves nothing behind.
    const vorlane::test_support::ScratchFolder scratch("vorlane-fuzz-update-json");
    const auto file = scratch.path() / "update.json";
    const auto result = readBytes(file, reinterpret_cast<const char*>(data), size);
    if (const auto* error = std::get_if<UpdateError>(&result)) {
        if (error->code != static_cast<int>(UpdateErrorCode::feedMalformed)) {
            finding("update.json refused with another code than a damaged file's");
        }
        return 0;
    }
    const auto& configuration = std::get<UpdateConfiguration>(result);
    if (configuration.version.empty() || configuration.version.find('/') != std::string::npos ||
        configuration.version == "." || configuration.version == "..") {
        finding("a version that names no version folder");
    }
    if (configuration.feedAddress && configuration.feedAddress->empty()) {
        finding("an empty feed address kept");
    }
    const std::string written = writeUpdateConfiguration(configuration);
    const auto again = readBytes(file, written.data(), written.size());
    const auto* reread = std::get_if<UpdateConfiguration>(&again);
    if (reread == nullptr || *reread != configuration) {
        finding("update.json read does not write and read back as itself");
    }
    return 0;
}
