// What a damaged configuration file still holds: every setting, section and item source of it
// that the import accepts, laid over the configuration the bar would run without the file.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vorlane {

struct ConfigSalvage {
    // The fallback with everything kept of the file laid over it; its lockfile pins every
    // built-in extension.
    PresetEnvelope envelope;
    // The file's values kept: the bar's look, one per member it reads (one it does not know is
    // no value kept), and the extensions' settings, one per key of their bags, whatever the key.
    std::size_t settings = 0;
    // The file's section and item source records kept.
    std::size_t sections = 0;
    std::size_t sources = 0;
    // What the file held that could not be kept, counted as the kept ones are, and whether it
    // breaks off before its end (what followed is lost, uncounted).
    std::size_t lostSettings = 0;
    std::size_t lostSections = 0;
    std::size_t lostSources = 0;
    bool brokenOff = false;

    // "36 settings, 5 sections, 1 item source": each kind that kept something.
    std::string keptText() const;
    // "2 settings, and what followed where the file breaks off": what could not be kept; empty
    // when nothing the file held was lost.
    std::string lostText() const;
};

// The file's bytes read as far as they parse (a file cut short keeps what lies before the cut),
// then each part of its configuration tried over `fallback` and kept when the import against
// the built-in extensions still accepts the whole: the look member by member, the strategies'
// and extensions' settings key by key, the sections and the item sources record by record. A
// section list that lost records takes the fallback's sections it no longer names, so every
// region still has a place; a strategy of another identifier than the fallback's is left out,
// so its settings never land in another extension's bag. Nothing when nothing was kept, for a
// file of another format version, and for a file that parses whole and is refused for a
// reason other than its shape (a version or an extension it names), which is no damage.
std::optional<ConfigSalvage> salvageConfiguration(std::span<const std::uint8_t> bytes,
                                                  const PresetEnvelope& fallback);

} // namespace vorlane
