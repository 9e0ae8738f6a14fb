// The saved game state on disk: flush and reload, atomic flushes, text kept verbatim, and
// damaged or foreign files moved aside so the game starts with defaults.
#include "engine/storage/SqliteStorage.h"

#include "state/StateTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

using engine::SqliteStorage;
using engine::ValueKind;
using state_test::LogCapture;
using state_test::RawDb;
using state_test::ScratchDir;

// Exercises the SQLite-backed store on a file in a scratch folder. The usual path is to write
// through one store, let its scope end, and then read the file with a second store or a raw SQLite
// connection, so the checks see the disk and not the first store's memory. Tests of failing
// flushes keep both connections open at once and use the raw one to refuse or block the write. The
// damage tests plant a bad file first, and the store deals with it while it is being constructed.
class SqliteStorageTest : public testing::Test {
 protected:
  ScratchDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path file = dir / "save.db";
};

TEST_F(SqliteStorageTest, FlushedValuesOfEveryTypeComeBackAfterReopening) {
  {
    SqliteStorage store(file);
    EXPECT_TRUE(store.recoveryNote().empty());
    // Both ends of the int range, to catch a narrower or unsigned conversion on the way to disk
    // and back.
    store.setInt("CashDB", INT_MAX);
    store.setInt("Score", INT_MIN);
    store.setFloat("BestTimeFloatLevel3", 61.37f);
    store.setString("BestTimeLevel3", "01:01:37");
    store.setString("PlayerName", "");
    ASSERT_TRUE(store.flush());
  }
  SqliteStorage again(file);
  EXPECT_TRUE(again.recoveryNote().empty());
  EXPECT_EQ(again.getInt("CashDB"), INT_MAX);
  EXPECT_EQ(again.getInt("Score"), INT_MIN);
  // An exact comparison: the float must come back with the same value, without rounding through a
  // short decimal text.
  EXPECT_EQ(again.getFloat("BestTimeFloatLevel3"), 61.37f);
  EXPECT_EQ(again.getString("BestTimeLevel3"), "01:01:37");
  // A stored empty text is a value. Without these two checks it could be lost as if the key had
  // never been set.
  EXPECT_TRUE(again.hasKey("PlayerName"));
  EXPECT_EQ(again.getString("PlayerName", "<absent>"), "");
  // Types survive the round trip: the string key is not an integer, nor the float a string.
  EXPECT_EQ(again.getInt("BestTimeLevel3", -1), -1);
  EXPECT_EQ(again.getString("BestTimeFloatLevel3", "<none>"), "<none>");
  EXPECT_EQ(again.all().size(), 5u);
}

TEST_F(SqliteStorageTest, RewritingAKeyReplacesItsRow) {
  {
    SqliteStorage store(file);
    store.setInt("CashDB", 1000);
    ASSERT_TRUE(store.flush());
    store.setInt("CashDB", 4000);
    // Set twice before one flush, so only the last value and its type may be written.
    store.setString("CashDB", "changed type");
    ASSERT_TRUE(store.flush());
  }
  RawDb raw(file);
  // One row proves that a change of type replaces the old row; a second row would leave two
  // answers for one key.
  EXPECT_EQ(raw.column("SELECT count(*) FROM prefs"), std::vector<std::string>{"1"});
  SqliteStorage again(file);
  EXPECT_EQ(again.getString("CashDB"), "changed type");
  EXPECT_EQ(again.getInt("CashDB", -1), -1);
}

TEST_F(SqliteStorageTest, DestructorFlushesPendingWrites) {
  {
    SqliteStorage store(file);
    // No flush here: the end of the scope has to save the value.
    store.setInt("Next", 1);
  }
  SqliteStorage again(file);
  EXPECT_EQ(again.getInt("Next"), 1);
}

