// The material make-once probe: its verdict, and the five applies over a fixture bar.
#include "Probes/Panel/MaterialMakeOnceProbe.h"

#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Panel/PanelProbeFixture.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StagedSteps.h"

#include <iostream>
#include <memory>

namespace vorlane::probes {

namespace MaterialMakeOnceProbe {

Verdict verdict(const Legs& legs) {
    const std::string tag(materialMakeOnceTag);
    if (legs.a && legs.b && legs.c && legs.d) {
        return {"OK " + tag +
                    " one surface across an unchanged tick, updated on it, and rebuilt on a real "
                    "change and a realizer swap",
                0};
    }
    std::string message;
    if (!legs.a) {
        message = "leg A: an unchanged material rebuilt the surface instead of reusing it";
    } else if (!legs.b) {
        message = "leg B: the reuse tick skipped updateSurface, so the surface is frozen";
    } else if (!legs.c) {
        message = "leg C: a changed material kept the old surface installed";
    } else {
        message = "leg D: a realizer swapped under the same key kept the withdrawn one's surface";
    }
    return {"FAIL " + tag + " " + message + " (A=" + truthText(legs.a) + " B=" + truthText(legs.b) +
                " C=" + truthText(legs.c) + " D=" + truthText(legs.d) + ")",
            1};
}

std::string banner(bool storedConfiguration) {
    std::string text = "material make-once probe: driving four ticks against a live controller";
    if (!storedConfiguration) {
        text += " (no stored configuration: the fixture starts on the defaults)";
    }
    return text;
}

} // namespace MaterialMakeOnceProbe

namespace {

constexpr std::string_view makeOnceScratchName = "material-makeonce";
// The stamp on the first surface, a color no realizer draws: the unchanged tick's update must
// replace it.
constexpr platform::SRGBColor makeOnceMarker{1.0, 0.0, 1.0, 1.0};

} // namespace

void runMaterialMakeOnceProbe(const ProbeRun& run) {
    using namespace MaterialMakeOnceProbe;
    platform::assertMainThread("MaterialMakeOnceProbe.run");
    ProbeReport report(run.output);
    const std::string tag(materialMakeOnceTag);

    // The fixture runs on a private copy of the stored configuration; a launch without one runs
    // on the defaults, but a file that is there and cannot be read is a fault of the store.
    const auto source = readPanelFixtureSource();
    if (source.unreadable) {
        report.endWith(unreadableFixtureLine(tag), 1);
        return;
    }
    std::cerr << banner(source.bytes.has_value()) << std::endl;

    const auto fixture = startPanelFixtureBar(makeOnceScratchName, source);
    const auto& bar = fixture.bar;
    if (fixture.refused) {
        report.finishUnmeasured(tag, "no private scratch folder could be made");
        return;
    }
    const auto finish = [&](const std::string& line, int status) {
        stopPanelFixtureBar(bar);
        report.endWith(line, status);
    };
    if (!bar) {
        finish("FAIL " + tag + " the fixture bar could not be built", 1);
        return;
    }

    const auto pinned = BarMaterial::material(std::string(BundledMaterialKey::solidSystem),
                                              CodableColor{0.2, 0.2, 0.2, 1.0});
    const auto changed = BarMaterial::solid(CodableColor{0.0, 0.4, 0.9, 1.0});
    const auto apply = [&bar](const std::optional<BarMaterial>& material) {
        if (material) {
            driving::pinMaterial(*bar, material);
        }
        driving::applyBarMaterial(*bar);
        return inspection::backgroundSurfaceInstance(*bar);
    };

    const auto s1 = apply(pinned);
    if (!s1) {
        finish("FAIL " + tag +
                   " the first apply installed no surface, so the pinned key resolved to the flat "
                   "fill",
               1);
        return;
    }
    staging::markInstalledSurfaceFill(*bar, makeOnceMarker);
    const auto s2 = apply(std::nullopt);
    // The first surface is frozen when it still wears the stamp after the unchanged tick; a
    // rebuild leaves the first surface to no update at all.
    const auto fill = inspection::installedSurfaceFill(*bar);
    const bool frozen = s2 != s1 || (fill && *fill == makeOnceMarker);
    const auto s3 = apply(changed);
    const auto s4 = apply(pinned);
    // The materials switched off and on again on the Extensions page: fresh realizers answer the
    // same keys, and the pinned material is still the same.
    driving::setExtensionEnabled(*bar, builtin::materials, false);
    driving::setExtensionEnabled(*bar, builtin::materials, true);
    const auto s5 = apply(std::nullopt);

    Legs legs;
    legs.a = s2 == s1;
    legs.b = !frozen;
    legs.c = s3 && s3 != s1;
    legs.d = s5 && s5 != s4;
    report.criterion("leg-a-an-unchanged-material-reuses-the-surface", legs.a);
    report.criterion("leg-b-the-unchanged-tick-updates-the-reused-surface", legs.b,
                     "frozen=" + truthText(frozen));
    report.criterion("leg-c-a-changed-material-installs-a-new-surface", legs.c);
    report.criterion("leg-d-a-swapped-realizer-installs-a-new-surface", legs.d);
    const auto outcome = verdict(legs);
    finish(outcome.line, outcome.status);
}

} // namespace vorlane::probes
