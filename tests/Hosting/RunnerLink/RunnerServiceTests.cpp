// The runner's byte exchanges: what they answer for good requests, and the fallback answers for
// bytes they cannot read, a runner without an extension, and answers they cannot write.
#include "Hosting/RunnerLink/RunnerService.h"

#include "Engine/Resolution/CapabilityInvocation.h"
#include "tests/Hosting/RunnerLink/RunnerLinkTestSupport.h"
#include "tests/Support/Bytes.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::answering;
using test_support::Calls;
using test_support::itemWith;
using test_support::Probe;
using test_support::ScriptedSource;

using test_support::bytesOf;

using test_support::textOf;

class RunnerServiceTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        CapabilitySet capabilities;
        capabilities.vend<Probe, test_support::Answer>("open", answering("mail", calls));
        capabilities.vendRaw("garbled", [](CapabilityBytes) -> platform::Task<CapabilityBytes> {
            // A failure text that is not UTF-8 cannot be written as JSON.
            throw std::runtime_error("bad \xff text");
            co_return CapabilityBytes{};
        });
        source = std::make_shared<ScriptedSource>(
            "s", std::vector<SourceItem>{itemWith("mail", "app:mail", capabilities)});
        test_support::loadInto(*core, {source});
    }

    std::string poll(const std::string& text) {
        return textOf(finish(service.poll(bytesOf(text))));
    }
    std::string invoke(const std::string& text) {
        return textOf(finish(service.invoke(bytesOf(text))));
    }

    Calls calls = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<RunnerCore> core = std::make_shared<RunnerCore>();
    RunnerService service{core};
    std::shared_ptr<ScriptedSource> source;
};

constexpr const char* kMailItem =
    R"([{"capabilityKeys":["garbled","open"],"id":"mail","identity":{"token":"app:mail"},)"
    R"("placement":{"placement":"end","section":"primary"},"render":{"composed":{"_0":)"
    R"({"badges":[],"dim":false,"grayscale":false,"labelRotation":0.0,"opacity":1.0}}},)"
    R"("traits":[]}])";

TEST_F(RunnerServiceTest, PollAnswersTheItemsOrAnEmptyArray) {
    EXPECT_EQ(poll("[]"), kMailItem);
    EXPECT_EQ(poll(R"([{"id":"w","identity":{"token":"t"},"section":"primary","traits":["a"]}])"),
              kMailItem);
    ASSERT_EQ(source->orders.size(), 2u);
    EXPECT_EQ(source->orders.back(),
              (std::vector<OrderedItem>{{"w", ItemIdentity{"t"}, "primary", TextSet{"a"}}}));

    for (const char* unreadable : {"", "not json", "{}", R"([{"id":"w"}])", "[1]", "null"}) {
        SCOPED_TRACE(unreadable);
        const auto ordersBefore = source->orders.size();
        EXPECT_EQ(poll(unreadable), "[]");
        EXPECT_EQ(source->orders.size(), ordersBefore) << "no source is asked";
    }

    // An item the runner cannot write spoils the answer, which falls back to the empty array.
    RenderAttributes broken;
    broken.opacity = std::numeric_limits<double>::quiet_NaN();
    source->current.push_back(itemWith("nan", "id:nan", CapabilitySet()));
    source->current.back().render = RenderSpec::composed(broken);
    EXPECT_EQ(poll("[]"), "[]");

    RunnerService empty{std::make_shared<RefusingSignatureReader>()};
    EXPECT_EQ(textOf(finish(empty.poll(bytesOf("[]")))), "[]");
}

TEST_F(RunnerServiceTest, InvokeAnswersTheResultOrAbsent) {
    const std::string probe = R"("argumentData":"eyJ2YWx1ZSI6M30=")"; // {"value":3}
    EXPECT_EQ(invoke(R"({"key":"open",)" + probe + "}"),
              // {"from":"mail","value":30}
              R"({"value":{"_0":"eyJmcm9tIjoibWFpbCIsInZhbHVlIjozMH0="}})");
    EXPECT_EQ(invoke(R"({"key":"open",)" + probe + R"(,"identity":{"token":"app:mail"}})"),
              R"({"value":{"_0":"eyJmcm9tIjoibWFpbCIsInZhbHVlIjozMH0="}})");
    EXPECT_EQ(*calls, (std::vector<std::string>{"mail", "mail"}));
    EXPECT_EQ(invoke(R"({"key":"open",)" + probe + R"(,"identity":{"token":"app:other"}})"),
              R"({"absent":{}})");
    EXPECT_EQ(invoke(R"({"key":"close",)" + probe + "}"), R"({"absent":{}})");
    // A handler's failure crosses as its text...
    const auto failure = readLinkRecord<CapabilityInvocationResult>(
        bytesOf(invoke(R"({"key":"open","argumentData":"e30="})")));
    ASSERT_TRUE(failure && failure->is<CapabilityInvocationResult::Failure>());
    EXPECT_NE(failure->as<CapabilityInvocationResult::Failure>()->text.find("value"),
              std::string::npos)
        << "the text is the decoding error of the missing member";
    // ...unless that text cannot be written.
    EXPECT_EQ(invoke(R"({"key":"garbled","argumentData":""})"), R"({"absent":{}})");

    for (const char* unreadable :
         {"", "[]", R"({"key":"open"})", R"({"key":"open","argumentData":"e30"})",
          R"({"argumentData":"e30="})"}) {
        SCOPED_TRACE(unreadable);
        EXPECT_EQ(invoke(unreadable), R"({"absent":{}})");
    }
    EXPECT_EQ(calls->size(), 2u);

    RunnerService empty{std::make_shared<RefusingSignatureReader>()};
    EXPECT_EQ(textOf(finish(empty.invoke(bytesOf(R"({"key":"open",)" + probe + "}")))),
              R"({"absent":{}})");
}

TEST(RunnerService, RefusesANullCoreOrReader) {
    EXPECT_THROW(RunnerService(std::shared_ptr<RunnerCore>()), std::invalid_argument);
    EXPECT_THROW(RunnerService(std::shared_ptr<const SignatureReader>()), std::invalid_argument);
}

} // namespace
} // namespace vorlane
