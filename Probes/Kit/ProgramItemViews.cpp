#include "Probes/Kit/ProgramItemViews.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProgramCoordinators.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"

namespace vorlane::probes {

std::vector<std::shared_ptr<BoxItemView>> probeTopLevelViewObjects(const BarController& bar) {
    platform::assertMainThread("probeTopLevelViewObjects");
    const auto render = programRenderOf(bar);
    return render ? render->itemViews() : std::vector<std::shared_ptr<BoxItemView>>{};
}

std::shared_ptr<BoxItemView> probeItemViewObject(const BarController& bar,
                                                 std::string_view identity) {
    for (const auto& view : probeTopLevelViewObjects(bar)) {
        if (view->identity().token == identity) {
            return view;
        }
    }
    return nullptr;
}

} // namespace vorlane::probes
