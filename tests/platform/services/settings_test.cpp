/*
 * Runs the PlayerPrefs settings store against real SQLite files in a temporary folder, covering
 * exact values, deletions, whole-or-nothing saves, and files that are damaged, foreign, linked or
 * unwritable. The store is static, so the tests in a process share it: each one opens it, and the
 * fixture closes it and collects its logged errors. Helpers prepare or alter the file through
 * separate SQLite connections or raw writes while the store is closed. Forked children stand in
 * for processes that die, lack rights or compete. Comparisons of file bytes come after Close,
 * because closing also writes pending changes.
 */
#include "platform/services/settings.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/TempFolder.h"

namespace orolume::platform {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives the same empty string as an empty file, which is why Snapshot
// tests for existence first.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff offset = 0) {
  // Opening for both reading and writing keeps the existing bytes but fails when there is no file;
  // the second open then creates it. BreakRootPage relies on this to overwrite 64 bytes in the
  // middle of a database without cutting off the rest. Writing no bytes still creates an empty
  // file.
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(path, std::ios::binary | std::ios::out);
  out.seekp(offset);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL on the file through a connection of the test's own, behind the store's back.
void Exec(const std::string& path, const char* sql) {
  // SQLite creates the file if it is absent, so this also serves to make a database from nothing.
  // A failed ASSERT leaves only this helper, not the test that called it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  // The message stays null when the SQL succeeds, and sqlite3_free accepts null.
  sqlite3_free(message);
  sqlite3_close(db);
}

// Bytes of each file, or nullopt for a file that is absent.
std::vector<std::optional<std::string>> Snapshot(const std::vector<std::string>& paths) {
  std::vector<std::optional<std::string>> bytes;
  for (const std::string& path : paths) {
    // symlink_status looks at the path itself, so a link whose target is missing still counts as
    // present. A file that turns up where there was none changes nullopt into bytes, even if it is
    // empty, and the comparison fails.
    if (fs::exists(fs::symlink_status(path))) {
      bytes.push_back(ReadBytes(path));
    } else {
      bytes.push_back(std::nullopt);
    }
  }
  return bytes;
}

// Leaves a database in WAL mode whose last rows are still in its log.
void WriteForeignWalDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Normally the last connection to close copies the log into the database and deletes it.
  // Switching that off keeps the -wal file on disk with the rows in it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; CREATE TABLE photos (name TEXT);"
                         "INSERT INTO photos VALUES ('a'), ('b')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // Without a filled log the case would no longer test WAL mode, so this is checked before the
  // file is used.
  ASSERT_GT(fs::file_size(path + "-wal"), 0u);
}

// Serves as both the user id and the group id that the child takes on.
constexpr uid_t kNobody = 65534;

// Runs `body` as a user that file permissions bind: root is not bound by
// them, so there it runs in a child process as nobody.
void AsUnprivileged(const std::function<void()>& body) {
  if (geteuid() != 0) {
    body();
    return;
  }
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The user id is changed last, since dropping it also drops the right to change the groups.
    // Status 2 tells a failed switch apart from status 1, a failed expectation in the body.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    body();
    // Failures recorded in the child do not reach the parent's test result, so they travel as the
    // exit status. _exit skips destructors and exit handlers, so the child does not remove the
    // temporary folder that the parent still uses.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (2: could not become nobody)";
}

// Gives each test an empty folder and a list of the errors logged so far. Tests that loop over
// cases clear that list themselves and rebuild the folder, since SetUp runs once per test and not
// per case.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only errors are kept, so the counts in the tests are not disturbed by lines of other levels.
    Debug::SetSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors_.push_back(text);
    });
  }

  void TearDown() override {
    // The store is closed first, while the sink still points at a living fixture. The sink
    // captures this and therefore has to be taken out before the fixture is destroyed.
    PlayerPrefs::Close();
    Debug::SetSink({});
    // A case may have taken the folder's rights away; without them it could not be removed.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
  }

  std::string DbPath() const { return folder_ + "/" + std::string(PlayerPrefs::kFileName); }

  // Drops what the store holds in memory, so the reads that follow show what reached the file.
  // Close also writes changes not yet saved, so a test that needs an unsaved state cannot use
  // this.
  void Reopen() {
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder_)) << PlayerPrefs::LastError();
  }

  testing::TempFolder temp_{"settings"};
  // Initialized from temp_, so it has to be declared after it.
  std::string folder_ = temp_.path();
  std::vector<std::string> errors_;
};

