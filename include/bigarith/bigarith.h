// BigArith: signed integers of arbitrary size (up to 32767 16-bit words of
// magnitude), held in shared, reference-counted records.
//
// Every piece of text the library reads or writes goes through the hooks
// below; messages go to the stream that StdErr points at. Failures are never
// thrown or returned: bad text gives a warning and a defined value, a zero
// divisor or a result beyond 32767 words calls FatalError, and an exhausted
// heap or a failing stream ends the process with a one-line report (exit
// status 203 for the heap, the system's error number for a stream).
//
// The hooks, StdErr and the constants Zero, One, Two and MinusOne are
// constant-initialised: they are ready before any code of the program runs,
// static initialisers of any file included.
//
// Threads: the library starts none, and gives the guarantees of the standard
// library's own types. Different BigInt objects may be used on different
// threads at the same time, whatever records they share (copies, Assign,
// Done, every procedure with its own targets, Parse, ToString, Compare, <<,
// BigIntGCD), with no lock taken by the caller; a number copied or moved to
// another thread works there and may be released there. One object may be
// read (an operand, the source of a copy, printed) by any number of threads
// at once; writing it while another thread uses it needs the caller's own
// lock, as for any C++ object. Zero, One, Two and MinusOne may be copied and
// used on any thread at any time. The hooks and StdErr are assigned before
// other threads use the library (or under the caller's own synchronisation);
// the default hooks and the library's streams Input and Output may be used
// from several threads at once without a data race (each piece of text stays
// whole; the texts of two threads writing at once may interleave, as with
// std::cout).
//
// The library is a guest in its host's process: it installs no signal
// handler and changes no stream it does not own. Its own standard output
// stream (Output) buffers when it is not a terminal and is written out when
// the process ends normally (what static destructors write to it later goes
// straight through); text written to std::cout in between is not
// ordered with it (flush the one before writing to the other). A program
// that wants the gcd program's handling of Ctrl-C and closed pipes calls
// Platform::InstallConsolePolicy() (bigarith/platform/policy.h).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "bigarith/api.h"
#include "bigarith/platform/textstream.h"
#include "bigarith/shortstring.h"
#include "bigarith/wordarray.h"

namespace BigArith {

using Platform::Input;
using Platform::Output;

// The built-in integer types a BigInt converts from and compares with: every
// signed, unsigned and character type of up to 64 bits; bool is not one.
template <class T>
concept BuiltinInteger = std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8;

// The shared record of one value. Zero is always Sign 0, Data null, Len 0,
// MemLen 0. A non-zero value has Sign -1 or +1, Len >= 1 and Data[Len-1] != 0.
// Apart from Refs, a record is never changed while it is shared.
struct TBigStruct {
  std::int8_t Sign;      // -1, 0 or +1
  PWordArray Data;       // the magnitude, least significant word first; null for zero
  std::uint16_t Len;     // significant words
  std::uint16_t MemLen;  // words allocated for Data (at least Len)
  std::uint16_t Refs;    // BigInt objects holding this record (changed atomically)
};
using PBigStruct = TBigStruct*;

// A handle that holds one share of a TBigStruct record. Copies share the
// record (counted, exactly as Assign); the last holder to let go releases the
// record and its array. Operands passed as const BigInt& are read-only views
// and take no share.
class BIGARITH_API BigInt {
 public:
  PBigStruct Number;

  // Init: a new record holding zero.
  BigInt() : Number(nullptr) { Init(); }
  // Internal: an object that holds the share the record already counts for
  // it (the library's constants, built before any code runs).
  struct AdoptShare {};
  constexpr BigInt(PBigStruct ANumber, AdoptShare) : Number(ANumber) {}
  // Takes a share of B's record, as Assign does.
  BigInt(const BigInt& B);

