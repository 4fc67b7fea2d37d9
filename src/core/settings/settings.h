// The settings record: the image of "tarvikp.ini" in memory, and its
// mapping to and from the ini file.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/common/filesys.h"
#include "core/common/ini.h"

namespace tvp {

extern const char kSettingsFileName[];  // "tarvikp.ini"
// The most entries a numbered list holds; a larger count in the file is read as this.
extern const int kMaxListEntries;

// A key's value in its type, read once when the file is loaded. A value
// stored in a form of the user's own ("2" for a switch, "+12" for a number)
// is written back in that form by every save until something assigns the
// value; an assigned value is written as the dialogs write it. Only the
// settings file's mapping sees the stored text.
template <typename T>
class Setting {
 public:
  Setting() = default;
  Setting(T value) : value_(std::move(value)) {}
  // A text such as "1" would quietly convert to a bool.
  Setting(const char*) = delete;
  Setting& operator=(T value) {
    value_ = std::move(value);
    stored_.reset();
    return *this;
  }
  Setting& operator=(const char*) = delete;

  operator const T&() const { return value_; }
  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }

  // True while the file holds the value in a form of its own, which a save
  // keeps.
  bool StoredInOwnForm() const { return stored_.has_value(); }

 private:
  friend struct SettingText;
  T value_{};
  std::optional<std::string> stored_;  // the file's text, when not the value's own form
};

// [Mknmz] ShowWindow and InDosPromptWindow: the index update takes any text
// but "0" as on, the settings dialog ticks its box only for "1".
enum class TLooseSwitch { Off, On, Other };

// [Mknmz] When: when the index is updated without being asked.
enum class UpdateTiming { StartUp, CleanUp, UserOperation };

// [Search] Sort, SortDirection and ListCount: the items of the result
// window's sort and count menus.
enum class TSortItem { Earlier, Later, Score, Subject, From, To, FileName };
enum class TSortDirection { Ascend, Descend };
enum class TListCountItem { None, Twenty, Fifty, Hundred, All };

// The record of the file. Text keys hold their value as stored; switches,
// numbers and choices hold their value read as the key's table says; the
// lists hold exactly as many entries as their count fields say (counts are
// 0 for text that is no number or below 0).
struct TTVPSettings {
  // The values of a file without any of the keys.
  TTVPSettings();

  // [General]
  std::string IndexingMenuCaption, SearchMenuCaption;
  // [Mknmz]
  Setting<UpdateTiming> When;
  Setting<bool> Ask;  // on unless "0"
  Setting<TLooseSwitch> ShowWindow, InDosPromptWindow;
  Setting<bool> Minimize, CloseOnFinish;
  Setting<std::optional<int>> IntervalCountMail;  // none when not a number
  Setting<int> NowCountMail;                      // 0 when not a number
  Setting<bool> UsePreviousTarget;
  Setting<int> MknmzTargetFolderCount;
  std::string LastDate, IndexDir;
  Setting<bool> UseTempDirectory;
  // [Search]
  Setting<int> SearchTargetFolderCount, FormulaHistoryCount;
  Setting<TSortItem> Sort;
  Setting<TSortDirection> SortDirection;
  Setting<bool> ShowContents;  // on unless "0"
  Setting<TListCountItem> ListCount;
  // [Result]
  Setting<bool> SwitchIME, SearchOnChangeSettings, RenameToFolderName, CloseOnMailView, ConfirmCommandLine;
  std::string FontNameResult;
  Setting<std::optional<int>> FontSizeResult;
  Setting<bool> FontBoldResult;
  std::string FontNameMail;
  Setting<std::optional<int>> FontSizeMail;
  Setting<bool> FontBoldMail, Color, HighlightWords, SaveWindowPos, SaveWindowSize;
  Setting<std::optional<int>> WindowLeft, WindowTop, WindowWidth, WindowHeight;
  // [Command]
  std::string NamazuVersion, namazuPath, mknmzPath, PerlPath, namazuOption, mknmzOption, DateOption;
  Setting<bool> Createnamazurc;  // on unless "0"
  // Numbered lists.
  std::vector<std::string> SearchFolders;  // [Search] Folder1..n
  std::vector<std::string> History;        // [Search] History1..n
  std::vector<std::string> MknmzFolders;   // [Mknmz] Folder1..n
};

// [Command] NamazuVersion: exactly "1.3" selects the Namazu 1.3 forms of
// command lines, configuration file and result text; anything else Namazu 2.
bool IsNamazu13(const std::string& namazuVersion);

// The [Command] paths and options a Namazu version starts from: what a new
// settings file holds (Namazu 2) and what the settings dialog's defaults
// buttons put back, for the version the file names.
struct CommandDefaults {
  std::string PerlPath, mknmzPath, namazuPath, mknmzOption, namazuOption, DateOption;
};
CommandDefaults DefaultCommands(const std::string& namazuVersion);

// [Command] DateOption's default, oldest first then newest first, for
// Namazu 2 and for 1.3 (the settings dialog's defaults).
extern const char kDefaultDateOption[];    // "--early,--late"
extern const char kDefaultDateOption13[];  // "-e,-l"

// A stored DateOption as it is used: the earlier defaults "--late,--early"
// and "-l,-e" named the newest-first option first, so that 古い順 listed the
// newest mail first; nobody chose them, and they read as today's defaults.
// Any other value is kept.
std::string CurrentDateOption(const std::string& stored);

// The mapping itself, on an ini file held in memory.
void WriteDefaultSettings(IniFile& ini);
void LoadSettings(const IniFile& ini, TTVPSettings& s);
void SaveSettings(IniFile& ini, const TTVPSettings& s);

// The operations on the file "tarvikp.ini" in an account directory. A write
// replaces the file in one step and happens only when something changed;
// it throws FileError when the disk refuses. A file that exists but cannot
// be read throws FileReadError, from loading and before any write: it is
// never taken for an empty one.
std::string SettingsPath(const std::string& accountDir);
void WriteDefaultSettings(FileSystem& fs, const std::string& path);
void EnsureSettings(FileSystem& fs, const std::string& path, TTVPSettings& s);
void LoadSettings(const FileSystem& fs, const std::string& path, TTVPSettings& s);
void SaveSettings(FileSystem& fs, const std::string& path, const TTVPSettings& s);
void SetMailCount(FileSystem& fs, const std::string& path, int count);
// Raises [Mknmz] NowCountMail by one (0 if absent or not a number).
void IncrementMailCount(FileSystem& fs, const std::string& path);

// Reads, changes and writes back the whole file; writes only if the text changed.
// The whole text of an ini file; "" when missing; throws FileReadError.
std::string ReadIniText(const FileSystem& fs, const std::string& path);

template <typename Change>
void UpdateIniFile(FileSystem& fs, const std::string& path, Change change) {
  std::string before = ReadIniText(fs, path);
  IniFile ini(before);
  change(ini);
  std::string after = ini.Text();
  if (after != before || !fs.FileExists(path)) fs.WriteFile(path, after);
}

// Throws FileReadError (see above).
IniFile ReadIniFile(const FileSystem& fs, const std::string& path);

}  // namespace tvp
