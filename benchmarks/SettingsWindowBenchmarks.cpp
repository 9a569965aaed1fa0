// Speed of the settings window: the first opening up to the first page painted (General, 20
// rows), rendering the largest page (80 rows of five kinds), and one keystroke in the search
// field with the results refreshed, where every one of the 320 rows matches (the worst case).
// Targets: under 150 ms, 20 ms and 5 ms. Reported, never asserted.
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "benchmarks/BenchmarkApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

// Called first in each benchmark, before a window is built, because Qt needs an application object
// before any widget is constructed.
void ensureApplication() {
    vorlane::bench::ensureWidgetApplication();
}

const std::vector<std::string> words{"edge",  "size",  "gap",   "corner", "shadow", "label",
                                     "hover", "tower", "dwell", "reveal", "tint",   "justify"};

// One row of every kind in turn, some gated by the page's first toggle.
SettingsRow rowOf(std::size_t index, const std::string& prefix) {
    // Each label contains "just" (in "Adjust"), so both queries of the keystroke benchmark occur
    // in it. The words repeat after twelve rows, so the number keeps labels distinct within a
    // page: index 27 gives "Adjust the corner 27".
    const std::string label =
        "Adjust the " + words[index % words.size()] + " " + std::to_string(index);
    // The prefix differs from page to page, so row 3 of two pages has two different keys.
    const SettingsBinding binding{prefix + "." + std::to_string(index), std::nullopt};
    const std::optional<std::string> caption =
        index % 5 == 0 ? std::optional<std::string>("Changes how the bar looks while the pointer "
                                                    "rests on an item, and how fast it follows.")
                       : std::nullopt;
    std::optional<SettingsCondition> gate;
    // In a page of 20 rows this gates rows 3, 10 and 17. Row 0 is a toggle and is itself ungated,
    // and its binding key is the same prefix + ".0" that the condition names.
    if (index % 7 == 3) {
        gate = SettingsCondition(prefix + ".0", {"true"});
    }
    // The remainder that picks a toggle also gives a caption above, so only toggles carry one. A
    // page of 80 rows has 16 of each kind.
    switch (index % 5) {
    case 0:
        return SettingsRow::toggle({label, {}, caption, true, gate, binding});
    case 1:
        return SettingsRow::picker({label,
                                    {},
                                    {{"Start", "start"}, {"Center", "center"}, {"End", "end"}},
                                    "center",
                                    caption,
                                    gate,
                                    binding});
    case 2:
        return SettingsRow::slider({label,
                                    {},
                                    {{"s", "Small"}, {"m", "Medium"}, {"l", "Large"}},
                                    "m",
                                    caption,
                                    gate,
                                    binding});
    case 3:
        return SettingsRow::continuousSlider(
            {label, {}, 0, 1, 0.05, 0.5, "pt", caption, gate, binding});
    default:
        return SettingsRow::textField({label, {}, caption, gate, binding});
    }
}

SettingsPage pageOf(const std::string& id, const std::string& title, std::size_t rows) {
    SettingsPage page{id, title, {}, {}};
    // Splits the rows into sections of ten, the last one taking the remainder: 25 rows give 10, 10
    // and 5, and 0 rows give a page without sections.
    for (std::size_t section = 0; section * 10 < rows; ++section) {
        SettingsSection each{"Section " + std::to_string(section), {}};
        for (std::size_t row = section * 10; row < rows && row < section * 10 + 10; ++row) {
            // The row number runs on across sections instead of restarting, which keeps the keys
            // unique and leaves ".0" to the page's very first row.
            each.rows.push_back(rowOf(row, id));
        }
        page.sections.push_back(std::move(each));
    }
    return page;
}

// A dozen extension pages of 20 rows and one of 80.
struct Fixture {
    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::shared_ptr<const SettingsHostModel> model;

