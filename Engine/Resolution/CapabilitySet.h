// The verbs a bar item offers: capability keys, each backed by an asynchronous handler that a
// caller with the vendor's own types reaches directly and any other caller reaches through JSON.
#pragma once

#include "Engine/Common/JsonCoding.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/NoArgs.h"
#include "Engine/Resolution/NoResult.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorlane {

// A capability's argument or result as JSON bytes.
using CapabilityBytes = std::vector<std::uint8_t>;

// The raw form of a handler: JSON bytes in, JSON bytes out; it fails by throwing, or by its task
// finishing with an exception.
using RawCapabilityHandler = std::function<platform::Task<CapabilityBytes>(CapabilityBytes)>;

// The compact JSON bytes of `value` (its toJson); throws EncodingError for a value JSON cannot
// hold, such as a NaN. A unit that encodes includes <nlohmann/json.hpp>.
template <class T> CapabilityBytes encodeCapabilityBytes(const T& value) {
    const std::string text = platform::dumpCompact(toJson(value));
    return CapabilityBytes(text.begin(), text.end());
}

// A T read strictly from JSON bytes (its fromJson); throws DecodingError, dataCorrupted for bytes
// that are not JSON at all.
template <class T> T decodeCapabilityBytes(const CapabilityBytes& bytes) {
    return decodeJsonBytes<T>(bytes);
}

// Keys compare canonically, as every identifier set does. Copies share the handlers they hold;
// vending on a copy leaves the original as it was. Only the keys take part in equality and in
// the JSON form: handlers never leave the process that vended them.
//
// Argument and result types are taken by value and must have the free toJson/fromJson of the
// system's records. A typed invocation reaches the typed handler only when its argument and
// result types are exactly those vended; otherwise the argument is written as JSON, read by the
// handler as its own argument type, and the handler's result is read back as the caller's type.
class CapabilitySet {
public:
    // No keys.
    CapabilitySet() = default;
    // These keys without handlers: invoking them answers absent, and vending them is refused.
    explicit CapabilitySet(TextSet keys);
    static CapabilitySet empty() { return CapabilitySet(); }

    const TextSet& keys() const { return keys_; }
    // Whether `key` has a handler (a key may be listed without one).
    bool hasHandler(std::string_view key) const;

    // Registers `handler` under `key`. False, with the set unchanged, when `key` is already one
    // of the keys. An empty handler is refused with std::invalid_argument.
    template <class A, class B>
    bool vend(std::string_view key, std::function<platform::Task<B>(A)> handler);

    // A handler without argument or result, run on the main thread (asserted); registered with
    // argument NoArgs and result NoResult.
    bool vend(std::string_view key, std::function<platform::Task<void>()> handler);

    // A handler with an argument and no result, run on the main thread (asserted); registered
    // with argument A and result NoResult.
    template <class A>
    bool vendAction(std::string_view key, std::function<platform::Task<void>(A)> handler);

    // Registers the raw form alone: every invocation goes through JSON.
    bool vendRaw(std::string_view key, RawCapabilityHandler handler);

    // Runs `key` with `argument`. Absent when the key has no handler; otherwise the handler's
    // result, or the failure of the handler or of the JSON coding. The set may be destroyed
    // while the invocation runs.
    template <class A, class B>
    platform::Task<std::optional<B>> invoke(std::string_view key, A argument) const {
        return invokeHandler<A, B>(find(key), std::move(argument));
    }

    // The same with an empty NoArgs as argument.
    template <class B> platform::Task<std::optional<B>> invoke(std::string_view key) const {
        return invokeHandler<NoArgs, B>(find(key), NoArgs{});
    }

    // Runs the raw form of `key` with `argument`: absent when the key has no handler.
    platform::Task<std::optional<CapabilityBytes>> invokeRaw(std::string_view key,
                                                             CapabilityBytes argument) const;

    // Same keys (canonically); handlers are not compared.
    bool operator==(const CapabilitySet& other) const;

private:
    struct Handler {
        RawCapabilityHandler raw;
        // The handler exactly as vended, a std::function<Task<B>(A)>; empty for a raw handler.
        std::any typed;
    };
    using HandlerPtr = std::shared_ptr<const Handler>;

    bool add(std::string_view key, RawCapabilityHandler raw, std::any typed);
    HandlerPtr find(std::string_view key) const;

    template <class A, class B>
    static platform::Task<CapabilityBytes> runFromBytes(std::function<platform::Task<B>(A)> handler,
                                                        CapabilityBytes argument) {
        A value = decodeCapabilityBytes<A>(argument);
        const B result = co_await handler(std::move(value));
        co_return encodeCapabilityBytes(result);
    }

    template <class A>
    static platform::Task<NoResult> runAction(std::function<platform::Task<void>(A)> action,
                                              A argument) {
        // Tasks resume on the main executor, so an invocation is always on the main thread;
        // this catches one that is not.
        platform::assertMainThread("CapabilitySet.action");
        co_await action(std::move(argument));
        co_return NoResult{};
    }

    template <class A, class B>
    static platform::Task<std::optional<B>> invokeHandler(HandlerPtr handler, A argument) {
        if (!handler) {
            co_return std::nullopt;
        }
        using Typed = std::function<platform::Task<B>(A)>;
        if (const auto* typed = std::any_cast<Typed>(&handler->typed)) {
            B result = co_await (*typed)(std::move(argument));
            co_return std::optional<B>(std::move(result));
        }
        CapabilityBytes answer = co_await handler->raw(encodeCapabilityBytes(argument));
        co_return std::optional<B>(decodeCapabilityBytes<B>(answer));
    }

    TextSet keys_;
    // By the canonical form of the key; every key here is also in keys_.
    std::map<std::string, HandlerPtr, std::less<>> handlers_;
};

template <class A, class B>
bool CapabilitySet::vend(std::string_view key, std::function<platform::Task<B>(A)> handler) {
    static_assert(std::is_same_v<A, std::remove_cvref_t<A>>,
                  "a capability takes its argument by value");
    static_assert(!std::is_void_v<B>, "a capability without a result is vended with vendAction");
    if (!handler) {
        throw std::invalid_argument("CapabilitySet.vend: the handler is empty");
    }
    RawCapabilityHandler raw = [handler](CapabilityBytes argument) {
        return runFromBytes<A, B>(handler, std::move(argument));
    };
    return add(key, std::move(raw), std::any(std::move(handler)));
}

template <class A>
bool CapabilitySet::vendAction(std::string_view key,
                               std::function<platform::Task<void>(A)> handler) {
    if (!handler) {
        throw std::invalid_argument("CapabilitySet.vendAction: the handler is empty");
    }
    std::function<platform::Task<NoResult>(A)> adapter = [handler](A argument) {
        return runAction<A>(handler, std::move(argument));
    };
    return vend<A, NoResult>(key, std::move(adapter));
}

// {"keys": [...]}; reading requires "keys" and gives a set without handlers.
nlohmann::json toJson(const CapabilitySet& value);
void fromJson(const platform::JsonReader& reader, CapabilitySet& out);

} // namespace vorlane
