// The input router as the render coordination reaches it: the render pass reads the drag state
// through it and sends an item view's accessibility press through its click path. It holds the
// router weakly and does nothing once it is gone.
#pragma once

#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/Render/RenderPorts.h"

#include <functional>
#include <memory>

namespace vorlane::input {

class RouterRenderDrag final : public RenderDragPort {
public:
    // Finds the router at each call; null answers as no router.
    using Finder = std::function<std::shared_ptr<InputRouter>()>;

    explicit RouterRenderDrag(std::weak_ptr<InputRouter> router)
        : find_([router = std::move(router)] { return router.lock(); }) {}
    // For a router made after the render coordination (the controller makes its router when it
    // becomes the router's host, after every coordinator is made).
    explicit RouterRenderDrag(Finder find) : find_(std::move(find)) {}

    bool isDragActive() const override;
    std::int64_t nextApplyTicket() override;
    bool admitsApplyTicket(std::int64_t ticket) const override;
    bool hasSettleOrigins() const override;
    bool hasDragRenderState() const override;
    void updateOverlapHover(platform::Point screenLocation) override;
    void performClick(const std::string& verb, BoxItemView& view) override;
    std::optional<DragRenderPlan> dragRenderSummary() const override;
    std::int64_t latestApplyTicket() const override;
    void spendSettleOrigins(const std::unordered_set<ItemIdentity>& identities) override;

private:
    std::shared_ptr<InputRouter> router() const { return find_ ? find_() : nullptr; }

    Finder find_;
    // The tickets while there is no router, so the render pass's applies stay ordered.
    DragMachine idle_;
};

} // namespace vorlane::input
