// What the caption reserve check reads of a settings page's row captions: for each caption label
// of the drawn pane (depth first, in tree order), its text, the height the pane reserved for it,
// the height of one line of its text, how many lines its text takes at the label's width, and
// the rows of the pane's picture its text inks, as plain values.
#pragma once

#include "Probes/Seam/BarReadings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::probes {

struct CaptionLabelReading {
    std::string text;
    // Points.
    double reserved = 0;
    double lineHeight = 0;
    // Offsets (points) down from the caption rectangle's top of the first inked pixel row and of
    // the end of the last; none when no row differs from the pane's background.
    std::optional<std::pair<double, double>> ink;
    std::int64_t linesAtSettledWidth = 0;
};

// The pane's caption labels as drawn; empty when the pane drew nothing.
std::vector<CaptionLabelReading> captionLabelReadings(const inspection::LentSettingsPage& page);

// The first `count` user-perceived characters of the text (the whole of a shorter one).
std::string firstCharacters(const std::string& text, std::size_t count);

} // namespace vorlane::probes
