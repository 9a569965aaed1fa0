// Capability sets: vending under canonical keys, the handler-less forms, raw invocation, and the
// keys-only JSON form.
#include "Engine/Resolution/CapabilitySet.h"

#include "Platform/Text/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vorlane {

namespace {

// The form under which a handler is filed, so that canonically equivalent spellings of a key
// find one handler. ASCII keys, the usual case, are their own form.
std::string handlerKey(std::string_view key) {
    const bool ascii = std::all_of(key.begin(), key.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? std::string(key) : platform::nfc(key);
}

platform::Task<NoResult> runWithoutArgument(std::function<platform::Task<void>()> action) {
    // Tasks resume on the main executor, so an invocation is always on the main thread; this
    // catches one that is not.
    platform::assertMainThread("CapabilitySet.action");
    co_await action();
    co_return NoResult{};
}

platform::Task<std::optional<CapabilityBytes>>
runRaw(std::shared_ptr<const RawCapabilityHandler> raw, CapabilityBytes argument) {
    if (!raw) {
        co_return std::nullopt;
    }
    CapabilityBytes answer = co_await (*raw)(std::move(argument));
    co_return std::optional<CapabilityBytes>(std::move(answer));
}

} // namespace

CapabilitySet::CapabilitySet(TextSet keys) : keys_(std::move(keys)) {}

bool CapabilitySet::hasHandler(std::string_view key) const {
    return find(key) != nullptr;
}

bool CapabilitySet::vend(std::string_view key, std::function<platform::Task<void>()> handler) {
    if (!handler) {
        throw std::invalid_argument("CapabilitySet.vend: the handler is empty");
    }
    std::function<platform::Task<NoResult>(NoArgs)> adapter = [handler](NoArgs) {
        return runWithoutArgument(handler);
    };
    return vend<NoArgs, NoResult>(key, std::move(adapter));
}

bool CapabilitySet::vendRaw(std::string_view key, RawCapabilityHandler handler) {
    if (!handler) {
        throw std::invalid_argument("CapabilitySet.vendRaw: the handler is empty");
    }
    return add(key, std::move(handler), std::any());
}

platform::Task<std::optional<CapabilityBytes>>
CapabilitySet::invokeRaw(std::string_view key, CapabilityBytes argument) const {
    const HandlerPtr handler = find(key);
    // Only the raw form travels into the coroutine; it shares the handler's lifetime.
    std::shared_ptr<const RawCapabilityHandler> raw;
    if (handler) {
        raw = std::shared_ptr<const RawCapabilityHandler>(handler, &handler->raw);
    }
    return runRaw(std::move(raw), std::move(argument));
}

bool CapabilitySet::operator==(const CapabilitySet& other) const {
    return textSetsEqual(keys_, other.keys_);
}

bool CapabilitySet::add(std::string_view key, RawCapabilityHandler raw, std::any typed) {
    if (textSetContains(keys_, key)) {
        return false;
    }
    keys_.insert(std::string(key));
    handlers_.emplace(handlerKey(key),
                      std::make_shared<const Handler>(Handler{std::move(raw), std::move(typed)}));
    return true;
}

CapabilitySet::HandlerPtr CapabilitySet::find(std::string_view key) const {
    const auto found = handlers_.find(handlerKey(key));
    return found == handlers_.end() ? nullptr : found->second;
}

void fromJson(const platform::JsonReader& reader, CapabilitySet& out) {
    out = CapabilitySet(readTextSet(reader.member("keys")));
}

} // namespace vorlane
