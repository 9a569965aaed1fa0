// Held documents and links: file URLs and paths, which drops they take and refuse, the missing
// look that loses the verbs, opening through the services, the scheme checked again when a held
// link is opened, and the two extensions.
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/DocumentSourceExtension.h"
#include "Sources/Files/FileUrl.h"
#include "Sources/Files/LinkSource.h"
#include "Sources/Files/LinkSourceExtension.h"

#include "tests/Sources/HeldItemsTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <set>

namespace vorlane {
namespace {

using namespace held_test;

TEST(FileUrl, PathsAndFileUrlsConvertBothWays) {
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"file:///home/ada/notes.txt", "/home/ada/notes.txt"},
        {"file://localhost/srv/a", "/srv/a"},
        {"FILE:///tmp/x", "/tmp/x"},
        {"file:///home/ada/notes%20v2.txt", "/home/ada/notes v2.txt"},
        {"file:///tmp/%C3%A9t%C3%A9", "/tmp/\xC3\xA9t\xC3\xA9"},
        {"file:///tmp/100%25", "/tmp/100%"},
        {"file:///tmp/%zz", std::nullopt},
        {"file:///tmp/%2", std::nullopt},
        {"file:///tmp/%00evil", std::nullopt},
        {"file://server/share", std::nullopt},
        {"file:relative", std::nullopt},
        {"https://example.org/a", std::nullopt},
        {"file:///tmp/a?b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, path] : cases) {
        EXPECT_EQ(FileUrl::path(url), path) << url;
    }
    for (const std::string path : {"/home/ada/notes v2.txt", "/tmp/100%", "/tmp/a?b#c",
                                   "/tmp/\xC3\xA9t\xC3\xA9/Fichier (1).pdf", "/"}) {
        EXPECT_EQ(FileUrl::path(FileUrl::fromPath(path)), path) << path;
    }
    EXPECT_EQ(FileUrl::lastPathComponent("/a/b/"), "b");
    EXPECT_EQ(FileUrl::lowercasedExtension("/a/Page.URL"), "url");
    EXPECT_EQ(FileUrl::lowercasedExtension("/a/.profile"), "");
}

class FakeDocuments final : public DocumentService, public HostService {
public:
    bool exists(const std::string& path) const override { return present.contains(path); }
    platform::Task<bool> open(std::string path) override {
        opened.push_back(path);
        co_return true;
    }
    std::set<std::string> present;
    std::vector<std::string> opened;
};

class DocumentSourceTest : public test_support::ExecutorFixture {
protected:
    DocumentSourceTest() {
        files->applications = {{"/usr/share/applications/editor.desktop", "editor.desktop"}};
        files->directories = {{"/home/ada/Projects", true},
                              {"/home/ada/a.txt", false},
                              {"/home/ada/b.txt", false},
                              {"/home/ada/Saved Link.webloc", false}};
    }
    std::shared_ptr<DocumentSource> makeSource() {
        return DocumentSource::create(
            "documents", documents, membership, [this] { return enabled; }, files);
    }
    std::optional<ItemIdentity> drop(std::vector<std::string> paths) {
        DropInfo info;
        for (const auto& path : paths) {
            info.files.push_back(FileUrl::fromPath(path));
        }
        info.urls = {"https://example.org/"};
        return finish(makeSource()->pinTarget(std::move(info)));
    }

    std::shared_ptr<FakeDocuments> documents = std::make_shared<FakeDocuments>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
    std::shared_ptr<FakeFileProbe> files = std::make_shared<FakeFileProbe>();
    bool enabled = true;
};

TEST_F(DocumentSourceTest, DropsOfDocumentsAreTakenAndEverythingElseIsRefused) {
    const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
        {{"/usr/share/applications/editor.desktop"}, std::nullopt},
        {{"/home/ada/Projects"}, std::nullopt},
        {{"/home/ada/Saved Link.webloc"}, std::nullopt},
        {{"/home/ada/Page.URL"}, std::nullopt},
        // Three documents: only the first, in drop order.
        {{"/home/ada/b.txt", "/home/ada/a.txt", "/home/ada/c.txt"}, "document:/home/ada/b.txt"},
        // Its folder flag cannot be read: held.
        {{"/home/ada/Projects", "/home/ada/unreadable"}, "document:/home/ada/unreadable"},
        {{}, std::nullopt},
    };
    for (const auto& [paths, identity] : cases) {
        const auto target = drop(paths);
        EXPECT_EQ(target ? std::optional<std::string>(target->token) : std::nullopt, identity)
            << (paths.empty() ? "(none)" : paths.front());
    }
    enabled = false;
    EXPECT_FALSE(drop({"/home/ada/a.txt"}));
}