  // From a built-in integer, implicitly and exactly, as one built-in integer
  // converts to a wider one: BigInt X = 42; X = -7LL; X = UINT64_MAX.
  template <BuiltinInteger T>
  BigInt(T V) : Number(nullptr) {  // NOLINT(google-explicit-constructor)
    _AssignInteger(V);
  }
  template <BuiltinInteger T>
  BigInt& operator=(T V) {
    _AssignInteger(V);
    return *this;
  }
  // True exactly when the number is not zero.
  explicit operator bool() const { return Number->Sign != 0; }
  // AssignWord of any other integer type takes only the values 0 to 65535,
  // never a cut one: out of that range it calls FatalError with "Word out of
  // range" and, when a replaced hook returns, leaves the number unchanged.
  template <std::integral T>
  requires(!std::same_as<T, std::uint16_t>) void AssignWord(T W) {
    if (_FitsWord(W)) {
      AssignWord(static_cast<std::uint16_t>(W));
    } else {
      _WordOutOfRange();
    }
  }
  // Internal: the value of a built-in integer, in a record of its own.
  template <BuiltinInteger T>
  void _AssignInteger(T V) {
    if constexpr (std::signed_integral<T>) {
      const auto M = static_cast<std::uint64_t>(V);
      _AssignMagnitude(V < 0, V < 0 ? 0 - M : M);
    } else {
      _AssignMagnitude(false, V);
    }
  }
  void _AssignMagnitude(bool Negative, std::uint64_t Magnitude);
  template <std::integral T>
  static constexpr bool _FitsWord(T W) {
    if constexpr (std::signed_integral<T>) {
      if constexpr (sizeof(T) <= sizeof(std::uint16_t)) {
        return W >= 0;
      } else {
        return W >= 0 && W <= 0xFFFF;
      }
    } else if constexpr (sizeof(T) <= sizeof(std::uint16_t)) {
      return true;
    } else {
      return W <= 0xFFFFu;
    }
  }
  void _WordOutOfRange();

  // Assign.
  BigInt& operator=(const BigInt& B) {
    Assign(B);
    return *this;
  }
  // Moves hand B's share over without touching Refs. B then holds zero: it
  // may be read, copied, printed and used as an operand like any zero, and
  // assigned or released. (It holds the record _Vacated, which is never
  // counted, changed or released; no allocation is made for it.)
  BigInt(BigInt&& B) noexcept : Number(B.Number) { B.Number = &_Vacated; }
  BigInt& operator=(BigInt&& B) noexcept {
    if (this != &B) {
      _Free();
      Number = B.Number;
      B.Number = &_Vacated;
    }
    return *this;
  }
  // Done.
  ~BigInt() {
    if (Number != nullptr && Number != &_Vacated) Done();
  }

  // Gives the object a new record holding zero, letting go of any share it
  // still holds.
  void Init();
  // Lets go of the share; afterwards the object holds nothing until Init.
  void Done();
  // Installs the canonical zero in a record of its own.
  void AssignZero();
  // Shares B's record; no words are copied. A record that already has 65535
  // shares is not shared again: the object gets a private copy instead.
  void Assign(const BigInt& B);
  // Reads decimal text (Trim, optional sign, groups of four characters). Bad
  // text gives a warning through the Warning hook and a defined value.
  void AssignString(const ShortString& S);
  // W as a one-word number, or the canonical zero for 0.
  void AssignWord(std::uint16_t W);
  bool IsZero() const { return Number->Sign == 0; }
  bool IsNeg() const { return Number->Sign == -1; }
  // Reads one token through the ReadString hook, then AssignString.
  void BigIntRead(TextStream& F);
  // Writes the number in decimal through the WriteString hook: an optional
  // "-", the leading group of 1 to 4 digits, then one 4-digit group per piece.
  void BigIntWrite(TextStream& F) const;

  // Internal: lets go of one share (releasing the record when it was the
  // last); Number is cleared only when the record was released.
  void _Free();
  // Internal: _Free, then a new record that takes ownership of AData.
  void _NewNumber(std::int8_t ASign, PWordArray AData, std::uint16_t ALen, std::uint16_t AMemLen);

