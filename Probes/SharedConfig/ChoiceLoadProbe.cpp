// The choice load check.
#include "Probes/SharedConfig/ChoiceLoadProbe.h"
#include "Probes/SharedConfig/ImportReviewMeasures.h"

#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/SharedConfig/SharedConfigFixture.h"
#include "Probes/SharedConfig/SharedConfigLoadText.h"
#include "Probes/SharedConfig/SharedConfigProbeKit.h"

#include <algorithm>
#include <chrono>
#include <set>

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr std::string_view choiceLoadTag = "CHOICE-LOAD";
constexpr std::string_view choiceLoadName = "choice-load";
// The settings writes and the loads reach the live configuration on later turns of the loop.
constexpr auto choiceLoadWait = 900ms;

using Members = std::map<std::string, nlohmann::json>;

// One field the check moved away from the file.
struct Moved {
    // The field with the choice members from the file that it writes, as fieldsBindingChoices
    // gathered them.
    ChoiceField field;
    // Only the members whose live case really came to differ, which can be fewer than
    // field.members.
    std::vector<std::string> members;
    std::string held;
    // The option value that made the case differ. It is written a second time before the narrowed
    // load, so it has to stay the raw option value and not a display text.
    std::string to;
};

Members liveChromeOf(const BarController& bar) {
    const auto envelope = inspection::liveConfiguration(bar);
    if (!envelope) {
        return {};
    }
    try {
        return chromeMembersOf(
            PresetEnvelopeIO::exportPreset(envelope->config, envelope->lockfile, envelope->meta));
    } catch (const std::exception&) {
        return {};
    }
}

std::string caseOrNone(const Members& members, const std::string& member) {
    const auto found = members.find(member);
    return found == members.end() ? std::string("<none>") : caseTextOf(found->second);
}

// The option values of every picker on the destinations, by the field it writes; a later picker
// of the same field replaces an earlier one's list.
std::map<std::pair<std::string, std::string>, std::vector<std::string>>
pickerOptionsByField(const std::vector<SettingsRenderedDestination>& destinations) {
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> options;
    for (const auto& destination : destinations) {
        for (const auto& owned : destination.sections) {
            for (const auto& row : owned.section.rows) {
                const auto* picker = row.control<SettingsPicker>();
                if (picker == nullptr) {
                    continue;
                }
                std::vector<std::string> values;
                for (const auto& option : picker->options) {
                    values.push_back(option.value);
                }
                // The key is the owner the binding resolves to when given the section's extension,
                // not simply that extension. The look-up in driveChoiceLoad uses a SettingsField's
                // extension and key, so both sides have to name the field the same way.
                options[{picker->binding.owner(owned.extensionID), picker->binding.key}] =
                    std::move(values);
            }
        }
    }
    return options;
}

// Only a completed import counts. A load that was stopped, kept nothing or could not be read is
// not applied, even though it is no refusal either.
bool applied(const PresetActionResult& result) {
    return std::holds_alternative<PresetImported>(result);
}

// The review's parts here, in the catalog's terms, but `leaving`.
driving::ConfigurationPartChoice keepingEveryPartBut(std::vector<SharedConfigPart> parts,
                                                     std::optional<std::string> leaving) {
    // The chooser owns its copies of the parts and of the id, so it does not depend on the
    // caller's locals when the load calls it.
    return [parts = std::move(parts), leaving = std::move(leaving)](
               const SharedConfigImportReview& review) -> std::optional<SharedConfigPartSelection> {
        std::set<std::string> keeping;
        for (const auto& row : review.rows()) {
            // An empty `leaving` equals no row id, so every part that is here is kept. With rows
            // a, b and c, where c is not here, leaving out b keeps only a, and leaving out nothing
            // keeps a and b.
            if (row.isHere && row.id != leaving) {
                keeping.insert(row.id);
            }
        }
        return SharedConfigPartSelection(parts, keeping);
    };
}