TEST_F(DocumentSourceTest, AMissingFileShowsTheMissingLookAndLosesItsVerbs) {
    const std::string path = "/home/ada/Réunion plan.txt";
    membership->add("document:" + path);
    documents->present = {path};
    auto items = finish(makeSource()->items({}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "item.document.document:" + path);
    EXPECT_EQ(items[0].placement, (Placement{"primary", ItemPlacement::end()}));
    EXPECT_EQ(items[0].render,
              RenderSpec::icon(ImageRef::hostImage("document-icon:" + path), "Réunion plan.txt"));
    // Activation and the file verbs, whatever verbs the files gain.
    auto offered = FileItemVerbs::all();
    offered.insert("activate");
    EXPECT_EQ(items[0].capabilities.keys(), offered);
    EXPECT_TRUE(items[0].traits.empty());
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(documents->opened, (std::vector<std::string>{path}));

    documents->present.clear();
    items = finish(makeSource()->items({}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].render, RenderSpec::icon(ImageRef::systemSymbol("questionmark.document"),
                                                "Réunion plan.txt (missing)"));
    EXPECT_TRUE(items[0].capabilities.keys().empty());
    EXPECT_FALSE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());

    // Back again: icon and verbs return.
    documents->present = {path};
    items = finish(makeSource()->items({}));
    EXPECT_TRUE(items[0].capabilities.hasHandler("activate"));
}

TEST_F(DocumentSourceTest, OnlyHeldDocumentIdentitiesAreListedOnce) {
    membership->add("document:/a.txt");
    membership->add("document:/a.txt");
    membership->add("document:");
    membership->add("folder:/home");
    membership->add("documents:/b.txt");
    membership->add("document:/c.txt");
    membership->remove("document:/c.txt");
    EXPECT_EQ(idsOf(finish(makeSource()->items({}))),
              (std::vector<std::string>{"item.document.document:/a.txt"}));
    enabled = false;
    EXPECT_TRUE(finish(makeSource()->items({})).empty());
    EXPECT_EQ(DocumentSource::path(ItemIdentity{"document:"}), std::nullopt);
    EXPECT_EQ(DocumentSource::path(ItemIdentity{"documents:/b"}), std::nullopt);
    EXPECT_EQ(DocumentSource::path(ItemIdentity{"link:https://a/"}), std::nullopt);
    EXPECT_TRUE(makeSource()->pinsAtDropPosition());
}

class FakeLinks final : public LinkService, public HostService {
public:
    platform::Task<bool> open(std::string url) override {
        opened.push_back(url);
        co_return accept;
    }
    std::optional<std::string> resolvedURL(const std::string& path) const override {
        read.push_back(path);
        const auto found = stored.find(path);
        return found == stored.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool accept = true;
    std::map<std::string, std::string> stored;
    std::vector<std::string> opened;
    mutable std::vector<std::string> read;
};

class LinkSourceTest : public test_support::ExecutorFixture {
protected:
    std::shared_ptr<LinkSource> makeSource() {
        return LinkSource::create(
            "links", links, membership, [this] { return enabled; },
            [this](const std::string& url) { failed.push_back(url); },
            [this](const std::string& url) { succeeded.push_back(url); });
    }
    std::optional<std::string> drop(DropInfo info) {
        const auto target = finish(makeSource()->pinTarget(std::move(info)));
        return target ? std::optional<std::string>(target->token) : std::nullopt;
    }

    std::shared_ptr<FakeLinks> links = std::make_shared<FakeLinks>();
    std::shared_ptr<FakeMembership> membership = std::make_shared<FakeMembership>();
    bool enabled = true;
    std::vector<std::string> failed;
    std::vector<std::string> succeeded;
};

TEST_F(LinkSourceTest, DropsOfWebAddressesAndSavedLinksAreTakenOthersRefused) {
    links->stored = {{"/home/ada/Docs.webloc", "https://docs.example.org/a?b=1"},
                     {"/home/ada/Old.url", "ftp://files.example.org/"}};
    EXPECT_EQ(drop({{}, {}, {"HTTPS://Example.org/x?q=1#f"}}), "link:HTTPS://Example.org/x?q=1#f");
    EXPECT_EQ(drop({{}, {}, {"mailto:ada@example.org", "file:///etc/passwd"}}), std::nullopt);
    EXPECT_EQ(drop({{}, {}, {"mailto:ada@example.org", "http://a/", "https://b/"}}),
              "link:http://a/");
    // A web address wins over a saved link file, which is then not read.
    EXPECT_EQ(drop({{"file:///home/ada/Docs.webloc"}, {}, {"https://b/"}}), "link:https://b/");
    EXPECT_TRUE(links->read.empty());
    EXPECT_EQ(drop({{"file:///home/ada/Docs.webloc"}, {}, {}}),
              "link:https://docs.example.org/a?b=1");
    EXPECT_EQ(drop({{"file:///home/ada/Old.url"}, {}, {}}), std::nullopt);
    EXPECT_EQ(drop({{"file:///home/ada/notes.txt"}, {}, {}}), std::nullopt);
    enabled = false;
    EXPECT_EQ(drop({{}, {}, {"https://b/"}}), std::nullopt);
}

TEST_F(LinkSourceTest, OpeningReportsTheOutcomeOnce) {
    membership->add("link:https://example.org/a");
    const auto items = finish(makeSource()->items({}));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].id, "item.link.link:https://example.org/a");
    EXPECT_EQ(items[0].render,
              RenderSpec::icon(ImageRef::systemSymbol("link"), "https://example.org/a"));
    EXPECT_EQ(items[0].capabilities.keys(), (TextSet{"activate"}));

    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(succeeded, (std::vector<std::string>{"https://example.org/a"}));
    links->accept = false;
    ASSERT_TRUE(finish(items[0].capabilities.invoke<NoResult>("activate")).has_value());
    EXPECT_EQ(failed, (std::vector<std::string>{"https://example.org/a"}));
    EXPECT_EQ(succeeded.size(), 1u);
}

