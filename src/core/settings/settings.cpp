/*
 * Maps TTVPSettings to and from the sections of the settings ini through tables of KeyDef, one per
 * scalar key. Each KeyDef pairs a field with how its text reads and writes, its text in a new
 * default file and its value when absent. A load reads every scalar, then the three lists whose
 * lengths those scalars give; a save writes the keys in a fixed order, with each list right after
 * its count. A typed value whose text is not in its own written form keeps that text through
 * SettingText, so a save writes it back unchanged. The file-level functions read through
 * ReadIniFile and write through UpdateIniFile, and the mail counter has its own one-key writers.
 */
#include "core/settings/settings.h"

#include <algorithm>
#include <climits>
#include <type_traits>
#include <variant>

#include "core/common/product.h"
#include "core/common/sjis.h"

namespace tvp {

const char kSettingsFileName[] = "tarvikp.ini";
// Also bounds the alias count and the total of alias members in LoadAliases.
const int kMaxListEntries = 100000;
const char kDefaultDateOption[] = "--early,--late";
const char kDefaultDateOption13[] = "-e,-l";

// The mapping's door to the text a typed setting was stored as.
struct SettingText {
  // The value read from `text`; the text is kept when the value's own form
  // (`written`) is another.
  template <typename T>
  static void Load(Setting<T>& setting, T value, const std::string& text, const std::string& written) {
    // Example: Ask stored as "yes" reads true and writes as "1", so "yes" is kept and a save
    // writes "yes" again.
    setting = std::move(value);
    if (text != written) setting.stored_ = text;
  }
  template <typename T>
  static const std::optional<std::string>& Stored(const Setting<T>& setting) {
    return setting.stored_;
  }
};

namespace {

const char kGeneral[] = "General";
const char kMknmz[] = "Mknmz";
const char kSearch[] = "Search";
const char kResult[] = "Result";
const char kCommand[] = "Command";

using S = TTVPSettings;

// How the text of a typed key reads and how its value is written.
template <typename T>
struct Typed {
  Setting<T> S::*field;
  // read turns any text into a value; write gives the value's own form, which LoadField compares
  // with the text read.
  T (*read)(const std::string& text);
  std::string (*write)(const T& value);
};

// Text "2" reads as off here but as on through OnUnlessZero.
bool OnIfOne(const std::string& text) { return text == "1"; }
bool OnUnlessZero(const std::string& text) { return text != "0"; }
std::string SwitchText(const bool& on) { return on ? "1" : "0"; }

TLooseSwitch LooseSwitchOf(const std::string& text) {
  // "2" reads as Other, which writes as "", so the text "2" is kept and saved again.
  return text == "0" ? TLooseSwitch::Off : text == "1" ? TLooseSwitch::On : TLooseSwitch::Other;
}
// Nothing assigns Other; an empty text would read back as it.
std::string LooseSwitchText(const TLooseSwitch& value) {
  return value == TLooseSwitch::On ? "1" : value == TLooseSwitch::Off ? "0" : "";
}

// Switches: on only for "1", or on for anything but "0".
constexpr Typed<bool> Switch(Setting<bool> S::*field) { return {field, OnIfOne, SwitchText}; }
constexpr Typed<bool> SwitchUnlessZero(Setting<bool> S::*field) { return {field, OnUnlessZero, SwitchText}; }
constexpr Typed<TLooseSwitch> LooseSwitch(Setting<TLooseSwitch> S::*field) {
  return {field, LooseSwitchOf, LooseSwitchText};
}

std::optional<int> NumberOf(const std::string& text) { return ToInt(text); }
// No number writes as "", so a stored "abc" reads as none and, its text differing, is kept as
// "abc".
std::string NumberText(const std::optional<int>& number) { return number ? std::to_string(*number) : ""; }
int CounterOf(const std::string& text) { return ToIntDef(text, 0); }
// "-3" reads as 0 here but stays -3 as a counter.
int CountOf(const std::string& text) { return std::max(ToIntDef(text, 0), 0); }
std::string IntText(const int& number) { return std::to_string(number); }

// Numbers: none when not a number (each use has its own fallback), the mail
// counter (0 when not a number) and the lists' counts (also 0 below 0).
constexpr Typed<std::optional<int>> Number(Setting<std::optional<int>> S::*field) {
  return {field, NumberOf, NumberText};
}
constexpr Typed<int> Counter(Setting<int> S::*field) { return {field, CounterOf, IntText}; }
constexpr Typed<int> Count(Setting<int> S::*field) { return {field, CountOf, IntText}; }

// A choice stored by name, matched without regard to case.
template <typename E>
struct ChoiceName {
  E value;
  const char* name;
};

template <typename E, size_t N>
E ChoiceOf(const ChoiceName<E> (&names)[N], const std::string& text, E otherwise) {
  // "startup" matches StartUp; because StartUp writes in other letter case, the text "startup" is
  // kept.
  for (const ChoiceName<E>& n : names)
    if (EqualsNoCase(text, n.name)) return n.value;
  return otherwise;
}

template <typename E, size_t N>
std::string ChoiceText(const ChoiceName<E> (&names)[N], E value) {
  for (const ChoiceName<E>& n : names)
    if (n.value == value) return n.name;
  // A value missing from the table writes as the first name.
  return names[0].name;
}

constexpr ChoiceName<UpdateTiming> kTimingNames[] = {
    {UpdateTiming::UserOperation, "UserOperation"}, {UpdateTiming::StartUp, "StartUp"}, {UpdateTiming::CleanUp, "CleanUp"}};
UpdateTiming TimingOf(const std::string& text) { return ChoiceOf(kTimingNames, text, UpdateTiming::UserOperation); }
std::string TimingText(const UpdateTiming& timing) { return ChoiceText(kTimingNames, timing); }

// Score is stored as "None", and FileName as "URI".
constexpr ChoiceName<TSortItem> kSortNames[] = {
    {TSortItem::Score, "None"}, {TSortItem::Earlier, "Earlier"}, {TSortItem::Later, "Later"},
    {TSortItem::Subject, "Subject"}, {TSortItem::From, "From"}, {TSortItem::To, "To"}, {TSortItem::FileName, "URI"}};
TSortItem SortOf(const std::string& text) { return ChoiceOf(kSortNames, text, TSortItem::Score); }
std::string SortText(const TSortItem& sort) { return ChoiceText(kSortNames, sort); }

constexpr ChoiceName<TSortDirection> kDirectionNames[] = {{TSortDirection::Descend, "Descend"},
                                                          {TSortDirection::Ascend, "Ascend"}};
TSortDirection DirectionOf(const std::string& text) { return ChoiceOf(kDirectionNames, text, TSortDirection::Descend); }
std::string DirectionText(const TSortDirection& direction) { return ChoiceText(kDirectionNames, direction); }

// Any count up to 100 reads as the smallest item that holds it; "all" in any case as All.
TListCountItem ListCountOf(const std::string& text) {
  // Text that is not a number gives -1, so "all" falls through to its name test; 0, 150 and "abc"
  // read as Twenty. "30" reads as Fifty and, since Fifty writes as "50", keeps its text "30".
  int n = ToIntDef(text, -1);
  if (n >= 1 && n <= 20) return TListCountItem::Twenty;
  if (n >= 21 && n <= 50) return TListCountItem::Fifty;
  if (n >= 51 && n <= 100) return TListCountItem::Hundred;
  return EqualsNoCase(text, "all") ? TListCountItem::All : TListCountItem::Twenty;
}
std::string ListCountText(const TListCountItem& count) {
  switch (count) {
    case TListCountItem::Fifty: return "50";
    case TListCountItem::Hundred: return "100";
    case TListCountItem::All: return "All";
    default: return "20";
  }
}

// Choices: the update timing, the result window's sort and count menus.
constexpr Typed<UpdateTiming> Choice(Setting<UpdateTiming> S::*field) { return {field, TimingOf, TimingText}; }
constexpr Typed<TSortItem> Choice(Setting<TSortItem> S::*field) { return {field, SortOf, SortText}; }
constexpr Typed<TSortDirection> Choice(Setting<TSortDirection> S::*field) {
  return {field, DirectionOf, DirectionText};
}
constexpr Typed<TListCountItem> Choice(Setting<TListCountItem> S::*field) {
  return {field, ListCountOf, ListCountText};
}

using Field = std::variant<std::string S::*, Typed<bool>, Typed<TLooseSwitch>, Typed<std::optional<int>>, Typed<int>,
                           Typed<UpdateTiming>, Typed<TSortItem>, Typed<TSortDirection>, Typed<TListCountItem>>;

// One scalar key: where it lives, its field and type, its value in the
// default file (nullptr: not written there) and its value when absent.
struct KeyDef {
  const char* section;
  const char* key;
  Field field;
  // defaultFile and ifAbsent can differ: [Mknmz] UsePreviousTarget is "1" in a new file but "0"
  // when absent, and namazuOption and mknmzOption are written with Namazu 2 options but read other
  // text when missing.
  const char* defaultFile;
  const char* ifAbsent;
};

// In the order the default file writes them.
constexpr KeyDef kGeneralKeys[] = {
    {kGeneral, "IndexingMenuCaption", &S::IndexingMenuCaption, "Namazuインデックス更新(&K)...", "Namazuインデックス更新(&K)..."},
    {kGeneral, "SearchMenuCaption", &S::SearchMenuCaption, "Namazu検索(&F)...", "Namazu検索(&F)..."},
};
constexpr KeyDef kMknmzKeys[] = {
    {kMknmz, "When", Choice(&S::When), "UserOperation", "UserOperation"},
    {kMknmz, "Ask", SwitchUnlessZero(&S::Ask), "1", "1"},
    {kMknmz, "ShowWindow", LooseSwitch(&S::ShowWindow), "1", "1"},
    {kMknmz, "InDosPromptWindow", LooseSwitch(&S::InDosPromptWindow), "0", "0"},
    {kMknmz, "Minimize", Switch(&S::Minimize), "0", "0"},
    {kMknmz, "CloseOnFinish", Switch(&S::CloseOnFinish), "0", "0"},
    {kMknmz, "IntervalCountMail", Number(&S::IntervalCountMail), "50", "50"},
    {kMknmz, "NowCountMail", Counter(&S::NowCountMail), "0", "0"},
    {kMknmz, "UsePreviousTarget", Switch(&S::UsePreviousTarget), "1", "0"},
    {kMknmz, "TargetFolderCount", Count(&S::MknmzTargetFolderCount), "0", "0"},
    {kMknmz, "UseTempDirectory", Switch(&S::UseTempDirectory), "0", "0"},
    {kMknmz, "LastDate", &S::LastDate, nullptr, "???"},
    {kMknmz, "IndexDir", &S::IndexDir, nullptr, ""},
};
constexpr KeyDef kSearchKeys[] = {
    {kSearch, "FormulaHistoryCount", Count(&S::FormulaHistoryCount), "10", "10"},
    {kSearch, "Sort", Choice(&S::Sort), "None", "None"},
    {kSearch, "SortDirection", Choice(&S::SortDirection), "Descend", "Descend"},
    {kSearch, "ShowContents", SwitchUnlessZero(&S::ShowContents), "1", "1"},
    {kSearch, "ListCount", Choice(&S::ListCount), "20", "20"},
    {kSearch, "TargetFolderCount", Count(&S::SearchTargetFolderCount), "0", "0"},
};
constexpr KeyDef kResultKeys[] = {
    {kResult, "SwitchIME", Switch(&S::SwitchIME), "0", "0"},
    {kResult, "SearchOnChangeSettings", Switch(&S::SearchOnChangeSettings), "0", "0"},
    {kResult, "RenameToFolderName", Switch(&S::RenameToFolderName), "1", "1"},
    {kResult, "CloseOnMailView", Switch(&S::CloseOnMailView), "0", "0"},
    {kResult, "ConfirmCommandLine", Switch(&S::ConfirmCommandLine), "0", "0"},
    {kResult, "FontNameResult", &S::FontNameResult, "ＭＳ Ｐゴシック", "ＭＳ Ｐゴシック"},
    {kResult, "FontSizeResult", Number(&S::FontSizeResult), "9", "9"},
    {kResult, "FontBoldResult", Switch(&S::FontBoldResult), "0", "0"},
    {kResult, "FontNameMail", &S::FontNameMail, "ＭＳ ゴシック", "ＭＳ ゴシック"},
    {kResult, "FontSizeMail", Number(&S::FontSizeMail), "9", "9"},
    {kResult, "FontBoldMail", Switch(&S::FontBoldMail), "0", "0"},
    {kResult, "Color", Switch(&S::Color), "1", "1"},
    {kResult, "HighlightWords", Switch(&S::HighlightWords), nullptr, "1"},
    {kResult, "SaveWindowPos", Switch(&S::SaveWindowPos), "0", "0"},
    {kResult, "SaveWindowSize", Switch(&S::SaveWindowSize), "0", "0"},
    {kResult, "WindowLeft", Number(&S::WindowLeft), nullptr, ""},
    {kResult, "WindowTop", Number(&S::WindowTop), nullptr, ""},
    {kResult, "WindowWidth", Number(&S::WindowWidth), nullptr, ""},
    {kResult, "WindowHeight", Number(&S::WindowHeight), nullptr, ""},
};
constexpr KeyDef kCommandKeys[] = {
    {kCommand, "namazuPath", &S::namazuPath, "C:\\namazu\\bin\\namazu.exe", "C:\\namazu\\bin\\namazu.exe"},
    {kCommand, "mknmzPath", &S::mknmzPath, "C:\\namazu\\bin\\mknmz", "C:\\namazu\\bin\\mknmz"},
    {kCommand, "PerlPath", &S::PerlPath, "C:\\Perl\\bin\\perl.exe", "C:\\Perl\\bin\\perl.exe"},
    {kCommand, "namazuOption", &S::namazuOption, "--config=\"namazurc\"", ""},
    {kCommand, "mknmzOption", &S::mknmzOption, "--use-kakasi --mailnews -EHK --allow=\".*\\.alm\"", "-kh -KP"},
    {kCommand, "DateOption", &S::DateOption, kDefaultDateOption, kDefaultDateOption},
    {kCommand, "Createnamazurc", SwitchUnlessZero(&S::Createnamazurc), "1", "1"},
    {kCommand, "NamazuVersion", &S::NamazuVersion, "2.0", "2.0"},
};

// Namazu 1.3 keeps its programs and takes its options elsewhere; a new file
// is always for Namazu 2, so these serve only the defaults buttons.
const struct {
  const char *mknmzPath, *namazuPath, *mknmzOption, *namazuOption, *DateOption;
} kNamazu13Defaults = {"C:\\usr\\local\\namazu\\bin\\mknmz", "C:\\usr\\local\\namazu\\bin\\namazu.exe",
                       "-kh -P -t \".*\\.alm\"", "", kDefaultDateOption13};

using TextField = std::string S::*;

void LoadField(TTVPSettings& s, const Field& field, const std::string& text) {
  std::visit(
      [&](const auto& f) {
        // A plain text field takes the text as it stands; a typed one reads a value and keeps the
        // text when it differs from that value's written form.
        if constexpr (std::is_same_v<std::decay_t<decltype(f)>, TextField>) {
          s.*f = text;
        } else {
          auto value = f.read(text);
          SettingText::Load(s.*f.field, value, text, f.write(value));
        }
      },
      field);
}

// What a save writes: a typed value in the form it was stored in, if it has one.
std::string FieldText(const TTVPSettings& s, const Field& field) {
  return std::visit(
      [&](const auto& f) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(f)>, TextField>) {
          return s.*f;
        } else {
          const auto& setting = s.*f.field;
          const std::optional<std::string>& stored = SettingText::Stored(setting);
          return stored ? *stored : f.write(*setting);
        }
      },
      field);
}

