/*
 * Takes readings from a legibility stage in two ways: some are measured on the pixels of a single
 * render, others are read straight from the placed views and layers without drawing. The pixel
 * readings go through one helper that renders once and lends the frame together with the container
 * it shows, so the values in one result share a picture. What cannot be read is left out of the
 * result and not reported as an error, so callers must expect short or empty results. Ring marks
 * and drawn marks are measured differently, and the choice is made per mark.
 */
#include "Probes/Marks/MarkReadings.h"

#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"

#include <algorithm>

namespace vorlane::probes::marks {

namespace {

// The render with the container it shows lent to `read`; false without either.
bool withRender(const MarkLegibilityStage& stage,
                const std::function<void(const SampleFrame&, const platform::View&)>& read) {
    // The frame is a local lent by reference, so `read` must not keep it. When there is no frame,
    // `read` is not run at all; the callers here ignore the returned bool and rely on their result
    // staying empty.
    const std::optional<SampleFrame> frame = stage.render();
    if (!frame) {
        return false;
    }
    return stage.readContainer([&](const platform::View& container) { read(*frame, container); });
}

// The mark read on `frame`, its coverage drawn for `picture` (the render the frame was made of).
MarkMeasurement measureOn(const SampleFrame& frame, const StageMark& mark,
                          const platform::View& container, const SampleFrame& picture) {
    // `frame` and `picture` differ only for a shifted reading. A ring is described by geometry
    // alone and ignores `picture`.
    return mark.ring ? measureRing(frame, ringGeometryOf(mark, container))
                     : measure(frame, geometryOf(mark, container, picture));
}

// Layers are matched by address, not by content; an empty result means the layer is not a direct
// member of the list.
std::optional<std::size_t> indexOf(const std::vector<std::shared_ptr<platform::Layer>>& layers,
                                   const platform::Layer* layer) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].get() == layer) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<MarkDisplacement> displacements(const MarkLegibilityStage& stage,
                                            const std::vector<double>& offsets) {
    std::vector<MarkDisplacement> found;
    withRender(stage, [&](const SampleFrame& frame, const platform::View& container) {
        for (const StageMark& mark : stage.marks()) {
            MarkDisplacement displacement;
            displacement.name = mark.name;
            displacement.floor = mark.floor;
            displacement.atRest = measureOn(frame, mark, container, frame);
            for (const double d : offsets) {
                // The starting 0 is not a reading: the first ratio replaces it, since a minimum
                // taken against 0 would give 0. Ratios of 3.2, 2.9, 3.5 and 3.1 leave 2.9.
                double lowest = 0;
                bool first = true;
                for (const auto& [dx, dy] :
                     std::vector<std::pair<double, double>>{{d, 0}, {-d, 0}, {0, d}, {0, -d}}) {
                    SampleFrame shifted = frame;
                    // Only the bounds of the copy move, its pixels stay. For a mark that is not a
                    // ring, the coverage still comes from the unshifted frame, so the mark's shape
                    // and the picture under it part by d points.
                    shifted.bounds = frame.bounds.offsetBy(dx, dy);
                    const double ratio = measureOn(shifted, mark, container, frame).ratio;
                    lowest = first ? ratio : std::min(lowest, ratio);
                    first = false;
                }
                displacement.lowest.emplace_back(d, lowest);
            }
            displacement.separation = mark.ring
                                          ? separation(frame, ringGeometryOf(mark, container))
                                          : separation(frame, geometryOf(mark, container, frame));
            found.push_back(std::move(displacement));
        }
    });
    return found;
}

std::vector<SurroundBound> surroundBounds(const MarkLegibilityStage& stage) {
    std::vector<SurroundBound> bounds;
    for (const StageMark& mark : stage.marks()) {
        // A mark without a readable ink is passed over, so the result can be shorter than the
        // stage's marks and must be matched by name, not by index.
        if (const auto ink = declaredInk(mark)) {
            bounds.push_back(surroundBound(mark.name, mark.floor, *ink, solvedFill(mark)));
        }
    }
    return bounds;
}

