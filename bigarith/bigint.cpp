// BigInt lifetime and sharing, and the sign operations.
//
// Refs is a shared owner count, changed through std::atomic_ref: a share is
// taken with a relaxed increment (the new holder reaches the record through
// an object it already reads), and let go with an acquire-release decrement,
// so that the holder that releases the record sees every write made through
// it. A count that reads 1 belongs to the one object that holds the record,
// which its caller is writing, so no other thread can reach the record then:
// the last share is let go, and the sign changed in place, without an atomic
// read-modify-write.
#include <atomic>
#include <cassert>
#include <limits>

#include "bigarith/bigarith.h"
#include "bigarith/words.h"

namespace BigArith {

using Detail::CopyWords;
using Detail::FreeWords;
using Detail::HeldAlone;
using Detail::NewWords;

namespace {

constexpr std::uint16_t MaxRefs = std::numeric_limits<std::uint16_t>::max();

using RefCount = std::atomic_ref<std::uint16_t>;
static_assert(alignof(std::uint16_t) >= RefCount::required_alignment);

// One more share of Rec, unless it already has 65535: then false, and the
// caller makes a private copy instead. Several threads at the bound at once
// all see it refused.
bool TakeShare(TBigStruct& Rec) {
  RefCount Refs(Rec.Refs);
  std::uint16_t N = Refs.load(std::memory_order_relaxed);
  do {
    if (N == MaxRefs) return false;
  } while (
      !Refs.compare_exchange_weak(N, static_cast<std::uint16_t>(N + 1), std::memory_order_relaxed));
  return true;
}

// A private copy of B's value installed into A.
void InstallCopy(BigInt& A, const TBigStruct& B, std::int8_t Sign) {
  const std::uint16_t Len = B.Len;
  PWordArray Words = NewWords(Len);
  CopyWords(Words, B.Data, Len);
  A._NewNumber(Sign, Words, Len, Len);
}

}  // namespace

constinit TBigStruct BigInt::_Vacated{0, nullptr, 0, 0, MaxRefs};

namespace {

// A's value when B's record already has 65535 shares: a private copy, or a
// zero of its own. A holds nothing yet.
[[gnu::noinline]] void CopyAtBound(BigInt& A, const BigInt& B) {
  A.Number = nullptr;
  if (B.Number->Sign == 0) {
    A.AssignZero();
  } else {
    InstallCopy(A, *B.Number, B.Number->Sign);
  }
}

}  // namespace

BigInt::BigInt(const BigInt& B) : Number(B.Number) {
  if (!TakeShare(*Number)) CopyAtBound(*this, B);
}

void BigInt::Init() {
  if (Number != nullptr) Done();
  Number = static_cast<PBigStruct>(Platform::GetMem(sizeof(TBigStruct)));
  *Number = TBigStruct{0, nullptr, 0, 0, 1};
}

void BigInt::Done() {
  _Free();
  Number = nullptr;
}

void BigInt::_Free() {
  if (Number == nullptr) return;
  if (!HeldAlone(*Number)) {
    // The moved-from zero is never counted; any other record loses a share.
    if (Number == &_Vacated) return;
    const std::uint16_t Before = RefCount(Number->Refs).fetch_sub(1, std::memory_order_acq_rel);
    assert(Before > 0);
    if (Before > 1) return;
  }
  if (Number->Data != nullptr) FreeWords(Number->Data, Number->MemLen);
  Platform::FreeMem(Number, sizeof(TBigStruct));
  Number = nullptr;
}

void BigInt::_NewNumber(std::int8_t ASign, PWordArray AData, std::uint16_t ALen,
                        std::uint16_t AMemLen) {
  _Free();
  Number = static_cast<PBigStruct>(Platform::GetMem(sizeof(TBigStruct)));
  *Number = TBigStruct{ASign, AData, ALen, AMemLen, 1};
}

void BigInt::AssignZero() {
  _NewNumber(0, nullptr, 0, 0);
}

void BigInt::Assign(const BigInt& B) {
  if (Number == B.Number) return;
  if (!TakeShare(*B.Number)) {
    // One more share would wrap the 16-bit count to 0.
    _Free();
    CopyAtBound(*this, B);
    return;
  }
  _Free();
  Number = B.Number;
}

void BigInt::AssignWord(std::uint16_t W) {
  if (W == 0) {
    AssignZero();
    return;
  }
  PWordArray Words = NewWords(1);
  Words[0] = W;
  _NewNumber(1, Words, 1, 1);
}

void Minus(BigInt& A, const BigInt& B) {
  const TBigStruct& Rec = *B.Number;
  if (Rec.Sign == 0) {
    A.AssignZero();
  } else if (A.Number == B.Number && HeldAlone(Rec)) {
    A.Number->Sign = static_cast<std::int8_t>(-A.Number->Sign);
  } else {
    InstallCopy(A, Rec, static_cast<std::int8_t>(-Rec.Sign));
  }
}

void AbsValue(BigInt& A, const BigInt& B) {
  if (B.IsNeg()) {
    Minus(A, B);
  } else {
    A.Assign(B);
  }
}

}  // namespace BigArith
