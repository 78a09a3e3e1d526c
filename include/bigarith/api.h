// What the libraries export. Every library is compiled with hidden
// visibility. A shared build (BIGARITH_SHARED, which its CMake targets and
// pkg-config file pass on to their users) exports the declarations marked
// BIGARITH_API, the interface; a static build exports nothing, so shared
// objects that each link a static library privately keep their own copy of
// it (hooks and streams included) and leave one another's alone.
#pragma once

#if !defined(__cplusplus) || __cplusplus < 202002L
#error "BigArith's headers need C++20 or newer: compile with -std=c++20 (or -std=c++23)"
// Nothing more: the rest of the headers would only add errors of their own.
#include <stop: BigArith needs C++20>
#endif

#if defined(BIGARITH_SHARED) && (defined(__GNUC__) || defined(__clang__))
#define BIGARITH_API __attribute__((visibility("default")))
#else
#define BIGARITH_API
#endif
