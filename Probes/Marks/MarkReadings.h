// The readings the legibility check takes of a stage beyond one ratio per mark: how far its
// marks may be shifted against the picture, the range a mark's surround can take under its
// plate, the artwork marks beside the bare surface, and where the item views' plates landed
// among the layers of the marks they serve. Main thread only.
#pragma once

#include "Probes/Marks/MarkLegibilityStage.h"
#include "Probes/Marks/MarkMeasurement.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::probes::marks {

struct MarkDisplacement {
    std::string name;
    double floor = 0;
    MarkMeasurement atRest;
    // For each distance asked for: the lowest ratio of the four shifts by it.
    std::vector<std::pair<double, double>> lowest;
    MarkSeparation separation;
};
// One per mark of the stage, all read on one render; empty when the render fails.
std::vector<MarkDisplacement> displacements(const MarkLegibilityStage& stage,
                                            const std::vector<double>& offsets);

// One per mark whose declared ink can be read.
std::vector<SurroundBound> surroundBounds(const MarkLegibilityStage& stage);

struct ArtworkReading {
    StageMark mark;
    MarkMeasurement measurement;
    // The most common luminance of a band of bare picture beside or above the artwork.
    double beneath = 0;
};
// "artwork" over the free surface band, then "caption-artwork" over the band just below its
// caption; the render is written as "legibility-" + tag + ".png". Empty with fewer than four
// items or no render.
std::vector<ArtworkReading> artworkReadings(const MarkLegibilityStage& stage,
                                            const std::optional<std::filesystem::path>& folder,
                                            const std::string& tag);

// Every plate the items placed, and those placed over a mark already drawn.
struct PlateTally {
    int placed = 0;
    int appendedOverMark = 0;
};
PlateTally plateTally(const MarkLegibilityStage& stage);

// The plates that meet the label and icon marks, and the names of marks with a plate at or above
// their own layer (once per offending plate).
struct PlatesOverMarks {
    int meeting = 0;
    std::vector<std::string> names;
};
PlatesOverMarks platesOverMarks(const MarkLegibilityStage& stage);

} // namespace vorlane::probes::marks
