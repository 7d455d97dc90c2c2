/*
 * Checks a table from integer ids to records that reads like an ordered map, refuses duplicate and
 * negative ids, and keeps its records in place while it grows.
 */
#include "view/peaks/IdTable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orolume {
namespace {

TEST(IdTableTest, ReadsAsAMapInAscendingId) {
  IdTable<std::string> table;
  EXPECT_TRUE(table.empty());
  EXPECT_TRUE(table.emplace(7, "seven").second);
  EXPECT_TRUE(table.emplace(2, "two").second);
  EXPECT_FALSE(table.emplace(7, "again").second) << "an id keeps its first record";
  EXPECT_FALSE(table.emplace(-1, "none").second) << "no record for the id of no peak";

  std::vector<std::pair<int, std::string>> seen;
  for (const auto& [id, name] : table) seen.emplace_back(id, name);
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{2, "two"}, {7, "seven"}}));
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.count(7), 1u);
  // Three ways to be absent: a gap between used ids, a negative id and one beyond the largest.
  // None may read outside the table.
  EXPECT_EQ(table.count(3), 0u);
  EXPECT_EQ(table.count(-1), 0u);
  EXPECT_EQ(table.count(1000), 0u);
  EXPECT_EQ(table.find(3), table.end());
  EXPECT_EQ(table.find(2)->second, "two");
  EXPECT_EQ(table.at(7), "seven");
  EXPECT_THROW(table.at(5), std::out_of_range);
  // Get answers a missing id with null where at throws, so callers must check the pointer.
  EXPECT_EQ(table.Get(5), nullptr);

  table.clear();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.begin(), table.end());
}

TEST(IdTableTest, RecordsKeepTheirPlaceAsTheTableGrowsAndCopiesAreTheirOwn) {
  IdTable<int> table;
  table.emplace(1, 10);
  int* first = table.Get(1);
  // Thousands of insertions force growth; a table that moved its records would leave the earlier
  // pointer dangling.
  for (int id = 2; id < 5000; ++id) table.emplace(id, id * 10);
  EXPECT_EQ(table.Get(1), first);

  IdTable<int> copy = table;
  *copy.Get(1) = 99;
  EXPECT_EQ(*table.Get(1), 10);
  EXPECT_EQ(copy.size(), table.size());
}

}  // namespace
}  // namespace orolume
