// The answer to a call that crosses the runner link: the result bytes, no answer at all, or the
// text of a handler or service that ran and failed. Capability and service calls answer with the
// same shape under their own type names.
#pragma once

#include "Engine/Resolution/InvocationBytes.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Numbers/Hash.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// `Tag::typeName` names the result type in decoding errors.
template <class Tag> class InvocationResult {
public:
    struct Value {
        std::vector<std::uint8_t> bytes;
        bool operator==(const Value&) const = default;
    };
    // No answer: nothing is there under the key, or the exchange could not be written or read.
    struct Absent {
        bool operator==(const Absent&) const = default;
    };
    struct Failure {
        std::string text;
        bool operator==(const Failure&) const = default;
    };

    // The cases in declaration order; the order is part of the hash.
    using Case = std::variant<Value, Absent, Failure>;

    // No answer is the fallback of every exchange that cannot be completed.
    InvocationResult() : case_(Absent{}) {}

    static InvocationResult value(std::vector<std::uint8_t> bytes) {
        return InvocationResult(Value{std::move(bytes)});
    }
    static InvocationResult absent() { return InvocationResult(Absent{}); }
    static InvocationResult failure(std::string text) {
        return InvocationResult(Failure{std::move(text)});
    }

    const Case& get() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    // The payload of case C, or nullptr for another case.
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    bool operator==(const InvocationResult&) const = default;

    // The position of the case, then its payload.
    std::size_t hash() const {
        if (const auto* v = as<Value>()) {
            return platform::hashValues(case_.index(), bytesAsText(v->bytes));
        }
        if (const auto* f = as<Failure>()) {
            return platform::hashValues(case_.index(), f->text);
        }
        return platform::hashValues(case_.index());
    }

private:
    explicit InvocationResult(Case value) : case_(std::move(value)) {}

    Case case_;
};

// {"value": {"_0": "<Base64>"}}, {"absent": {}} or {"failure": {"_0": "<text>"}}: the case of
// the bytes of a value, of the text of a failure, or absent when neither is given.
nlohmann::json invocationResultJson(const std::vector<std::uint8_t>* valueBytes,
                                    const std::string* failureText);

template <class Tag> platform::JsonFor<Tag> toJson(const InvocationResult<Tag>& value) {
    using Result = InvocationResult<Tag>;
    const auto* v = value.template as<typename Result::Value>();
    const auto* f = value.template as<typename Result::Failure>();
    return invocationResultJson(v ? &v->bytes : nullptr, f ? &f->text : nullptr);
}

// Only the three case names count as keys; exactly one must be present and hold an object.
// The content of "absent" is ignored; "value" and "failure" require "_0", and the bytes must be
// canonical Base64.
template <class Tag> void fromJson(const platform::JsonReader& reader, InvocationResult<Tag>& out) {
    using Result = InvocationResult<Tag>;
    const auto found = reader.readCase(Tag::typeName, {"value", "absent", "failure"});
    switch (found.index) {
    case 0:
        out = Result::value(readBase64Member(found.payload, "_0"));
        return;
    case 1:
        out = Result::absent();
        return;
    default:
        out = Result::failure(found.payload.string("_0"));
        return;
    }
}

} // namespace vorlane

template <class Tag> struct std::hash<vorlane::InvocationResult<Tag>> {
    std::size_t operator()(const vorlane::InvocationResult<Tag>& value) const {
        return value.hash();
    }
};
