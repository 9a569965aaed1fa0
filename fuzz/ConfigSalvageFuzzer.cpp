// Feeds arbitrary bytes, as a configuration file the bar refused at its start (cut short by a
// crash, damaged on disk, edited by hand), to the reader that keeps what it still holds over the
// configuration the bar runs instead. Besides never crashing, what it keeps is something: its
// count names each kind kept, and the configuration it gives writes and reads back as itself, as
// the retained version the bar makes of it is read.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/ConfigSalvage.h"
#include "Hosting/Stores/BundledPalette.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "fuzz/FuzzFinding.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <span>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const PresetEnvelope fallback = FlagshipPresets::berth();
    const auto salvage = salvageConfiguration(std::span(data, size), fallback);
    if (!salvage) {
        return 0;
    }
    if (salvage->settings + salvage->sections + salvage->sources == 0 ||
        salvage->keptText().empty()) {
        finding("a salvage that kept nothing");
    }
    const auto& envelope = salvage->envelope;
    try {
        const auto reread = PresetEnvelopeIO::importPreset(
            PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
            BundledPalette{});
        if (!(reread.snapshot == envelope.config)) {
            finding("a salvaged configuration reads back differently once written");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        finding("a salvaged configuration cannot be written and read back");
    }
    return 0;
}
