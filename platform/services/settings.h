#pragma once
// The app's stored settings: integers, floats and texts under string keys,
// kept in one SQLite file in the app's data folder. Reads come from a copy in
// memory loaded at Open. A write goes to memory at once and waits for Save,
// which commits every write since the last one in one transaction: the keys
// of one step reach the file together or not at all.
// Not safe across threads: call it from the main thread.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace orolume::platform {

class PlayerPrefs {
 public:
  static constexpr std::string_view kFileName = "settings.sqlite";

  // Opens (or creates) the store at <dataFolder>/<kFileName>; called by the
  // engine at boot. The table is created only in a new or empty database, and
  // a symbolic link at that name is never followed. Returns false when the
  // folder or database cannot be opened, the file is damaged, is a link or is
  // another program's database: the error is logged, the file is left
  // untouched and the store runs in memory on defaults. A store that can be
  // read but not written is logged too and returns false: its values are
  // read, and writes stay in memory. Anything written before Open was never
  // meant to reach the file and is dropped. A save waits up to 3 s for
  // another process that holds the file.
  static bool Open(const std::string& dataFolder);
  // Saves what is still unsaved, then closes the database; the store then
  // reads as empty.
  static void Close();
  // True while the database is open and the latest save reached it.
  static bool IsPersistent();
  // Text of the last open or save failure since Open; empty when none.
  static std::string LastError();

  // A key that holds another kind reads as the default and is logged once as
  // a damaged value: the app reads each key as the one kind it writes.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Commits the writes and deletions since the last save in one transaction.
  // A save that fails is logged once, naming its keys, with the reason: those
  // changes then last for this run only, and IsPersistent turns false until a
  // later save succeeds.
  static void Save();

  // For tests. The clock that times a save's wait for another process's lock,
  // and the pause between its attempts; empty functions restore the real ones.
  using WaitClock = std::function<std::chrono::steady_clock::time_point()>;
  using WaitPause = std::function<void(std::chrono::milliseconds)>;
  static void SetWaitClock(WaitClock now, WaitPause pause);
  // For tests. Called at each point of a save where it writes to the file,
  // numbered from 0: before each key's change, then before the commit.
  // Returning true fails the save there, as a full disk would; a hook that
  // ends the process there leaves the file as a crash would.
  static void SetFailureHook(std::function<bool(int point)> hook);
};

}  // namespace orolume::platform