// Undoes the scratch defaults and the store overrides first and finishes the report last. It does
// not end the calling coroutine, so each caller has to follow it with co_return.
void endWithoutMeasuring(ProbeReport& report, const SharedConfigScratch& scratch,
                         const std::string& reason) {
    removeScratchDefaults(scratch);
    clearProbeStoreOverrides();
    report.finishUnmeasured(choiceLoadTag, reason);
}

// The run is taken by value because the coroutine frame needs its own copy across the pauses. The
// steps build on each other: save the file, move the recipient away from it, load it whole, move
// again, then load it with one part left out. Each load is judged against the choices read from
// the file at the start.
platform::Task<void> driveChoiceLoad(ProbeRun probe) {
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const auto scratch = openSharedConfigScratch("choiceload");
    // An empty folder means that no scratch store exists, so this exit finishes the report
    // directly instead of going through endWithoutMeasuring.
    if (scratch.folder.empty()) {
        report.finishUnmeasured(choiceLoadTag, "no scratch store could be made");
        co_return;
    }
    // This has to come before the next check, which dereferences the optional.
    if (!scratch.developerConfiguration) {
        report.unmeasured(choiceLoadName, "the launch holds no configuration to share");
        endWithoutMeasuring(report, scratch, "the launch holds no configuration to share");
        co_return;
    }
    if (!holdsChromeValue(*scratch.developerConfiguration)) {
        report.unmeasured(choiceLoadName, "the launch's configuration holds no chrome value");
        endWithoutMeasuring(report, scratch, "the launch's configuration holds no chrome value");
        co_return;
    }
    report.precondition("the-developers-configuration-was-read",
                        "bytes=" + std::to_string(scratch.developerConfiguration->size()));

    auto fixture = buildSharedConfigFixture(ProbeBarStage::program(), "probe.space.choiceload");
    if (!fixture.bar) {
        endWithoutMeasuring(report, scratch, "the probe's bar could not be built");
        co_return;
    }
    const auto bar = fixture.bar;
    const auto modals = fixture.modals;
    driving::startBar(*bar);
    co_await probePause(executor, choiceLoadWait);
    report.precondition("the-fixture-bar-started");

    // One catalog reading, taken once the bar has started, serves the save, both loads and the
    // search for a part to leave out, so part ids and fields mean the same thing throughout.
    const auto parts = SharedConfigPartCatalog::parts(inspection::settingsDestinations(*bar));
    report.fact("PARTS: " + std::to_string(parts.size()) + " offered");

    // The recipient's own configuration, saved through the one save control.
    const fs::path shared = scratch.folder / "shared.vorlanepreset";
    // The file is written before any setting is moved, so it holds the configuration the bar
    // started with. That makes it the fixed reference for all later comparisons.
    const bool saved = driving::saveConfigurationFile(
        *bar, shared, SharedConfigPartSelection::everything(parts), SharedConfigText::ownWords());
    report.criterion("a-file-is-written-through-the-one-save-control", saved);

    std::vector<std::uint8_t> fileBytes;
    try {
        // An absent file and a failed read both end as empty bytes, so the trouble shows up in the
        // criteria below and does not escape as an exception.
        fileBytes = platform::readFile(shared).value_or(std::vector<std::uint8_t>{});
    } catch (const std::exception&) {
        fileBytes.clear();
    }
    const auto fileMembers = chromeMembersOf(fileBytes);
    Members choices;
    for (const auto& [name, value] : fileMembers) {
        // A member counts as a choice when its encoded value is a JSON object. Plain numbers,
        // strings and booleans are left out, though they still count in the total reported below.
        if (value.is_object()) {
            choices.emplace(name, value);
        }
    }
    std::vector<std::string> choiceNames;
    for (const auto& [name, value] : choices) {
        choiceNames.push_back(name);
    }
    report.fact("CHOICES THE FILE CARRIES " + std::to_string(choices.size()) + " of " +
                std::to_string(fileMembers.size()) +
                " chrome members: " + joinedTexts(choiceNames));
    report.criterion("the-file-carries-at-least-one-member-encoded-as-a-choice", !choices.empty(),
                     "choices=" + std::to_string(choices.size()));

    const auto options = pickerOptionsByField(inspection::settingsDestinations(*bar));
    const auto fields =
        fieldsBindingChoices(SharedConfigCarriedValues::carriedChromeKeys(), choices);

    // Each field ends in exactly one of these two lists. Later steps work on `moves` alone, while
    // `notMoved` feeds the report and the shortfall.
    std::vector<Moved> moves;
    std::vector<std::string> notMoved;
    for (const auto& field : fields) {
        const auto held = inspection::storedSetting(*bar, field.field.extensionID, field.field.key);
        const auto listed = options.find({field.field.extensionID, field.field.key});
        const std::string members = joinedTexts(field.members, "+");
        // Without a picker for the field there are no known values to try, so it is noted and
        // nothing is written.
        if (listed == options.end()) {
            notMoved.push_back(members + ": the control writing it offers no options to pick from");
            continue;
        }
        bool movedOne = false;
        // Tries the options in the picker's order until one gives a live case other than the
        // file's. Say the file carries x, the stored option is x and the picker offers x, y and z:
        // x is skipped, y is written, and once the live case reads y the move is recorded as x ->
        // y and z is never tried.
        for (const auto& option : listed->second) {
            if (held && option == *held) {
                continue;
            }
            driving::writeSetting(*bar, field.field.extensionID, field.field.key, option);
            // The write reaches the live configuration on a later turn of the loop, so reading
            // without this pause could still show the former case. Each option tried costs one
            // wait, so three tries take about 2.7 seconds.
            co_await probePause(executor, choiceLoadWait);
            // The comparison is with the file's cases and not with the former live ones, because
            // the later load only proves something where recipient and file disagree.
            const auto moved = movedMembers(field.members, choices, liveChromeOf(*bar));
            if (!moved.empty()) {
                moves.push_back({field, moved, held.value_or("<none>"), option});
                movedOne = true;
                break;
            }
        }
        if (!movedOne) {
            if (held) {
                // None of the options changed the case, so the setting held before the attempts is
                // put back.
                driving::writeSetting(*bar, field.field.extensionID, field.field.key, *held);
                co_await probePause(executor, choiceLoadWait);
            }
            notMoved.push_back(members + ": every option its control offers encodes the same case");
        }
    }

    report.fact("THE RECIPIENT MOVED:");
    std::vector<std::string> movedFlat;
    std::vector<SettingsField> movedFields;
    for (const auto& move : moves) {
        std::string cases;
        for (const auto& member : move.members) {
            // Shows the case the file carries for the member, which is the case the whole load
            // must bring back.
            cases += (cases.empty() ? "" : " ") + member + "=" + caseOrNone(choices, member);
            movedFlat.push_back(member);
        }
        // Collected for partLeftOut, which needs the fields and not the members they write.
        movedFields.push_back(move.field.field);
        report.fact("  " + joinedTexts(move.members, "+") + " via " + fieldText(move.field.field) +
                    ": " + move.held + " -> " + move.to + ", the file carries " + cases);
    }
    for (const auto& entry : notMoved) {
        report.fact("  NOT MOVED " + entry);
    }
    report.criterion(
        "the-recipient-stands-on-another-case-for-at-least-one-choice-the-file-carries",
        !movedFlat.empty(),
        "differing=" + joinedTexts(movedFlat) + " not-moved=" + std::to_string(notMoved.size()));
    // One moved choice is enough for the criterion above. Choices that could not be moved are
    // recorded as a shortfall, which is listed again near the end.
    if (!notMoved.empty()) {
        report.shortfall("every-choice-the-file-carries-was-moved",
                         std::to_string(notMoved.size()) +
                             " could not be: " + joinedTexts(notMoved, "; "));
    }

    // The whole load.
    const auto whole = driving::loadConfigurationFile(*bar, shared, keepingEveryPartBut(parts, {}));
    co_await probePause(executor, choiceLoadWait);
    report.fact("THE LOAD SAID: " + loadResultText(whole));
    report.criterion("the-load-of-a-file-whose-choices-differ-is-not-refused", applied(whole),
                     loadResultText(whole));
    // Read once after the pause, so all members below are judged on the same state of the bar.
    const auto afterLoad = liveChromeOf(*bar);
    std::vector<std::string> landing;
    std::vector<std::string> twoCases;
    for (const auto& member : movedFlat) {
        const std::string fileCase = caseOrNone(choices, member);
        const std::string landed = caseOrNone(afterLoad, member);
        std::vector<std::string> keys;
        if (const auto found = afterLoad.find(member);
            found != afterLoad.end() && found->second.is_object()) {
            for (const auto& [key, value] : found->second.items()) {
                keys.push_back(key);
            }
        }
        std::ranges::sort(keys);
        report.fact("AFTER " + member + ": file=" + fileCase + " landed=" + landed +
                    " keys=" + quotedTexts(keys));
        if (fileCase == "<none>" || fileCase != landed) {
            landing.push_back(member + " is " + landed);
        }
        // A choice is encoded as an object keyed by its case, so two keys mean that the loaded
        // case was merged with the recipient's instead of replacing it. Keys b and a are reported
        // as member=a+b, since they were sorted above.
        if (keys.size() >= 2) {
            twoCases.push_back(member + "=" + joinedTexts(keys, "+"));
        }
    }
    // With nothing moved, `landing` would be empty too. Asking for at least one moved member keeps
    // the criterion from passing without a measurement.
    report.criterion("every-choice-the-file-carries-landed-as-the-case-the-file-carries",
                     landing.empty() && !movedFlat.empty(), "wrong=" + joinedTexts(landing, "; "));
    report.criterion("no-value-came-back-holding-two-cases-at-once", twoCases.empty(),
                     "two=" + joinedTexts(twoCases, "; "));

    // Moved again, then loaded with one part left out.
    for (const auto& move : moves) {
        // The whole load was meant to bring the file's cases back, so the recipient has to be
        // moved away again before the narrowed load. The recorded options are known to work, and
        // one pause after all the writes is enough.
        driving::writeSetting(*bar, move.field.field.extensionID, move.field.field.key, move.to);
    }
    co_await probePause(executor, choiceLoadWait);
    // Read after the moves and before the load: these are the recipient's own cases, which the
    // part left out must preserve.
    const auto mine = liveChromeOf(*bar);
    const auto leftOut = partLeftOut(parts, movedFields);
    // Without a part that binds a moved field there is nothing to leave out. The check then fails
    // outright, and this exit also removes the scratch defaults and stops the controller.
    if (!leftOut) {
        report.criterion("a-part-binds-a-choice-the-fixture-moved", false);
        co_await probePause(executor, choiceLoadWait);
        removeScratchDefaults(scratch);
        report.finishStoppingController(choiceLoadTag, false, report.verdictDetail(),
                                        probeBarStopper(bar));
        co_return;
    }
    report.precondition("a-part-binds-a-choice-the-fixture-moved", "left out: " + leftOut->title);
    const auto narrowed =
        driving::loadConfigurationFile(*bar, shared, keepingEveryPartBut(parts, leftOut->id));
    co_await probePause(executor, choiceLoadWait);
    const auto now = liveChromeOf(*bar);
    std::vector<std::string> wrong;
    int measured = 0;
    for (const auto& move : moves) {
        // Decides which rule applies to all members of this move. A field listed by the part left
        // out must keep the recipient's case, and any other must take the file's.
        const bool under =
            std::ranges::find(leftOut->fields, move.field.field) != leftOut->fields.end();
        for (const auto& member : move.members) {
            const std::string fileCase = caseOrNone(choices, member);
            const std::string own = caseOrNone(mine, member);
            const std::string landed = caseOrNone(now, member);
            report.fact("NARROWED " + member + ": under \"" + leftOut->title +
                        "\"=" + truthText(under) + " file=" + fileCase + " mine=" + own +
                        " landed=" + landed);
            // Suppose the file says x and the recipient stands on y. Under the part left out, y is
            // right and x is wrong. Under a kept part, x is right and y is wrong.
            if (under) {
                ++measured;
                if (landed != own) {
                    wrong.push_back(member + " is " + landed + " not mine");
                }
            } else if (fileCase == "<none>" || fileCase != landed) {
                wrong.push_back(member + " under a kept part is " + landed);
            }
        }
    }
    report.criterion("the-narrowed-load-applied", applied(narrowed), loadResultText(narrowed));
    // `wrong` also holds mistakes under kept parts, so the criterion covers both sides of the
    // narrowed load. `measured` counts only members under the part left out and must be above
    // zero, or the rule was never tried.
    report.criterion("a-choice-under-a-part-left-out-holds-the-recipients-own-case",
                     wrong.empty() && measured > 0,
                     "measured=" + std::to_string(measured) + " wrong=" + joinedTexts(wrong));
    const auto census = modalCensusNow();
    const auto modalCheck = modalVerdict(census, {}, modals());
    report.criterion("no-modal-stood-through-the-saves-and-loads", modalCheck.passed,
                     modalCheck.detail);
    driving::saveConfigurationNow(*bar);
    co_await probePause(executor, choiceLoadWait);

    if (!report.shortfalls().empty()) {
        report.fact("PROBE " + std::string(choiceLoadName) +
                    " SHORTFALLS: " + joinedTexts(report.shortfalls(), " | "));
    }
    removeScratchDefaults(scratch);
    report.finishStoppingController(choiceLoadTag, report.passed(), report.verdictDetail(),
                                    probeBarStopper(bar));
}

} // namespace

