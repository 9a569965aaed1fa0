// Whether pointers name the same object, told by ownership rather than by address: a weak
// pointer keeps its object's control block after the object is gone, so one made later at the
// same address is told apart, and holding it keeps nothing alive.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace vorlane::platform {

// Both pointers (shared or weak, in any mix) own the same object.
template <class A, class B> bool sameObject(const A& a, const B& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// `held` names the very objects of `objects`, in the same order.
template <class T, class Objects>
bool sameObjects(const std::vector<std::weak_ptr<T>>& held, const Objects& objects) {
    return std::ranges::equal(held, objects, [](const std::weak_ptr<T>& was, const auto& now) {
        return sameObject(was, now);
    });
}

} // namespace vorlane::platform
