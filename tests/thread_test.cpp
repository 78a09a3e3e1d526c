// Numbers on several threads at once: separate values, one shared operand,
// the constants, numbers handed from thread to thread, the share bound and
// the heap's lists. Every result is checked exactly against the same
// computation done on one thread before the threads start.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bigarith/bigarith.h"
#include "bigarith/cxx.h"
#include "biggcd/biggcd.h"
#include "platform/heap.h"
#include "support/ledger.h"

namespace {

using BigArith::BigInt;
using BigArith::Compare;
using BigArith::ToString;
using BigGCD::BigIntGCD;

constexpr int Threads = 8;

std::string RandomDigits(std::mt19937_64& Rng, std::size_t N) {
  std::string S(1, static_cast<char>('1' + Rng() % 9));
  while (S.size() < N)
    S += static_cast<char>('0' + Rng() % 10);
  return S;
}

BigInt Number(const std::string& Text) {
  return BigArith::Parse(Text).Value();
}

// Runs Body(0) .. Body(Count - 1), each on a thread of its own, all started
// together.
void OnThreads(int Count, const std::function<void(int)>& Body) {
  std::vector<std::thread> Pool;
  for (int T = 0; T < Count; ++T)
    Pool.emplace_back(Body, T);
  for (std::thread& T : Pool)
    T.join();
}

// What one thread computes from two texts, as text.
struct Results {
  std::string A, B, Gcd, Quotient, Remainder, Negated;
  int Order;
  bool operator==(const Results&) const = default;
};

Results Compute(const std::string& TA, const std::string& TB) {
  const BigInt A = Number(TA);
  BigInt B;
  B.AssignString(TB);
  BigInt D, Q, R, N;
  BigIntGCD(D, A, B);
  BigArith::Divide(Q, A, B, R);
  N = A;
  BigArith::Minus(N, N);
  return {ToString(A), ToString(B), ToString(D),  ToString(Q),
          ToString(R), ToString(N), Compare(A, B)};
}

class ThreadTest : public TestSupport::LedgerChecked {};

TEST_F(ThreadTest, SeparateValuesOnEveryThread) {
  constexpr int Rounds = 40;
  std::vector<std::vector<std::pair<std::string, std::string>>> Inputs(Threads);
  std::vector<std::vector<Results>> Expected(Threads);
  std::mt19937_64 Rng(17);
  for (int T = 0; T < Threads; ++T) {
    for (int I = 0; I < Rounds; ++I) {
      const std::string A = RandomDigits(Rng, 20 + Rng() % 236);
      const std::string B = (Rng() % 2 ? "-" : "") + RandomDigits(Rng, 1 + Rng() % 255);
      Inputs[T].emplace_back(A, B);
      Expected[T].push_back(Compute(A, B));
    }
  }
  std::vector<int> Wrong(Threads, 0);
  OnThreads(Threads, [&](int T) {
    for (int I = 0; I < Rounds; ++I)
      Wrong[T] += Compute(Inputs[T][I].first, Inputs[T][I].second) == Expected[T][I] ? 0 : 1;
  });
  for (int T = 0; T < Threads; ++T)
    EXPECT_EQ(Wrong[T], 0) << "thread " << T;
}

// One const object is only read: an operand of every procedure, the source
// of copies and printed, on all threads at once.
TEST_F(ThreadTest, OneSharedOperandReadByEveryThread) {
  std::mt19937_64 Rng(29);
  const std::string SharedText = RandomDigits(Rng, 255);
  const BigInt Shared = Number(SharedText);
  std::vector<std::string> Own(Threads);
  std::vector<Results> Expected(Threads);
  std::vector<std::string> Sum(Threads), Product(Threads);
  for (int T = 0; T < Threads; ++T) {
    Own[T] = RandomDigits(Rng, 5 + 31 * T);
    Expected[T] = Compute(SharedText, Own[T]);
    BigInt S = Number(SharedText), P = S;
    BigArith::Add(S, S, Number(Own[T]));
    BigArith::Mul(P, P, Number(Own[T]));
    Sum[T] = ToString(S);
    Product[T] = ToString(P);
  }
  std::vector<int> Wrong(Threads, 0);
  OnThreads(Threads, [&](int T) {
    const BigInt Mine = Number(Own[T]);
    for (int I = 0; I < 200; ++I) {
      // Targets that share the record with every other thread's copies: the
      // results go to records of their own, never into the shared one.
      BigInt S = Shared, P = Shared;
      BigArith::Add(S, S, Mine);
      BigArith::Mul(P, P, Mine);
      Wrong[T] += ToString(S) == Sum[T] && ToString(P) == Product[T] ? 0 : 1;
      BigInt D, Q, R, Rem, N;
      BigIntGCD(D, Shared, Mine);
      BigArith::Divide(Q, Shared, Mine, R);
      BigArith::Res(Rem, Shared, Mine);
      // A copy shares the record; negating it must leave the others' value.
      BigInt Copy = Shared;
      N.Assign(Shared);
      BigArith::Minus(N, N);
      BigArith::AbsValue(Copy, N);
      const Results Got{ToString(Shared), ToString(Mine), ToString(D),          ToString(Q),
                        ToString(R),      ToString(N),    Compare(Shared, Mine)};
      const bool Ok = Got == Expected[T] && ToString(Rem) == Expected[T].Remainder &&
                      ToString(Copy) == SharedText && Compare(Copy, Shared) == 0;
      Wrong[T] += Ok ? 0 : 1;
    }
  });
  for (int T = 0; T < Threads; ++T)
    EXPECT_EQ(Wrong[T], 0) << "thread " << T;
  EXPECT_EQ(Shared.Number->Refs, 1);
  EXPECT_EQ(ToString(Shared), SharedText);
}

TEST_F(ThreadTest, ConstantsCopiedOnEveryThread) {
  const BigInt* Constants[] = {&BigArith::Zero, &BigArith::One, &BigArith::Two,
                               &BigArith::MinusOne};
  const char* Texts[] = {"0", "1", "2", "-1"};
  const char* Negated[] = {"-1", "-2", "1", "0"};  // of the next constant
  std::vector<int> Wrong(Threads, 0);
  OnThreads(Threads, [&](int T) {
    std::vector<BigInt> Held;
    for (int I = 0; I < 4000; ++I) {
      const int C = (I + T) % 4;
      BigInt X = *Constants[C];
      BigInt Y;
      Y.Assign(*Constants[(C + 1) % 4]);
      BigArith::Minus(Y, Y);  // shared with the constant: a private copy
      Held.push_back(X);
      if (Held.size() > 50) Held.erase(Held.begin(), Held.begin() + 25);
      Wrong[T] += ToString(X) == Texts[C] && ToString(Y) == Negated[C] ? 0 : 1;
    }
  });
  for (int T = 0; T < Threads; ++T)
    EXPECT_EQ(Wrong[T], 0) << "thread " << T;
  for (const BigInt* C : Constants)
    EXPECT_EQ(C->Number->Refs, 1);
}

// A bounded queue of numbers, each with the text it must print.
class Queue {
 public:
  void Push(BigInt X, std::string Text) {
    std::unique_lock<std::mutex> Lock(M_);
    Room_.wait(Lock, [this] { return Items_.size() < 64; });
    Items_.emplace_back(std::move(X), std::move(Text));
    Ready_.notify_one();
  }
  std::pair<BigInt, std::string> Pop() {
    std::unique_lock<std::mutex> Lock(M_);
    Ready_.wait(Lock, [this] { return !Items_.empty(); });
    std::pair<BigInt, std::string> Item = std::move(Items_.front());
    Items_.pop_front();
    Room_.notify_one();
    return Item;
  }

