/*
 * Finds the settings page that declares a given row, and draws a page with chosen values to read
 * its label texts back. The drawing goes through readProbeSettingsPage, whose reading callback
 * fills the result while the page is lent, labels first and the optional picture after them.
 */
#include "Probes/Settings/RenderedPageLabels.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/BarMedia/BackgroundKindGalleryProbe.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Support/SettingsPageLabelTexts.h"

#include <algorithm>

namespace vorlane::probes {

namespace {

constexpr int labelsPageWidth = 700;
constexpr int labelsRowHeight = 150;
constexpr int labelsMinimumPageHeight = 700;

} // namespace

std::optional<ProbeDestinationOutline>
pageDeclaringRowLabelled(const std::vector<ProbeDestinationOutline>& pages,
                         std::string_view label) {
    for (const auto& page : pages) {
        if (pageDeclaresRowLabelled(page.sections, label)) {
            // The outline is returned as a copy, so it does not depend on `pages` staying alive.
            return page;
        }
    }
    return std::nullopt;
}

RenderedPageLabels renderPageLabels(const ProbeDestinationOutline& page,
                                    const std::map<std::string, std::string>& values,
                                    const std::optional<std::filesystem::path>& folder,
                                    const std::string& fileName) {
    platform::assertMainThread("renderPageLabels");
    // Rows are counted over all sections because the height is set from the total: four rows ask
    // for 600 points and get the 700 minimum, five rows get 750.
    std::size_t rows = 0;
    for (const auto& section : page.sections) {
        rows += section.rows.size();
    }
    RenderedPageLabels rendered;
    readProbeSettingsPage(
        page.title, page.sections,
        [values](const std::string& key) -> std::optional<std::string> {
            const auto found = values.find(key);
            return found == values.end() ? std::nullopt : std::optional(found->second);
        },
        labelsPageWidth,
        std::max(static_cast<int>(rows) * labelsRowHeight, labelsMinimumPageHeight), false,
        [&](const inspection::LentSettingsPage& lent) {
            rendered.rendered = true;
            rendered.labels = SettingsWindowProbeReadings::allLabelTexts(lent.paneView());
            // Without a folder no picture was asked for, so `image` and `imageFailure` both stay
            // empty.
            if (!folder) {
                return;
            }
            const auto png = lent.picturePNG();
            if (!png) {
                rendered.imageFailure = "the page drew no picture";
                return;
            }
            rendered.image = writeProbeEvidence(*folder, fileName, *png);
            if (!rendered.image) {
                rendered.imageFailure = "the file could not be written in " + folder->string();
            }
        });
    return rendered;
}

} // namespace vorlane::probes
