// The shared hash combiner that value records use to implement std::hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace vorlane::platform {

// Mixes the std::hash of v into seed. The mix depends on order, so (a, b) and (b, a) hash apart,
// and it spreads every input bit over the whole seed (the 64-bit finaliser of splitmix64), since
// std::hash of integers and pointers is the identity in libstdc++. Floating-point zero and
// negative zero compare equal, so both hash as zero; not every standard library's std::hash sees
// to that.
template <class T> void hashCombine(std::size_t& seed, const T& v) {
    std::size_t hashed;
    if constexpr (std::is_floating_point_v<T>) {
        hashed = std::hash<T>{}(v == 0 ? T(0) : v);
    } else {
        hashed = std::hash<T>{}(v);
    }
    std::uint64_t x = static_cast<std::uint64_t>(hashed) + 0x9e3779b97f4a7c15ULL +
                      (static_cast<std::uint64_t>(seed) << 6) +
                      (static_cast<std::uint64_t>(seed) >> 2);
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    x ^= x >> 31;
    seed ^= static_cast<std::size_t>(x);
}

// The combined hash of all values, in order.
template <class... Ts> std::size_t hashValues(const Ts&... values) {
    std::size_t seed = 0;
    (hashCombine(seed, values), ...);
    return seed;
}

} // namespace vorlane::platform