template <size_t N>
void LoadKeys(const IniFile& ini, TTVPSettings& s, const KeyDef (&keys)[N]) {
  // A key missing from the file takes its ifAbsent text, so an empty IniFile yields every absent
  // default.
  for (const KeyDef& k : keys) LoadField(s, k.field, ini.Read(k.section, k.key, k.ifAbsent));
}

template <size_t N>
void WriteDefaults(IniFile& ini, const KeyDef (&keys)[N]) {
  // Keys without defaultFile, such as LastDate, HighlightWords and the window position, are left
  // out of a new file.
  for (const KeyDef& k : keys)
    if (k.defaultFile) ini.Write(k.section, k.key, k.defaultFile);
}

void SaveKey(IniFile& ini, const TTVPSettings& s, const KeyDef& k) {
  ini.Write(k.section, k.key, FieldText(s, k.field));
}

template <size_t N>
const KeyDef& Key(const KeyDef (&keys)[N], const char* name) {
  for (const KeyDef& k : keys)
    if (std::string(k.key) == name) return k;
  // A name not in the table throws logic_error. TargetFolderCount is in both [Mknmz] and [Search],
  // and the per-table lookup keeps the two apart.
  throw std::logic_error(std::string("unknown settings key ") + name);
}

// A count is bounded: far above any real list, far below what would exhaust
// the memory or freeze the host.
int ListCount(int count) { return std::clamp(count, 0, kMaxListEntries); }