TEST_F(PlayerPrefsTest, ValuesOfEachTypeComeBackExactlyFromTheFile) {
  // The read below uses 42 as its default, a value found in neither number list, so a lost key
  // cannot pass as a stored one.
  const std::vector<std::pair<std::string, int>> ints = {
      {"min", INT_MIN}, {"minus one", -1}, {"zero", 0}, {"max", INT_MAX}};
  // Includes values that a conversion through decimal text or a plain comparison could blur, such
  // as the smallest subnormal and a NaN with its own payload.
  const std::vector<std::pair<std::string, float>> floats = {
      {"tenth", 0.1f},
      {"negative zero", -0.0f},
      {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
      {"largest", std::numeric_limits<float>::max()},
      {"lowest", std::numeric_limits<float>::lowest()},
      {"infinity", std::numeric_limits<float>::infinity()},
      {"minus infinity", -std::numeric_limits<float>::infinity()},
      {"nan", std::numeric_limits<float>::quiet_NaN()},
      {"nan with payload", std::bit_cast<float>(0x7fc12345u)},
  };
  // Keys and values with quotes and SQL in them must come back as plain data. The last text has an
  // explicit length of 12, six bytes before the NUL and five after it, because a plain literal
  // would end at the NUL.
  const std::vector<std::pair<std::string, std::string>> texts = {
      {"empty", ""},
      {"peak name", "玉山主峰 3952 公尺"},
      {"it's \"quoted\"; DROP TABLE prefs; --", "Robert'); DELETE FROM prefs; --"},
      {"", "the empty key"},
      {"embedded nul", std::string("before\0after", 12)},
  };

  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_TRUE(PlayerPrefs::IsPersistent());
  for (const auto& [key, value] : ints) PlayerPrefs::SetInt("i:" + key, value);
  for (const auto& [key, value] : floats) PlayerPrefs::SetFloat("f:" + key, value);
  for (const auto& [key, value] : texts) PlayerPrefs::SetString("s:" + key, value);
  Reopen();

  for (const auto& [key, value] : ints) EXPECT_EQ(PlayerPrefs::GetInt("i:" + key, 42), value) << key;
  for (const auto& [key, value] : floats) {
    // Bits are compared instead of values: a NaN is unequal to itself, and -0.0f equals 0.0f, so
    // == would reject a correct NaN and accept a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat("f:" + key, 42.0f)),
              std::bit_cast<std::uint32_t>(value))
        << key;
  }
  for (const auto& [key, value] : texts) {
    EXPECT_TRUE(PlayerPrefs::HasKey("s:" + key)) << key;
    EXPECT_EQ(PlayerPrefs::GetString("s:" + key, "default"), value) << key;
  }
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(PlayerPrefs::LastError(), "");
}

