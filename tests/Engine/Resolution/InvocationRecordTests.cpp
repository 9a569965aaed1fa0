// The records of capability and host-service calls across the runner link: their exact JSON
// forms, round trips through message bytes, what readers accept, and how they refuse the rest.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Resolution/CapabilityInvocation.h"
#include "Engine/Resolution/ServiceInvocation.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Json/JsonReader.h"
#include "Platform/Json/JsonWriter.h"
#include "tests/Engine/JsonTestSupport.h"
#include "tests/Support/Bytes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::DecodingError;
using Bytes = std::vector<std::uint8_t>;

using test_support::bytesOf;

// Reads a record from message text, the way a receiver does with a fresh reader.
using test_support::decodeText;

// Writes a record to message text and reads it back.
template <class T> T throughBytes(const T& value) {
    return decodeText<T>(platform::dumpCompact(toJson(value)));
}

const Bytes kBinary{0x00, 0xff, 0x10, 0x80, 0x7f};
// "é" precomposed and decomposed: one identity spelled two ways.
const std::string kPrecomposed = "caf\xC3\xA9";
const std::string kDecomposed = "cafe\xCC\x81";

TEST(InvocationRecordTests, WrittenFormsAreExact) {
    struct FormCase {
        const char* name;
        nlohmann::json written;
        const char* expected;
    };
    const FormCase cases[] = {
        {"capability without item", toJson(CapabilityInvocation{"activate", bytesOf("{}"), {}}),
         R"({"argumentData":"e30=","key":"activate"})"},
        {"capability naming its item",
         toJson(CapabilityInvocation{"accept-drop", {}, ItemIdentity{"app:mail"}}),
         R"({"argumentData":"","identity":{"token":"app:mail"},"key":"accept-drop"})"},
        {"service", toJson(ServiceInvocation{"status-items", "currentStatusItems", kBinary}),
         R"({"argumentData":"AP8QgH8=","methodKey":"currentStatusItems","serviceKey":"status-items"})"},
        {"capability value", toJson(CapabilityInvocationResult::value(bytesOf("[1]"))),
         R"({"value":{"_0":"WzFd"}})"},
        {"empty value", toJson(CapabilityInvocationResult::value({})), R"({"value":{"_0":""}})"},
        {"capability absent", toJson(CapabilityInvocationResult::absent()), R"({"absent":{}})"},
        {"service failure", toJson(ServiceInvocationResult::failure("could not encode")),
         R"({"failure":{"_0":"could not encode"}})"},
        {"service absent", toJson(ServiceInvocationResult::absent()), R"({"absent":{}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::dumpCompact(c.written), c.expected);
    }
}

TEST(InvocationRecordTests, RecordsSurviveTheTripThroughMessageBytes) {
    const CapabilityInvocation capabilities[] = {
        {"activate", bytesOf("{}"), std::nullopt},
        {"accept-drop", kBinary, ItemIdentity{"window:com.example.mail:42"}},
        {"", {}, ItemIdentity{""}},
        {"g\xC3\xB6", bytesOf("{\"files\":[]}"), ItemIdentity{kDecomposed}},
    };
    for (const auto& value : capabilities) {
        SCOPED_TRACE(value.key);
        const auto back = throughBytes(value);
        EXPECT_EQ(back, value);
        EXPECT_EQ(back.identity.has_value(), value.identity.has_value());
        if (value.identity) {
            // The bytes of the token come back as they were, not in another spelling.
            EXPECT_EQ(back.identity->token, value.identity->token);
        }
    }
    const ServiceInvocation services[] = {
        {"status-items", "currentStatusItems", {}},
        {"windows", "list", kBinary},
    };
    for (const auto& value : services) {
        SCOPED_TRACE(value.serviceKey);
        EXPECT_EQ(throughBytes(value), value);
    }
    const CapabilityInvocationResult capabilityResults[] = {
        CapabilityInvocationResult::value({}), CapabilityInvocationResult::value(kBinary),
        CapabilityInvocationResult::absent(), CapabilityInvocationResult::failure(""),
        CapabilityInvocationResult::failure("handler threw: \xE2\x9C\x97")};
    for (const auto& value : capabilityResults) {
        EXPECT_EQ(throughBytes(value), value);
    }
    const ServiceInvocationResult serviceResults[] = {ServiceInvocationResult::value(kBinary),
                                                      ServiceInvocationResult::absent(),
                                                      ServiceInvocationResult::failure("no")};
    for (const auto& value : serviceResults) {
        EXPECT_EQ(throughBytes(value), value);
    }
}

TEST(InvocationRecordTests, ReadersAcceptOlderAndLooserForms) {
    // A sender that does not name the item still gets through, and reaches the first item
    // offering the key as before.
    EXPECT_EQ(decodeText<CapabilityInvocation>(R"({"key":"activate","argumentData":"e30="})"),
              (CapabilityInvocation{"activate", bytesOf("{}"), std::nullopt}));
    EXPECT_EQ(decodeText<CapabilityInvocation>(
                  R"({"key":"activate","argumentData":"e30=","identity":null})"),
              (CapabilityInvocation{"activate", bytesOf("{}"), std::nullopt}));
    EXPECT_EQ(decodeText<CapabilityInvocation>(
                  R"({"key":"k","argumentData":"","identity":{"token":"a","x":1},"extra":[]})"),
              (CapabilityInvocation{"k", {}, ItemIdentity{"a"}}));
    EXPECT_EQ(decodeText<ServiceInvocation>(
                  R"({"serviceKey":"s","methodKey":"m","argumentData":"AA==","more":true})"),
              (ServiceInvocation{"s", "m", Bytes{0x00}}));

    struct ResultCase {
        const char* text;
        CapabilityInvocationResult expected;
    };
    const ResultCase cases[] = {
        {R"({"absent":{}})", CapabilityInvocationResult::absent()},
        // The content of "absent" is not looked at.
        {R"({"absent":{"why":"gone"}})", CapabilityInvocationResult::absent()},
        // Keys other than the three case names do not count.
        {R"({"failure":{"_0":"boom"},"other":{}})", CapabilityInvocationResult::failure("boom")},
        {R"({"Value":1,"value":{"_0":"AQI=","x":0}})", CapabilityInvocationResult::value({1, 2})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decodeText<CapabilityInvocationResult>(c.text), c.expected);
        EXPECT_EQ(decodeText<ServiceInvocationResult>(c.text).get().index(),
                  c.expected.get().index());
    }
}

struct RefusedCase {
    const char* name;
    std::function<void()> read;
    DecodingError::Kind kind;
    const char* path;
    const char* description;  // checked when not null
    const char* expectedType; // checked when not null
};

TEST(InvocationRecordTests, ReadersRefuseBrokenRecordsAsAWhole) {
    constexpr auto typeMismatch = DecodingError::Kind::typeMismatch;
    constexpr auto keyNotFound = DecodingError::Kind::keyNotFound;
    constexpr auto dataCorrupted = DecodingError::Kind::dataCorrupted;
    constexpr auto valueNotFound = DecodingError::Kind::valueNotFound;
    const char* keysText = "Invalid number of keys found, expected one.";
    const RefusedCase cases[] = {
        {"both value and failure",
         [] {
             decodeText<CapabilityInvocationResult>(R"({"value":{"_0":""},"failure":{"_0":""}})");
         },
         typeMismatch, "", keysText, "CapabilityInvocationResult"},
        {"no case key", [] { decodeText<ServiceInvocationResult>(R"({"other":{}})"); },
         typeMismatch, "", keysText, "ServiceInvocationResult"},
        {"empty object", [] { decodeText<CapabilityInvocationResult>("{}"); }, typeMismatch, "",
         keysText, "CapabilityInvocationResult"},
        {"absent holding null",
         [] { decodeText<CapabilityInvocationResult>(R"({"absent":null})"); }, valueNotFound,
         "absent", nullptr, nullptr},
        {"absent holding a string",
         [] { decodeText<ServiceInvocationResult>(R"({"absent":"yes"})"); }, typeMismatch, "absent",
         nullptr, nullptr},
        {"value without payload", [] { decodeText<CapabilityInvocationResult>(R"({"value":{}})"); },
         keyNotFound, "value._0", nullptr, nullptr},
        {"value not Base64",
         [] { decodeText<CapabilityInvocationResult>(R"({"value":{"_0":"e30"}})"); }, dataCorrupted,
         "value._0", nullptr, nullptr},
        {"value in the URL-safe alphabet",
         [] { decodeText<ServiceInvocationResult>(R"({"value":{"_0":"-_8="}})"); }, dataCorrupted,
         "value._0", nullptr, nullptr},
        {"failure text a number",
         [] { decodeText<ServiceInvocationResult>(R"({"failure":{"_0":3}})"); }, typeMismatch,
         "failure._0", nullptr, nullptr},
        {"result not an object", [] { decodeText<CapabilityInvocationResult>(R"(["absent"])"); },
         typeMismatch, "", nullptr, nullptr},
        {"capability without argumentData",
         [] { decodeText<CapabilityInvocation>(R"({"key":"activate"})"); }, keyNotFound,
         "argumentData", nullptr, nullptr},
        {"capability without key",
         [] { decodeText<CapabilityInvocation>(R"({"argumentData":""})"); }, keyNotFound, "key",
         nullptr, nullptr},
        {"capability argument not Base64",
         [] { decodeText<CapabilityInvocation>(R"({"key":"k","argumentData":"e30 "})"); },
         dataCorrupted, "argumentData", nullptr, nullptr},
        {"capability identity a bare string",
         [] {
             decodeText<CapabilityInvocation>(
                 R"({"key":"k","argumentData":"","identity":"app:mail"})");
         },
         typeMismatch, "identity", nullptr, nullptr},
        {"capability identity without token",
         [] { decodeText<CapabilityInvocation>(R"({"key":"k","argumentData":"","identity":{}})"); },
         keyNotFound, "identity.token", nullptr, nullptr},
        {"service without methodKey",
         [] { decodeText<ServiceInvocation>(R"({"serviceKey":"s","argumentData":""})"); },
         keyNotFound, "methodKey", nullptr, nullptr},
        {"service key of another type",
         [] {
             decodeText<ServiceInvocation>(R"({"serviceKey":1,"methodKey":"m","argumentData":""})");
         },
         typeMismatch, "serviceKey", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "read succeeded";
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.kind(), c.kind) << error.what();
            EXPECT_EQ(error.codingPathText(), c.path) << error.what();
            if (c.description) {
                EXPECT_EQ(error.debugDescription(), c.description);
            }
            if (c.expectedType) {
                EXPECT_EQ(error.expectedType(), c.expectedType);
            }
        }
    }
}

