/*
 * Pins how an error is put together: its code picks the text, a detail goes in brackets before the
 * full stop, and a cause hangs on the error without changing its code.
 */
#include "Platform/Update/UpdateError.h"

#include <gtest/gtest.h>

#include <memory>

namespace vorlane::platform::update {
namespace {

// The texts a user reads for the refusals the alerts name word for word.
TEST(UpdateErrorTests, CodesCarryTheirTableText) {
    const struct {
        UpdateErrorCode code;
        const char* text;
    } cases[] = {
        {UpdateErrorCode::archiveNotVerified,
         "The update was not installed: it does not match what the update server signed."},
        {UpdateErrorCode::serverDidNotAnswer, "The update server did not answer."},
        {UpdateErrorCode::buildFolderCopy,
         "This copy runs from its build folder and does not update itself."},
    };
    // The texts are compared in full, full stop included, so a change of wording has to be made
    // here as well.
    for (const auto& c : cases) {
        const UpdateError error = UpdateError::make(c.code);
        EXPECT_EQ(error.domain, "app.vorlane.update");
        EXPECT_EQ(error.code, static_cast<int>(c.code));
        EXPECT_EQ(error.description, c.text);
        EXPECT_TRUE(error.is(c.code));
    }
}

TEST(UpdateErrorTests, DetailFollowsTheTextAndTheCauseStaysReachable) {
    auto cause = std::make_shared<const UpdateError>(
        UpdateError::make(UpdateErrorCode::downloadFailed, "HTTP 404"));
    const UpdateError error = UpdateError::make(UpdateErrorCode::archiveMalformed, "a.pbze", cause);
    EXPECT_EQ(error.description,
              "The update was not installed: its archive could not be read (a.pbze).");
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(error.underlying, nullptr);
    EXPECT_TRUE(error.underlying->is(UpdateErrorCode::downloadFailed));
    // is() answers for the error's own code alone; the cause has to be asked through underlying.
    EXPECT_FALSE(error.is(UpdateErrorCode::downloadFailed));
}

} // namespace
} // namespace vorlane::platform::update
