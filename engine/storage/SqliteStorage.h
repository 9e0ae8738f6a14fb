#pragma once
// The saved game state in one SQLite table. A damaged or foreign file is moved aside and
// the game starts with defaults, saying so in the log.
#include "engine/storage/Storage.h"

#include <filesystem>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStorage final : public Storage {
 public:
  /// Opens (or creates) `file`; loads every value into memory.
  explicit SqliteStorage(std::filesystem::path file);
  ~SqliteStorage() override;
  SqliteStorage(const SqliteStorage&) = delete;
  SqliteStorage& operator=(const SqliteStorage&) = delete;

  bool flush() override;
  const std::filesystem::path& file() const { return file_; }
  /// Set when the file was unreadable and moved aside at open.
  const std::string& recoveryNote() const { return recoveryNote_; }

 private:
  enum class Attach { Ok, Damaged, Unavailable };
  Attach open(std::string& why);
  Attach load(std::string& why);
  void close();
  bool moveAside(const std::string& why);
  bool commitDirty();
  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::string recoveryNote_;
};

}  // namespace engine
