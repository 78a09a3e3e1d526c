// Internal: word arrays and records on the platform heap, whether a record
// has one holder, and comparing records' magnitudes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bigarith/bigarith.h"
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

// Whether the caller's object is the only holder of Rec, so that it may
// change Rec in place. Refs is read atomically, as the share count is
// everywhere: another thread may be letting go of a share of Rec now.
inline bool HeldAlone(const TBigStruct& Rec) {
  return std::atomic_ref<std::uint16_t>(const_cast<std::uint16_t&>(Rec.Refs))
             .load(std::memory_order_acquire) == 1;
}

// -1, 0 or 1 as the magnitude of X is below, equal to or above that of Y.
inline int CompareMagnitudes(const TBigStruct& X, const TBigStruct& Y) {
  if (X.Len != Y.Len) return X.Len < Y.Len ? -1 : 1;
  for (std::size_t I = X.Len; I-- > 0;)
    if (X.Data[I] != Y.Data[I]) return X.Data[I] < Y.Data[I] ? -1 : 1;
  return 0;
}

// Working arrays of an operation: on the stack while they are small, which
// they are for every number a 255-character token gives (up to 1 KiB), from
// the heap beyond.
template <class T>
class Scratch {
 public:
  explicit Scratch(std::size_t Count)
      : Bytes_(Count * sizeof(T)),
        P_(Count <= Local ? Buf_ : static_cast<T*>(Platform::GetMem(Bytes_))) {}
  ~Scratch() {
    if (P_ != Buf_) Platform::FreeMem(P_, Bytes_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  T* Get() { return P_; }

 private:
  static constexpr std::size_t Local = 1024 / sizeof(T);
  std::size_t Bytes_;
  T Buf_[Local];
  T* P_;
};

}  // namespace BigArith::Detail
