/*
 * Translates between the settings record and the dialog's controls. SettingFieldsOf fills the
 * fields for display and ApplySettingFields writes them back on OK, and both walk the same two
 * check-box tables, so each box is tied to its key in one place. The mail count is parsed and
 * brought into the up-down's range, and the help commands are built from the paths typed in the
 * dialog.
 */
#include "core/settings/setting_form.h"

#include <algorithm>

#include "core/common/sjis.h"
#include "core/common/paths.h"

namespace tvp {

const char kMailIntervalMessage[] = "受信メール数には 0 から 200 までの数を入力してください。";

bool ParseMailInterval(const std::string& text, int& value) {
  std::string t = Trim(text);
  // One leading sign is allowed, and digits marks where the digits start; a sign alone or an empty
  // text fails the next test.
  size_t digits = t.size() > 0 && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (digits == t.size() || t.find_first_not_of("0123456789", digits) != std::string::npos) return false;
  // Long runs of digits need no more than their length to be out of range.
  long long n = t.size() - digits > 9 ? kMailIntervalMax + 1LL : std::stoll(t.substr(digits));
  if (t[0] == '-') n = -n;
  // Examples: "+250" gives 200, "-5" gives 0 and " 42 " gives 42.
  value = static_cast<int>(std::clamp<long long>(n, kMailIntervalMin, kMailIntervalMax));
  return true;
}

namespace {

// The check boxes and their switches; two boxes are on when theirs is off.
const struct CheckBoxKey {
  bool TSettingFields::*box;
  Setting<bool> TTVPSettings::*key;
  // onWhenOff inverts the box against its key: ForceIndexing shows on when Ask is off.
  bool onWhenOff;
} kCheckBoxKeys[] = {
    {&TSettingFields::ForceIndexing, &TTVPSettings::Ask, true},
    {&TSettingFields::ExitIndexingOnFinish, &TTVPSettings::CloseOnFinish, false},
    {&TSettingFields::ExitSearchOnMailView, &TTVPSettings::CloseOnMailView, false},
    {&TSettingFields::SearchOnChangeSettings, &TTVPSettings::SearchOnChangeSettings, false},
    {&TSettingFields::RenameToFolderName, &TTVPSettings::RenameToFolderName, false},
    {&TSettingFields::ConfirmCommandLine, &TTVPSettings::ConfirmCommandLine, false},
    {&TSettingFields::SwitchIME, &TTVPSettings::SwitchIME, false},
    {&TSettingFields::HighlightWords, &TTVPSettings::HighlightWords, false},
    {&TSettingFields::Minimize, &TTVPSettings::Minimize, false},
    {&TSettingFields::UseTempDirectory, &TTVPSettings::UseTempDirectory, false},
    {&TSettingFields::DontCreateNamazurc, &TTVPSettings::Createnamazurc, true},
};

// The boxes of the indexer's window: on only for "1" (the indexer itself
// takes anything but "0" as on).
const struct LooseCheckBoxKey {
  bool TSettingFields::*box;
  Setting<TLooseSwitch> TTVPSettings::*key;
} kLooseCheckBoxKeys[] = {
    {&TSettingFields::ShowWindow, &TTVPSettings::ShowWindow},
    {&TSettingFields::InDosWindow, &TTVPSettings::InDosPromptWindow},
};

}  // namespace

TSettingFields SettingFieldsOf(const TTVPSettings& s) {
  TSettingFields f;
  f.When = s.When;
  // A stored text that is not a number shows 30, and a stored 500 shows 200.
  f.NumberOfMail = std::clamp(s.IntervalCountMail->value_or(kMailIntervalFallback), kMailIntervalMin, kMailIntervalMax);
  for (const CheckBoxKey& c : kCheckBoxKeys) f.*c.box = s.*c.key != c.onWhenOff;
  // Other shows as off, and OK then writes Off for it.
  for (const LooseCheckBoxKey& c : kLooseCheckBoxKeys) f.*c.box = s.*c.key == TLooseSwitch::On;
  f.NamazuOption = s.namazuOption;
  f.MknmzOption = s.mknmzOption;
  f.DateOption = s.DateOption;
  f.IndexingMenu = s.IndexingMenuCaption;
  f.NamazuMenu = s.SearchMenuCaption;
  f.PerlPath = s.PerlPath;
  f.MknmzPath = s.mknmzPath;
  f.NamazuPath = s.namazuPath;
  return f;
}

bool ApplySettingFields(const TSettingFields& f, TTVPSettings& s) {
  // A changed value counts as a change, and so does a true StoredInOwnForm on the old record;
  // either way the counter restarts.
  bool whenChanged = f.When != s.When || s.When.StoredInOwnForm();
  s.When = f.When;
  if (whenChanged) s.NowCountMail = 0;
  s.IntervalCountMail = std::clamp(f.NumberOfMail, kMailIntervalMin, kMailIntervalMax);
  // The inverse of the mapping in SettingFieldsOf, with onWhenOff applied the same way.
  for (const CheckBoxKey& c : kCheckBoxKeys) s.*c.key = f.*c.box != c.onWhenOff;
  for (const LooseCheckBoxKey& c : kLooseCheckBoxKeys) s.*c.key = f.*c.box ? TLooseSwitch::On : TLooseSwitch::Off;
  s.mknmzOption = Trim(f.MknmzOption);
  s.namazuOption = Trim(f.NamazuOption);
  s.DateOption = Trim(f.DateOption);
  s.IndexingMenuCaption = f.IndexingMenu;
  s.SearchMenuCaption = f.NamazuMenu;
  s.PerlPath = f.PerlPath;
  s.mknmzPath = f.MknmzPath;
  s.namazuPath = f.NamazuPath;
  return whenChanged;
}

std::vector<std::string> DateOptionChoices() {
  // DefaultCommands with an empty version gives the Namazu 2 defaults, since only "1.3" selects
  // Namazu 1.3.
  return {DefaultCommands("").DateOption, "--sort=field:Date --ascending,--sort=field:Date --descending"};
}

std::vector<HelpCommand> HelpCommands(const std::string& namazuVersion, const std::string& perlPath,
                                      const std::string& mknmzPath, const std::string& namazuPath) {
  // mknmz runs as a script through perl. Each path is quoted, and a trailing space separates the
  // arguments that follow.
  std::string mknmz = "\"" + perlPath + "\" \"" + mknmzPath + "\" ";
  std::string namazu = "\"" + namazuPath + "\" ";
  std::string mknmzDir = ExtractFileDir(mknmzPath), namazuDir = ExtractFileDir(namazuPath);
  if (IsNamazu13(namazuVersion)) return {{mknmz + "-v", mknmzDir}, {namazu + "-v", namazuDir}};
  return {{mknmz + "--help", mknmzDir}, {mknmz + "-C", mknmzDir}, {namazu + "--help", namazuDir}};
}

}  // namespace tvp
