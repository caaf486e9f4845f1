#include "runtime/posix/picture/parallel_pieces.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/spare_cores.h"

namespace rt::picture {
namespace {

// More helpers than this would not find a core on any machine this runs on.
constexpr std::size_t kMaxHelpers = 63;

enum class PieceState : std::uint8_t { Waiting, Made, Failed };

bool TryToMake(const MakePiece& make, std::size_t index) {
  try {
    return make(index);
  } catch (const std::exception&) {
    return false;
  }
}

// Which pieces have been started and which are done. Pieces are started in order.
class PieceBoard {
 public:
  explicit PieceBoard(std::size_t count) : count_(count), states_(count, PieceState::Waiting) {}

  std::size_t Unstarted() const {
    return count_ - std::min(count_, next_.load(std::memory_order_relaxed));
  }

  // Starts the next piece; false when none is left or the encoding ended.
  bool StartNext(std::size_t& index) {
    if (ended_.load(std::memory_order_relaxed)) {
      return false;
    }
    index = next_.fetch_add(1, std::memory_order_relaxed);
    return index < count_;
  }

  // Starts piece `index` unless a helper has started it already.
  bool StartExactly(std::size_t index) {
    std::size_t expected = index;
    return next_.compare_exchange_strong(expected, index + 1, std::memory_order_relaxed);
  }

  void Finish(std::size_t index, bool made) {
    {
      const std::lock_guard lock(mutex_);
      states_[index] = made ? PieceState::Made : PieceState::Failed;
    }
    changed_.notify_all();
  }

  PieceState StateOf(std::size_t index) {
    const std::lock_guard lock(mutex_);
    return states_[index];
  }

  void WaitWhileWaiting(std::size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return states_[index] != PieceState::Waiting; });
  }

  void End() { ended_.store(true, std::memory_order_relaxed); }

 private:
  const std::size_t count_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> ended_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<PieceState> states_;
};

// Borrowed cores, each given back when its helper ends; whatever is left at the end goes back
// then.
class CoreLoan {
 public:
  CoreLoan() = default;
  ~CoreLoan() { rt::ReturnSpareCores(held_.load()); }
  CoreLoan(const CoreLoan&) = delete;
  CoreLoan& operator=(const CoreLoan&) = delete;

  int Borrow(int most) {
    const int borrowed = rt::BorrowSpareCores(most);
    held_.fetch_add(borrowed);
    return borrowed;
  }
  void GiveBackOne() {
    held_.fetch_sub(1);
    rt::ReturnSpareCores(1);
  }

 private:
  std::atomic<int> held_{0};
};

// The helpers of one encoding. Ending it stops them starting pieces and waits for them.
class Helpers {
 public:
  Helpers(std::size_t count, const MakePiece& make) : board_(count), make_(make) {}
  ~Helpers() {
    board_.End();
    threads_.clear();  // joins
  }
  Helpers(const Helpers&) = delete;
  Helpers& operator=(const Helpers&) = delete;

  PieceBoard& board() { return board_; }

  // Starts a helper on each core that is spare now, one for each piece not yet started.
  void StartWhatCoresAllow() {
    const std::size_t wanted = std::min(kMaxHelpers - threads_.size(), board_.Unstarted());
    if (wanted == 0) {
      return;
    }
    int borrowed = loan_.Borrow(static_cast<int>(wanted));
    try {
      threads_.reserve(kMaxHelpers);
      for (; borrowed > 0; --borrowed) {
        threads_.emplace_back([this] { Help(); });
      }
    } catch (const std::exception&) {
      // No thread, or no room to keep one: the helpers that started and the calling thread
      // make the pieces, and the cores left over go back here.
    }
    for (; borrowed > 0; --borrowed) {
      loan_.GiveBackOne();
    }
  }

 private:
  void Help() {
    std::size_t index = 0;
    while (board_.StartNext(index)) {
      board_.Finish(index, TryToMake(make_, index));
    }
    loan_.GiveBackOne();
  }

  PieceBoard board_;
  const MakePiece& make_;
  CoreLoan loan_;
  std::vector<std::jthread> threads_;  // last, so that they end before what they use
};

}  // namespace

bool TakePiecesInOrder(std::size_t count, const MakePiece& make, const TakePiece& take) {
  try {
    Helpers helpers(count, make);
    PieceBoard& board = helpers.board();
    for (std::size_t index = 0; index < count; ++index) {
      const bool mine = board.StartExactly(index);
      helpers.StartWhatCoresAllow();
      bool made = false;
      if (!mine) {
        // A helper has it: make later pieces meanwhile rather than wait.
        std::size_t ahead = 0;
        while (board.StateOf(index) == PieceState::Waiting) {
          if (board.StartNext(ahead)) {
            board.Finish(ahead, TryToMake(make, ahead));
          } else {
            board.WaitWhileWaiting(index);
          }
        }
        made = board.StateOf(index) == PieceState::Made;
      }
      if (!take(index, made)) {
        return false;
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace rt::picture
