// The in-memory typed store every service of the saved game state builds on.
#include "engine/storage/Storage.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using engine::MemoryStorage;
using engine::ValueKind;

// Exercises the in-memory store through its public calls, with a new MemoryStorage in each test so
// that no entry carries over. Plain tests cover absent keys, overwriting, listing order and key
// case, while a parameterized suite writes one typed value per row and reads it back through the
// three getters. Together they pin one rule: an entry has a single type, and a read as another
// type gives the caller's fallback.
TEST(StorageTest, AbsentKeysReadAsTheirDefaults) {
  MemoryStorage store;
  EXPECT_FALSE(store.hasKey("CashDB"));
  EXPECT_EQ(store.getInt("CashDB"), 0);
  EXPECT_EQ(store.getFloat("BestTimeFloatLevel1"), 0.0f);
  EXPECT_EQ(store.getString("PlayerName"), "");
  EXPECT_EQ(store.getInt("CashDB", 7), 7);
  EXPECT_EQ(store.getFloat("BestTimeFloatLevel1", 2.5f), 2.5f);
  EXPECT_EQ(store.getString("PlayerName", "Zandor"), "Zandor");
  // Reading must not create entries: after one hasKey and six getter calls on absent keys the
  // listing is still empty.
  EXPECT_TRUE(store.all().empty());
}

// Each row writes one type; the reads of the two other types must give their fallbacks,
// as if the key were absent, while hasKey sees it.
struct TypedCase {
  const char* key;
  ValueKind kind;
  int i;
  float f;
  const char* s;
};

class StorageTypedTest : public testing::TestWithParam<TypedCase> {};

TEST_P(StorageTypedTest, ReadsBackOnlyAsTheTypeWritten) {
  const TypedCase& c = GetParam();
  MemoryStorage store;
  switch (c.kind) {
    case ValueKind::Int: store.setInt(c.key, c.i); break;
    case ValueKind::Float: store.setFloat(c.key, c.f); break;
    default: store.setString(c.key, c.s); break;
  }
  ASSERT_TRUE(store.hasKey(c.key));
  // The fallbacks -1, -1.0f and "<fallback>" differ from the values in the rows, so a fallback
  // that comes back cannot be mistaken for the stored value.
  EXPECT_EQ(store.getInt(c.key, -1), c.kind == ValueKind::Int ? c.i : -1);
  EXPECT_EQ(store.getFloat(c.key, -1.0f), c.kind == ValueKind::Float ? c.f : -1.0f);
  EXPECT_EQ(store.getString(c.key, "<fallback>"), c.kind == ValueKind::String ? c.s : "<fallback>");

  auto all = store.all();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].first, c.key);
  EXPECT_EQ(all[0].second.kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Cases, StorageTypedTest,
                         testing::Values(TypedCase{"CashDB", ValueKind::Int, 15000, 0, ""},
                                         TypedCase{"CashDB", ValueKind::Int, INT_MIN, 0, ""},
                                         TypedCase{"Score", ValueKind::Int, INT_MAX, 0, ""},
                                         TypedCase{"BestTimeFloatLevel3", ValueKind::Float, 0, 61.37f, ""},
                                         TypedCase{"BestTimeFloatLevel3", ValueKind::Float, 0, -0.125f, ""},
                                         TypedCase{"Sound Status", ValueKind::String, 0, 0, "True"},
                                         TypedCase{"PlayerName", ValueKind::String, 0, 0, ""}));

TEST(StorageTest, WritesAreVisibleAtOnceAndTheLastWriteWins) {
  MemoryStorage store;
  store.setInt("CashDB", 1000);
  EXPECT_EQ(store.getInt("CashDB"), 1000);
  store.setInt("CashDB", -14000);
  EXPECT_EQ(store.getInt("CashDB"), -14000);
  // A later write of another type replaces the entry and its type.
  store.setString("CashDB", "lots");
  // The entry is a string now, so the int read gives 5, not the earlier -14000.
  EXPECT_EQ(store.getInt("CashDB", 5), 5);
  EXPECT_EQ(store.getString("CashDB"), "lots");
}

TEST(StorageTest, AllListsEveryKeySortedWithItsValue) {
  MemoryStorage store;
  store.setString("PlayerVehicle", "Speedboat");
  store.setInt("CashDB", 3000);
  store.setFloat("BestTimeFloatLevel1", 42.5f);
  auto all = store.all();
  ASSERT_EQ(all.size(), 3u);
  // The keys were written in the opposite order, so a listing in insertion order would fail here.
  EXPECT_EQ(all[0].first, "BestTimeFloatLevel1");
  EXPECT_EQ(all[0].second.kind, ValueKind::Float);
  // 42.5 is exact in binary, so the float written equals this double literal. A value such as
  // 61.37f would not equal the double 61.37.
  EXPECT_EQ(all[0].second.f, 42.5);
  EXPECT_EQ(all[1].first, "CashDB");
  EXPECT_EQ(all[1].second.kind, ValueKind::Int);
  EXPECT_EQ(all[1].second.i, 3000);
  EXPECT_EQ(all[2].first, "PlayerVehicle");
  EXPECT_EQ(all[2].second.kind, ValueKind::String);
  EXPECT_EQ(all[2].second.s, "Speedboat");
}

TEST(StorageTest, KeysAreCaseSensitive) {
  MemoryStorage store;
  store.setString("Steering", "false");
  EXPECT_FALSE(store.hasKey("steering"));
  EXPECT_EQ(store.getString("steering"), "");
  EXPECT_EQ(store.getString("Steering"), "false");
}

}  // namespace