TEST_F(LinkSourceTest, AHeldAddressOfAnotherSchemeIsNeverOpened) {
    // Stored state edited by hand: the listing shows what parses, activation checks the scheme.
    membership->add("link:file:///usr/bin/xterm");
    membership->add("link:javascript:alert(1)");
    membership->add("link:not a url");
    const auto items = finish(makeSource()->items({}));
    ASSERT_EQ(idsOf(items), (std::vector<std::string>{"item.link.link:file:///usr/bin/xterm",
                                                      "item.link.link:javascript:alert(1)"}));
    for (const auto& item : items) {
        ASSERT_TRUE(finish(item.capabilities.invoke<NoResult>("activate")).has_value());
    }
    EXPECT_TRUE(links->opened.empty());
    EXPECT_EQ(failed, (std::vector<std::string>{"file:///usr/bin/xterm", "javascript:alert(1)"}));
}

TEST(FileExtensions, SwitchesAreOnUnlessFalse) {
    for (const std::optional<std::string>& stored :
         {std::optional<std::string>(), std::optional<std::string>("true"),
          std::optional<std::string>(""), std::optional<std::string>("0"),
          std::optional<std::string>("no"), std::optional<std::string>("False")}) {
        EXPECT_TRUE(DocumentSourceExtension::isEnabled(stored));
        EXPECT_TRUE(DocumentSourceExtension::carriesOut(stored));
        EXPECT_TRUE(LinkSourceExtension::isEnabled(stored));
    }
    EXPECT_FALSE(DocumentSourceExtension::isEnabled("false"));
    EXPECT_FALSE(LinkSourceExtension::isEnabled("false"));
}

TEST(FileExtensions, ActivationsNameTheMissingServiceAndDeclareTheirPages) {
    auto files = std::make_shared<FakeFileProbe>();
    DocumentSourceExtension documents(
        "app.vorlane.documents", "app.vorlane.documentsource", [] { return true; }, files);
    auto context = std::make_shared<FakeContext>();
    context->services = {{"document-service", std::make_shared<FakeDocuments>()}};
    EXPECT_EQ(missingServiceOf<DocumentActivationError>(documents, context), "document-membership");
    context->services = {{"document-service", unrelatedService()},
                         {"document-membership", std::make_shared<FakeMembership>()}};
    EXPECT_EQ(missingServiceOf<DocumentActivationError>(documents, context), "document-service");
    EXPECT_TRUE(context->registeredNothing());
    context->services["document-service"] = std::make_shared<FakeDocuments>();
    documents.activate(context);
    ASSERT_EQ(context->pageRegistry->pages.size(), 1u);
    const auto& rows = context->pageRegistry->pages[0].sections.at(0).rows;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].control<SettingsToggle>()->visibleWhen,
              SettingsCondition("enabled", {"true"}));
    EXPECT_EQ(rows[1].control<SettingsToggle>()->binding.key, "carriesOut");
    EXPECT_EQ(context->pageRegistry->pages[0].id, "app.vorlane.documents.settings");

    LinkSourceExtension linkExtension(
        "app.vorlane.links", "app.vorlane.linksource", [] { return true; },
        [](const std::string&) {}, [](const std::string&) {});
    auto linkContext = std::make_shared<FakeContext>();
    EXPECT_EQ(missingServiceOf<LinkActivationError>(linkExtension, linkContext), "link-service");
    linkContext->services = {{"link-service", std::make_shared<FakeLinks>()},
                             {"link-membership", unrelatedService()}};
    EXPECT_EQ(missingServiceOf<LinkActivationError>(linkExtension, linkContext), "link-membership");
    EXPECT_TRUE(linkContext->registeredNothing());
    linkContext->services["link-membership"] = std::make_shared<FakeMembership>();
    linkExtension.activate(linkContext);
    EXPECT_EQ(linkContext->sourceRegistry->registered.at(0)->id(), "app.vorlane.linksource");
    EXPECT_EQ(linkContext->pageRegistry->pages.at(0).title, "Links");
}

} // namespace
} // namespace vorlane