 private:
  std::mutex M_;
  std::condition_variable Ready_, Room_;
  std::deque<std::pair<BigInt, std::string>> Items_;
};

// Numbers made on one thread are read and released on another, where their
// blocks end up; the pool hands them back to the makers through its depot,
// so the heap stays bounded however many numbers pass.
TEST_F(ThreadTest, NumbersHandedFromThreadToThreadAndReleasedThere) {
  constexpr int Pairs = 3;
  constexpr int Count = 20000;
  const std::size_t ReserveBefore = BigArith::Platform::PoolReserve();
  Queue Q[Pairs];
  std::vector<int> Wrong(Pairs, 0);
  OnThreads(2 * Pairs, [&](int T) {
    std::mt19937_64 Rng(T);
    if (T % 2 == 0) {
      for (int I = 0; I < Count; ++I) {
        std::string Text = RandomDigits(Rng, 1 + Rng() % 120);
        BigInt X = Number(Text);
        BigInt Kept = X;  // the record goes over shared: both let go of it
        Q[T / 2].Push(std::move(X), std::move(Text));
      }
      Q[T / 2].Push(BigInt(), "");
    } else {
      for (;;) {
        std::pair<BigInt, std::string> Item = Q[T / 2].Pop();
        if (Item.second.empty()) break;
        Wrong[T / 2] += ToString(Item.first) == Item.second ? 0 : 1;
      }
    }
  });
  for (int P = 0; P < Pairs; ++P)
    EXPECT_EQ(Wrong[P], 0);
  // Without the depot each releasing thread would keep every block it was
  // given: tens of megabytes here.
  EXPECT_LE(BigArith::Platform::PoolReserve() - ReserveBefore, std::size_t{4} << 20);
}

// A record driven to its 65535 shares from several threads at once: exactly
// 65534 copies share it, the rest are private copies of the same value.
TEST_F(ThreadTest, ShareBoundReachedFromSeveralThreads) {
  const BigInt X = Number("-123456789012345678901234567890");
  constexpr int PerThread = 65536 / Threads + 3;
  std::vector<std::vector<BigInt>> Copies(Threads);
  std::vector<int> Sharing(Threads, 0), Wrong(Threads, 0);
  OnThreads(Threads, [&](int T) {
    Copies[T].reserve(PerThread);
    for (int I = 0; I < PerThread; ++I) {
      if (I % 2 == 0) {
        Copies[T].push_back(X);
      } else {
        Copies[T].emplace_back();
        Copies[T].back().Assign(X);
      }
      const BigInt& C = Copies[T].back();
      if (C.Number == X.Number) {
        ++Sharing[T];
      } else {
        Wrong[T] += C.Number->Refs == 1 && Compare(C, X) == 0 ? 0 : 1;
      }
    }
  });
  int Shares = 0;
  for (int T = 0; T < Threads; ++T) {
    Shares += Sharing[T];
    EXPECT_EQ(Wrong[T], 0);
  }
  EXPECT_EQ(Shares, 65534);
  EXPECT_EQ(X.Number->Refs, 65535);
  OnThreads(Threads, [&](int T) { Copies[T].clear(); });
  EXPECT_EQ(X.Number->Refs, 1);
  EXPECT_EQ(ToString(X), "-123456789012345678901234567890");
}

// Threads that end hand their blocks back: numbers they made live on after
// them, and a long run of short-lived threads does not make the heap grow.
TEST_F(ThreadTest, EndedThreadsLeaveTheirNumbersWhole) {
  std::vector<BigInt> Left(Threads);
  OnThreads(Threads, [&](int T) {
    std::vector<BigInt> Temporary;
    for (int I = 0; I < 300; ++I)
      Temporary.push_back(Number(std::to_string(1000003 * (I + 1)) + std::string(T + 40, '7')));
    Left[T] = Temporary[T];
  });
  for (int T = 0; T < Threads; ++T)
    EXPECT_EQ(ToString(Left[T]), std::to_string(1000003 * (T + 1)) + std::string(T + 40, '7'));
  Left.clear();

  const std::size_t ReserveBefore = BigArith::Platform::PoolReserve();
  // Each thread also leaves a number behind, in a block cut for it.
  std::vector<BigInt> Kept(400);
  for (int Round = 0; Round < 200; ++Round) {
    OnThreads(2, [&](int T) {
      std::vector<BigInt> Temporary;
      for (int I = 0; I < 100; ++I)
        Temporary.push_back(Number(std::string(1 + (I + T) % 60, '3')));
      Kept[2 * Round + T] = Number(std::to_string(Round + 1) + std::string(30, '1'));
    });
  }
  EXPECT_LE(BigArith::Platform::PoolReserve() - ReserveBefore, std::size_t{1} << 20);
  for (int Round = 0; Round < 200; ++Round)
    EXPECT_EQ(ToString(Kept[2 * Round + 1]), std::to_string(Round + 1) + std::string(30, '1'));

  // Threads that only take blocks (zeros, each a record of its own) and
  // release none hand their lists back too.
  std::vector<std::vector<BigInt>> Zeros(200);
  for (int Round = 0; Round < 200; ++Round) {
    OnThreads(1, [&](int) {
      std::vector<BigInt> Made(40);
      Zeros[Round] = std::move(Made);
    });
  }
  EXPECT_LE(BigArith::Platform::PoolReserve() - ReserveBefore, std::size_t{1} << 20);
}

// Numbers in a thread's own thread_local objects may be released, and made,
// after the pool has handed that thread's lists back: those blocks come and go
// through the depot, so many such threads leave the heap no larger.
// (The numbers made at the end are kept, so that their blocks are new ones.)
struct MakesOneAtEnd {
  std::vector<BigInt>* Kept;
  ~MakesOneAtEnd() { Kept->push_back(Number(std::string(900, '4'))); }
};

TEST_F(ThreadTest, ThreadLocalNumbersOutliveThePoolsEnd) {
  const std::size_t ReserveBefore = BigArith::Platform::PoolReserve();
  std::vector<BigInt> Kept;
  for (int Round = 0; Round < 150; ++Round) {
    std::thread([&Kept] {
      // Both built before the thread's first block, so destroyed after the
      // pool has seen the thread end.
      thread_local MakesOneAtEnd Maker{&Kept};
      thread_local std::vector<BigInt> Late;
      for (int I = 0; I < 40; ++I)
        Late.push_back(Number(std::string(400 + I, '8')));
    }).join();
  }
  EXPECT_LE(BigArith::Platform::PoolReserve() - ReserveBefore, std::size_t{1} << 20);
  ASSERT_EQ(Kept.size(), 150u);
  for (const BigInt& X : Kept)
    EXPECT_EQ(ToString(X), std::string(900, '4'));
}

// An exhausted heap on several threads at once ends the process with the
// one line and status 203.
TEST(ThreadDeathTest, ExhaustedHeapOnSeveralThreadsWritesOneLine) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TestSupport::FailAllocationAfter(2000);
        OnThreads(Threads, [](int T) {
          std::vector<BigInt> Held;
          for (;;)
            Held.push_back(Number(std::string(30 + T, '9')));
        });
      },
      ::testing::ExitedWithCode(203), "^Runtime error 203: out of memory\n$");
}

}  // namespace