std::vector<std::string> ListKeys(const char* prefix, int n) {
  std::vector<std::string> keys;
  keys.reserve(n);
  // Keys are numbered from 1: prefix "Folder" with n=3 gives Folder1, Folder2 and Folder3.
  for (int i = 0; i < n; ++i) keys.push_back(prefix + std::to_string(i + 1));
  return keys;
}

void LoadList(const IniFile& ini, const char* section, Setting<int>& count, const char* prefix,
              std::vector<std::string>& list) {
  // CountOf has already raised negatives to 0, so only the top is capped here.
  if (count > kMaxListEntries) count = kMaxListEntries;  // the list holds as many as it says
  // ReadMany is relied on to give one entry per key.
  list = ini.ReadMany(section, ListKeys(prefix, count));
}

void SaveList(IniFile& ini, const char* section, int count, const char* prefix,
              const std::vector<std::string>& list) {
  int n = ListCount(count);
  std::vector<std::string> keys = ListKeys(prefix, n);
  std::vector<std::pair<std::string, std::string>> values;
  values.reserve(n);
  // With count 3 and a one-entry list, Folder2 and Folder3 are written empty; entries beyond the
  // count are not written.
  for (int i = 0; i < n; ++i)
    values.emplace_back(std::move(keys[i]), static_cast<size_t>(i) < list.size() ? list[i] : std::string());
  ini.WriteMany(section, values);
}

}  // namespace

