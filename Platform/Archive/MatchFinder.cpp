// Hash-chain match finding with one step of lazy evaluation.
#include "Platform/Archive/MatchFinder.h"

#include <cstddef>
#include <cstring>

namespace vorlane::platform {

namespace {

constexpr unsigned hashBits = 16;
constexpr int chainDepth = 16;
// A match this long is taken at once, without searching the chain further.
constexpr std::size_t goodEnough = 256;

std::uint32_t hashAt(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - hashBits);
}

class Finder {
public:
    Finder(std::span<const std::uint8_t> input, std::uint32_t maxDistance)
        : in_(input), maxDistance_(maxDistance), head_(std::size_t{1} << hashBits, -1),
          previous_(input.size(), -1) {}

    struct Match {
        std::size_t length = 0;
        std::size_t distance = 0;
    };

    bool hashable(std::size_t at) const { return at + MatchFinder::minimumMatch <= in_.size(); }

    void insert(std::size_t at) {
        const std::uint32_t h = hashAt(in_.data() + at);
        previous_[at] = head_[h];
        head_[h] = static_cast<std::int32_t>(at);
    }

    Match find(std::size_t at) const {
        Match best;
        std::int32_t candidate = head_[hashAt(in_.data() + at)];
        const std::size_t limit = in_.size() - at;
        for (int depth = 0; candidate >= 0 && depth < chainDepth; ++depth) {
            const auto from = static_cast<std::size_t>(candidate);
            const std::size_t distance = at - from;
            if (distance > maxDistance_) {
                break;
            }
            if (in_[from + best.length] == in_[at + best.length] || best.length == 0) {
                std::size_t length = 0;
                while (length < limit && in_[from + length] == in_[at + length]) {
                    ++length;
                }
                if (length > best.length) {
                    best = {length, distance};
                    if (length >= goodEnough || length == limit) {
                        break;
                    }
                }
            }
            candidate = previous_[from];
        }
        if (best.length < MatchFinder::minimumMatch) {
            return {};
        }
        return best;
    }

private:
    std::span<const std::uint8_t> in_;
    std::size_t maxDistance_;
    std::vector<std::int32_t> head_;
    std::vector<std::int32_t> previous_;
};

} // namespace

std::vector<LzSequence> MatchFinder::parse(std::span<const std::uint8_t> input,
                                           std::uint32_t maxDistance) {
    std::vector<LzSequence> sequences;
    Finder finder(input, maxDistance);
    std::size_t literalStart = 0;
    std::size_t at = 0;
    while (finder.hashable(at)) {
        const Finder::Match match = finder.find(at);
        finder.insert(at);
        if (match.length == 0) {
            ++at;
            continue;
        }
        if (finder.hashable(at + 1) && match.length < goodEnough) {
            const Finder::Match next = finder.find(at + 1);
            if (next.length > match.length + 1) {
                ++at;
                continue;
            }
        }
        sequences.push_back({static_cast<std::uint32_t>(at - literalStart),
                             static_cast<std::uint32_t>(match.length),
                             static_cast<std::uint32_t>(match.distance)});
        for (std::size_t i = at + 1; i < at + match.length && finder.hashable(i); ++i) {
            finder.insert(i);
        }
        at += match.length;
        literalStart = at;
    }
    if (literalStart < input.size()) {
        sequences.push_back({static_cast<std::uint32_t>(input.size() - literalStart), 0, 0});
    }
    return sequences;
}

} // namespace vorlane::platform
