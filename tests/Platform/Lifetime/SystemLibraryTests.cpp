// A system library opened on first use: found by its versioned file name with its functions, and
// a missing library or function answered as absent, never as a failure.
#include "Platform/Lifetime/SystemLibrary.h"

#include "Platform/Crypto/OpenSslLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vorlane::platform {
namespace {

struct Case {
    const char* fileName;
    const char* function;
    bool found;
};

class SystemLibraryCases : public ::testing::TestWithParam<Case> {};

TEST_P(SystemLibraryCases, AnswersTheFunctionOrNone) {
    const auto& entry = GetParam();
    SystemLibrary library(entry.fileName);
    EXPECT_EQ(library.symbol(entry.function) != nullptr, entry.found);
    // Asked again, the answer stays; the library was opened once.
    EXPECT_EQ(library.symbol(entry.function) != nullptr, entry.found);
}

// The libraries the program opens this way, and what it asks of them; then what is not there.
INSTANTIATE_TEST_SUITE_P(Libraries, SystemLibraryCases,
                         ::testing::Values(Case{"libcrypto.so.3", "EVP_sha256", true},
                                           Case{"libcanberra.so.0", "ca_context_create", true},
                                           Case{"libcanberra.so.0", "vorlane_no_such", false},
                                           Case{"libvorlane-no-such.so.1", "anything", false}));

TEST(SystemLibrary, AMissingLibrarySaysWhy) {
    SystemLibrary missing("libvorlane-no-such.so.1");
    EXPECT_FALSE(missing.available());
    EXPECT_NE(missing.failure().find("libvorlane-no-such.so.1"), std::string::npos)
        << missing.failure();
    SystemLibrary present("libcanberra.so.0");
    EXPECT_TRUE(present.available());
    EXPECT_TRUE(present.failure().empty());
}

// A function that must be there: found, or a failure naming the library or function missing,
// thrown where it is asked rather than a null function called later. libcrypto is asked by the
// name the digests open it by.
TEST(SystemLibrary, ARequiredFunctionIsFoundOrTheMissingOneIsNamed) {
    using Digest = const void*();
    const auto sha256 = libcrypto().function<Digest>("EVP_sha256");
    ASSERT_NE(sha256, nullptr);
    EXPECT_NE(sha256(), nullptr);

    const auto failureOf = [](const char* fileName, const char* function) -> std::string {
        SystemLibrary library(fileName);
        try {
            (void)library.required(function);
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    };
    const auto withoutIt = failureOf("libcanberra.so.0", "EVP_Digest");
    EXPECT_NE(withoutIt.find("libcanberra.so.0 has no EVP_Digest"), std::string::npos) << withoutIt;
    const auto missing = failureOf("libvorlane-no-such.so.1", "EVP_Digest");
    EXPECT_NE(missing.find("libvorlane-no-such.so.1 could not be opened: "), std::string::npos)
        << missing;
}

} // namespace
} // namespace vorlane::platform
