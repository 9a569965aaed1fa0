// The runner's set-up and byte exchanges: load once, decode, ask the core, encode, and fall back
// where coding fails.
#include "Hosting/RunnerLink/RunnerService.h"

#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/OrderedItem.h"
#include "Engine/Resolution/WireDecorationResult.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Hosting/RunnerLink/DecorationRequest.h"
#include "Hosting/RunnerLink/RunnerImageLoader.h"
#include "Platform/Loading/DynamicImage.h"
#include "Platform/Scheduling/MainThread.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>
#include <vector>

namespace vorlane {

// The core with the image its code lives in. The image is closed only after the core is gone.
struct RunnerService::Loaded {
    std::shared_ptr<RunnerCore> core;
    std::unique_ptr<platform::DynamicImage> image;

    ~Loaded() {
        core.reset();
        if (image) {
            image->close();
        }
    }
};

namespace {

LinkBytes emptyList() {
    if (auto bytes = writeLinkMessage(nlohmann::json::array())) {
        return std::move(*bytes);
    }
    return LinkBytes{'[', ']'};
}

LinkBytes absentAnswer() {
    return writeLinkRecord(CapabilityInvocationResult::absent()).value_or(LinkBytes{});
}

platform::Task<bool> answer(bool value) {
    co_return value;
}

// Each exchange holds the loaded state (`keep`) until its reply is written, so neither the core
// nor its image can go while one of its sources or handlers is still running.
platform::Task<LinkBytes> pollCore([[maybe_unused]] std::shared_ptr<const void> keep,
                                   std::shared_ptr<RunnerCore> core, LinkBytes orderBytes) {
    auto order = readLinkArray<OrderedItem>(orderBytes);
    if (!order || !core) {
        co_return emptyList();
    }
    const std::vector<WireSourceItem> items = co_await core->pollItems(std::move(*order));
    co_return writeLinkArray(items).value_or(emptyList());
}

platform::Task<LinkBytes> invokeCore([[maybe_unused]] std::shared_ptr<const void> keep,
                                     std::shared_ptr<RunnerCore> core, LinkBytes invocationBytes) {
    auto invocation = readLinkRecord<CapabilityInvocation>(invocationBytes);
    if (!invocation || !core) {
        co_return absentAnswer();
    }
    const CapabilityInvocationResult result = co_await core->invoke(std::move(*invocation));
    // A failure text that is not UTF-8 cannot be written; the host then hears no answer.
    co_return writeLinkRecord(result).value_or(absentAnswer());
}

} // namespace

RunnerService::RunnerService(std::shared_ptr<const SignatureReader> signatureReader,
                             std::shared_ptr<HostServiceTransport> hostServices)
    : signatureReader_(std::move(signatureReader)), hostServices_(std::move(hostServices)) {
    platform::assertMainThread("RunnerService.init");
    if (!signatureReader_) {
        throw std::invalid_argument("RunnerService: the signature reader is null");
    }
}

RunnerService::RunnerService(std::shared_ptr<RunnerCore> core) {
    if (!core) {
        throw std::invalid_argument("RunnerService: the core is null");
    }
    loaded_ = std::make_shared<Loaded>();
    loaded_->core = std::move(core);
}

RunnerService::~RunnerService() = default;

bool RunnerService::isLoaded() const {
    return loaded_ != nullptr;
}

platform::Task<bool> RunnerService::setup(std::string imagePath) {
    platform::assertMainThread("RunnerService.setup");
    if (loaded_) {
        return answer(true);
    }
    auto runner = RunnerImageLoader::loadRunner(imagePath, *signatureReader_, hostServices_);
    if (!runner) {
        return answer(false);
    }
    auto loaded = std::make_shared<Loaded>();
    loaded->core = runner->core();
    // The service closes the image from now on; the loaded runner is left without one.
    loaded->image = runner->takeImageHandle();
    runner.reset();
    loaded_ = std::move(loaded);
    return answer(true);
}

platform::Task<LinkBytes> RunnerService::poll(LinkBytes order) {
    platform::assertMainThread("RunnerService.poll");
    return pollCore(loaded_, loaded_ ? loaded_->core : nullptr, std::move(order));
}

platform::Task<LinkBytes> RunnerService::invoke(LinkBytes invocation) {
    platform::assertMainThread("RunnerService.invoke");
    return invokeCore(loaded_, loaded_ ? loaded_->core : nullptr, std::move(invocation));
}

LinkBytes RunnerService::decorationIDs() const {
    platform::assertMainThread("RunnerService.decorationIDs");
    auto ids = nlohmann::json::array();
    if (loaded_) {
        for (const auto& decoration : loaded_->core->decorations()) {
            ids.push_back(decoration->id());
        }
    }
    // An identifier that is not UTF-8 names nothing the host could refresh: none are offered.
    return writeLinkMessage(ids).value_or(emptyList());
}

LinkBytes RunnerService::decorate(const LinkBytes& request) const {
    platform::assertMainThread("RunnerService.decorate");
    const auto asked = readLinkRecord<DecorationRequest>(request);
    if (!asked) {
        return {};
    }
    const WireDecorationResult result =
        loaded_ ? loaded_->core->decorate(asked->attributes, asked->facts)
                : WireDecorationResult{asked->attributes, {}};
    return writeLinkRecord(result).value_or(LinkBytes{});
}

} // namespace vorlane
