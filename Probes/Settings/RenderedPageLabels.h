// What the settings checks of the Background page share: the page found by a row it declares,
// and the page drawn through the settings window's own page builder with given values (every
// other setting at its declared default), read back by the texts of its label fields, hidden
// ones included, with an optional picture of it.
#pragma once

#include "Engine/Configuration/SettingsSection.h"
#include "Probes/Kit/InertProbeBar.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The first destination, in order, with a row of any kind, in any of its sections, labelled
// exactly `label`.
std::optional<ProbeDestinationOutline>
pageDeclaringRowLabelled(const std::vector<ProbeDestinationOutline>& pages, std::string_view label);

struct RenderedPageLabels {
    // Whether the page builder drew the page at all; the labels are empty otherwise.
    bool rendered = false;
    std::set<std::string> labels;
    // The picture's file, only when it was written.
    std::optional<std::filesystem::path> image;
    // Why a picture asked for was not written.
    std::optional<std::string> imageFailure;
};

// The page drawn with `values` by key, 700 points wide and 150 points a row high (700 at
// least). With a folder, its picture goes there as `fileName`; a picture that fails leaves the
// labels read as they were.
RenderedPageLabels renderPageLabels(const ProbeDestinationOutline& page,
                                    const std::map<std::string, std::string>& values,
                                    const std::optional<std::filesystem::path>& folder,
                                    const std::string& fileName);

} // namespace vorlane::probes
