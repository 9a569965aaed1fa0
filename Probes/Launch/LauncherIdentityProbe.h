// The launcher identity probe: how the bar mints and resolves a kept launcher's identity (its
// application identifier, display name and icon). It polls a real launcher source that keeps an
// installed, not running fixture application (the subject) and an application no machine has,
// times the launcher's reads against a cold index, and holds the running applications' icons
// against their installed ones. One verdict line carries every criterion's line, joined by " | ".
#pragma once

#include "Engine/Look/ImageRef.h"
#include "Engine/Resolution/SourceItem.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view launcherIdentityVariable = "VORLANE_PROBE_LAUNCHER_IDENTITY";
inline constexpr std::string_view launcherIdentityEvidenceVariable =
    "VORLANE_PROBE_LAUNCHER_IDENTITY_DIR";
// The application no machine has installed.
inline constexpr std::string_view absentApplicationID = "app.vorlane.probe.noSuchApplication";
// Each launcher read answers from what is known within this, in seconds (strictly less).
inline constexpr double launcherReadBudget = 0.005;
// The image lookups for keys that name no application.
inline constexpr int strangerKeyCount = 200;

// The launchers one poll emitted, by the application identifier their identity keeps.
using EmittedLaunchers = std::map<std::string, SourceItem>;

// "asset(name)", "systemSymbol(name)", "hostImage(token)", "file(hash)".
std::string imageRefDescription(const ImageRef& ref);

// The item's image reference: the icon's, or the system symbol "questionmark" in place of a render
// that is no icon.
ImageRef launcherImageRef(const SourceItem& item);

// A picture as the comparisons see it: its width and height in points, "(w, h)" with the decimal
// fraction, as the icon lines print a size.
std::string pointSizeText(double width, double height);

// One criterion's verdict: its tag ("ac1"), whether it held, and its readings.
struct IconCriterionReading {
    std::string tag;
    bool passed = false;
    std::string detail;

    // "<tag> <detail> OK|FAIL", as the verdict line joins the criteria.
    std::string line() const { return tag + " " + detail + (passed ? " OK" : " FAIL"); }
};

// The subject's icon: the launcher shows the host image of its own identifier and that image
// resolves. `resolvedSize` is the resolved image's size in points, none when nothing resolved.
IconCriterionReading iconCriterion(const EmittedLaunchers& items, const std::string& subject,
                                   std::optional<std::pair<double, double>> resolvedSize);
// The subject's title: present, equal to the installed name and not its bare identifier.
IconCriterionReading titleCriterion(const EmittedLaunchers& items, const std::string& subject,
                                    const std::optional<std::string>& installedName);
// The absent application: a system symbol, no resolved image, and exactly the two launchers.
IconCriterionReading absentApplicationCriterion(const EmittedLaunchers& items,
                                                bool absentImageResolved);

// The read budget's timings in seconds, and the strangers the image lookups made resolve.
struct ReadBudgetReading {
    double mint = 0;
    double name = 0;
    double absentMint = 0;
    double pixels = 0;
    double perStranger = 0;
    int strangersResolved = 0;
};
// "ac4 mint=… name=… absentMint=… pixels=… perStrangerOver200=… strangersResolved=…
// perReadBudget=0.005s OK|FAIL": every time strictly under the budget and no stranger resolved.
IconCriterionReading readBudgetCriterion(const ReadBudgetReading& reading);

// The icon agreement's counts over the running applications.
struct IconAgreementReading {
    int compared = 0;
    std::vector<std::string> differing;
    int unmeasuredUnresolvable = 0;
};
// "ac7 compared=N differing=M[ first five ids] unmeasuredUnresolvable=K OK|FAIL": passes with at
// least one compared and none differing.
IconCriterionReading iconAgreementCriterion(const IconAgreementReading& reading);

// The 128 x 128 pixel PNG of a picture drawn to fill the square, as the icon comparisons see it;
// none when it does not encode.
std::optional<std::vector<std::uint8_t>> iconPNG(const platform::Image& image);

void runLauncherIdentityProbe(const ProbeRun& run);

} // namespace vorlane::probes
