// The placement schema authority probe.
#include "Probes/Launch/PlacementSchemaAuthorityProbe.h"

#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/UI/PngEncoding.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbeFixtureFiles.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeScratch.h"
#include "Probes/Kit/StoredLayoutValues.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StoreDriving.h"
#include "Probes/Stores/StoreProbeBar.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include <sys/stat.h>

namespace vorlane::probes {

namespace PlacementSchemaAuthority {

namespace {

// The placement schema version this build writes.
constexpr std::int64_t targetVersion = 1;
constexpr std::string_view versionKey = "placementSchemaVersion";
constexpr std::string_view orderKey = "sectionOrder";
// The order a fixture gains when its source holds none: the windows, then the launchers.
constexpr std::string_view insertedOrder = R"(["primary","launchers"])";

} // namespace

std::optional<Stored> storedOf(std::span<const std::uint8_t> bytes) {
    const auto values = storedLayoutValues(bytes);
    if (!values) {
        return std::nullopt;
    }
    return Stored{storedPlacementSchemaVersion(bytes), values->contains(std::string(orderKey))};
}

bool orderExpectedAfterLaunch(const Stored& source) {
    const std::int64_t version = source.version.value_or(0);
    if (version < targetVersion) {
        return true;
    }
    if (version > targetVersion) {
        return false;
    }
    return source.orderPresent;
}

std::string orderExpectationWord(const Stored& source) {
    if (orderExpectedAfterLaunch(source)) {
        return source.orderPresent ? "kept" : "seeded";
    }
    return source.orderPresent ? "dropped" : "absent";
}

const std::vector<FixtureLeg>& fixtureLegs() {
    static const std::vector<FixtureLeg> legs{
        {"marker2", 2}, {"marker1", 1}, {"markerless", std::nullopt}};
    return legs;
}

std::optional<std::vector<std::uint8_t>> fixtureConfiguration(std::span<const std::uint8_t> source,
                                                              const FixtureLeg& leg) {
    return rewritingLayoutValues(source, [&leg](nlohmann::json& values) {
        if (leg.version) {
            values[std::string(versionKey)] = {{"int", {{"_0", *leg.version}}}};
        } else {
            values.erase(std::string(versionKey));
        }
        if (!values.contains(std::string(orderKey))) {
            values[std::string(orderKey)] = {{"string", {{"_0", std::string(insertedOrder)}}}};
        }
    });
}

void judgeLeg(std::map<std::string, bool>& results, const std::string& name, const Stored& source,
              const std::optional<Stored>& saved) {
    results[name + "_landed_at_target"] = saved && saved->version == targetVersion;
    results[name + "_order_" + orderExpectationWord(source)] =
        saved && saved->orderPresent == orderExpectedAfterLaunch(source);
}

std::string resultsText(const std::map<std::string, bool>& results) {
    std::string text = "[";
    for (const auto& [key, value] : results) {
        text += (text.size() > 1 ? ", " : "") + std::string("(key: \"") + key +
                "\", value: " + (value ? "true" : "false") + ")";
    }
    return text + "]";
}

} // namespace PlacementSchemaAuthority

namespace {

namespace fs = std::filesystem;
using namespace PlacementSchemaAuthority;
using Bytes = std::vector<std::uint8_t>;

constexpr auto launchWait = std::chrono::milliseconds(700);
constexpr auto persistWait = std::chrono::milliseconds(300);

std::optional<Bytes> readFileBytes(const fs::path& file) {
    try {
        return platform::readFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The file's device, inode and change time: a save lands as a new file renamed over the old
// one. The inode alone cannot tell: ext4 hands a freed inode to the next file made in the folder,
// so a bar that saves twice can end on the number the probe's own copy had.
using FileIdentity = std::optional<std::array<std::int64_t, 4>>;

FileIdentity fileIdentity(const fs::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return std::array{static_cast<std::int64_t>(status.st_dev),
                      static_cast<std::int64_t>(status.st_ino),
                      static_cast<std::int64_t>(status.st_ctim.tv_sec),
                      static_cast<std::int64_t>(status.st_ctim.tv_nsec)};
}

std::string storedText(const Stored& stored) {
    return "version=" + (stored.version ? std::to_string(*stored.version) : std::string("none")) +
           " order=" + (stored.orderPresent ? "present" : "absent");
}

// The scratch folder and the redirections it replaced, which go back (in a probe launch they
// name the launch root's copies, never none).
struct PlacementScratch {
    fs::path folder;
    std::optional<fs::path> previousConfiguration;
    std::optional<fs::path> previousBarState;

    void cleanUp() const {
        ConfigStore::setTestOverrideURL(previousConfiguration);
        BarStateStore::setTestOverrideURL(previousBarState);
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

struct Leg {
    std::string name;
    Bytes configuration;
    bool snapshot = false;
};

// The leg's copies written where the stores now point; the configuration file's identity as
// written, none when it could not be written.
FileIdentity pointStoresAtLeg(const Leg& leg, const std::optional<Bytes>& state,
                              const fs::path& scratch, ProbeReport& report) {
    const fs::path configPath = scratch / (leg.name + ".vorlanepreset");
    if (!ConfigStore::write(leg.configuration, configPath)) {
        report.fact("PLACEMENT-SCHEMA-AUTHORITY " + leg.name +
                    ": its configuration could not be written");
        return std::nullopt;
    }
    ConfigStore::setTestOverrideURL(configPath);
    const fs::path statePath = scratch / (leg.name + "-state.json");
    if (state) {
        writeProbeFixture(statePath, *state);
    }
    BarStateStore::setTestOverrideURL(statePath);
    return fileIdentity(configPath);
}

void writeSnapshot(const BarController& bar, const Leg& leg, const fs::path& output,
                   ProbeReport& report) {
    const auto picture = inspection::panelPicture(bar);
    if (!picture) {
        return;
    }
    const auto png = platform::pngBytes(*picture);
    if (!png) {
        return;
    }
    if (const auto image = writeProbeEvidence(output, leg.name + ".png", *png)) {
        report.fact("PLACEMENT-SCHEMA-AUTHORITY image=" + image->string());
    }
}

// What the stopped bar left in the store, copied to the output folder; none unless the bar
// wrote the file again (a new file renamed over the copy) and it reads.
std::optional<Stored> readBack(const Leg& leg, const FileIdentity& written, const fs::path& scratch,
                               const fs::path& output, ProbeReport& report) {
    const fs::path configPath = scratch / (leg.name + ".vorlanepreset");
    const auto now = fileIdentity(configPath);
    const bool rewritten = written && now && *written != *now;
    const auto saved = readFileBytes(configPath);
    if (saved) {
        if (const auto copy = writeProbeEvidence(output, leg.name + ".bin", *saved)) {
            report.fact("PLACEMENT-SCHEMA-AUTHORITY copy=" + copy->string());
        }
    }
    if (!rewritten) {
        report.fact("PLACEMENT-SCHEMA-AUTHORITY " + leg.name +
                    ": the bar never wrote its configuration again");
        return std::nullopt;
    }
    if (!saved) {
        report.fact("PLACEMENT-SCHEMA-AUTHORITY " + leg.name +
                    ": the saved configuration could not be read");
        return std::nullopt;
    }
    const auto stored = storedOf(*saved);
    if (!stored) {
        report.fact("PLACEMENT-SCHEMA-AUTHORITY " + leg.name + " saved without layout values");
        return std::nullopt;
    }
    report.fact("PLACEMENT-SCHEMA-AUTHORITY " + leg.name + " saved " + storedText(*stored));
    return stored;
}

// One launch over a copy of the configuration (and of the bar state, when there is one): the bar
// starts, saves its configuration and stops, and what the store holds then is read back.
platform::Task<std::optional<Stored>> launchAndReadBack(ProbeRun probe, Leg leg,
                                                        std::optional<Bytes> state,
                                                        fs::path scratch, fs::path output,
                                                        ProbeReport* report) {
    const FileIdentity written = pointStoresAtLeg(leg, state, scratch, *report);
    if (!written) {
        co_return std::nullopt;
    }
    std::shared_ptr<BarController> bar = startBarOverPointedStores(
        probe, "placement-" + leg.name, std::make_shared<platform::InMemoryUserDefaults>());
    if (!bar) {
        report->fact("PLACEMENT-SCHEMA-AUTHORITY " + leg.name + ": no bar could be started");
        co_return std::nullopt;
    }
    co_await probePause(*probe.executor, launchWait);
    driving::saveConfigurationNow(*bar);
    co_await probePause(*probe.executor, persistWait);
    if (leg.snapshot) {
        writeSnapshot(*bar, leg, output, *report);
    }
    driving::stopBar(*bar);
    co_return readBack(leg, written, scratch, output, *report);
}

std::string verdictLine(bool passed, const std::map<std::string, bool>& results) {
    return std::string(passed ? "OK " : "FAIL ") + std::string(placementSchemaAuthorityTag) + " " +
           resultsText(results);
}

platform::Task<void> drivePlacementSchemaAuthority(ProbeRun probe) {
    platform::assertMainThread("PlacementSchemaAuthorityProbe.run");
    ProbeReport report(probe.output);
    const std::string tag(placementSchemaAuthorityTag);
    // The launch root's copy of the user's configuration (the user's own file is never read
    // here), else the shipped one.
    const auto source = storeProbeSourceConfiguration();
    std::optional<Stored> sourceStored;
    if (source) {
        sourceStored = storedOf(*source);
    }
    if (!sourceStored) {
        report.failEarly(tag, "the developer's config.vorlanepreset could not be read as the "
                              "fixture source");
        co_return;
    }
    report.precondition("source-read", storedText(*sourceStored));
    const auto output = probeEvidenceFolder(probe.launch, placementSchemaAuthorityOutputVariable,
                                            "vorlane-probe-placement-authority-output-");
    if (!output.folder) {
        report.finishUnmeasured(tag, output.missingReason());
        co_return;
    }
    auto made = makeProbeScratch("vorlane-probe-placement-authority-");
    if (!made.folder) {
        report.finishUnmeasured(tag, made.failure);
        co_return;
    }
    const PlacementScratch scratch{*made.folder, ConfigStore::testOverrideURL(),
                                   BarStateStore::testOverrideURL()};
    // Without a readable bar-state file the legs run without one.
    const auto state = readBarStateBytes(BarStateStore::url());

    std::map<std::string, bool> results;
    // Each leg is named before it is awaited: a temporary in the awaited call is not safe here.
    const Leg realLeg{"real", *source, false};
    const auto real =
        co_await launchAndReadBack(probe, realLeg, state, scratch.folder, *output.folder, &report);
    judgeLeg(results, "real", *sourceStored, real);
    for (const auto& fixture : fixtureLegs()) {
        const auto bytes = fixtureConfiguration(*source, fixture);
        std::optional<Stored> derived;
        if (bytes) {
            derived = storedOf(*bytes);
        }
        if (!derived) {
            results[fixture.name + "_fixture"] = false;
            continue;
        }
        report.precondition("fixture-derived", fixture.name + " " + storedText(*derived));
        const Leg leg{fixture.name, *bytes, fixture.name == "marker2"};
        const auto saved =
            co_await launchAndReadBack(probe, leg, state, scratch.folder, *output.folder, &report);
        judgeLeg(results, fixture.name, *derived, saved);
    }
    scratch.cleanUp();
    const bool passed =
        std::ranges::all_of(results, [](const auto& entry) { return entry.second; });
    report.endWith(verdictLine(passed, results), passed ? 0 : 1);
}

} // namespace

void runPlacementSchemaAuthorityProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &drivePlacementSchemaAuthority, run).detach();
}

} // namespace vorlane::probes
