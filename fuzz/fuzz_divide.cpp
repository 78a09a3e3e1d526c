// Divide and Res on fuzzer-chosen word arrays, against GMP's mpz_tdiv_qr.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "support/words.h"

using namespace FuzzSupport;

using TestSupport::Normalised;
using TestSupport::SetWords;

// Layout: one byte of flags (signs, target shape), one byte giving the
// divisor's share of the words, then the words of dividend and divisor.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 2) return 0;
  CollectText();
  const std::uint8_t Flags = Data[0];
  const std::size_t Words = (Size - 2) / 2;
  const std::size_t CWords = Words == 0 ? 0 : 1 + Data[1] % Words;
  std::vector<std::uint16_t> BW, CW;
  for (std::size_t I = 0; I < Words; ++I) {
    const std::uint16_t W = static_cast<std::uint16_t>(Data[2 + 2 * I] | Data[3 + 2 * I] << 8);
    (I < Words - CWords ? BW : CW).push_back(W);
  }
  const LedgerMark Mark;
  {
    BigArith::BigInt B, C, Q, R;
    SetWords(B, Flags & 1 ? -1 : 1, Normalised(BW));
    SetWords(C, Flags & 2 ? -1 : 1, Normalised(CW));
    if (C.IsZero()) return 0;
    mpz_t MB, MC, MQ, MR, GQ, GR;
    mpz_inits(MB, MC, MQ, MR, GQ, GR, nullptr);
    ToMpz(MB, B);
    ToMpz(MC, C);
    mpz_tdiv_qr(MQ, MR, MB, MC);
    // Other holders of the operands' records: they keep their values,
    // whatever the shape.
    const BigArith::BigInt HoldB = B, HoldC = C;
    BigArith::BigInt T;
    bool WithQuotient = true;
    switch ((Flags >> 2) % 6) {
      case 0:  // separate targets
        BigArith::Divide(Q, B, C, R);
        break;
      case 1:  // the targets are the operands
        Q.Assign(B);
        R.Assign(C);
        BigArith::Divide(Q, Q, R, R);
        break;
      case 2:  // one object for both targets: it gets the remainder
        BigArith::Divide(T, B, C, T);
        R.Assign(T);
        WithQuotient = false;
        break;
      case 3:  // the remainder target shares the divisor's record (Euclid's loop)
        R.Assign(C);
        BigArith::Divide(Q, B, R, R);
        break;
      case 4:  // one object for both targets, and it is the dividend
        T.Assign(B);
        BigArith::Divide(T, T, C, T);
        R.Assign(T);
        WithQuotient = false;
        break;
      default:  // Res, into a fresh target and onto the dividend itself
        BigArith::Res(R, B, C);
        T.Assign(B);
        BigArith::Res(T, T, C);
        ToMpz(GR, T);
        Check(mpz_cmp(MR, GR) == 0, "Res onto the dividend differs: " + Dec(MB) + " / " + Dec(MC));
        WithQuotient = false;
        break;
    }
    ToMpz(GR, R);
    Check(mpz_cmp(MR, GR) == 0, "remainder differs from GMP: " + Dec(MB) + " / " + Dec(MC));
    Check(R.IsZero() || R.Number->Data[R.Number->Len - 1] != 0, "remainder not normalised");
    if (WithQuotient) {
      ToMpz(GQ, Q);
      Check(mpz_cmp(MQ, GQ) == 0, "quotient differs from GMP: " + Dec(MB) + " / " + Dec(MC));
      Check(Q.IsZero() || Q.Number->Data[Q.Number->Len - 1] != 0, "quotient not normalised");
    }
    ToMpz(GQ, HoldB);
    ToMpz(GR, HoldC);
    Check(mpz_cmp(GQ, MB) == 0 && mpz_cmp(GR, MC) == 0, "an operand's other holder changed");
    ToMpz(GQ, B);
    ToMpz(GR, C);
    Check(mpz_cmp(GQ, MB) == 0 && mpz_cmp(GR, MC) == 0, "an operand changed");
    mpz_clears(MB, MC, MQ, MR, GQ, GR, nullptr);
  }
  Mark.CheckBalanced();
  return 0;
}
