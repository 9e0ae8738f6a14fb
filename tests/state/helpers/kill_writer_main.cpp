// Writes to a save file until it is killed (see KillWriterPlan.h).
// Usage: zk_kill_writer FILE ROUND. Prints "flushed N" once the confirmed batch is on disk.
#include "engine/storage/SqliteStorage.h"
#include "tests/state/helpers/KillWriterPlan.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zk_kill_writer FILE ROUND\n");
    return 2;
  }
  // stdout carries only the report line the test waits for.
  spdlog::set_default_logger(spdlog::stderr_logger_mt("kill_writer"));
  const int round = std::atoi(argv[2]);

  engine::SqliteStorage store(argv[1]);
  if (!store.recoveryNote().empty()) {
    // A kill must never leave a file that has to be moved aside.
    std::fprintf(stderr, "zk_kill_writer: %s\n", store.recoveryNote().c_str());
    return 3;
  }

  for (int i = 0; i < kill_plan::kConfirmedPerRound; ++i) {
    const std::string key = kill_plan::confirmedKey(round, i);
    switch (i % 3) {
      case 0: store.setInt(key, kill_plan::intValue(round, i)); break;
      case 1: store.setFloat(key, kill_plan::floatValue(round, i)); break;
      default: store.setString(key, kill_plan::stringValue(round, i)); break;
    }
  }
  if (!store.flush()) return 4;
  const std::string line = "flushed " + std::to_string(kill_plan::kConfirmedPerRound) + "\n";
  if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 5;

  for (int k = 1;; ++k) {
    for (int j = 0; j < kill_plan::kPendingKeys; ++j) store.setInt(kill_plan::pendingKey(j), kill_plan::pendingValue(round, k));
    store.flush();
  }
}