TEST_F(PlayerPrefsTest, ReadingWithTheWrongTypeOrAMissingKeyGivesTheDefault) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  PlayerPrefs::SetInt("int", 5);
  PlayerPrefs::SetFloat("float", 2.5f);
  PlayerPrefs::SetString("text", "x");

  // After reopening the type comes from the file, where ints and float bits look alike.
  for (bool reopened : {false, true}) {
    // The first pass reads what the setters left in memory, the second what Open loaded from the
    // file. Both have to apply the same type rules.
    if (reopened) Reopen();
    SCOPED_TRACE(reopened ? "after reopening" : "before reopening");
    for (const char* key : {"float", "text", "missing"}) EXPECT_EQ(PlayerPrefs::GetInt(key, -1), -1) << key;
    for (const char* key : {"int", "text", "missing"}) EXPECT_EQ(PlayerPrefs::GetFloat(key, -1.0f), -1.0f) << key;
    for (const char* key : {"int", "float", "missing"}) EXPECT_EQ(PlayerPrefs::GetString(key, "d"), "d") << key;
    // Read after the mismatched reads, which must not have changed or removed the stored values.
    EXPECT_EQ(PlayerPrefs::GetInt("int", -1), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("float", -1.0f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("text", "d"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
  }
}

// The three value types, so that SettingAnotherTypeReplacesTheKey can walk through every ordered
// pair of different types.
enum class Kind { Int, Float, Text };

// Writes one fixed value per kind, the same one that HoldsSample looks for. The two switches have
// to be changed together.
void SetSample(Kind kind, const std::string& key) {
  switch (kind) {
    case Kind::Int: PlayerPrefs::SetInt(key, 7); break;
    case Kind::Float: PlayerPrefs::SetFloat(key, 1.5f); break;
    case Kind::Text: PlayerPrefs::SetString(key, "seven"); break;
  }
}

// Each default differs from its sample, so a missing key and a key of another type both give
// false.
bool HoldsSample(Kind kind, const std::string& key) {
  switch (kind) {
    case Kind::Int: return PlayerPrefs::GetInt(key, -1) == 7;
    case Kind::Float: return PlayerPrefs::GetFloat(key, -1.0f) == 1.5f;
    case Kind::Text: return PlayerPrefs::GetString(key, "") == "seven";
  }
  // Reached only if kind holds a value outside the enumerators.
  return false;
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheKey) {
  const Kind kinds[] = {Kind::Int, Kind::Float, Kind::Text};
  // Gives each ordered pair a key of its own: Int then Float is "0->1", Float then Int is "1->0".
  // That makes six keys which do not overwrite each other.
  auto keyFor = [](Kind from, Kind to) { return std::to_string(int(from)) + "->" + std::to_string(int(to)); };
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  for (Kind from : kinds) {
    for (Kind to : kinds) {
      if (from == to) continue;
      SetSample(from, keyFor(from, to));
      // Both writes happen before any save, so the second one replaces a change that is still
      // pending.
      SetSample(to, keyFor(from, to));
    }
  }
  Reopen();
  for (Kind from : kinds) {
    for (Kind to : kinds) {
      if (from == to) continue;
      const std::string key = keyFor(from, to);
      EXPECT_TRUE(HoldsSample(to, key)) << key;
      // The old type must read as missing too; otherwise a row for each type could remain under
      // one key.
      EXPECT_FALSE(HoldsSample(from, key)) << key;
    }
  }
}

TEST_F(PlayerPrefsTest, DeletionsReachTheFile) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  for (const char* key : {"a", "b", "c"}) PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::DeleteKey("b");
  // Deleting an unknown key is allowed and logs nothing, as the empty error list at the end
  // confirms.
  PlayerPrefs::DeleteKey("never set");
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  Reopen();
  EXPECT_TRUE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_TRUE(PlayerPrefs::HasKey("c"));

  // The wipe and the write after it go out together at the close. Their order matters: applied the
  // other way round, "after" would be lost as well.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::SetString("after", "yes");
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_EQ(PlayerPrefs::GetString("after"), "yes");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, ValuesWrittenByAProcessThatDiesAbruptlyAreReadByTheNext) {
  // The fork comes before any Open, so the child has a connection of its own. An SQLite connection
  // must not be carried across a fork.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    bool opened = PlayerPrefs::Open(folder_);
    PlayerPrefs::SetInt("launches", 3);
    PlayerPrefs::SetFloat("fov", 63.7f);
    PlayerPrefs::SetString("last peak", "雪山");
    PlayerPrefs::SetString("replaced", "old");
    PlayerPrefs::SetString("replaced", "new");
    // Setters only gather changes. Since this process ends without Close, the save is what puts
    // them into the file.
    PlayerPrefs::Save();
    // No Close and no exit handlers: the process just stops.
    _exit(opened && PlayerPrefs::IsPersistent() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Status 0 means the child opened the store and was still persistent after its save, so a
  // failure below lies in what was stored or read back.
  ASSERT_EQ(WEXITSTATUS(status), 0);

  ASSERT_TRUE(PlayerPrefs::Open(folder_)) << PlayerPrefs::LastError();
  EXPECT_EQ(PlayerPrefs::GetInt("launches"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("fov"), 63.7f);
  EXPECT_EQ(PlayerPrefs::GetString("last peak"), "雪山");
  EXPECT_EQ(PlayerPrefs::GetString("replaced"), "new");
}

TEST_F(PlayerPrefsTest, WithoutAnOpenStoreWritesStayInMemory) {
  // Reading is allowed before any Open and gives the default.
  EXPECT_EQ(PlayerPrefs::GetInt("early", 4), 4);
  PlayerPrefs::SetInt("early", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("early"), 1);
  EXPECT_FALSE(PlayerPrefs::IsPersistent());

  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  // Open starts from what the file holds and drops values set before it, so "early" is neither
  // visible now nor written later.
  EXPECT_FALSE(PlayerPrefs::HasKey("early"));
  PlayerPrefs::SetInt("saved", 2);
  PlayerPrefs::Close();
  // Close forgets the values in memory after writing them; "saved" comes back only with the next
  // Open.
  EXPECT_FALSE(PlayerPrefs::HasKey("saved"));
  EXPECT_FALSE(PlayerPrefs::IsPersistent());
  PlayerPrefs::SetInt("late", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("late"), 3);

  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  EXPECT_EQ(PlayerPrefs::GetInt("saved"), 2);
  // Neither the value set before the first Open nor the one set after Close found its way into the
  // file.
  EXPECT_FALSE(PlayerPrefs::HasKey("early"));
  EXPECT_FALSE(PlayerPrefs::HasKey("late"));
  EXPECT_TRUE(errors_.empty());
}

// One way to spoil a settings file. The function receives the database path in a fresh folder and
// has to create the file there as well as damage it.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> damage;
};

// Leaves a real store with enough rows to span several pages.
void WriteHealthyStore(const std::string& folder) {
  // Open creates a missing folder, which lets callers remove the folder first and then call this.
  ASSERT_TRUE(PlayerPrefs::Open(folder));
  // 200 values of 40 characters make 8000 bytes of text, too much for one page of SQLite's default
  // 4096 bytes.
  for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("peak " + std::to_string(i), std::string(40, 'x'));
  // Later tests look for this 8 to tell whether a file's values were loaded.
  PlayerPrefs::SetInt("volume", 8);
  // Closing writes the changes and releases the file, so that callers can alter it from outside.
  PlayerPrefs::Close();
}

// Scribbles over the header of the first page of a table or index.
void BreakRootPage(const std::string& path, const std::string& name) {
  // Asks SQLite where the table or index begins, closes the connection, and only then overwrites
  // the bytes. The page number has to come from the schema because it depends on the order in
  // which tables and indexes were created.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                               "WHERE name = ?1",
                               -1, &query, nullptr),
            SQLITE_OK);
  sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  ASSERT_EQ(sqlite3_step(query), SQLITE_ROW) << name;
  // SQLite numbers pages from 1. With 4096-byte pages, root page 2 starts at (2 - 1) * 4096 =
  // 4096.
  const std::int64_t offset = (sqlite3_column_int64(query, 0) - 1) * sqlite3_column_int64(query, 1);
  sqlite3_finalize(query);
  sqlite3_close(db);
  // 64 bytes are more than a b-tree page header, which takes 8 or 12. The file keeps its length
  // and the other pages stay intact.
  WriteBytes(path, std::string(64, '\xa5'), offset);
}

