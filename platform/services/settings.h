#pragma once
// The app's stored settings: integers, floats and texts under string keys,
// kept in one SQLite file in the app's data folder. Reads come from a copy in
// memory loaded at Open; every write goes to memory and straight to the file.
// Not safe across threads: call it from the main thread.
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
  // meant to reach the file and is dropped. Writes wait up to a second for
  // another process that holds the file.
  static bool Open(const std::string& dataFolder);
  // Closes the database; the store then reads as empty.
  static void Close();
  // True while the database is open and the latest write reached it.
  static bool IsPersistent();
  // Text of the last open or write failure since Open; empty when none.
  static std::string LastError();

  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every write is already committed; kept for callers that save explicitly.
  static void Save();
};

}  // namespace orolume::platform
