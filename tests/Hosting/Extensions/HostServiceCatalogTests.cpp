// The host service catalog: a copy of its seed, lookups and bindings forwarded to its table,
// and binding tokens that free exactly their own key.
#include "Engine/Contributions/ExtensionError.h"
#include "Hosting/Extensions/HostServiceCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vorlane {
namespace {

// A payload whose name tells one service from another once it has been wrapped as a HostService.
struct Named {
    std::string name;
};

std::shared_ptr<HostService> named(std::string name) {
    return makeHostService(std::make_shared<Named>(Named{std::move(name)}));
}

std::string nameOf(const std::shared_ptr<HostService>& service) {
    const auto value = hostServiceAs<Named>(service);
    return value ? value->name : "<none>";
}

TEST(HostServiceCatalog, StartsAsACopyOfItsSeedAndForwardsToItsTable) {
    ServiceTable::Services seed{{"windows", named("windows")}, {"spaces", named("spaces")}};
    HostServiceCatalog catalog(seed);
    // The seed changes both ways after construction: a catalog that kept a reference to it would
    // lose windows and gain apps.
    seed.erase("windows");
    seed["apps"] = named("apps");

    EXPECT_EQ(nameOf(catalog.service("windows")), "windows") << "the seed was copied";
    EXPECT_EQ(nameOf(catalog.service("apps")), "<none>");
    // Pointers are compared, so both routes have to hand out the same object.
    EXPECT_EQ(catalog.service("windows"), catalog.table()->service("windows"));

    const auto token = catalog.bind(named("compaction"), "compaction");
    EXPECT_EQ(nameOf(catalog.table()->service("compaction")), "compaction");
    try {
        catalog.bind(named("other"), "compaction");
        // Reached when bind does not throw; without it a silent acceptance would pass the test.
        ADD_FAILURE() << "a taken key must be refused";
    } catch (const ExtensionError& error) {
        EXPECT_EQ(error, ExtensionError::duplicateServiceKey("compaction"));
    }
    EXPECT_EQ(nameOf(catalog.service("compaction")), "compaction");

    token->dispose();
    EXPECT_EQ(catalog.service("compaction"), nullptr);
    const auto again = catalog.bind(named("compaction 2"), "compaction");
    // The first token is disposed again while its key belongs to the second binding. A token that
    // erased by key alone would remove "compaction 2" here.
    token->dispose();
    EXPECT_EQ(nameOf(catalog.service("compaction")), "compaction 2")
        << "a disposed token never removes a later binding";
    EXPECT_EQ(nameOf(catalog.service("spaces")), "spaces");

    EXPECT_THROW(HostServiceCatalog({{"bad", nullptr}}), std::invalid_argument);
}

} // namespace
} // namespace vorlane
