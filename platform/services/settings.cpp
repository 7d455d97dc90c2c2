#include "platform/services/settings.h"

#include <sqlite3.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.h"

namespace orolume::platform {
namespace {

// Variant order matches kKindNames, the text kept in the kind column.
using Value = std::variant<int, float, std::string>;
constexpr std::array<std::string_view, 3> kKindNames = {"int", "float", "text"};
constexpr auto kBusyTimeout = std::chrono::seconds(3);
constexpr auto kBusyPause = std::chrono::milliseconds(1);

struct WaitTiming {
  PlayerPrefs::WaitClock now;
  PlayerPrefs::WaitPause pause;
  // When the wait for another runner's lock began.
  std::chrono::steady_clock::time_point since;
};

// Waits for another runner's lock in steps of a millisecond, up to
// kBusyTimeout. SQLite's own waits grow to 100 ms, and a runner that writes
// again and again takes the lock back within them, so the waiting one would
// starve and lose its write.
int WaitWhileBusy(void* timing, int attempts) {
  auto& wait = *static_cast<WaitTiming*>(timing);
  const auto now = wait.now ? wait.now() : std::chrono::steady_clock::now();
  if (attempts == 0) wait.since = now;
  if (now - wait.since >= kBusyTimeout) return 0;
  if (wait.pause) {
    wait.pause(kBusyPause);
  } else {
    std::this_thread::sleep_for(kBusyPause);
  }
  return 1;
}

// A change made since the last save: a value, or a deletion when empty.
struct Change {
  std::string key;
  std::optional<Value> value;
};

// The value column has no declared type, so SQLite keeps whatever storage class
// is bound. Floats are stored as their IEEE-754 bits: a bound double loses NaN
// (SQLite turns it into NULL), and the bits keep every float exactly.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL)";

struct Column {
  std::string_view name;
  std::string_view type;
  int notNull;
  int primaryKey;
};
constexpr std::array<Column, 3> kColumns = {{
    {"key", "TEXT", 1, 1},
    {"kind", "TEXT", 1, 0},
    {"value", "", 1, 0},
}};

struct Store {
  std::map<std::string, Value, std::less<>> values;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  std::string path;
  std::string lastError;
  bool lastWriteReached = false;
  // What the next save commits, in the order it was made; a deletion of all
  // keys goes first and drops what came before it.
  bool unsavedDeleteAll = false;
  std::vector<Change> unsaved;
  // Keys already logged for holding another kind than they were read as.
  std::set<std::string, std::less<>> reportedKinds;
  WaitTiming wait;
  std::function<bool(int)> failureHook;

  ~Store() { CloseDatabase(); }

  void CloseDatabase() {
    for (sqlite3_stmt** statement : {&upsert, &erase, &eraseAll}) {
      sqlite3_finalize(*statement);
      *statement = nullptr;
    }
    sqlite3_close(db);
    db = nullptr;
    unsaved.clear();
    unsavedDeleteAll = false;
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr); }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return statement_ != nullptr; }
  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_ = nullptr;
};

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
              : std::string_view();
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // Bound statically: every write steps and resets the statement before the text goes away.
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Each failure below returns the reason; empty means the step succeeded.
std::string QuickCheck(sqlite3* db) {
  Statement check(db, "PRAGMA quick_check");
  if (!check.Prepared()) return sqlite3_errmsg(db);
  int rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return sqlite3_errmsg(db);
  std::string_view verdict = ColumnText(check.get(), 0);
  if (verdict != "ok") return "damaged: " + std::string(verdict);
  return {};
}

// Counts the schema's entries; -1 when it cannot be read.
int SchemaEntries(sqlite3* db) {
  Statement count(db, "SELECT count(*) FROM sqlite_schema");
  if (!count.Prepared() || sqlite3_step(count.get()) != SQLITE_ROW) return -1;
  return sqlite3_column_int(count.get(), 0);
}

