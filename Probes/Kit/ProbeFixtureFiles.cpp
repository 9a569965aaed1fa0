// Fixture files written atomically, failures left to the criteria that read them back.
#include "Probes/Kit/ProbeFixtureFiles.h"

#include "Platform/Storage/AtomicFile.h"

#include <exception>

namespace vorlane::probes {

void writeProbeFixture(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    try {
        platform::writeFileAtomically(file, bytes);
    } catch (const std::exception&) {
        // Told by whatever reads the file back.
    }
}

void writeProbeFixture(const std::filesystem::path& file, std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    writeProbeFixture(file, std::span<const std::uint8_t>(bytes, text.size()));
}

} // namespace vorlane::probes
