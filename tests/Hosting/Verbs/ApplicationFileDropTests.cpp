// Files dropped on an application's item: what may be delivered, how the item is marked, how
// many files the application opens (by where applications lie), and the delivery itself.
#include "Hosting/Verbs/ApplicationFileDrop.h"

#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlane {
namespace {

using Mark = ApplicationFileDrop::Mark;

TEST(ApplicationFileDrop, MarksAndPayload) {
    EXPECT_EQ(ApplicationFileDrop::mark(true, 2, 1), Mark::refuses);
    EXPECT_EQ(ApplicationFileDrop::mark(true, 2, 2), Mark::accepts);
    EXPECT_EQ(ApplicationFileDrop::mark(true, 0, 0), Mark::unmarked);
    EXPECT_EQ(ApplicationFileDrop::mark(false, 3, 3), Mark::unmarked);
    EXPECT_TRUE(ApplicationFileDrop::takesPayload(Mark::accepts));
    EXPECT_FALSE(ApplicationFileDrop::takesPayload(Mark::refuses));
    const std::vector<std::string> files{"/home/a.txt", "/home/b.png"};
    EXPECT_EQ(ApplicationFileDrop::deliverablePayload(files, 0), files);
    EXPECT_TRUE(ApplicationFileDrop::deliverablePayload(files, 1).empty());
}

class RecordingDocuments final : public DocumentWorkspace {
public:
    platform::Task<std::optional<std::string>> applicationURL(std::string bundleID) override {
        co_return bundleID == "org.example.Viewer"
            ? std::optional<std::string>("file:///apps/org.example.Viewer.desktop")
            : std::nullopt;
    }
    platform::Task<bool> open(std::string document, std::string application) override {
        opened.push_back(document + " with " + application);
        co_return document.find("broken") == std::string::npos;
    }
    void reveal(std::string) override {}
    std::vector<std::string> opened;
};

class ApplicationFileDropTest : public test_support::ExecutorFixture {
protected:
    std::map<std::string, std::string> locations{
        {"org.example.Viewer", "/apps/./org.example.Viewer.desktop"},
        {"viewer-alias", "/apps/sub/../org.example.Viewer.desktop"},
        {"org.example.Other", "/apps/org.example.Other.desktop"},
        {"linked", "/links/org.example.Viewer.desktop"}};
    std::map<std::string, std::vector<std::string>> openers{
        {"/home/a.txt", {"org.example.Other", "viewer-alias"}},
        {"/home/b.png", {"org.example.Other"}},
        {"/home/c.txt", {"linked"}},
        {"/home/broken.txt", {"org.example.Viewer"}}};
    std::shared_ptr<RecordingDocuments> documents = std::make_shared<RecordingDocuments>();
    ApplicationFileDropBehavior behavior{ApplicationFileDropBehavior::Services{
        [this](const std::string& id) -> std::optional<std::string> {
            const auto found = locations.find(id);
            return found == locations.end() ? std::nullopt : std::optional(found->second);
        },
        [this](const std::string& path) {
            const auto found = openers.find(path);
            return found == openers.end() ? std::vector<std::string>{} : found->second;
        },
        documents}};
};

TEST_F(ApplicationFileDropTest, AFileCountsWhenOneOfItsApplicationsLiesWhereTheTargetDoes) {
    EXPECT_EQ(behavior.openableCount({"/home/a.txt", "/home/b.png"}, "org.example.Viewer"), 1);
    EXPECT_EQ(behavior.openableCount({"/home/a.txt"}, "org.example.Viewer"), 1);
    // Another path to the same entry (a link) is another location.
    EXPECT_EQ(behavior.openableCount({"/home/c.txt"}, "org.example.Viewer"), 0);
    EXPECT_EQ(behavior.openableCount({"/home/unknown"}, "org.example.Viewer"), 0);
    EXPECT_EQ(behavior.openableCount({"/home/a.txt"}, "org.example.Missing"), 0);
    EXPECT_EQ(behavior.openableCount({}, "org.example.Viewer"), 0);
}

TEST_F(ApplicationFileDropTest, DeliveringHandsEveryFileOverAndNothingToDeliverIsNoSuccess) {
    EXPECT_TRUE(finish(behavior.open({"/home/a b.txt"}, "org.example.Viewer")));
    EXPECT_EQ(documents->opened,
              std::vector<std::string>{
                  "file:///home/a%20b.txt with file:///apps/org.example.Viewer.desktop"});
    EXPECT_FALSE(finish(behavior.open({}, "org.example.Viewer")));
    EXPECT_FALSE(finish(behavior.open({"/home/a.txt"}, "org.example.Missing")));
    EXPECT_FALSE(finish(behavior.open({"/home/a.txt", "/home/broken.txt"}, "org.example.Viewer")));
    EXPECT_EQ(documents->opened.size(), 3u);
}

} // namespace
} // namespace vorlane