// Whether the prefs table is there in the expected shape: sets `present`, or
// gives the reason why the file cannot be the store.
std::string InspectTable(sqlite3* db, bool& present) {
  present = false;
  Statement info(db, "SELECT name, type, \"notnull\", pk FROM pragma_table_info('prefs')");
  if (!info.Prepared()) return sqlite3_errmsg(db);
  std::size_t seen = 0;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    bool expected = seen < kColumns.size() && ColumnText(info.get(), 0) == kColumns[seen].name &&
                    ColumnText(info.get(), 1) == kColumns[seen].type &&
                    sqlite3_column_int(info.get(), 2) == kColumns[seen].notNull &&
                    sqlite3_column_int(info.get(), 3) == kColumns[seen].primaryKey;
    if (!expected) return "the prefs table has an unexpected shape";
    ++seen;
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  if (seen == kColumns.size()) {
    present = true;
    return {};
  }
  if (seen != 0) return "the prefs table has an unexpected shape";
  // Only a new or empty database becomes the store: another program's file is left as it is.
  const int entries = SchemaEntries(db);
  if (entries < 0) return sqlite3_errmsg(db);
  if (entries > 0) return "a database of something else (it has no prefs table), not the settings store";
  return {};
}

// Ends the transaction that the caller began, whatever happened inside it.
void EndTransaction(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::string EnsureTable(sqlite3* db) {
  bool present = false;
  // One read transaction, so that both looks of the inspection see the same schema.
  if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  std::string first = InspectTable(db, present);
  EndTransaction(db);
  if (!first.empty() || present) return first;
  // Looked at again and created under the write lock: two runners starting at
  // once on a new store would otherwise both create it, and one would fail.
  if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return std::string("cannot create the prefs table: ") + sqlite3_errmsg(db);
  }
  std::string reason = InspectTable(db, present);
  if (reason.empty() && !present && sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    reason = std::string("cannot create the prefs table: ") + sqlite3_errmsg(db);
  }
  if (reason.empty() && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    reason = std::string("cannot create the prefs table: ") + sqlite3_errmsg(db);
  }
  EndTransaction(db);
  return reason;
}

std::string LoadValues(sqlite3* db, std::map<std::string, Value, std::less<>>& values) {
  Statement rows(db, "SELECT key, kind, value FROM prefs");
  if (!rows.Prepared()) return sqlite3_errmsg(db);
  int rc;
  while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = rows.get();
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return "a key that is not text";
    const int type = sqlite3_column_type(row, 2);
    const sqlite3_int64 number = type == SQLITE_INTEGER ? sqlite3_column_int64(row, 2) : 0;
    std::string key(ColumnText(row, 0));
    std::string_view kind = ColumnText(row, 1);
    if (kind == kKindNames[0] && type == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
        number <= std::numeric_limits<int>::max()) {
      values.emplace(std::move(key), static_cast<int>(number));
    } else if (kind == kKindNames[1] && type == SQLITE_INTEGER && number >= 0 &&
               number <= std::numeric_limits<std::uint32_t>::max()) {
      values.emplace(std::move(key), std::bit_cast<float>(static_cast<std::uint32_t>(number)));
    } else if (kind == kKindNames[2] && type == SQLITE_TEXT) {
      values.emplace(std::move(key), std::string(ColumnText(row, 2)));
    } else {
      return "key \"" + key + "\" holds a value that does not match its kind";
    }
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db);
  return {};
}

std::string PrepareWrites(Store& store) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&store.upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&store.erase, "DELETE FROM prefs WHERE key = ?1"},
      {&store.eraseAll, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(store.db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      return sqlite3_errmsg(store.db);
    }
  }
  return {};
}

// Empty when a save can reach the file: a write is made and rolled back, so
// it needs what every save needs (a writable file and room for the journal
// beside it) and changes nothing.
std::string ProbeWrite(sqlite3* db) {
  if (sqlite3_db_readonly(db, "main") == 1) return "the file is read-only";
  int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int version = 0;
  if (rc == SQLITE_OK) {
    Statement read(db, "PRAGMA user_version");
    rc = read.Prepared() && sqlite3_step(read.get()) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
    if (rc == SQLITE_OK) version = sqlite3_column_int(read.get(), 0);
  }
  if (rc == SQLITE_OK) {
    // Written back unchanged; the write alone opens the journal.
    const std::string write = "PRAGMA user_version = " + std::to_string(version);
    rc = sqlite3_exec(db, write.c_str(), nullptr, nullptr, nullptr);
  }
  std::string reason = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db);
  EndTransaction(db);
  // Another runner holding the file for longer than the wait says nothing about
  // whether it can be written; its writes wait or fail one by one.
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) return {};
  return reason;
}

