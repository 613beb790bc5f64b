// The coroutine library names under one roof. g++ and newer libc++ ship <coroutine>; the libc++
// of the WebAssembly toolchain only has <experimental/coroutine>, whose types are the same ones
// under std::experimental. Routines use rf::co:: and compile with both.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace rf::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace rf::co
#else
#include <experimental/coroutine>
namespace rf::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace rf::co
#endif
