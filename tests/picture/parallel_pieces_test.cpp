// One encoding's pieces on lent cores: taken in order on the calling thread, made ahead by
// helpers only when cores are lent, and every borrowed core given back.
#include "runtime/posix/picture/parallel_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "picture_test_support.h"

namespace picture_test {
namespace {

using rt::picture::MakePiece;
using rt::picture::TakePiece;
using rt::picture::TakePiecesInOrder;

// What the calling thread was handed, piece by piece.
struct Taken {
  std::vector<std::size_t> order;
  std::vector<bool> made;
};

// Records makes; the calling thread's first take waits (at most a minute, so a fault cannot
// hang the suite) until a helper has made something, so that helpers surely get pieces.
class Recorder {
 public:
  void Made() {
    {
      const std::lock_guard lock(mutex_);
      ++makes_;
      helperMade_ = helperMade_ || std::this_thread::get_id() != caller_;
    }
    changed_.notify_all();
  }
  bool AwaitHelper() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::minutes(1), [&] { return helperMade_; });
  }
  int makes() {
    const std::lock_guard lock(mutex_);
    return makes_;
  }

 private:
  const std::thread::id caller_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;
  int makes_ = 0;
  bool helperMade_ = false;
};

TEST(TakePiecesInOrder, WithoutLentCoresTheCallingThreadTakesEveryPieceUnmade) {
  Recorder recorder;
  Taken taken;
  const MakePiece make = [&](std::size_t) {
    recorder.Made();
    return true;
  };
  const TakePiece take = [&](std::size_t index, bool made) {
    taken.order.push_back(index);
    taken.made.push_back(made);
    return true;
  };
  EXPECT_TRUE(TakePiecesInOrder(5, make, take));
  EXPECT_EQ(taken.order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(taken.made, std::vector<bool>(5, false));
  EXPECT_EQ(recorder.makes(), 0);
}

TEST(TakePiecesInOrder, LentCoresMakePiecesAheadAndAreGivenBack) {
  const LentCores lent(2);
  constexpr std::size_t kCount = 12;
  Recorder recorder;
  std::vector<std::size_t> results(kCount, 0);
  Taken taken;
  bool helperSeen = true;
  const MakePiece make = [&](std::size_t index) {
    results[index] = index * index + 1;
    recorder.Made();
    return true;
  };
  const TakePiece take = [&](std::size_t index, bool made) {
    if (index == 0) {
      helperSeen = recorder.AwaitHelper();
    }
    taken.order.push_back(index);
    taken.made.push_back(made);
    // A made piece carries its result; an unmade one is the taker's to make.
    return !made || results[index] == index * index + 1;
  };
  EXPECT_TRUE(TakePiecesInOrder(kCount, make, take));
  EXPECT_TRUE(helperSeen);
  std::vector<std::size_t> inOrder(kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    inOrder[i] = i;
  }
  EXPECT_EQ(taken.order, inOrder);
  EXPECT_FALSE(taken.made[0]);  // the calling thread starts the first piece itself
  EXPECT_GE(recorder.makes(), 1);
  EXPECT_TRUE(lent.AllBack());
}

// Helpers that cannot make their pieces leave them to the calling thread.
struct HelperFault {
  const char* name;
  bool throws;
};

class HelperFaultTest : public testing::TestWithParam<HelperFault> {};

TEST_P(HelperFaultTest, PiecesAreTakenUnmadeInOrder) {
  const LentCores lent(3);
  Recorder recorder;
  Taken taken;
  const MakePiece make = [&](std::size_t) -> bool {
    recorder.Made();
    if (GetParam().throws) {
      throw std::bad_alloc();
    }
    return false;
  };
  const TakePiece take = [&](std::size_t index, bool made) {
    if (index == 0) {
      recorder.AwaitHelper();
    }
    taken.order.push_back(index);
    taken.made.push_back(made);
    return true;
  };
  EXPECT_TRUE(TakePiecesInOrder(8, make, take));
  EXPECT_EQ(taken.order, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(taken.made, std::vector<bool>(8, false));
  EXPECT_GE(recorder.makes(), 1);
  EXPECT_TRUE(lent.AllBack());
}

INSTANTIATE_TEST_SUITE_P(Faults, HelperFaultTest,
                         testing::Values(HelperFault{"Fails", false},
                                         HelperFault{"RunsOutOfMemory", true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TakePiecesInOrder, RefusedPieceEndsTheEncodingAndGivesTheCoresBack) {
  const LentCores lent(2);
  Recorder recorder;
  std::vector<std::size_t> order;
  const MakePiece make = [&](std::size_t) {
    recorder.Made();
    return true;
  };
  const TakePiece take = [&](std::size_t index, bool) {
    if (index == 0) {
      recorder.AwaitHelper();
    }
    order.push_back(index);
    return index != 3;
  };
  EXPECT_FALSE(TakePiecesInOrder(40, make, take));
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_TRUE(lent.AllBack());
}

TEST(TakePiecesInOrder, OnePieceStartsNoHelper) {
  const LentCores lent(2);
  Recorder recorder;
  int takes = 0;
  const MakePiece make = [&](std::size_t) {
    recorder.Made();
    return true;
  };
  const TakePiece take = [&](std::size_t, bool made) {
    ++takes;
    return !made;
  };
  EXPECT_TRUE(TakePiecesInOrder(1, make, take));
  EXPECT_EQ(takes, 1);
  EXPECT_EQ(recorder.makes(), 0);
  EXPECT_TRUE(lent.AllBack());
}

}  // namespace
}  // namespace picture_test