TEST_F(PlayerPrefsTest, ADamagedFileIsReportedAndLeftUntouched) {
  const DamageCase cases[] = {
      {"not a database",
       [](const std::string& path) {
         std::string garbage;
         // Gives a repeatable run of bytes, 11, 48, 85 and so on, which does not begin with the
         // header text of an SQLite file.
         for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
         WriteBytes(path, garbage);
       }},
      {"broken table page",
       [this](const std::string& path) {
         WriteHealthyStore(folder_);
         BreakRootPage(path, "prefs");
       }},
      // Reading every row never touches the key index, so only the check can see this.
      {"broken key index page",
       [this](const std::string& path) {
         WriteHealthyStore(folder_);
         BreakRootPage(path, "sqlite_autoindex_prefs_1");
       }},
      // Creating the missing table here would write into a damaged file.
      {"broken page and no prefs table",
       [](const std::string& path) {
         // 300 rows of 40 characters are about 12000 bytes, so the table's root page leads to
         // further pages.
         Exec(path,
              "CREATE TABLE other (x TEXT);"
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
              "INSERT INTO other SELECT printf('%040d', i) FROM n");
         BreakRootPage(path, "other");
       }},
      {"missing columns",
       [](const std::string& path) { Exec(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)"); }},
      {"columns of other types",
       [](const std::string& path) {
         // The column names are the expected ones and only their types differ, so a check of names
         // alone would let this file through.
         Exec(path, "CREATE TABLE prefs (key INTEGER NOT NULL PRIMARY KEY, kind TEXT NOT NULL, value REAL NOT NULL)");
       }},
      {"value not matching its kind",
       [this](const std::string& path) {
         WriteHealthyStore(folder_);
         // The row was written as an integer. The update leaves its kind alone and puts a text
         // into its value, so each column looks fine and only the pair contradicts itself.
         Exec(path, "UPDATE prefs SET value = 'loud' WHERE key = 'volume'");
       }},
  };
  for (const DamageCase& damageCase : cases) {
    SCOPED_TRACE(damageCase.name);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    damageCase.damage(DbPath());
    // Taken after the damage and before Open, so any byte that Open, the writes or Close change
    // will show at the end.
    const std::string before = ReadBytes(DbPath());
    // Building the damaged file uses the store itself in some cases, so errors from that stage are
    // dropped before counting.
    errors_.clear();

    EXPECT_FALSE(PlayerPrefs::Open(folder_));
    ASSERT_EQ(errors_.size(), 1u);
    // rfind with position 0 matches only at the start, so this asks whether the error begins with
    // the file's path.
    EXPECT_EQ(errors_[0].rfind("settings: " + DbPath() + ": ", 0), 0u) << errors_[0];
    EXPECT_EQ(PlayerPrefs::LastError(), errors_[0]);
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);

    // A refused store still works in memory. These changes log no further error and must not be
    // written when the store closes.
    PlayerPrefs::SetInt("volume", 3);
    PlayerPrefs::DeleteKey("peak 1");
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), 3);
    EXPECT_EQ(errors_.size(), 1u);
    PlayerPrefs::Close();
    EXPECT_EQ(ReadBytes(DbPath()), before);
  }
}

