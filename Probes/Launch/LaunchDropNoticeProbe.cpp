// The launch drop notice probe.
#include "Probes/Launch/LaunchDropNoticeProbe.h"

#include "Engine/Configuration/PresetFileKind.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StoreDriving.h"
#include "Probes/Stores/StoreProbeBar.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <exception>
#include <filesystem>

namespace vorlane::probes {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Launches a bar four times over preset files in one isolated store folder and folds the drop
// warnings of each launch into a single OK or FAIL line. launchOnce covers the launches that need
// only their warnings, while the third is written out in the coroutine because its bar must stay
// up to be asked again and saved. The launches share the store's override URL, so each file is set
// there before its bar starts, and the overrides are cleared once the last launch is over. The
// launches run strictly in turn, as the fourth reads what the third saved.
constexpr platform::Duration launchSettle = 500ms;

// A bar without a launch load reads the same as one whose load dropped nothing: both give an empty
// list.
std::vector<PresetWarning> dropWarningsOf(const BarController& bar) {
    const auto load = inspection::launchLoad(bar);
    return load ? load->dropWarnings : std::vector<PresetWarning>{};
}

std::vector<std::string> noticeTitles(const std::vector<PresetWarning>& warnings) {
    StatusMenuNoticeFacts facts;
    facts.dropWarnings = warnings;
    // Forced on here, so the titles depend on the warnings alone and not on how the setting is
    // stored.
    facts.reportDroppedSettingEnabled = true;
    std::vector<std::string> titles;
    for (const auto& notice : StatusMenuNoticeText::notices(facts)) {
        titles.push_back(notice.title);
    }
    return titles;
}

// Each call hands over new in-memory defaults, so nothing one launch left in its defaults reaches
// the next; the configuration file is what carries over.
std::shared_ptr<BarController> startBar(const ProbeRun& probe) {
    return startBarOverPointedStores(probe, "launchdrop",
                                     std::make_shared<platform::InMemoryUserDefaults>());
}

// One launch over the file: written first (or removed, without bytes) when asked, then a bar
// started over it for 500 ms; its drop warnings, none when no bar could be built.
platform::Task<std::optional<std::vector<PresetWarning>>>
launchOnce(ProbeRun probe, std::optional<std::vector<std::uint8_t>> bytes, fs::path file,
           bool writeFirst) {
    // With writeFirst false the file stays as the bar before it saved it, and bytes is not looked
    // at; the relaunch depends on this.
    if (writeFirst) {
        if (bytes) {
            (void)ConfigStore::write(*bytes, file);
        } else {
            // The error-code overload does not throw, and a file that was already absent is the
            // state wanted here anyway.
            std::error_code ignored;
            fs::remove(file, ignored);
        }
    }
    // Must come before the bar is started, since the launch load happens over the file the
    // override names at that moment.
    ConfigStore::setTestOverrideURL(file);
    const auto bar = startBar(probe);
    if (!bar) {
        // Kept apart from an empty list: the checks ask for a value that is also empty, so a bar
        // that was not built fails them.
        co_return std::nullopt;
    }
    co_await probePause(*probe.executor, launchSettle);
    // Taken out of the bar before it is stopped.
    auto warnings = dropWarningsOf(*bar);
    driving::stopBar(*bar);
    co_return warnings;
}

platform::Task<void> driveLaunchDropNotice(ProbeRun probe) {
    ProbeReport report(probe.output);
    // Read before the stores are redirected; after that the URL no longer names the developer's
    // own file.
    const auto source = ConfigStore::read(ConfigStore::url());
    if (!source) {
        report.endWith("FAIL LAUNCH-DROP-NOTICE the developer's config.vorlanepreset could not be "
                       "read as the fixture source",
                       1);
        co_return;
    }
    const auto fixture = droppedFixture(*source);
    if (!fixture) {
        report.endWith("FAIL LAUNCH-DROP-NOTICE the fixture's chrome dict could not be parsed to "
                       "derive the dropped case",
                       1);
        co_return;
    }
    // Every store of the run points into this folder, and back to what it was at the end.
    const fs::path root = isolateNamedProbeStores("launchdrop");
    if (root.empty()) {
        co_return;
    }
    // No bytes together with writeFirst removes the file, so this bar starts with no stored
    // configuration at all.
    const auto fresh = co_await launchOnce(probe, std::nullopt, root / "fresh.vorlanepreset", true);
    const auto clean = co_await launchOnce(probe, *source, root / "clean.vorlanepreset", true);

    const fs::path dropped = root / "dropped.vorlanepreset";
    const std::vector<std::uint8_t> fixtureBytes(fixture->text.begin(), fixture->text.end());
    (void)ConfigStore::write(fixtureBytes, dropped);
    ConfigStore::setTestOverrideURL(dropped);
    std::vector<std::string> titles;
    bool bothNamed = false;
    bool staysOnReopen = false;
    bool survivesSettingChange = false;
    // If no bar can be built, the three flags stay false and the titles stay empty, which is
    // enough to fail the run.
    if (const auto bar = startBar(probe)) {
        co_await probePause(*probe.executor, launchSettle);
        const auto first = dropWarningsOf(*bar);
        titles = noticeTitles(first);
        bothNamed = namesBothRoundness(titles);
        // The warnings are read and worded a second time from the same running bar, so a reading
        // that used them up would show here.
        staysOnReopen = noticeTitles(dropWarningsOf(*bar)) == titles;
        // Does two jobs: the warnings held by the running bar must equal the first reading
        // afterwards, and the file it writes is the input of the relaunch below.
        driving::saveConfigurationNow(*bar);
        survivesSettingChange = dropWarningsOf(*bar) == first;
        driving::stopBar(*bar);
    }
    // Neither writes nor removes anything first, so this launch loads the dropped file as the save
    // above left it.
    const auto relaunch = co_await launchOnce(probe, std::nullopt, dropped, false);
    const bool relaunchWarningsEmpty = relaunch && relaunch->empty();
    clearProbeStoreOverrides();

    const bool freshClean = fresh && fresh->empty();
    const bool cleanClean = clean && clean->empty();
    const bool passed = freshClean && cleanClean && bothNamed && staysOnReopen &&
                        survivesSettingChange && relaunchWarningsEmpty;
    const std::string detail =
        "fresh=" + truthText(freshClean) + " clean=" + truthText(cleanClean) +
        " bothNamed=" + truthText(bothNamed) + " titles=" + quotedTexts(titles) +
        " staysOnReopen=" + truthText(staysOnReopen) +
        " survivesSettingChange=" + truthText(survivesSettingChange) +
        " relaunchWarningsEmpty=" + truthText(relaunchWarningsEmpty) +
        " droppedFixtureFormatVersion=1 (diverges from real config's formatVersion=" +
        std::to_string(fixture->sourceFormatVersion) + ", the field under test)";
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(launchDropNoticeTag) + " " +
                       detail,
                   passed ? 0 : 1);
}

} // namespace