bool FailOpen(Store& store, const std::string& reason) {
  store.CloseDatabase();
  store.values.clear();
  store.lastError = "settings: " + store.path + ": " + reason;
  Debug::LogError(store.lastError);
  return false;
}

// Steps a bound write statement inside the save's transaction; the reason
// when it failed, else empty.
std::string Step(Store& store, sqlite3_stmt* statement, int bindResult) {
  const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
  std::string reason = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(store.db);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return reason;
}

std::string WriteChange(Store& store, const Change& change) {
  if (!change.value) return Step(store, store.erase, BindText(store.erase, 1, change.key));
  const Value& value = *change.value;
  sqlite3_stmt* statement = store.upsert;
  int rc = BindText(statement, 1, change.key);
  if (rc == SQLITE_OK) rc = BindText(statement, 2, kKindNames[value.index()]);
  if (rc == SQLITE_OK) {
    if (const int* number = std::get_if<int>(&value)) {
      rc = sqlite3_bind_int64(statement, 3, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
      rc = sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
    } else {
      rc = BindText(statement, 3, std::get<std::string>(value));
    }
  }
  return Step(store, statement, rc);
}

// What a save held, for its failure: write "a", "b", delete "c".
std::string DescribeUnsaved(const Store& store) {
  std::string text = store.unsavedDeleteAll ? "delete all keys" : "";
  std::string_view verb;
  for (const Change& change : store.unsaved) {
    const std::string_view next = change.value ? "write" : "delete";
    if (!text.empty()) text += ", ";
    if (next != verb) {
      text += next;
      text += ' ';
      verb = next;
    }
    text += "\"" + change.key + "\"";
  }
  return text;
}

// Runs the changes since the last save in one transaction; the reason when it
// failed, else empty. A failure anywhere rolls the whole of it back.
std::string CommitUnsaved(Store& store) {
  int point = 0;
  auto fails = [&store, &point](std::string& reason) {
    if (!store.failureHook || !store.failureHook(point)) {
      ++point;
      return false;
    }
    reason = "failed at point " + std::to_string(point) + " of the save (injected)";
    return true;
  };
  std::string reason;
  if (sqlite3_exec(store.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(store.db);
  }
  if (reason.empty() && store.unsavedDeleteAll && !fails(reason)) reason = Step(store, store.eraseAll, SQLITE_OK);
  for (const Change& change : store.unsaved) {
    if (!reason.empty() || fails(reason)) break;
    reason = WriteChange(store, change);
  }
  if (reason.empty() && !fails(reason) &&
      sqlite3_exec(store.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    reason = sqlite3_errmsg(store.db);
  }
  EndTransaction(store.db);
  return reason;
}

// Keeps a change for the next save; a later change of the same key replaces it.
void Remember(Store& store, Change change) {
  if (!store.db) return;
  std::erase_if(store.unsaved, [&change](const Change& c) { return c.key == change.key; });
  store.unsaved.push_back(std::move(change));
}

void Set(const std::string& key, Value value) {
  Store& store = TheStore();
  Remember(store, Change{key, value});
  store.values.insert_or_assign(key, std::move(value));
}

constexpr std::array<std::string_view, 3> kKindWords = {"an integer", "a float", "a text"};

template <typename T>
const T* Find(const std::string& key) {
  Store& store = TheStore();
  auto found = store.values.find(key);
  if (found == store.values.end()) return nullptr;
  const T* value = std::get_if<T>(&found->second);
  // Each key has one kind in the app, so another kind is a damaged value,
  // not a choice: said once, as the damage found at Open is.
  if (!value && store.reportedKinds.insert(key).second) {
    const std::size_t wanted = Value(std::in_place_type<T>).index();
    Debug::LogError("settings: " + (store.path.empty() ? std::string() : store.path + ": ") + "key \"" + key +
                    "\" holds " + std::string(kKindWords[found->second.index()]) + " where " +
                    std::string(kKindWords[wanted]) + " is read (value damaged), so its default is used");
  }
  return value;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dataFolder) {
  Store& store = TheStore();
  // The store open before keeps what was written to it.
  Save();
  store.CloseDatabase();
  store.values.clear();
  store.lastError.clear();
  store.lastWriteReached = false;
  store.reportedKinds.clear();
  const std::filesystem::path folder(dataFolder);
  store.path = (folder / kFileName).string();

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return FailOpen(store, "cannot create the folder " + dataFolder + ": " + error.message());

  // A link at the store's name is refused, never followed: it would have the
  // store change, or create, a file somewhere else.
  if (sqlite3_open_v2(store.path.c_str(), &store.db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
    if (std::filesystem::is_symlink(store.path, error)) {
      return FailOpen(store, "is a symbolic link, which is not followed");
    }
    return FailOpen(store, std::string("cannot open: ") + sqlite3_errmsg(store.db));
  }
  // Another runner on the same data folder holds the file for the few
  // milliseconds of its write; waiting for it beats losing the write.
  sqlite3_busy_handler(store.db, WaitWhileBusy, &store.wait);
  // Closing never checkpoints, so a file in WAL mode that turns out not to be
  // the store is left exactly as found.
  sqlite3_db_config(store.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // Checks run before anything that writes, so a damaged file is never touched.
  for (auto step : {QuickCheck, EnsureTable}) {
    if (std::string reason = step(store.db); !reason.empty()) return FailOpen(store, reason);
  }
  if (std::string reason = LoadValues(store.db, store.values); !reason.empty()) return FailOpen(store, reason);

  // A store that cannot be written is said so now, not at its first write;
  // what it holds is still read.
  if (std::string reason = ProbeWrite(store.db); !reason.empty()) {
    store.CloseDatabase();
    store.lastError = "settings: " + store.path + ": cannot be written (" + reason + "), so changes are not kept";
    Debug::LogError(store.lastError);
    return false;
  }

  // Rollback journal rather than WAL: settings writes are rare and tiny, so WAL's
  // concurrent readers buy nothing, and at rest the store stays a single file.
  // FULL sync makes each committed write survive a power cut, not only a crash.
  if (sqlite3_exec(store.db, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr,
                   nullptr) != SQLITE_OK) {
    return FailOpen(store, sqlite3_errmsg(store.db));
  }
  if (std::string reason = PrepareWrites(store); !reason.empty()) return FailOpen(store, reason);
  store.lastWriteReached = true;
  return true;
}

void PlayerPrefs::Close() {
  Save();
  Store& store = TheStore();
  store.CloseDatabase();
  store.values.clear();
  store.reportedKinds.clear();
  store.lastWriteReached = false;
}

bool PlayerPrefs::IsPersistent() {
  const Store& store = TheStore();
  return store.db != nullptr && store.lastWriteReached;
}

std::string PlayerPrefs::LastError() { return TheStore().lastError; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const int* value = Find<int>(key);
  return value ? *value : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  const float* value = Find<float>(key);
  return value ? *value : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* value = Find<std::string>(key);
  return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) { return TheStore().values.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& store = TheStore();
  Remember(store, Change{key, std::nullopt});
  store.values.erase(key);
}

void PlayerPrefs::DeleteAll() {
  Store& store = TheStore();
  if (store.db) {
    store.unsaved.clear();
    store.unsavedDeleteAll = true;
  }
  store.values.clear();
}

void PlayerPrefs::Save() {
  Store& store = TheStore();
  if (!store.db || (!store.unsavedDeleteAll && store.unsaved.empty())) return;
  const std::string reason = CommitUnsaved(store);
  store.lastWriteReached = reason.empty();
  if (!reason.empty()) {
    store.lastError = "settings: " + store.path + ": cannot " + DescribeUnsaved(store) + ": " + reason;
    Debug::LogError(store.lastError);
  }
  // A failed save is not tried again: its changes last for this run only.
  store.unsaved.clear();
  store.unsavedDeleteAll = false;
}

void PlayerPrefs::SetWaitClock(WaitClock now, WaitPause pause) {
  Store& store = TheStore();
  store.wait.now = std::move(now);
  store.wait.pause = std::move(pause);
}

void PlayerPrefs::SetFailureHook(std::function<bool(int point)> hook) { TheStore().failureHook = std::move(hook); }

}  // namespace orolume::platform