// Loading an empty IniFile gives every field its ifAbsent value and applies the same date and list
// rules as a file load.
TTVPSettings::TTVPSettings() { LoadSettings(IniFile(), *this); }

void WriteDefaultSettings(IniFile& ini) {
  ini.Write(kGeneral, "Version", kVersion);
  WriteDefaults(ini, kGeneralKeys);
  WriteDefaults(ini, kMknmzKeys);
  // [Search] UsePreviousTarget is in no table, so it is written here on its own, and neither load
  // nor save touches it.
  ini.Write(kSearch, "UsePreviousTarget", "0");
  WriteDefaults(ini, kSearchKeys);
  WriteDefaults(ini, kResultKeys);
  WriteDefaults(ini, kCommandKeys);
  // An empty alias section, which LoadAliases reads as no aliases.
  ini.Write("Alias", "Max", "0");
}

void LoadSettings(const IniFile& ini, TTVPSettings& s) {
  // Scalars first: the lists' counts come from them.
  LoadKeys(ini, s, kGeneralKeys);
  LoadKeys(ini, s, kMknmzKeys);
  LoadKeys(ini, s, kSearchKeys);
  LoadKeys(ini, s, kResultKeys);
  LoadKeys(ini, s, kCommandKeys);
  // A reversed pair of date options is read in the current order; as a plain text field, the new
  // text is what a save writes.
  s.DateOption = CurrentDateOption(s.DateOption);
  // LoadList may lower each list's count setting, and the save then writes the lowered count.
  LoadList(ini, kMknmz, s.MknmzTargetFolderCount, "Folder", s.MknmzFolders);
  LoadList(ini, kSearch, s.SearchTargetFolderCount, "Folder", s.SearchFolders);
  LoadList(ini, kSearch, s.FormulaHistoryCount, "History", s.History);
}

