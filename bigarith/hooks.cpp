// The text hooks, their default procedures, StdErr and the constants.
#include <cstdint>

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

// Storage for a constant: its object is built before any code runs and never
// destroyed, so its share of the record is never let go.
union Forever {
  constexpr explicit Forever(PBigStruct Record) : Value(Record, BigInt::AdoptShare{}) {}
  ~Forever() {}
  BigInt Value;
};

// The constants' words and records. Each record counts the one share its
// constant holds, so no other holder ever releases it.
constinit std::uint16_t OneWords[1] = {1};
constinit std::uint16_t TwoWords[1] = {2};
constinit std::uint16_t MinusOneWords[1] = {1};
constinit TBigStruct ZeroRecord{0, nullptr, 0, 0, 1};
constinit TBigStruct OneRecord{1, OneWords, 1, 1, 1};
constinit TBigStruct TwoRecord{1, TwoWords, 1, 1, 1};
constinit TBigStruct MinusOneRecord{-1, MinusOneWords, 1, 1, 1};

constinit Forever ZeroSlot{&ZeroRecord};
constinit Forever OneSlot{&OneRecord};
constinit Forever TwoSlot{&TwoRecord};
constinit Forever MinusOneSlot{&MinusOneRecord};

}  // namespace

constinit const BigInt& Zero = ZeroSlot.Value;
constinit const BigInt& One = OneSlot.Value;
constinit const BigInt& Two = TwoSlot.Value;
constinit const BigInt& MinusOne = MinusOneSlot.Value;

}  // namespace BigArith