TEST_F(SqliteStorageTest, CreatesAMissingFolder) {
  // Three levels of folders are missing, so creating just the last one would not be enough.
  const auto nested = dir / "a" / "b" / "zelkar" / "save.db";
  {
    SqliteStorage store(nested);
    store.setInt("LapNoDb", 3);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_TRUE(std::filesystem::exists(nested));
  EXPECT_EQ(SqliteStorage(nested).getInt("LapNoDb"), 3);
}

// A flush is one transaction: when any row of it fails, none of it reaches the file, the
// store keeps every change pending, and the next flush writes them all.
TEST_F(SqliteStorageTest, AFailedFlushWritesNothingAndIsRetriedWhole) {
  SqliteStorage store(file);
  store.setInt("CashDB", 1);
  ASSERT_TRUE(store.flush());

  RawDb raw(file);
  // The trigger makes SQLite refuse one chosen key, so the flush fails at its last row, after the
  // other two were accepted.
  ASSERT_EQ(raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'ZZ refused'"
                     " BEGIN SELECT RAISE(ABORT, 'refused'); END"),
            SQLITE_OK);
  store.setInt("AiRacerNoDb", 5);  // written before the refused row (rows go in key order)
  store.setInt("CashDB", 2);
  store.setString("ZZ refused", "x");
  {
    LogCapture log;
    EXPECT_FALSE(store.flush());
    // A failed flush reports itself once, not once for each pending row.
    EXPECT_EQ(log.lines().size(), 1u);
  }
  EXPECT_EQ(store.getInt("AiRacerNoDb"), 5);  // memory is unchanged by the failure
  // The file still has the 1 from the first flush although 2 was accepted before the refusal: the
  // whole transaction was rolled back.
  EXPECT_EQ(raw.column("SELECT ivalue FROM prefs WHERE key = 'CashDB'"), std::vector<std::string>{"1"});
  EXPECT_EQ(raw.column("SELECT count(*) FROM prefs"), std::vector<std::string>{"1"});

  ASSERT_EQ(raw.exec("DROP TRIGGER refuse"), SQLITE_OK);
  // Nothing is set again before this call, so the three rows can come only from changes the store
  // kept pending.
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(raw.column("SELECT key FROM prefs ORDER BY key"),
            (std::vector<std::string>{"AiRacerNoDb", "CashDB", "ZZ refused"}));
  EXPECT_EQ(raw.column("SELECT ivalue FROM prefs WHERE key = 'CashDB'"), std::vector<std::string>{"2"});
}

// With nothing changed a flush must not even start a transaction: it succeeds while
// another connection holds the write lock. A dirty flush fails then, and keeps its values.
TEST_F(SqliteStorageTest, CleanFlushTouchesNoFile) {
  SqliteStorage store(file);
  store.setInt("Music", 1);
  ASSERT_TRUE(store.flush());

  RawDb other(file);
  // An exclusive transaction keeps other connections from writing until it is committed.
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
  // Succeeds under the lock only because nothing is pending; an unconditional write would fail
  // here.
  EXPECT_TRUE(store.flush());
  store.setInt("Music", 0);
  {
    LogCapture log;
    EXPECT_FALSE(store.flush());
  }
  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  // The value 0 is still pending from the refused flush and goes in once the lock is gone.
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(other.column("SELECT ivalue FROM prefs WHERE key = 'Music'"), std::vector<std::string>{"0"});
}

// Keys and values go in as bound parameters, so SQL-looking text, quotes, NUL bytes and
// any UTF-8 are stored byte for byte.
TEST_F(SqliteStorageTest, TextIsStoredVerbatim) {
  // The texts with a NUL are given explicit lengths, 7 and 12, which count the NUL; a plain
  // literal would end at it. The last case shows that an empty key is valid too.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"PlayerName", "O'Brien \"the fast\""},
      {"it's; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"},
      {"Sound Status", " True "},
      {"BestTime关卡3", "01:02:03"},
      {"PlayerVehicle", "赛艇 Ünïcödé 🚤"},
      {"multi\nline", "a\nb\tc\\d%s?1"},
      {std::string("nul\0key", 7), std::string("before\0after", 12)},
      {"", "empty key"},
  };
  {
    SqliteStorage store(file);
    for (const auto& [key, value] : cases) store.setString(key, value);
    ASSERT_TRUE(store.flush());
  }
  RawDb raw(file);
  for (const auto& [key, value] : cases) {
    // Reads over the raw connection, so a store that changed text on writing and undid the change
    // on reading would still be caught.
    EXPECT_EQ(raw.column("SELECT tvalue FROM prefs WHERE key = ?1", &key), std::vector<std::string>{value})
        << "key " << key;
  }
  SqliteStorage again(file);
  // Equal counts show that no two keys were merged, for instance by cutting one at its NUL.
  EXPECT_EQ(again.all().size(), cases.size());
  for (const auto& [key, value] : cases) EXPECT_EQ(again.getString(key), value) << "key " << key;
}