void SaveSettings(IniFile& ini, const TTVPSettings& s) {
  for (const KeyDef& k : kGeneralKeys) SaveKey(ini, s, k);
  // NowCountMail and IndexDir are not written here; the counter has SetMailCount and
  // IncrementMailCount.
  for (const char* name : {"When", "ShowWindow", "Ask", "InDosPromptWindow", "Minimize", "CloseOnFinish",
                           "IntervalCountMail", "UsePreviousTarget", "TargetFolderCount", "LastDate"})
    SaveKey(ini, s, Key(kMknmzKeys, name));
  // Each list is written right after its count.
  SaveList(ini, kMknmz, s.MknmzTargetFolderCount, "Folder", s.MknmzFolders);
  SaveKey(ini, s, Key(kMknmzKeys, "UseTempDirectory"));
  SaveKey(ini, s, Key(kSearchKeys, "TargetFolderCount"));
  SaveList(ini, kSearch, s.SearchTargetFolderCount, "Folder", s.SearchFolders);
  SaveKey(ini, s, Key(kSearchKeys, "FormulaHistoryCount"));
  SaveList(ini, kSearch, s.FormulaHistoryCount, "History", s.History);
  for (const char* name : {"Sort", "SortDirection", "ShowContents", "ListCount"}) SaveKey(ini, s, Key(kSearchKeys, name));
  for (const KeyDef& k : kResultKeys) SaveKey(ini, s, k);
  for (const KeyDef& k : kCommandKeys) SaveKey(ini, s, k);
}