TEST(InvocationRecordTests, EqualityAndHashing) {
    // One identity spelled two ways is one item: equal, and hashed alike.
    const CapabilityInvocation precomposed{"activate", {}, ItemIdentity{kPrecomposed}};
    const CapabilityInvocation decomposed{"activate", {}, ItemIdentity{kDecomposed}};
    EXPECT_EQ(precomposed, decomposed);
    EXPECT_EQ(std::hash<CapabilityInvocation>{}(precomposed),
              std::hash<CapabilityInvocation>{}(decomposed));

    // Naming the item makes a different call from one that does not.
    const CapabilityInvocation unnamed{"activate", {}, std::nullopt};
    EXPECT_NE(precomposed, unnamed);
    EXPECT_NE(std::hash<CapabilityInvocation>{}(precomposed),
              std::hash<CapabilityInvocation>{}(unnamed));

    const ServiceInvocation a{"s", "m", {1}};
    EXPECT_EQ(std::hash<ServiceInvocation>{}(a), std::hash<ServiceInvocation>{}({"s", "m", {1}}));
    EXPECT_NE(a, (ServiceInvocation{"m", "s", {1}}));
    EXPECT_NE(std::hash<ServiceInvocation>{}(a), std::hash<ServiceInvocation>{}({"m", "s", {1}}));
    EXPECT_NE(a, (ServiceInvocation{"s", "m", {}}));

    // Results with the same payload text but different cases differ, in value and in hash.
    const ServiceInvocationResult results[] = {
        ServiceInvocationResult::value({}), ServiceInvocationResult::absent(),
        ServiceInvocationResult::failure(""), ServiceInvocationResult::value(bytesOf("x")),
        ServiceInvocationResult::failure("x")};
    for (std::size_t i = 0; i < std::size(results); ++i) {
        for (std::size_t j = 0; j < std::size(results); ++j) {
            EXPECT_EQ(results[i] == results[j], i == j) << i << " vs " << j;
            if (i != j) {
                EXPECT_NE(std::hash<ServiceInvocationResult>{}(results[i]),
                          std::hash<ServiceInvocationResult>{}(results[j]))
                    << i << " vs " << j;
            }
        }
    }
}

} // namespace
} // namespace vorlane