  // Internal: the zero a moved-from object holds. Its Refs stays at the bound
  // (65535), so it is never shared: a copy of it is a zero of its own.
  static TBigStruct _Vacated;
};

// A := -B. When A holds B's record alone, the sign flips in place; otherwise A
// gets a private copy, so other holders keep their value.
BIGARITH_API void Minus(BigInt& A, const BigInt& B);
// A := |B|: Minus for a negative B, otherwise A shares B's record.
BIGARITH_API void AbsValue(BigInt& A, const BigInt& B);

// A := B / C truncated toward zero, Res := B - A*C (the dividend's sign, or
// zero). A zero divisor calls FatalError with "Divide by zero"; when a
// replaced hook returns, both targets are left unchanged. The targets may be
// the operands themselves; when A and Res are one object it gets the remainder.
BIGARITH_API void Divide(BigInt& A, const BigInt& B, const BigInt& C, BigInt& Res);
// R := the remainder of B / C.
BIGARITH_API void Res(BigInt& R, const BigInt& B, const BigInt& C);

// Arithmetic. As with Divide, the target comes first, the operands are
// read-only views, and a target may be an operand itself. A result equal to
// an operand shares its record (B + 0, B shifted by 0 bits, B to the power
// 1); every other result gets a record of its own. A result larger than the
// library holds (32767 words) is never cut short: FatalError is called with
// "Result too large" and, when a replaced hook returns, the target is left
// as it was.

// A := B + C.
BIGARITH_API void Add(BigInt& A, const BigInt& B, const BigInt& C);
// A := B - C.
BIGARITH_API void Sub(BigInt& A, const BigInt& B, const BigInt& C);
// A := B * C.
BIGARITH_API void Mul(BigInt& A, const BigInt& B, const BigInt& C);
// A := B * 2^Bits.
BIGARITH_API void ShiftLeft(BigInt& A, const BigInt& B, std::size_t Bits);
// A := B / 2^Bits rounded toward minus infinity (so -1 shifted right stays -1).
BIGARITH_API void ShiftRight(BigInt& A, const BigInt& B, std::size_t Bits);
// A := B to the power E; 0 to the power 0 is 1.
BIGARITH_API void Pow(BigInt& A, const BigInt& B, std::uint32_t E);

// Between BigInt and the limb layer (bigarith/limbs.h), for code built on it:
// the limbs of |X| (0 for zero), written by ToLimbs to l least significant
// first, the top one non-zero; and X := Sign (-1 or +1) times the n limbs l
// (leading zero limbs allowed, zero for none), in a record of its own, or
// FatalError with "Result too large" when the value has more than 32767
// words (X is then left as it was).
BIGARITH_API std::size_t LimbCount(const BigInt& X);
BIGARITH_API std::size_t ToLimbs(std::uint64_t* l, const BigInt& X);
BIGARITH_API void FromLimbs(BigInt& X, std::int8_t Sign, const std::uint64_t* l, std::size_t n);
// As FromLimbs, but into X's own array when X holds its record alone and the
// array has room for the value (MemLen stays as it is), as the library's own
// procedures write their results: no allocation, no record released.
BIGARITH_API void FromLimbsInPlace(BigInt& X, std::int8_t Sign, const std::uint64_t* l,
                                   std::size_t n);
// Working arrays of n limbs for such code, from the library's heap: an
// exhausted heap ends the process with status 203, as for every number.
// FreeLimbs takes the same n.
BIGARITH_API std::uint64_t* NewLimbs(std::size_t n);
BIGARITH_API void FreeLimbs(std::uint64_t* l, std::size_t n);

// Hook types. The stream is the one the caller passes (StdErr for messages).
using WriteProcedureType = void (*)(TextStream& F, const ShortString& S);
using ReadProcedureType = void (*)(TextStream& F, ShortString& S);

// The hooks; a program may assign its own procedures to any of them.
BIGARITH_API extern WriteProcedureType Error;        // not called by the library itself
BIGARITH_API extern WriteProcedureType Warning;      // AssignString's warnings
BIGARITH_API extern WriteProcedureType FatalError;   // "Divide by zero", "Result too large",
                                                     // "Word out of range"
BIGARITH_API extern WriteProcedureType WriteString;  // BigIntWrite's pieces
BIGARITH_API extern ReadProcedureType ReadString;    // BigIntRead's tokens
// The stream the library passes to Error, Warning and FatalError. Points at
// the standard output stream object, so messages stay in order with output.
BIGARITH_API extern TextStream* StdErr;

// The default hook procedures.
BIGARITH_API void _DoError(TextStream& F, const ShortString& S);    // S and a line end
BIGARITH_API void _DoWarning(TextStream& F, const ShortString& S);  // S and a line end
BIGARITH_API void _DoFatalError(TextStream& F,
                                const ShortString& S);  // S, a line end, exit status 1
BIGARITH_API void _DoWriteString(TextStream& F, const ShortString& S);  // S
BIGARITH_API void _DoReadString(TextStream& F, ShortString& S);  // ReadWord with WordDelimiters()

// 0, 1, 2 and -1, each in a record of its own that is never released. They
// are read-only: share them (Assign, copies) or pass them as operands.
BIGARITH_API extern const BigInt& Zero;
BIGARITH_API extern const BigInt& One;
BIGARITH_API extern const BigInt& Two;
BIGARITH_API extern const BigInt& MinusOne;

}  // namespace BigArith