TEST_F(PlayerPrefsTest, AValueOfAnotherKindThanTheKeyIsReadAsIsReportedOnceAndReadsAsTheDefault) {
  // Each row agrees with its own kind, so Open accepts the file; only the getter called for the
  // key expects something else. The row is given as key, kind, value, and a float's value is the
  // integer made of its bits.
  const struct {
    const char* row;
    std::function<bool()> readsDefault;
    const char* said;
  } cases[] = {
      {"('font', 'text', 'big')", [] { return PlayerPrefs::GetInt("font", 2) == 2; },
       "key \"font\" holds a text where an integer is read"},
      {"('fov', 'int', 63)", [] { return PlayerPrefs::GetFloat("fov", -1.0f) == -1.0f; },
       "key \"fov\" holds an integer where a float is read"},
      {"('latitude', 'float', 1103101952)", [] { return PlayerPrefs::GetString("latitude", "d") == "d"; },
       "key \"latitude\" holds a float where a text is read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    fs::remove_all(folder_);
    WriteHealthyStore(folder_);
    Exec(DbPath(), (std::string("INSERT INTO prefs VALUES ") + c.row).c_str());
    // Counting starts before Open, so an error logged while loading would also break the expected
    // total of one.
    errors_.clear();
    ASSERT_TRUE(PlayerPrefs::Open(folder_)) << PlayerPrefs::LastError();
    // The default is asked for twice, because the second read must give the same result without
    // logging again.
    EXPECT_TRUE(c.readsDefault());
    EXPECT_TRUE(c.readsDefault());
    ASSERT_EQ(errors_.size(), 1u) << "once, however often it is read";
    EXPECT_EQ(errors_[0], "settings: " + DbPath() + ": " + c.said + " (value damaged), so its default is used");
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), 8) << "the other values are read";
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, AFolderThatCannotBeCreatedIsReported) {
  // A plain file stands where a parent folder is needed. Unlike missing rights, this stops the
  // creation of the folder for root as well.
  WriteBytes(folder_ + "/plain file", "not a folder");
  const std::string dataFolder = folder_ + "/plain file/data";

  EXPECT_FALSE(PlayerPrefs::Open(dataFolder));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].rfind("settings: " + dataFolder + "/" + std::string(PlayerPrefs::kFileName) + ": ", 0), 0u)
      << errors_[0];
  EXPECT_NE(errors_[0].find("folder"), std::string::npos) << errors_[0];
  EXPECT_EQ(PlayerPrefs::LastError(), errors_[0]);
  EXPECT_FALSE(PlayerPrefs::IsPersistent());
  EXPECT_EQ(PlayerPrefs::GetString("name", "default"), "default");
  // Even without a folder the store accepts values for the rest of the run.
  PlayerPrefs::SetString("name", "嘉明湖");
  EXPECT_EQ(PlayerPrefs::GetString("name"), "嘉明湖");
}

// A way to make writes fail while the store is open, and the way to undo it. Both run in the same
// process as the store, since a lock or a changed mode must be lifted before the later save.
struct BlockCase {
  const char* name;
  std::function<void()> block;
  std::function<void()> unblock;
};

TEST_F(PlayerPrefsTest, AFailedWriteIsLoggedOnceAndKeptForThisRun) {
  // The wait for the lock runs on the test's own clock, which each pause moves on at once.
  std::chrono::steady_clock::time_point now{};
  // The first function tells the time and the second takes the place of sleeping. Each pause adds
  // its length to now, so the wait for a locked file runs out without real time passing. Both
  // refer to a local variable and are therefore taken out again at the end of the test.
  PlayerPrefs::SetWaitClock([&now] { return now; }, [&now](std::chrono::milliseconds pause) { now += pause; });
  sqlite3* other = nullptr;
  const BlockCase cases[] = {
      {"file locked by another connection",
       [&] {
         // An exclusive transaction on a second connection keeps the store from getting the lock
         // it needs until the rollback.
         ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
       },
       [&] {
         sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(other);
       }},
      // The journal cannot be created beside the file.
      {"read-only folder", [&] { ::chmod(folder_.c_str(), 0500); }, [&] { ::chmod(folder_.c_str(), 0700); }},
  };
  for (const BlockCase& blockCase : cases) {
    SCOPED_TRACE(blockCase.name);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    // Run as nobody under root, who must own the folder to make it read-only.
    if (geteuid() == 0) {
      // Done before the switch of user, while the process still has the right to give the folder
      // away.
      ASSERT_EQ(::chown(folder_.c_str(), kNobody, kNobody), 0);
    }
    AsUnprivileged([&] {
      errors_.clear();
      ASSERT_TRUE(PlayerPrefs::Open(folder_));
      // Saved before the block, so the file holds one value whose failed deletion can be checked
      // later.
      PlayerPrefs::SetInt("kept", 1);
      PlayerPrefs::Save();

      blockCase.block();
      // Each change gets a save of its own, which makes three failed saves and three errors, one
      // naming each key.
      PlayerPrefs::SetInt("volume", 7);
      PlayerPrefs::Save();
      PlayerPrefs::SetString("region", "南投");
      PlayerPrefs::Save();
      PlayerPrefs::DeleteKey("kept");
      PlayerPrefs::Save();
      EXPECT_FALSE(PlayerPrefs::IsPersistent());
      ASSERT_EQ(errors_.size(), 3u);
      const std::string failedKeys[] = {"volume", "region", "kept"};
      for (std::size_t i = 0; i < std::size(failedKeys); ++i) {
        const std::string& error = errors_[i];
        const std::string keyPart = "\"" + failedKeys[i] + "\": ";
        EXPECT_EQ(error.rfind("settings: " + DbPath() + ": ", 0), 0u) << error;
        // The key has to appear in quotes followed by a colon, and the length check then demands
        // some text after it as the reason.
        const std::size_t at = error.find(keyPart);
        ASSERT_NE(at, std::string::npos) << error;
        EXPECT_GT(error.size(), at + keyPart.size()) << "no reason given: " << error;
      }
      // Failed changes, the deletion included, still hold for this run although none of them is in
      // the file.
      EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);
      EXPECT_EQ(PlayerPrefs::GetString("region"), "南投");
      EXPECT_FALSE(PlayerPrefs::HasKey("kept"));
      EXPECT_EQ(PlayerPrefs::LastError(), errors_.back());

      blockCase.unblock();
      // A later save that succeeds makes the store persistent again. It carries only its own
      // change and does not repeat the failed ones.
      PlayerPrefs::SetInt("after", 2);
      PlayerPrefs::Save();
      EXPECT_TRUE(PlayerPrefs::IsPersistent());
      EXPECT_EQ(errors_.size(), 3u);
      Reopen();
      EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);
      // The deletion failed, so the file still has the 1 from before the block, while "volume" and
      // "region" never reached it.
      EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
      EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
      EXPECT_FALSE(PlayerPrefs::HasKey("region"));
      PlayerPrefs::Close();
    });
  }
  // The clock functions refer to now, which ends with this test, while the store's static state
  // lives on.
  PlayerPrefs::SetWaitClock({}, {});
}

