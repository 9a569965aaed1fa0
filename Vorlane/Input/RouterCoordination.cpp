// The router behind the render coordination's drag port.
#include "Vorlane/Input/RouterCoordination.h"

#include "Vorlane/ItemViews/BoxItemView.h"

namespace vorlane::input {

bool RouterRenderDrag::isDragActive() const {
    const auto router = this->router();
    return router && router->dragSession().machine.isActive();
}

std::int64_t RouterRenderDrag::nextApplyTicket() {
    const auto router = this->router();
    return router ? router->dragSession().machine.nextApplyTicket() : idle_.nextApplyTicket();
}

bool RouterRenderDrag::admitsApplyTicket(std::int64_t ticket) const {
    const auto router = this->router();
    return router ? router->dragSession().machine.admitsApplyTicket(ticket)
                  : idle_.admitsApplyTicket(ticket);
}

bool RouterRenderDrag::hasSettleOrigins() const {
    const auto router = this->router();
    return router && !router->dragSession().settleOrigins.empty();
}

bool RouterRenderDrag::hasDragRenderState() const {
    const auto router = this->router();
    return router && router->dragRenderState().has_value();
}

void RouterRenderDrag::updateOverlapHover(platform::Point screenLocation) {
    const auto router = this->router();
    if (router && router->services().overlapHover) {
        router->services().overlapHover(screenLocation);
    }
}

void RouterRenderDrag::performClick(const std::string& verb, BoxItemView& view) {
    if (const auto router = this->router()) {
        router->clicks().performClick(verb, view.shared_from_this());
    }
}

std::optional<DragRenderPlan> RouterRenderDrag::dragRenderSummary() const {
    const auto router = this->router();
    return router ? router->dragRenderSummary() : std::nullopt;
}

std::int64_t RouterRenderDrag::latestApplyTicket() const {
    const auto router = this->router();
    return router ? router->dragSession().machine.latestApplyTicket : idle_.latestApplyTicket;
}

void RouterRenderDrag::spendSettleOrigins(const std::unordered_set<ItemIdentity>& identities) {
    if (const auto router = this->router()) {
        auto& origins = router->dragSession().settleOrigins;
        for (const auto& identity : identities) {
            origins.erase(identity);
        }
    }
}

} // namespace vorlane::input
