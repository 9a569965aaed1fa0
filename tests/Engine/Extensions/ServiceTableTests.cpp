// The keyed table of host services: lookups, bindings refused on a taken key, binding tokens
// that remove their own key once and never someone else's, and services of any type.
#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceTable.h"
#include "Platform/Scheduling/MainThread.h"

#include "tests/Support/MainThreadViolations.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

class Compaction {
public:
    virtual ~Compaction() = default;
    virtual int level() const = 0;
};

class CompactionService final : public Compaction, public HostService {
public:
    explicit CompactionService(int level) : level_(level) {}
    int level() const override { return level_; }

private:
    int level_;
};

// A plain value that knows nothing of host services.
struct Palette {
    std::string name;
};

std::shared_ptr<HostService> compaction(int level) {
    return std::make_shared<CompactionService>(level);
}

int levelOf(const std::shared_ptr<HostService>& service) {
    const auto typed = hostServiceAs<Compaction>(service);
    return typed ? typed->level() : -1;
}

TEST(ServiceTable, SeededServicesAreFoundAndUnknownKeysAreNone) {
    const auto table =
        ServiceTable::create({{"windows", compaction(1)}, {"spaces", compaction(2)}});
    EXPECT_EQ(levelOf(table->service("windows")), 1);
    EXPECT_EQ(levelOf(table->service("spaces")), 2);
    EXPECT_EQ(table->service("compaction"), nullptr);
    EXPECT_EQ(table->service("Windows"), nullptr) << "keys compare exactly";
    EXPECT_THROW(ServiceTable::create({{"windows", nullptr}}), std::invalid_argument);
}

TEST(ServiceTable, TakenKeyIsRefusedAndFreedByItsToken) {
    const auto table = ServiceTable::create({{"windows", compaction(0)}});
    const auto first = table->bind(compaction(1), "compaction");
    try {
        table->bind(compaction(2), "compaction");
        ADD_FAILURE() << "a taken key must be refused";
    } catch (const ExtensionError& error) {
        EXPECT_EQ(error, ExtensionError::duplicateServiceKey("compaction"));
    }
    EXPECT_EQ(levelOf(table->service("compaction")), 1) << "the earlier binding stays";
    EXPECT_THROW(table->bind(compaction(3), "windows"), ExtensionError)
        << "a seeded key is taken too";
    EXPECT_THROW(table->bind(nullptr, "other"), std::invalid_argument);
    EXPECT_EQ(table->service("other"), nullptr);

    first->dispose();
    EXPECT_EQ(table->service("compaction"), nullptr);
    const auto second = table->bind(compaction(4), "compaction");
    EXPECT_EQ(levelOf(table->service("compaction")), 4);

    // A stale token disposed again must not remove the newer binding of the same key.
    first->dispose();
    EXPECT_EQ(levelOf(table->service("compaction")), 4);
    second->dispose();
    EXPECT_EQ(table->service("compaction"), nullptr);
    EXPECT_EQ(levelOf(table->service("windows")), 0);
}

TEST(ServiceTable, TokenOutlivingItsTableDoesNothing) {
    auto table = ServiceTable::create();
    const auto token = table->bind(compaction(1), "compaction");
    table.reset();
    EXPECT_NO_THROW(token->dispose());
}

TEST(ServiceTable, ServicesOfAnyTypeComeBackAsPublished) {
    auto palette = std::make_shared<Palette>(Palette{"warm"});
    const auto table = ServiceTable::create({{"palette", makeHostService(palette)}});
    const auto service = table->service("palette");
    EXPECT_EQ(hostServiceAs<Palette>(service), palette);
    EXPECT_EQ(hostServiceAs<Compaction>(service), nullptr);
    EXPECT_EQ(hostServiceAs<std::string>(service), nullptr);

    const auto direct = std::make_shared<CompactionService>(5);
    EXPECT_EQ(makeHostService(direct), std::static_pointer_cast<HostService>(direct))
        << "a service class is published as itself, not boxed";
    EXPECT_EQ(hostServiceAs<Compaction>(makeHostService(direct)).get(), direct.get());
    EXPECT_EQ(makeHostService(std::shared_ptr<Palette>()), nullptr);
    EXPECT_EQ(hostServiceAs<Palette>(nullptr), nullptr);
}

TEST(ServiceTable, BelongsToTheMainThread) {
    platform::markMainThread();
    test_support::RecordedMainThreadViolations violations;

    const auto table = ServiceTable::create();
    const auto token = table->bind(compaction(1), "compaction");
    std::thread([&] {
        table->service("compaction");
        table->bind(compaction(2), "other");
        token->dispose();
    }).join();
    EXPECT_EQ(violations.places(),
              (std::vector<std::string>{"ServiceTable.service", "ServiceTable.bind",
                                        "ServiceBindingDisposable.dispose"}));
}

} // namespace
} // namespace vorlane
