#pragma once
// The coroutine library types under one name. Clang 14's library (the browser build's
// compiler) still keeps them in <experimental/coroutine>; everything else has <coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::co
#else
#include <experimental/coroutine>
namespace eng::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::co
#endif
