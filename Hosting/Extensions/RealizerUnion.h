// The ordered registrations of a union registry of realizers, each answering for a set of keys:
// the newest registration that answers for a key wins, and withdrawing it lets the next newest
// win again.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

// Realizer needs `std::set<std::string> keys() const`. Tokens are unique and grow in
// registration order.
template <class Realizer> class RealizerUnion {
public:
    // Appends the registration and answers its token.
    std::int64_t add(std::shared_ptr<Realizer> realizer) {
        const std::int64_t token = nextToken_++;
        registrations_.push_back(Registration{token, std::move(realizer)});
        return token;
    }

    // Removes the registration of the token, keeping the order of the others; answers whether
    // there was one.
    bool remove(std::int64_t token) {
        const auto before = registrations_.size();
        std::erase_if(registrations_,
                      [token](const Registration& entry) { return entry.token == token; });
        return registrations_.size() != before;
    }

    // The newest realizer whose keys contain `key`, or null.
    std::shared_ptr<Realizer> newestFor(const std::string& key) const {
        // A snapshot: a realizer's keys() may register or withdraw while it is asked.
        const std::vector<Registration> snapshot = registrations_;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
            if (it->realizer->keys().contains(key)) {
                return it->realizer;
            }
        }
        return nullptr;
    }

    // Every key some registered realizer answers for.
    std::set<std::string> keys() const {
        const std::vector<Registration> snapshot = registrations_;
        std::set<std::string> result;
        for (const auto& entry : snapshot) {
            result.merge(entry.realizer->keys());
        }
        return result;
    }

    std::size_t size() const { return registrations_.size(); }

private:
    struct Registration {
        std::int64_t token;
        std::shared_ptr<Realizer> realizer;
    };

    std::vector<Registration> registrations_;
    std::int64_t nextToken_ = 0;
};

} // namespace vorlane
