// Divide on fuzzer-chosen word arrays, against GMP's mpz_tdiv_qr.
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "support/words.h"

using namespace FuzzSupport;

using TestSupport::Normalised;
using TestSupport::SetWords;

// Layout: one byte of flags (signs, aliasing shape), one byte giving the
// divisor's share of the words, then the words of dividend and divisor.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 2) return 0;
  InstallHooks();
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
    // Shapes: separate targets, or targets that are the operands themselves.
    switch ((Flags >> 2) % 4) {
      case 0:
        BigArith::Divide(Q, B, C, R);
        break;
      case 1:
        Q.Assign(B);
        R.Assign(C);
        BigArith::Divide(Q, Q, R, R);
        break;
      case 2:
        Q.Assign(C);
        R.Assign(B);
        BigArith::Divide(R, Q, Q, R);
        break;
      default:
        R.Assign(C);
        BigArith::Divide(Q, B, R, R);
        break;
    }
    if ((Flags >> 2) % 4 == 2) {
      // Both targets one object: it receives the remainder of C / C, zero.
      Check(R.IsZero(), "C mod C is not zero");
    } else {
      ToMpz(GQ, Q);
      ToMpz(GR, R);
      Check(mpz_cmp(MQ, GQ) == 0 && mpz_cmp(MR, GR) == 0,
            "Divide differs from GMP: " + Dec(MB) + " / " + Dec(MC));
      Check(Q.IsZero() || Q.Number->Data[Q.Number->Len - 1] != 0, "quotient not normalised");
      Check(R.IsZero() || R.Number->Data[R.Number->Len - 1] != 0, "remainder not normalised");
    }
    mpz_clears(MB, MC, MQ, MR, GQ, GR, nullptr);
  }
  Mark.CheckBalanced();
  return 0;
}
