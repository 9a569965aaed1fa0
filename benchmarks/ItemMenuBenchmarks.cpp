// Speed of the item menu row catalogue the settings window lists the hideable rows from: one
// whole context menu per resolved item, over a bar of 100 items (windows, launchers, documents
// and the trash) with the application commands contributing their rows. Target: under 5 ms.
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Platform/Scheduling/ManualExecutor.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Input/ItemMenuRowCatalogue.h"
#include "Vorlane/Input/VerbRouter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

class FixedItems final : public ItemSource {
public:
    explicit FixedItems(std::vector<SourceItem> items) : items_(std::move(items)) {}
    std::string id() const override { return "bench.items"; }
    bool readsOrder() const override { return false; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        return answer(items_);
    }

private:
    static platform::Task<std::vector<SourceItem>> answer(std::vector<SourceItem> items) {
        co_return items;
    }

    std::vector<SourceItem> items_;
};

// A quarter each: windows and launchers of ten applications, documents, and folders with the
// trash among them.
std::vector<SourceItem> barItems(int count) {
    std::vector<SourceItem> items;
    for (int i = 0; i < count; ++i) {
        const std::string application = "org.example.app" + std::to_string(i % 10);
        std::string token;
        TextSet keys;
        switch (i % 4) {
        case 0:
            token = "window:" + application + ":" + std::to_string(i);
            keys = {"activate", "expandable", "app.vorlane.window.close",
                    "app.vorlane.window.minimize", "app:" + application};
            break;
        case 1:
            token = "bundle:" + application + "." + std::to_string(i);
            keys = {"activate", "accept-drop", "app:" + application};
            break;
        case 2:
            token = "document:/home/user/file" + std::to_string(i) + ".txt";
            keys = {"activate", "app.vorlane.file.reveal", "app.vorlane.file.openWith",
                    "app.vorlane.file.trash"};
            break;
        default:
            if (i == 3) {
                token = "type:trash";
                keys = {"activate", "app.vorlane.trash.empty", "accept-drop"};
            } else {
                token = "folder:/home/user/folder" + std::to_string(i);
                keys = {
                    "expandable",       "app.vorlane.file.reveal",     "folder.sort.name",
                    "folder.sort.kind", "folder.direction.descending", "folder.presentation.grid"};
            }
            break;
        }
        SourceItem item =
            SourceItem::forTest(token, ItemIdentity{token},
                                Placement{"primary", ItemPlacement::end()}, {"app:" + application});
        item.capabilities = CapabilitySet(std::move(keys));
        items.push_back(std::move(item));
    }
    return items;
}

class NoWindows final : public WindowService {
public:
    std::vector<WindowInfo> currentWindows() const override { return {}; }
    std::vector<ItemIdentity> focusOrder() const override { return {}; }
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity) override {
        return none();
    }
    platform::Task<void> minimize(ItemIdentity) override { return nothing(); }
    platform::Task<void> close(ItemIdentity) override { return nothing(); }
    platform::Task<void> raise(ItemIdentity) override { return nothing(); }
    platform::Task<void> hide(ItemIdentity) override { return nothing(); }
    platform::Task<void> reveal(ItemIdentity) override { return nothing(); }
    platform::Task<void> move(ItemIdentity, platform::Point) override { return nothing(); }
    platform::Task<void> resize(ItemIdentity, platform::Size) override { return nothing(); }
    platform::Task<void> arrange(ItemIdentity, platform::Rect) override { return nothing(); }
    platform::Task<void> newWindow(ItemIdentity) override { return nothing(); }

private:
    static platform::Task<void> nothing() { co_return; }
    static platform::Task<std::optional<std::string>> none() { co_return std::nullopt; }
};

void BM_ItemMenuRowCatalogue(benchmark::State& state) {
    platform::ManualExecutor executor;
    platform::setMainExecutor(&executor);
    {
        const SectionModel sections{{SectionSpec{"primary", MainAlign::start}}, "primary"};
        auto host = ResolutionHost::create(std::make_shared<FlexLayoutManager>(), sections,
                                           std::make_shared<CoalescingWindow>());
        const int count = static_cast<int>(state.range(0));
        std::vector<std::shared_ptr<platform::Disposable>> tokens;
        tokens.push_back(
            host->sources().registerSource(std::make_shared<FixedItems>(barItems(count))));
        tokens.push_back(host->menus().registerContribution(
            std::make_shared<ApplicationVerbsMenu>([](const std::string&) {
                return ApplicationVerbsMenu::ApplicationState{true, false};
            })));
        auto pass = host->resolve();
        executor.runUntilIdle();
        benchmark::DoNotOptimize(pass.isReady());
        const auto verbs = input::VerbRouter::create(std::make_shared<NoWindows>(), nullptr);
        if (host->resolvedItemsByID().size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("the bar did not resolve every item");
        } else {
            for (auto _ : state) {
                const auto rows = input::itemMenuRowCatalogue(*host, *verbs);
                benchmark::DoNotOptimize(rows.size());
            }
            state.SetItemsProcessed(state.iterations() * count);
        }
    }
    platform::setMainExecutor(nullptr);
}
BENCHMARK(BM_ItemMenuRowCatalogue)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
