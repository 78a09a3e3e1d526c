// What a shared build of the libraries exports. Everything is compiled with
// hidden visibility; the declarations marked BIGARITH_API are the interface.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define BIGARITH_API __attribute__((visibility("default")))
#else
#define BIGARITH_API
#endif