// What a store holds, for comparing whole steps: text values by key, absent keys left out.
std::map<std::string, std::string> Texts(const std::vector<std::string>& keys) {
  std::map<std::string, std::string> held;
  for (const std::string& key : keys) {
    // A key of another type gets a marker text instead of being left out, so it cannot be mistaken
    // for an absent one.
    if (PlayerPrefs::HasKey(key)) held[key] = PlayerPrefs::GetString(key, "(not a text)");
  }
  return held;
}

// One step: a write, a replaced write, a deletion and a new key, then its save.
void WriteStep() {
  PlayerPrefs::SetString("latitude", "24.33602");
  PlayerPrefs::SetString("longitude", "0");
  // Replaces the line above before the save, so longitude is a single change with the later value.
  PlayerPrefs::SetString("longitude", "121.24952");
  PlayerPrefs::DeleteKey("fov");
  PlayerPrefs::SetString("custom", "1");
  PlayerPrefs::Save();
}

// Covers the keys of both states, so a leftover "fov" or an early "custom" shows up in a
// comparison.
const std::vector<std::string> kStepKeys = {"latitude", "longitude", "fov", "custom"};
// Each of the step's four changes alters this state, so a step applied in part equals neither this
// map nor kAfterStep. A new latitude beside the old longitude, for instance, matches neither.
const std::map<std::string, std::string> kBeforeStep = {{"latitude", "23.5"}, {"longitude", "121"}, {"fov", "63"}};
const std::map<std::string, std::string> kAfterStep = {
    {"latitude", "24.33602"}, {"longitude", "121.24952"}, {"custom", "1"}};

// Saves at once, so that the state is in the file before a test sets its failure hook.
void WriteBeforeStep() {
  for (const auto& [key, value] : kBeforeStep) PlayerPrefs::SetString(key, value);
  PlayerPrefs::Save();
}

// The save's points: one per key changed (four, as the replaced write counts
// once), then the commit. Past the last, the step went through.
constexpr int kStepPoints = 5;

