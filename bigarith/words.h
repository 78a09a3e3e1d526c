// Internal: word arrays and records on the platform heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bigarith/wordarray.h"
#include "platform/heap.h"

namespace BigArith::Detail {

inline PWordArray NewWords(std::size_t Count) {
  return static_cast<PWordArray>(Platform::GetMem(Count * sizeof(std::uint16_t)));
}

inline void FreeWords(PWordArray P, std::size_t Count) {
  Platform::FreeMem(P, Count * sizeof(std::uint16_t));
}

inline void CopyWords(PWordArray To, const std::uint16_t* From, std::size_t Count) {
  if (Count != 0) std::memcpy(To, From, Count * sizeof(std::uint16_t));
}

}  // namespace BigArith::Detail