std::vector<ArtworkReading> artworkReadings(const MarkLegibilityStage& stage,
                                            const std::optional<std::filesystem::path>& folder,
                                            const std::string& tag) {
    std::vector<ArtworkReading> readings;
    // This test comes before the render, so a stage that is too small leaves no picture in the
    // folder either.
    if (stage.items().size() < 4) {
        return readings;
    }
    withRender(stage, [&](const SampleFrame& frame, const platform::View& container) {
        if (folder) {
            // The picture is extra evidence: if encoding or writing fails, the readings are still
            // taken.
            if (const auto png = platform::pngBytes(frame.image)) {
                writeProbeEvidence(*folder, "legibility-" + tag + ".png", *png);
            }
        }
        std::vector<std::pair<std::optional<StageMark>, std::optional<platform::Rect>>> candidates;
        candidates.emplace_back(stage.artworkMark(), stage.freeSurfaceBand());
        const std::optional<StageMark> captionArtwork = stage.captionArtworkMark();
        std::optional<platform::Rect> captionBand;
        if (captionArtwork) {
            const platform::Rect m = geometryOf(*captionArtwork, container, frame).viewRect;
            // The band is 8 points high and ends 4 points short of the artwork's minY, which keeps
            // the artwork's own edge out of the samples. Artwork at x 10, y 40, 16 wide gives a
            // band from x 8 to 28 and y 28 to 36.
            captionBand =
                platform::Rect{{m.minX() - 2, m.minY() - 12}, {std::max(m.width() + 4, 1.0), 8}};
        }
        candidates.emplace_back(captionArtwork, captionBand);
        for (const auto& [mark, band] : candidates) {
            if (!mark || !band) {
                continue;
            }
            const std::vector<double> samples = bandSamples(frame, *band);
            // Without samples there is no most common luminance, so the artwork is dropped. The
            // result holds zero to two readings, and the mark in each tells which one it is.
            if (samples.empty()) {
                continue;
            }
            readings.push_back(
                {*mark, measureOn(frame, *mark, container, frame), modalLuminance(samples)});
        }
    });
    return readings;
}

PlateTally plateTally(const MarkLegibilityStage& stage) {
    PlateTally tally;
    for (const auto& item : stage.items()) {
        for (const auto& placed : inspection::layersOf(item->view()).legibilityFillPlates) {
            ++tally.placed;
            // A plate placed before its mark was drawn counts as placed only.
            if (placed.markWasDrawn && !placed.landedBelowMark) {
                ++tally.appendedOverMark;
            }
        }
    }
    return tally;
}

PlatesOverMarks platesOverMarks(const MarkLegibilityStage& stage) {
    PlatesOverMarks found;
    for (const StageMark& mark : stage.marks()) {
        // Rings and captions are left out; the other marks are compared with the plates of their
        // owner.
        if (mark.ring || mark.caption) {
            continue;
        }
        const platform::View* host = mark.view->superview();
        if (!host || host->layer()->sublayers().empty()) {
            continue;
        }
        const auto& sublayers = host->layer()->sublayers();
        const auto markIndex = indexOf(sublayers, mark.view->layer().get());
        // Stacking can only be judged among siblings, so a mark whose layer is not directly in the
        // host's list is skipped.
        if (!markIndex) {
            continue;
        }
        for (const auto& placed : inspection::layersOf(mark.owner->view()).legibilityFillPlates) {
            if (!placed.plate || !placed.plate->model().frame.intersects(mark.view->frame())) {
                continue;
            }
            ++found.meeting;
            const auto plateIndex = indexOf(sublayers, placed.plate.get());
            // Later sublayers draw over earlier ones. With the mark at index 3, a plate at 1 is
            // fine and one at 4 is named. A plate absent from this list is named too, since it
            // cannot be shown to lie below the mark.
            if (!plateIndex || *plateIndex >= *markIndex) {
                found.names.push_back(mark.name);
            }
        }
    }
    return found;
}

} // namespace vorlane::probes::marks