TEST_F(PlayerPrefsTest, AProcessKilledAtAnyPointOfASaveLeavesTheStepWholeOrNotAtAll) {
  // Points 0 to 3 are the key changes and 4 is the commit. No point has the number 5, so that
  // round runs the step to its end and shows the completed state.
  for (int killAt = 0; killAt <= kStepPoints; ++killAt) {
    SCOPED_TRACE("killed at point " + std::to_string(killAt));
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      const bool opened = PlayerPrefs::Open(folder_);
      WriteBeforeStep();
      // Set after the first state has been saved, so only the step's own save can be interrupted.
      // Returning false lets the save go on.
      PlayerPrefs::SetFailureHook([killAt](int point) {
        // No Close and no exit handlers: the process just stops.
        if (point == killAt) _exit(0);
        return false;
      });
      WriteStep();
      // The child exits with 0 both when the hook stops it and when the step completes; 1 means
      // that the store did not open or lost its persistence.
      _exit(opened && PlayerPrefs::IsPersistent() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(PlayerPrefs::Open(folder_)) << PlayerPrefs::LastError();
    // At point 4 the process stops before the commit has taken effect, so the old state is
    // expected there too. Only round 5 gives the new one.
    EXPECT_EQ(Texts(kStepKeys), killAt < kStepPoints ? kBeforeStep : kAfterStep);
    // SQLite keeps the old pages in this journal during a save; if it were still there, the
    // rollback would not be finished.
    EXPECT_FALSE(fs::exists(DbPath() + "-journal")) << "the interrupted save was rolled back at the open";
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, ASaveThatFailsAtAnyPointLeavesTheFileAsBeforeTheStepAndNamesItsKeys) {
  // Stops below 5, as there is no such point to fail at.
  for (int failAt = 0; failAt < kStepPoints; ++failAt) {
    SCOPED_TRACE("failed at point " + std::to_string(failAt));
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    errors_.clear();
    ASSERT_TRUE(PlayerPrefs::Open(folder_));
    WriteBeforeStep();
    // Returning true makes the save fail at that point, while the process lives on to report it.
    PlayerPrefs::SetFailureHook([failAt](int point) { return point == failAt; });
    WriteStep();
    // Cleared before the next save, which passes through the low-numbered points again and would
    // otherwise fail as well.
    PlayerPrefs::SetFailureHook({});

    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    ASSERT_EQ(errors_.size(), 1u) << "one error for the whole step";
    // Keys are listed in the order of their first change, and longitude appears once despite its
    // two writes. The verb is repeated only when it changes: write for two keys, delete for one,
    // then write again.
    EXPECT_EQ(errors_[0].rfind("settings: " + DbPath() +
                                   ": cannot write \"latitude\", \"longitude\", delete \"fov\", write \"custom\": ",
                               0),
              0u)
        << errors_[0];
    EXPECT_EQ(Texts(kStepKeys), kAfterStep) << "kept for this run";
    // A fresh change after the failure. It must be saved without bringing the failed step along,
    // which the reads after the reopening confirm.
    PlayerPrefs::SetString("after", "yes");
    PlayerPrefs::Save();
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    Reopen();
    EXPECT_EQ(Texts(kStepKeys), kBeforeStep);
    EXPECT_EQ(PlayerPrefs::GetString("after"), "yes");
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, WritesWithoutASaveReachTheFileAtTheNextSaveOrAtClose) {
  ASSERT_TRUE(PlayerPrefs::Open(folder_));
  PlayerPrefs::SetString("first", "1");
  // Also wipes "first", which was set but not yet saved; "second" comes after the wipe and has to
  // survive it.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetString("second", "2");
  // There has been no save up to here, so "second" can only have reached the file through the
  // close.
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetString("second"), "2");
  PlayerPrefs::SetString("third", "3");
  PlayerPrefs::DeleteKey("second");
  // The next save takes every change since the last one.
  PlayerPrefs::SetString("fourth", "4");
  // Takes the deletion of "second" along with the two new values, although the deletion came
  // before "fourth" was set.
  PlayerPrefs::Save();
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("first"));
  EXPECT_FALSE(PlayerPrefs::HasKey("second"));
  EXPECT_EQ(PlayerPrefs::GetString("third"), "3");
  EXPECT_EQ(PlayerPrefs::GetString("fourth"), "4");
  EXPECT_TRUE(errors_.empty());
}

// A file or link at the store's path that does not belong to the store. The reason is a piece of
// text that the logged error has to contain.
struct ForeignCase {
  const char* name;
  std::function<void()> make;
  std::vector<std::string> watched;  // files that must stay as they were, or absent
  const char* reason;
};

TEST_F(PlayerPrefsTest, AnotherProgramsDatabaseOrALinkIsRefusedAndLeftAsItWas) {
  // Lies inside the test's folder, so removing that folder clears the link and its target
  // together.
  const std::string elsewhere = folder_ + "/elsewhere";
  const std::string otherStore = elsewhere + "/" + std::string(PlayerPrefs::kFileName);
  const ForeignCase cases[] = {
      {"another program's database",
       [&] { Exec(DbPath(), "CREATE TABLE photos (name TEXT); INSERT INTO photos VALUES ('a')"); },
       {DbPath(), DbPath() + "-journal"},
       "something else"},
      {"another program's database in WAL mode", [&] { WriteForeignWalDatabase(DbPath()); },
       {DbPath(), DbPath() + "-wal"}, "something else"},
      {"a link to a settings store elsewhere",
       [&] {
         // The target is a proper store holding volume 8. If the link were followed, the read of
         // "volume" below would give 8 instead of the default -1.
         WriteHealthyStore(elsewhere);
         fs::create_symlink(otherStore, DbPath());
       },
       {otherStore, otherStore + "-journal"},
       "link"},
      {"a link to nowhere", [&] { fs::create_symlink(elsewhere + "/missing.sqlite", DbPath()); },
       {elsewhere + "/missing.sqlite"}, "link"},
  };
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(elsewhere);
    c.make();
    // Taken once the case is set up. Journal files that do not exist at this moment are recorded
    // as absent and must still be absent at the end.
    const auto before = Snapshot(c.watched);
    errors_.clear();

    EXPECT_FALSE(PlayerPrefs::Open(folder_));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("settings: " + DbPath() + ": ", 0), 0u) << errors_[0];
    EXPECT_NE(errors_[0].find(c.reason), std::string::npos) << errors_[0];
    EXPECT_FALSE(PlayerPrefs::IsPersistent());
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1) << "defaults, not the linked store's values";
    PlayerPrefs::SetInt("volume", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 3);
    PlayerPrefs::Close();
    // Compared after Close, so that a write of the value set above into the foreign file would be
    // seen.
    EXPECT_EQ(Snapshot(c.watched), before);
  }
}