    Fixture() {
        for (int index = 0; index < 12; ++index) {
            // The id serves both as the page's id and as the prefix of its rows' keys. These pages
            // hold 240 rows, which the large page brings to 320.
            const auto id = "com.example.page" + std::to_string(index);
            (void)registry->declare(
                DeclaredSettingsPane{pageOf(id, "Page " + std::to_string(index), 20), id});
        }
        (void)registry->declare(DeclaredSettingsPane{
            pageOf("com.example.large", "A Large Page", 80), "com.example.large"});
        // The window opens on General, a host page of 20 rows.
        SettingsHostPages hostPages;
        hostPages.ids = {"host.general"};
        // Builds the sections afresh on each call, since they are moved out to the caller, and
        // answers nullopt for any id but its own.
        hostPages.build =
            [](const std::string& id) -> std::optional<std::vector<OwnedSettingsSection>> {
            if (id != "host.general") {
                return std::nullopt;
            }
            std::vector<OwnedSettingsSection> sections;
            // Binding the loop to a member of the temporary page keeps the whole page alive until
            // the loop ends, so its sections can be moved from one by one.
            for (auto& section : pageOf("app.vorlane.host", "General", 20).sections) {
                sections.push_back({"app.vorlane.host", std::move(section)});
            }
            return sections;
        };
        model = std::make_shared<const SettingsHostModel>(registry, std::vector<std::string>{},
                                                          std::vector<std::string>{}, hostPages,
                                                          SettingsHostModel::SettingValue{});
    }

    // Reads find no stored value and writes are dropped, so no iteration can change what a later
    // one sees through this access.
    SettingsPageAccess access() const {
        return {[](const std::string&, const std::string&) { return std::nullopt; },
                [](const std::string&, const std::string&, const std::string&) {}};
    }
};

// Qt holds back deleteLater() deletions until control returns to an event loop, which the loops
// below don't do. Asking for this event type by name delivers them at once, for all objects.
void dropDeferred() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_SettingsWindowFirstOpenToFirstPaint(benchmark::State& state) {
    ensureApplication();
    const Fixture fixture;
    for (auto _ : state) {
        auto window = SettingsSidebarController::make(fixture.model, fixture.access());
        window->present();
        // grab() renders the widget into a pixmap before it returns, so the paint falls inside the
        // timing without an event loop.
        benchmark::DoNotOptimize(window->window().grab());
        state.PauseTiming();
        // The window goes first, so that deletions its destructor defers are carried out by the
        // next call, still outside the timing.
        window.reset();
        dropDeferred();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettingsWindowFirstOpenToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_SettingsLargestPageRender(benchmark::State& state) {
    ensureApplication();
    const Fixture fixture;
    auto window = SettingsSidebarController::make(fixture.model, fixture.access());
    window->present();
    // Looked up once, outside the timing. Both results are dereferenced untested, so the id must
    // be one that Fixture declares.
    const auto entry = fixture.model->entry("com.example.large");
    const auto destination = fixture.model->destination(*entry);
    for (auto _ : state) {
        window->showDestination(*destination);
        state.PauseTiming();
        // Clears what the last rendering left for deferred deletion, so it neither piles up nor
        // counts as rendering time.
        dropDeferred();
        state.ResumeTiming();
    }
    // Read after the loop, this shows how many controls the page really had, so a time from a
    // half-filled page stands out.
    state.counters["controls"] = static_cast<double>(window->detail().controlsByRowLabel().size());
}
BENCHMARK(BM_SettingsLargestPageRender)->Unit(benchmark::kMillisecond);

void BM_SettingsSearchKeystroke(benchmark::State& state) {
    ensureApplication();
    const Fixture fixture;
    auto window = SettingsSidebarController::make(fixture.model, fixture.access());
    bool longer = false;
    for (auto _ : state) {
        // The query alternates between "jus" and "just", so each iteration is one letter typed or
        // deleted and never repeats the query before it.
        window->sidebar().updateSearch(longer ? "just" : "jus");
        longer = !longer;
        state.PauseTiming();
        dropDeferred();
        state.ResumeTiming();
    }
    state.counters["results"] = static_cast<double>(window->sidebar().results().size());
}
BENCHMARK(BM_SettingsSearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace
