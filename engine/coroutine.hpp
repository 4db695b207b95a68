// The C++20 coroutine names the routines use, from <coroutine>, or from <experimental/coroutine> where a standard
// library (Emscripten's libc++) still keeps them there. Included instead of <coroutine> wherever routines are made.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
