// Random expressions through the C++ operators, against GMP: a few
// registers, each operation read from the input and checked at once,
// including the exceptions of a zero divisor and of a result beyond the
// limit (which must leave the target as it was and call no hook).
#include <cstdint>
#include <stdexcept>
#include <string>

#include "bigarith/cxx.h"
#include "fuzz_support.h"
#include "support/words.h"

using namespace FuzzSupport;

namespace {

constexpr std::size_t MaxBits = 16 * BigArith::MaxWords;

struct Input {
  const std::uint8_t* P;
  std::size_t N;
  std::uint8_t Next() {
    if (N == 0) return 0;
    --N;
    return *P++;
  }
};

// What the operation gives in GMP, or false when GMP's result would not fit.
bool Fits(mpz_srcptr Z) {
  return mpz_sizeinbase(Z, 2) <= MaxBits;
}

}  // namespace

// Layout: a sequence of operations, each one byte (operation and target
// register) and one byte of operand registers, loads followed by their words.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  CollectText();
  Warned.clear();
  const LedgerMark Mark;
  {
    Input In{Data, Size};
    BigArith::BigInt R[4];
    mpz_t Z[4], E, Got;
    for (auto& X : Z)
      mpz_init(X);
    mpz_inits(E, Got, nullptr);
    for (int Steps = 0; In.N > 0 && Steps < 64; ++Steps) {
      const std::uint8_t Op = In.Next(), Regs = In.Next();
      const unsigned D = Op >> 6, X = Regs & 3, Y = (Regs >> 2) & 3;
      const std::string Where = "step " + std::to_string(Steps) + " op " + std::to_string(Op % 16);
      const BigArith::PBigStruct Before = R[D].Number;
      bool Throws = false;
      try {
        switch (Op % 16) {
          case 0: {  // load words
            std::vector<std::uint16_t> W(In.Next() % 40);
            for (auto& Word : W)
              Word = static_cast<std::uint16_t>(In.Next() | In.Next() << 8);
            TestSupport::SetWords(R[D], (Regs & 16) ? -1 : 1, TestSupport::Normalised(W));
            ToMpz(Z[D], R[D]);
            continue;
          }
          case 1:
            // Bits 4 and 5 of Regs: a temporary operand on either side (a
            // copy, so its record is shared), or the sum of a sum.
            mpz_add(E, Z[X], Z[Y]);
            Throws = !Fits(E);
            switch (Regs >> 4 & 3) {
              case 0:
                R[D] = R[X] + R[Y];
                break;
              case 1:
                R[D] = BigArith::BigInt(R[X]) + R[Y];
                break;
              case 2:
                R[D] = R[X] + BigArith::BigInt(R[Y]);
                break;
              default:
                mpz_add(E, E, Z[X]);
                Throws = Throws || !Fits(E);
                R[D] = R[X] + R[Y] + R[X];
                break;
            }
            break;
          case 2:
            // As for sums, and the negated difference.
            mpz_sub(E, Z[X], Z[Y]);
            Throws = !Fits(E);
            switch (Regs >> 4 & 3) {
              case 0:
                R[D] = R[X] - R[Y];
                break;
              case 1:
                R[D] = BigArith::BigInt(R[X]) - R[Y];
                break;
              case 2:
                R[D] = R[X] - BigArith::BigInt(R[Y]);
                break;
              default:
                mpz_neg(E, E);
                R[D] = -(R[X] - R[Y]);
                break;
            }
            break;
          case 3:
            // The product's size first: GMP would take long for nothing.
            if (mpz_sizeinbase(Z[X], 2) + mpz_sizeinbase(Z[Y], 2) > MaxBits + 2) {
              Throws = mpz_sgn(Z[X]) != 0 && mpz_sgn(Z[Y]) != 0;
              if (!Throws) mpz_set_ui(E, 0);
            } else {
              mpz_mul(E, Z[X], Z[Y]);
              Throws = !Fits(E);
            }
            R[D] = R[X] * R[Y];
            break;
          case 4:
            Throws = mpz_sgn(Z[Y]) == 0;
            if (!Throws) mpz_tdiv_q(E, Z[X], Z[Y]);
            R[D] = R[X] / R[Y];
            break;
          case 5:
            Throws = mpz_sgn(Z[Y]) == 0;
            if (!Throws) mpz_tdiv_r(E, Z[X], Z[Y]);
            R[D] = R[X] % R[Y];
            break;
          case 6: {
            const unsigned Bits = In.Next() * 37u;
            Throws = mpz_sgn(Z[X]) != 0 && mpz_sizeinbase(Z[X], 2) + Bits > MaxBits;
            if (!Throws) mpz_mul_2exp(E, Z[X], Bits);
            R[D] = R[X] << Bits;
            break;
          }
          case 7: {
            const unsigned Bits = In.Next();
            mpz_fdiv_q_2exp(E, Z[X], Bits);
            R[D] = R[X] >> Bits;
            break;
          }
          case 8:
            mpz_neg(E, Z[X]);
            R[D] = -R[X];
            break;
          case 9:
            mpz_add_ui(E, Z[D], 1);
            Throws = !Fits(E);
            ++R[D];
            break;
          case 10:
            mpz_sub_ui(E, Z[D], 1);
            Throws = !Fits(E);
            R[D]--;
            break;
          case 11:  // compound assignments, the target an operand
            mpz_mul(E, Z[D], Z[Y]);
            Throws = !Fits(E);
            R[D] *= R[Y];
            break;
          case 12:
            mpz_add(E, Z[D], Z[Y]);
            Throws = !Fits(E);
            R[D] += R[Y];
            break;
          case 13:
            Throws = mpz_sgn(Z[Y]) == 0;
            if (!Throws) mpz_tdiv_qr(E, Got, Z[D], Z[Y]);
            R[D] /= R[Y];
            break;
          case 14: {
            const int Want = mpz_cmp(Z[X], Z[Y]);
            const auto Order = R[X] <=> R[Y];
            Check((Want < 0) == (Order < 0) && (Want > 0) == (Order > 0), Where + ": order");
            continue;
          }
          default:
            Throws = mpz_sgn(Z[Y]) == 0;
            if (!Throws) mpz_tdiv_r(E, Z[D], Z[Y]);
            R[D] %= R[Y];
            break;
        }
        Check(!Throws, Where + ": no exception where one was due");
      } catch (const std::overflow_error&) {
        Check(Throws, Where + ": overflow_error not due");
        Check(R[D].Number == Before, Where + ": target changed on overflow");
        continue;
      } catch (const std::domain_error&) {
        Check(Throws, Where + ": domain_error not due");
        Check(R[D].Number == Before, Where + ": target changed on a zero divisor");
        continue;
      }
      mpz_set(Z[D], E);
      ToMpz(Got, R[D]);
      Check(mpz_cmp(Got, Z[D]) == 0, Where + ": differs from GMP, expected " + Dec(Z[D]));
      Check(R[D].IsZero() || R[D].Number->Data[R[D].Number->Len - 1] != 0,
            Where + ": not normalised");
    }
    for (int I = 0; I < 4; ++I) {
      ToMpz(Got, R[I]);
      Check(mpz_cmp(Got, Z[I]) == 0, "register " + std::to_string(I) + " changed");
      mpz_clear(Z[I]);
    }
    mpz_clears(E, Got, nullptr);
  }
  Check(Warned.empty(), "an operator called a hook: " + Warned);
  Mark.CheckBalanced();
  return 0;
}