TEST_F(SqliteStorageTest, AnEmptyFileIsAFreshSave) {
  // SQLite takes a file of zero bytes for a new, empty database, so nothing is moved aside.
  state_test::writeBytes(file, "");
  SqliteStorage store(file);
  EXPECT_TRUE(store.recoveryNote().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "save.db.damaged-1"));
  store.setInt("Next", 1);
  EXPECT_TRUE(store.flush());
}

// A file that cannot be opened at all is not damage: it is left where it is, and the run
// keeps its values in memory.
TEST_F(SqliteStorageTest, AnUnopenablePathIsLeftAloneAndTheRunGoesOnInMemory) {
  // A folder at the save's own path makes opening fail whatever the user's file permissions are.
  std::filesystem::create_directories(file);
  LogCapture log;
  SqliteStorage store(file);
  EXPECT_TRUE(store.recoveryNote().empty());
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_FALSE(std::filesystem::exists(dir / "save.db.damaged-1"));
  store.setInt("CashDB", 5000);
  EXPECT_EQ(store.getInt("CashDB"), 5000);
  // The flush has to report the failure; a true here would claim a save that does not exist.
  EXPECT_FALSE(store.flush());
  EXPECT_FALSE(log.lines().empty());
}

struct DamageCase {
  const char* name;
  // Writes the bad file at the given path and must have closed it on return, because the test
  // reads its bytes next.
  std::function<void(const std::filesystem::path&)> make;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in messages instead
// of raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

void fillValidSave(const std::filesystem::path& file) {
  SqliteStorage store(file);
  // 400 values of 64 bytes are 25600 bytes before keys and overhead, more than six pages of 4096,
  // so the save surely has the pages that are overwritten later.
  for (int i = 0; i < 400; ++i) store.setString("key " + std::to_string(i), std::string(64, 'v'));
  store.flush();
}

// From files that are no database at all, through valid databases with the wrong tables or
// columns, to a real save damaged inside. "hello" is even shorter than SQLite's 100-byte header.
const DamageCase kDamageCases[] = {
    {"garbage", [](const auto& f) { state_test::writeBytes(f, std::string(5000, '\x5a') + "not a save"); }},
    {"short garbage", [](const auto& f) { state_test::writeBytes(f, "hello"); }},
    {"foreign tables",
     [](const auto& f) {
       RawDb raw(f);
       raw.exec("CREATE TABLE highscores (name TEXT, points INTEGER)");
       raw.exec("INSERT INTO highscores VALUES ('someone', 12)");
     }},
    {"our table name with other columns",
     [](const auto& f) {
       RawDb raw(f);
       raw.exec("CREATE TABLE prefs (name TEXT, data BLOB)");
     }},
    {"corrupted pages",
     [](const auto& f) {
       fillValidSave(f);
       // Bytes 0 to 4095 stay intact, header included, so the file still looks like SQLite at
       // first sight and the damage shows only when the later pages are read.
       std::string bytes = state_test::readBytes(f);
       // Wipe the second and third pages (b-tree pages of the table) with junk.
       for (std::size_t i = 4096; i < 3 * 4096 && i < bytes.size(); ++i) bytes[i] = '\xff';
       state_test::writeBytes(f, bytes);
     }},
};

class SqliteStorageDamageTest : public testing::TestWithParam<DamageCase> {
 protected:
  ScratchDir dir;
  std::filesystem::path file = dir / "save.db";
};

// Follows one bad file through recovery: the store names the copy in its note, starts empty,
// accepts and saves a new value, and the next store opens that save without a note.
TEST_P(SqliteStorageDamageTest, IsMovedAsideAndTheGameStartsWithDefaults) {
  GetParam().make(file);
  // Must be read before the store opens the file, since the constructor moves it away.
  const std::string original = state_test::readBytes(file);
  const auto aside = dir / "save.db.damaged-1";
  {
    LogCapture log;
    SqliteStorage store(file);
    ASSERT_FALSE(store.recoveryNote().empty());
    EXPECT_NE(store.recoveryNote().find(aside.string()), std::string::npos) << store.recoveryNote();
    const auto lines = log.lines();
    // Stops on any other count, because the next line reads the first entry. The player's log gets
    // one message, the same text as the note.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], store.recoveryNote());

    EXPECT_TRUE(store.all().empty());
    EXPECT_EQ(store.getInt("CashDB"), 0);
    store.setInt("CashDB", 1000);
    ASSERT_TRUE(store.flush());
  }
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_EQ(state_test::readBytes(aside), original);  // kept exactly as found

  // A second note here would mean that the fresh save had itself been taken for damage.
  SqliteStorage again(file);
  EXPECT_TRUE(again.recoveryNote().empty());
  EXPECT_EQ(again.getInt("CashDB"), 1000);
}

// Test names may hold only letters, digits and underscores, so "foreign tables" becomes
// "foreign_tables".
INSTANTIATE_TEST_SUITE_P(Cases, SqliteStorageDamageTest, testing::ValuesIn(kDamageCases),
                         [](const testing::TestParamInfo<DamageCase>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// Two broken saves in a row at the same path: the second must take number 2, because reusing
// number 1 would overwrite the copy kept from the first.
TEST_F(SqliteStorageTest, EachDamagedCopyGetsTheNextNumber) {
  state_test::writeBytes(file, "first broken save, long enough to have a header........");
  { SqliteStorage store(file); }
  state_test::writeBytes(file, "second broken save, long enough to have a header.......");
  SqliteStorage store(file);
  EXPECT_NE(store.recoveryNote().find("save.db.damaged-2"), std::string::npos) << store.recoveryNote();
  // The opening words tell the copies apart and prove that the first was left untouched.
  EXPECT_EQ(state_test::readBytes(dir / "save.db.damaged-1").substr(0, 5), "first");
  EXPECT_EQ(state_test::readBytes(dir / "save.db.damaged-2").substr(0, 6), "second");
}

// Junk journal files beside a damaged file never reach the fresh save.
TEST_F(SqliteStorageTest, JournalsOfADamagedFileDoNotReachTheFreshSave) {
  // The save and its side files use different fill characters, so any '%' found later must come
  // from the old journals.
  state_test::writeBytes(file, std::string(3000, '#'));
  state_test::writeBytes(dir / "save.db-wal", std::string(3000, '%'));
  state_test::writeBytes(dir / "save.db-journal", std::string(3000, '%'));
  {
    SqliteStorage store(file);
    ASSERT_FALSE(store.recoveryNote().empty());
    EXPECT_TRUE(store.all().empty());
    store.setInt("Score", 3);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(state_test::readBytes(dir / "save.db.damaged-1"), std::string(3000, '#'));
  for (const char* side : {"save.db-wal", "save.db-journal"})
    EXPECT_EQ(state_test::readBytes(dir / side).find('%'), std::string::npos) << side;
  // Opened after the store has closed: the fresh save must pass SQLite's integrity check and hold
  // only the key written here.
  RawDb raw(file);
  EXPECT_EQ(raw.integrity(), "ok");
  EXPECT_EQ(raw.column("SELECT key FROM prefs"), std::vector<std::string>{"Score"});
}

}  // namespace
