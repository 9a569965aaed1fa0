// Speed of the History page's list of retained versions with 200 versions: building it up to its
// first paint, and a preview's reload (a click on a row rebuilds every row). Target: under 20 ms
// each. Reported, never asserted.
#include "Hosting/History/HistoryEntry.h"
#include "Vorlane/SettingsWindow/HistoryListView.h"
#include "benchmarks/BenchmarkApplication.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

void ensureApplication() {
    vorlane::bench::ensureWidgetApplication();
}

constexpr int versionCount = 200;

// Versions an hour apart, each naming a few areas; every third written by another build.
std::vector<HistoryEntry> versions() {
    const std::vector<std::string> areas{"dock", "chrome", "badges", "sections", "grouping"};
    std::vector<HistoryEntry> entries;
    for (int index = 0; index < versionCount; ++index) {
        HistoryEntry entry;
        char id[37];
        std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", index);
        entry.id = id;
        entry.filename = entry.id + ".vorlanepreset";
        entry.timestamp = StoredDate::fromUnixSeconds(1'740'787'200.0 + index * 3600.0);
        entry.diffSummary = {areas[static_cast<std::size_t>(index) % areas.size()],
                             areas[static_cast<std::size_t>(index + 2) % areas.size()]};
        if (index % 3 == 0) {
            entry.writtenByBuild = "Built 2024-12-24 18:30";
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

struct History {
    std::vector<HistoryEntry> entries = versions();
    std::optional<std::string> current;

    HistoryListView::Controls controls() {
        HistoryListView::Controls c;
        c.entries = [this] { return entries; };
        c.runningBuild = [] { return std::optional<std::string>("Built 2025-03-09 10:00"); };
        c.shareableParts = [] { return std::vector<SharedConfigPart>{}; };
        c.preview = [this](const std::string& id) {
            current = id;
            return true;
        };
        c.commit = [](const std::string&) { return true; };
        c.revert = [this] { current.reset(); };
        c.currentPreviewID = [this] { return current; };
        return c;
    }
};

void dropDeferred() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_HistoryListBuildToFirstPaint(benchmark::State& state) {
    ensureApplication();
    History history;
    for (auto _ : state) {
        std::unique_ptr<QWidget> view(&HistoryListView::make(history.controls()).view());
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        view.reset();
        dropDeferred();
        state.ResumeTiming();
    }
    state.counters["versions"] = versionCount;
}
BENCHMARK(BM_HistoryListBuildToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_HistoryListPreviewReload(benchmark::State& state) {
    ensureApplication();
    History history;
    auto& list = HistoryListView::make(history.controls());
    const std::unique_ptr<QWidget> view(&list.view());
    int row = 0;
    for (auto _ : state) {
        list.previewRow(row);
        row = (row + 37) % versionCount;
        state.PauseTiming();
        dropDeferred();
        state.ResumeTiming();
    }
    state.counters["versions"] = versionCount;
}
BENCHMARK(BM_HistoryListPreviewReload)->Unit(benchmark::kMillisecond);

} // namespace
