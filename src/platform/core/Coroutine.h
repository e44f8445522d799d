#pragma once
// <coroutine>, or where the standard library predates it (libc++ 13, the browser build's) its
// std::experimental forerunner, which the compiler drives the same way, under the standard names.

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