std::string CurrentDateOption(const std::string& stored) {
  // "--late,--early" becomes "--early,--late" and "-l,-e" becomes "-e,-l"; any other text stays as
  // it is.
  if (stored == "--late,--early") return kDefaultDateOption;
  if (stored == "-l,-e") return kDefaultDateOption13;
  return stored;
}

// An exact match, so "1.30" or "" count as Namazu 2.
bool IsNamazu13(const std::string& namazuVersion) { return namazuVersion == "1.3"; }

CommandDefaults DefaultCommands(const std::string& namazuVersion) {
  // The Namazu 2 defaults come from the defaultFile texts of [Command], so they match a new file;
  // both versions share the perl path.
  auto fileDefault = [](const char* key) { return std::string(Key(kCommandKeys, key).defaultFile); };
  std::string perl = fileDefault("PerlPath");
  if (IsNamazu13(namazuVersion))
    return {perl, kNamazu13Defaults.mknmzPath, kNamazu13Defaults.namazuPath, kNamazu13Defaults.mknmzOption,
            kNamazu13Defaults.namazuOption, kNamazu13Defaults.DateOption};
  return {perl, fileDefault("mknmzPath"), fileDefault("namazuPath"), fileDefault("mknmzOption"),
          fileDefault("namazuOption"), fileDefault("DateOption")};
}

std::string SettingsPath(const std::string& accountDir) {
  // Account directory "C:\acct" gives "C:\acct\tarvikp.ini".
  return IncludeTrailingBackslash(accountDir) + kSettingsFileName;
}

std::string ReadIniText(const FileSystem& fs, const std::string& path) {
  std::string text, reason;
  // Only Failed throws FileReadError; any other status returns the text as TryReadFile left it.
  if (fs.TryReadFile(path, text, reason) == ReadStatus::Failed) throw FileReadError(path, reason);
  return text;
}

IniFile ReadIniFile(const FileSystem& fs, const std::string& path) { return IniFile(ReadIniText(fs, path)); }

void WriteDefaultSettings(FileSystem& fs, const std::string& path) {
  UpdateIniFile(fs, path, [](IniFile& ini) { WriteDefaultSettings(ini); });
}

void EnsureSettings(FileSystem& fs, const std::string& path, TTVPSettings& s) {
  // An existing file leaves s as it is; a new one is written with the defaults and then read back,
  // so s matches the file.
  if (fs.FileExists(path)) return;
  WriteDefaultSettings(fs, path);
  LoadSettings(fs, path, s);
}

void LoadSettings(const FileSystem& fs, const std::string& path, TTVPSettings& s) {
  LoadSettings(ReadIniFile(fs, path), s);
}

void SaveSettings(FileSystem& fs, const std::string& path, const TTVPSettings& s) {
  UpdateIniFile(fs, path, [&s](IniFile& ini) { SaveSettings(ini, s); });
}

void SetMailCount(FileSystem& fs, const std::string& path, int count) {
  // Writes only NowCountMail, the key SaveSettings leaves out.
  UpdateIniFile(fs, path, [count](IniFile& ini) { ini.Write(kMknmz, "NowCountMail", std::to_string(count)); });
}

void IncrementMailCount(FileSystem& fs, const std::string& path) {
  UpdateIniFile(fs, path, [](IniFile& ini) {
    // The count stops at the largest value it can hold rather than wrap.
    std::string now = Trim(ini.Read(kMknmz, "NowCountMail"));
    // huge marks all-digit text that ToIntDef still reads as negative (its fallback -1); such text
    // is taken as INT_MAX.
    bool huge = !now.empty() && now.find_first_not_of("0123456789") == std::string::npos && ToIntDef(now, -1) < 0;
    long long n = huge ? INT_MAX : ToIntDef(now, 0);
    // The sum is taken in long long, so INT_MAX + 1 cannot overflow: "2147483647" stays
    // 2147483647, "abc" becomes 1 and "-5" becomes -4.
    ini.Write(kMknmz, "NowCountMail", std::to_string(std::min<long long>(n + 1, INT_MAX)));
  });
}

}  // namespace tvp
