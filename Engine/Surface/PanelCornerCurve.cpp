// The panel's corner curve and its raw text.
#include "Engine/Surface/PanelCornerCurve.h"

#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Ties the curve's two cases to their texts in one table, built on first use, which writing,
// parsing and JSON reading all go through. The list of cases is kept apart from that table, so a
// new case has to be added to both.
const platform::RawTextTable<PanelCornerCurve>& table() {
    static const platform::RawTextTable<PanelCornerCurve> instance(
        "PanelCornerCurve",
        {{PanelCornerCurve::circular, "circular"}, {PanelCornerCurve::continuous, "continuous"}});
    return instance;
}

} // namespace

const std::string& toString(PanelCornerCurve value) {
    return table().toString(value);
}

std::optional<PanelCornerCurve> parsePanelCornerCurve(std::string_view text) {
    return table().parse(text);
}

const std::vector<PanelCornerCurve>& allPanelCornerCurves() {
    // Built on the first call; later calls return the same vector.
    static const std::vector<PanelCornerCurve> cases{PanelCornerCurve::circular,
                                                     PanelCornerCurve::continuous};
    return cases;
}

void fromJson(const platform::JsonReader& reader, PanelCornerCurve& out) {
    out = table().read(reader);
}

} // namespace vorlane