// Works on a parsed copy of the source and edits it in place through the iterators it found. A
// source with format version 3, for example, gives a text that says 1 and a sourceFormatVersion of
// 3.
std::optional<DroppedFixture> droppedFixture(std::span<const std::uint8_t> source) {
    std::vector<std::uint8_t> bytes(source.begin(), source.end());
    if (sniffPresetFileKind(source) == PresetFileKind::package) {
        try {
            bytes = PresetPackage::configBytes(source);
        } catch (const std::exception&) {
            // The bytes as they are, which the parse below then refuses.
        }
    }
    try {
        auto document = nlohmann::json::parse(bytes.begin(), bytes.end());
        if (!document.is_object() || document.empty()) {
            return std::nullopt;
        }
        // The version has to be a JSON integer: a 2.0 or a "2" is refused like a missing key.
        const auto version = document.find("formatVersion");
        const auto config = document.find("config");
        if (version == document.end() || !version->is_number_integer() ||
            config == document.end() || !config->is_object() || config->empty()) {
            return std::nullopt;
        }
        const auto chrome = config->find("chrome");
        if (chrome == config->end() || !chrome->is_object()) {
            return std::nullopt;
        }
        DroppedFixture fixture;
        // Must be read before the document's version is overwritten below, because the iterator
        // points into that same document and would then yield 1.
        fixture.sourceFormatVersion = version->get<std::int64_t>();
        chrome->erase("cornerRoundness");
        chrome->erase("itemCornerRoundness");
        (*chrome)["cornerRadius"] = 12;
        (*chrome)["itemCornerRadius"] = 6;
        document["formatVersion"] = 1;
        fixture.text = document.dump();
        return fixture;
    } catch (const std::exception&) {
        // Malformed JSON ends here, so the caller gets one kind of failure for every unusable
        // source.
        return std::nullopt;
    }
}

bool namesBothRoundness(const std::vector<std::string>& titles) {
    // The size test comes first and guards the two index accesses. Each label may stand anywhere
    // in its title, but the order counts: the item title first would fail.
    return titles.size() == 2 &&
           titles[0].find(BundledChromeStrategyExtension::cornerRoundnessConfigLabel) !=
               std::string::npos &&
           titles[1].find(BundledChromeStrategyExtension::itemCornerRoundnessConfigLabel) !=
               std::string::npos;
}

void runLaunchDropNoticeProbe(const ProbeRun& probe) {
    // The coroutine takes the probe by value, so its frame keeps a copy after the caller's
    // reference is gone. The task is detached, and its outcome is seen only through the report.
    platform::spawn(*probe.executor, &driveLaunchDropNotice, probe).detach();
}

} // namespace vorlane::probes