std::string caseTextOf(const nlohmann::json& value) {
    return caseNameOf(value).value_or("<none>");
}

// Turns the carried list from one entry per member into one entry per field. If carried holds m2
// by F, m1 by F and m3 by G, and the choices are m1 and m2, the result is F alone with members m1,
// m2.
std::vector<ChoiceField>
fieldsBindingChoices(const std::vector<SharedConfigCarriedValues::CarriedChromeKey>& carried,
                     const Members& choices) {
    std::vector<ChoiceField> fields;
    for (const auto& key : carried) {
        if (!choices.contains(key.member)) {
            continue;
        }
        auto existing = std::ranges::find_if(
            fields, [&](const ChoiceField& field) { return field.field == key.field; });
        if (existing == fields.end()) {
            fields.push_back({key.field, {}});
            // push_back may move the vector's storage, so the iterator is taken afresh before it
            // is used below.
            existing = fields.end() - 1;
        }
        // The same member can be listed twice for one field and is kept once. Sorting after each
        // insertion keeps the members ascending.
        if (std::ranges::find(existing->members, key.member) == existing->members.end()) {
            existing->members.push_back(key.member);
            std::ranges::sort(existing->members);
        }
    }
    return fields;
}

std::vector<std::string> movedMembers(const std::vector<std::string>& members,
                                      const Members& fileChoices, const Members& live) {
    std::vector<std::string> moved;
    for (const auto& member : members) {
        const auto file = fileChoices.find(member);
        const std::string fileCase =
            file == fileChoices.end() ? std::string("<none>") : caseTextOf(file->second);
        const auto found = live.find(member);
        const std::string liveCase =
            found == live.end() ? std::string("<none>") : caseTextOf(found->second);
        if (liveCase != fileCase) {
            moved.push_back(member);
        }
    }
    return moved;
}

// The parts form the outer loop, so their order decides and the order of `fields` does not. With
// parts P1 holding G and P2 holding F, the fields F, G give P1.
std::optional<SharedConfigPart> partLeftOut(const std::vector<SharedConfigPart>& parts,
                                            const std::vector<SettingsField>& fields) {
    for (const auto& part : parts) {
        for (const auto& field : fields) {
            if (std::ranges::find(part.fields, field) != part.fields.end()) {
                return part;
            }
        }
    }
    return std::nullopt;
}

void runChoiceLoadProbe(const ProbeRun& probe) {
    // The task is detached and hands nothing back here, so the outcome is told only through the
    // report that driveChoiceLoad makes.
    platform::spawn(*probe.executor, &driveChoiceLoad, probe).detach();
}

} // namespace vorlane::probes
