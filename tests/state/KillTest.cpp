// A flushed value survives the process being killed right after the flush returns, and a
// kill at any moment, even in the middle of a later flush, leaves a sound file holding
// either all of that later flush or none of it.
#include "engine/storage/SqliteStorage.h"
#include "state/StateTestSupport.h"
#include "tests/state/helpers/KillWriterPlan.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 30;

/// The writer process with its stdout on a pipe; killed and reaped on scope exit if the
/// test stops early.
class Writer {
 public:
  Writer(const std::string& file, int round) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string exe = ZK_KILL_WRITER;
    std::string path = file;
    std::string roundText = std::to_string(round);
    std::vector<char*> argv = {exe.data(), path.data(), roundText.data(), nullptr};
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      execv(exe.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
  }
  ~Writer() {
    if (pid_ > 0) killAndReap();
    if (out_ >= 0) close(out_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  bool started() const { return pid_ > 0 && out_ >= 0; }

  /// One line of the writer's stdout; empty when it closed its end first.
  std::string readLine() {
    std::string line;
    char c = 0;
    for (;;) {
      const ssize_t n = read(out_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') return line;
      line += c;
    }
  }

  /// SIGKILL and wait; the wait status.
  int killAndReap() {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

void expectRoundKept(const engine::Storage& store, int round) {
  for (int i = 0; i < kill_plan::kConfirmedPerRound; ++i) {
    const std::string key = kill_plan::confirmedKey(round, i);
    ASSERT_TRUE(store.hasKey(key)) << key;
    switch (i % 3) {
      case 0: EXPECT_EQ(store.getInt(key), kill_plan::intValue(round, i)) << key; break;
      case 1: EXPECT_EQ(store.getFloat(key), kill_plan::floatValue(round, i)) << key; break;
      default: EXPECT_EQ(store.getString(key), kill_plan::stringValue(round, i)) << key; break;
    }
  }
}

TEST(StateKillTest, FlushedValuesSurviveSigkill) {
  state_test::ScratchDir dir;
  const auto file = dir / "save.db";
  int roundsKilledAfterLaterCommits = 0;

  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    {
      Writer writer(file.string(), round);
      ASSERT_TRUE(writer.started());
      ASSERT_EQ(writer.readLine(), "flushed " + std::to_string(kill_plan::kConfirmedPerRound));
      const int status = writer.killAndReap();
      // Killed by us, still writing: not exited on an error of its own.
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
    }

    {
      state_test::RawDb raw(file);
      ASSERT_TRUE(raw.ok());
      EXPECT_EQ(raw.integrity(), "ok");
    }

    engine::SqliteStorage store(file);
    ASSERT_TRUE(store.recoveryNote().empty()) << store.recoveryNote();
    for (int r = 0; r <= round; ++r) expectRoundKept(store, r);

    // The pending keys were only ever committed together: all hold one batch's number.
    const int first = store.getInt(kill_plan::pendingKey(0), -1);
    for (int j = 1; j < kill_plan::kPendingKeys; ++j)
      EXPECT_EQ(store.getInt(kill_plan::pendingKey(j), -1), first) << kill_plan::pendingKey(j);
    if (first > kill_plan::pendingValue(round, 0)) ++roundsKilledAfterLaterCommits;
  }
  // How often the kill landed after at least one more commit (varies with the machine).
  RecordProperty("roundsKilledAfterLaterCommits", roundsKilledAfterLaterCommits);
  std::printf("kill test: %d rounds, %d killed after later commits\n", kRounds, roundsKilledAfterLaterCommits);
}

}  // namespace
