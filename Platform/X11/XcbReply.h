// How Platform/X11's xcb requests hold their replies: each reply (or error) is freed when it goes
// out of scope. For the implementation files of the X11 parts only; no header includes it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

struct xcb_res_query_client_ids_reply_t;

namespace vorlane::platform::x11 {

struct FreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

// The process id in an X-Resource answer about a window's client; absent when it names none.
std::optional<std::int32_t> creatorPidIn(const xcb_res_query_client_ids_reply_t& reply);

} // namespace vorlane::platform::x11