TEST_F(PlayerPrefsTest, ANewOrEmptyDatabaseOrOneWithTheStoresTableBecomesTheStore) {
  // The counterpart to the refused files: these hold either no table at all or the store's own
  // table, possibly with others beside it.
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"no file", [] {}},
      {"an empty file", [&] { WriteBytes(DbPath(), ""); }},
      {"a database without tables", [&] { Exec(DbPath(), "PRAGMA user_version = 7"); }},
      {"the store's table beside another",
       [&] {
         WriteHealthyStore(folder_);
         // A further table does not make the file foreign as long as the store's table is there; a
         // file that has only other tables is refused.
         Exec(DbPath(), "CREATE TABLE later (x)");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directory(folder_);
    c.make();
    errors_.clear();
    ASSERT_TRUE(PlayerPrefs::Open(folder_)) << PlayerPrefs::LastError();
    EXPECT_TRUE(PlayerPrefs::IsPersistent());
    // Written and read back through a reopening, since a successful Open alone would not show that
    // the store's table can be used.
    PlayerPrefs::SetString("region", "花蓮");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("region"), "花蓮");
    EXPECT_TRUE(errors_.empty());
    PlayerPrefs::Close();
  }
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenSaysSoAtOpenAndIsStillRead) {
  const struct {
    const char* name;
    // The rights for others matter here: under root the files belong to root while the body runs
    // as nobody. Each case blocks one of the two and leaves the other open.
    mode_t folderMode, fileMode;
  } cases[] = {
      {"read-only file", 0777, 0444},
      // The journal cannot be created beside the file.
      {"read-only folder", 0555, 0666},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Also clears away the read-only file or folder left by the case before.
    fs::remove_all(folder_);
    WriteHealthyStore(folder_);
    ::chmod(DbPath().c_str(), c.fileMode);
    ::chmod(folder_.c_str(), c.folderMode);
    // Read after the modes are set and before the store is opened again, as the state that must
    // remain.
    const std::string before = ReadBytes(DbPath());
    errors_.clear();

    AsUnprivileged([&] {
      // Open returns false here although the values are loaded, so false does not mean that the
      // store is empty. A damaged or foreign file also gives false, but there only defaults are
      // read.
      EXPECT_FALSE(PlayerPrefs::Open(folder_));
      EXPECT_FALSE(PlayerPrefs::IsPersistent()) << "known before any write";
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_EQ(errors_[0].rfind("settings: " + DbPath() + ": cannot be written (", 0), 0u) << errors_[0];
      EXPECT_EQ(PlayerPrefs::LastError(), errors_[0]);
      EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), 8) << "what the file holds is read";
      // Changes apply in memory only. The one error from Open already covers them, so neither
      // these calls nor Close may log or write anything.
      PlayerPrefs::SetInt("volume", 3);
      PlayerPrefs::DeleteKey("peak 1");
      EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), 3);
      EXPECT_FALSE(PlayerPrefs::HasKey("peak 1"));
      EXPECT_EQ(errors_.size(), 1u) << "no error per write";
      PlayerPrefs::Close();
    });
    ::chmod(folder_.c_str(), 0700);
    EXPECT_EQ(ReadBytes(DbPath()), before);
    EXPECT_FALSE(fs::exists(DbPath() + "-journal"));
  }
}

TEST_F(PlayerPrefsTest, TwoProcessesWritingOneStoreLoseNoWrite) {
  constexpr int kWrites = 100;
  // A pipe used as a starting signal: no byte is ever sent, and only its closing counts.
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  pid_t children[2];
  for (int who = 0; who < 2; ++who) {
    children[who] = fork();
    ASSERT_NE(children[who], -1);
    if (children[who] == 0) {
      ::close(gate[1]);
      char byte;
      // The read blocks until every copy of the write end is closed and then returns 0. Each child
      // therefore closes its inherited copy first, and the parent closes the last one after both
      // forks.
      while (::read(gate[0], &byte, 1) > 0) {
      }
      // Both start writing at once, the gate's closing lets them go.
      int failures = PlayerPrefs::Open(folder_) ? 0 : 1;
      for (int i = 0; i < kWrites; ++i) {
        // The process number in front keeps the keys apart, "0:17" from "1:17", so 200 different
        // keys must exist at the end.
        PlayerPrefs::SetInt(std::to_string(who) + ":" + std::to_string(i), i);
        // One save per value makes the two processes compete for the file's lock up to 100 times
        // each.
        PlayerPrefs::Save();
        if (!PlayerPrefs::IsPersistent()) ++failures;
      }
      if (failures > 0) std::fprintf(stderr, "process %d: %s\n", who, PlayerPrefs::LastError().c_str());
      // An exit status has only 8 bits, so a count of 256 would look like success. The highest
      // count here is 101, a failed open and 100 failed writes, and it is cut to 100.
      _exit(failures > 100 ? 100 : failures);
    }
  }
  ::close(gate[0]);
  ::close(gate[1]);
  // Both children have to finish before the store is opened, or the count could miss writes still
  // on their way.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes (or a failed open) in one process";
  }
  ASSERT_TRUE(PlayerPrefs::Open(folder_)) << PlayerPrefs::LastError();
  for (int who = 0; who < 2; ++who) {
    for (int i = 0; i < kWrites; ++i) {
      // The stored numbers run from 0 to 99, so a default of -1 marks a lost write.
      EXPECT_EQ(PlayerPrefs::GetInt(std::to_string(who) + ":" + std::to_string(i), -1), i) << who << ":" << i;
    }
  }
}

}  // namespace
}  // namespace orolume::platform
