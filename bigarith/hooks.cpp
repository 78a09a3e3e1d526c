// The text hooks, their default procedures, and the library start-up.
#include <new>

#include "bigarith/bigarith.h"
#include "platform/process.h"

namespace BigArith {

void _DoError(TextStream& F, const ShortString& S) {
  F.WriteLn(S.View());
}

void _DoWarning(TextStream& F, const ShortString& S) {
  F.WriteLn(S.View());
}

void _DoFatalError(TextStream& F, const ShortString& S) {
  F.WriteLn(S.View());
  F.Flush();
  // A fatal error is a failure, so the process does not end with status 0.
  Platform::Halt(1);
}

void _DoWriteString(TextStream& F, const ShortString& S) {
  F.Write(S.View());
}

void _DoReadString(TextStream& F, ShortString& S) {
  S = ReadWord(F, WordDelimiters());
}

// Constant-initialised, so they hold the defaults before any code runs.
constinit WriteProcedureType Error = _DoError;
constinit WriteProcedureType Warning = _DoWarning;
constinit WriteProcedureType FatalError = _DoFatalError;
constinit WriteProcedureType WriteString = _DoWriteString;
constinit ReadProcedureType ReadString = _DoReadString;
constinit TextStream* StdErr = &Platform::Output;

namespace {

// Storage for an object that is built at start-up and never destroyed.
template <class T>
union Forever {
  constexpr Forever() : Empty() {}
  ~Forever() {}
  char Empty;
  T Value;
};

constinit Forever<BigInt> ZeroSlot;
constinit Forever<BigInt> OneSlot;
constinit Forever<BigInt> TwoSlot;
constinit Forever<BigInt> MinusOneSlot;

constinit bool Started = false;

}  // namespace

constinit BigInt& Zero = ZeroSlot.Value;
constinit BigInt& One = OneSlot.Value;
constinit BigInt& Two = TwoSlot.Value;
constinit BigInt& MinusOne = MinusOneSlot.Value;

void Detail::StartUp() {
  if (Started) return;
  Started = true;
  Platform::StartUp();
  new (&ZeroSlot.Value) BigInt;
  new (&OneSlot.Value) BigInt;
  new (&TwoSlot.Value) BigInt;
  new (&MinusOneSlot.Value) BigInt;
  Zero.AssignZero();
  One.AssignWord(1);
  Two.AssignWord(2);
  Minus(MinusOne, One);
  Error = _DoError;
  FatalError = _DoFatalError;
  Warning = _DoWarning;
  WriteString = _DoWriteString;
  ReadString = _DoReadString;
  StdErr = &Platform::Output;
}

}  // namespace BigArith
