#include "engine/storage/SqliteStorage.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The whole saved state is one table of typed rows; only the column of the row's type
// holds a value, the other two stay NULL.
constexpr const char* kCreateSql =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " ivalue INTEGER,"
    " fvalue REAL,"
    " tvalue TEXT)";
constexpr const char* kSelectSql = "SELECT key, type, ivalue, fvalue, tvalue FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, ivalue, fvalue, tvalue) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, ivalue = excluded.ivalue,"
    " fvalue = excluded.fvalue, tvalue = excluded.tvalue";
constexpr const char* kOurTableSql =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'";
constexpr const char* kAnyTableSql = "SELECT count(*) FROM sqlite_master WHERE type = 'table'";

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeString = "string";

// Two copies of the game on one save folder is the only way to meet a lock; waiting a
// little longer than that would only stall a scene change.
constexpr int kBusyTimeoutMs = 250;

const char* const kSideFiles[] = {"-wal", "-shm", "-journal"};

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

/// First column of the first row of a constant query, as text; an SQLite result code.
int queryText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(stmt, 0);
      out.assign(text ? reinterpret_cast<const char*>(text) : "",
                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(stmt);
  return rc;
}

std::filesystem::path withSuffix(const std::filesystem::path& file, const std::string& suffix) {
  std::filesystem::path p = file;
  p += suffix;
  return p;
}

}  // namespace

SqliteStorage::SqliteStorage(std::filesystem::path file) : file_(std::move(file)) {
  std::string why;
  Attach state = open(why);
  if (state == Attach::Ok) state = load(why);
  if (state == Attach::Damaged && moveAside(why)) {
    values_.clear();
    dirty_.clear();
    state = open(why);
    if (state == Attach::Ok) state = load(why);
  }
  if (state != Attach::Ok) {
    close();
    values_.clear();
    spdlog::error("saved game state {} cannot be used ({}); this run keeps its changes in memory only",
                  file_.string(), why);
  }
}

SqliteStorage::~SqliteStorage() {
  flush();
  close();
}

SqliteStorage::Attach SqliteStorage::open(std::string& why) {
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) {
    why = fmt::format("cannot create its folder: {}", ec.message());
    return Attach::Unavailable;
  }
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  // Look before changing anything, so a file that is not ours is moved aside as it was.
  // The first problem is enough to decide; it becomes part of a one-line log message.
  std::string check;
  rc = queryText(db_, "PRAGMA quick_check(1)", check);
  std::replace(check.begin(), check.end(), '\n', ' ');
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
  }
  if (check != "ok") {
    why = fmt::format("integrity check: {}", check);
    return Attach::Damaged;
  }
  std::string ours, tables;
  rc = queryText(db_, kOurTableSql, ours);
  if (rc == SQLITE_OK) rc = queryText(db_, kAnyTableSql, tables);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
  }
  if (ours == "0" && tables != "0") {
    why = "it holds other tables and no saved game state";
    return Attach::Damaged;
  }
  if (ours != "0") {
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &probe, nullptr);
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) {
      // A table of our name with other columns: a foreign file, not a save of ours.
      why = sqlite3_errmsg(db_);
      return (rc & 0xff) == SQLITE_ERROR || isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
    }
  }

  // WAL with a full sync on every commit: a flush that has returned is on disk, and a
  // kill in the middle of one leaves the previous commit intact.
  const char* setup[] = {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", kCreateSql};
  for (const char* sql : setup) {
    rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      why = sqlite3_errmsg(db_);
      return isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
    }
  }
  rc = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) {
    // Our columns but not our key (no primary key on "key"): not a save of ours either.
    why = sqlite3_errmsg(db_);
    return (rc & 0xff) == SQLITE_ERROR || isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
  }
  return Attach::Ok;
}

SqliteStorage::Attach SqliteStorage::load(std::string& why) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, kSelectSql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
  }
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* keyText = sqlite3_column_text(stmt, 0);
    const auto* typeText = sqlite3_column_text(stmt, 1);
    if (!keyText || !typeText) continue;
    std::string key(reinterpret_cast<const char*>(keyText),
                    static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const std::string type(reinterpret_cast<const char*>(typeText));
    Entry e{};
    if (type == kTypeInt) {
      e.type = Entry::Type::Int;
      e.i = sqlite3_column_int64(stmt, 2);
    } else if (type == kTypeFloat) {
      e.type = Entry::Type::Float;
      e.f = sqlite3_column_double(stmt, 3);
    } else if (type == kTypeString) {
      e.type = Entry::Type::String;
      const auto* text = sqlite3_column_text(stmt, 4);
      if (text) e.s.assign(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(stmt, 4)));
    } else {
      spdlog::debug("saved game state: key '{}' has unknown type '{}', left out", key, type);
      continue;
    }
    values_[std::move(key)] = std::move(e);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    why = sqlite3_errmsg(db_);
    return isDamage(rc) ? Attach::Damaged : Attach::Unavailable;
  }
  return Attach::Ok;
}

void SqliteStorage::close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteStorage::moveAside(const std::string& why) {
  close();
  std::error_code ec;
  std::filesystem::path target;
  for (int n = 1;; ++n) {
    target = withSuffix(file_, fmt::format(".damaged-{}", n));
    if (!std::filesystem::exists(target, ec)) break;
  }
  std::filesystem::rename(file_, target, ec);
  if (ec) {
    spdlog::error("saved game state {} could not be read ({}) nor moved aside ({})", file_.string(),
                  why, ec.message());
    return false;
  }
  // Whatever journal files SQLite left beside it go with it, so the fresh file starts alone.
  for (const char* side : kSideFiles) {
    const auto from = withSuffix(file_, side);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, withSuffix(target, side), ec);
  }
  recoveryNote_ = fmt::format("saved game state {} could not be read ({}); moved it to {} and starting with defaults",
                              file_.string(), why, target.string());
  spdlog::warn("{}", recoveryNote_);
  return true;
}

bool SqliteStorage::flush() {
  // Called at every scene change, pause and quit: with nothing changed it touches no file.
  if (dirty_.empty()) return true;
  if (!db_) {
    spdlog::warn("saved game state {} is not open; {} change(s) stay in memory only", file_.string(),
                 dirty_.size());
    return false;
  }
  if (!commitDirty()) return false;
  dirty_.clear();
  return true;
}

// Every changed key in one transaction: after a crash the file holds either all of a
// flush or none of it.
bool SqliteStorage::commitDirty() {
  auto fail = [this](const char* step) {
    spdlog::warn("saved game state {}: {} failed ({}); changes kept for the next flush", file_.string(), step,
                 sqlite3_errmsg(db_));
    sqlite3_reset(upsert_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("begin");
  for (const auto& [key, unused] : dirty_) {
    (void)unused;
    auto it = values_.find(key);
    if (it == values_.end()) continue;
    const Entry& e = it->second;
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (e.type) {
      case Entry::Type::Int:
        sqlite3_bind_text(upsert_, 2, kTypeInt, -1, SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, e.i);
        break;
      case Entry::Type::Float:
        sqlite3_bind_text(upsert_, 2, kTypeFloat, -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert_, 4, e.f);
        break;
      case Entry::Type::String:
        sqlite3_bind_text(upsert_, 2, kTypeString, -1, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 5, e.s.data(), static_cast<int>(e.s.size()), SQLITE_STATIC);
        break;
    }
    if (sqlite3_step(upsert_) != SQLITE_DONE) return fail("write");
  }
  sqlite3_reset(upsert_);
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("commit");
  return true;
}

}  // namespace engine
