// The search dialog on a copy of the sample account (containers, a folder
// missing from the order, titles with 表/ソ/能), driven inside its modal loop.
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
#include <gtest/gtest.h>

#include "core/common/sjis.h"
#include "core/common/ini.h"
#include "plugin/search/frm_search.h"
#include "plugin/settings/frm_alias_save_as.h"
#include "plugin/dll/commands.h"
#include "plugin/win/controls.h"
#include "win/dialog_support.h"
#include "win/sample_account.h"

using namespace tvp;
using namespace tvp::test;

namespace {

// The sample account's folders: 0 郵便受け, 1 送信箱, 2 表計算, 3 ソフト開発 (container),
// 4 プロジェクトα, 5 過去ログ (container), 6 2024年度, 7 2023年度, 8 会議録, 9 能登旅行.
const char kAliases[] =
    "[Alias]\r\nMax=2\r\nName1=表計算だけ\r\nDirCount1=1\r\nDir1-1=Namazu\\b001\\\r\n"
    "Name2=ソ開\r\nDirCount2=3\r\nDir2-1=Namazu\\b002\\b001\\\r\nDir2-2=Namazu\\gone\\\r\n"
    "Dir2-3=Namazu\\b002\\b002\\b001\\\r\n";

// Fixture over the sample account; each test opens the dialog through Open and does all of its
// work in the callback while the dialog is modal, reading results back afterwards.
class SearchDialog : public SampleAccount<> {
 protected:
  // Runs ShowSearchDialog with host as both arguments and hands the form that WhileModal reports
  // to drive, cast to TfrmSearch. The cast to a reference throws if that form is of another type.
  // EXPECT_TRUE fails the test when WhileModal returns false. The return value stays 0 unless
  // ShowSearchDialog returns; the tests expect 1 after Search and 2 after Cancel.
  int Open(TTVPSearchInfo& request, const std::function<void(TfrmSearch&)>& drive) {
    int result = 0;
    EXPECT_TRUE(WhileModal([&] { result = ShowSearchDialog(host, host, request); },
                           [&](Form& f) { drive(dynamic_cast<TfrmSearch&>(f)); }));
    return result;
  }
  // Takes the same path as a user adding one header condition: header name into the combo,
  // expression into the edit, then Add.
  static void AddRow(TfrmSearch& d, const char* header, const char* expression) {
    SetWindowTextA(d.cboHeaderName, header);
    SetWindowTextA(d.edtHeaderKeyword, expression);
    d.btnAddClick();
  }
};

}  // namespace

// With no settings there are no folders, no history and no aliases. Search still closes with 1,
// and the request's incoming keyword is not carried through. It also writes a zero folder count
// and an alias count of zero into the ini.
TEST_F(SearchDialog, FirstSearchWithoutSettingsClosesWithOneAndNoExpression) {
  TTVPSearchInfo request;
  request.Keyword = "old";
  // The strings start at x and the counts at -1, so a callback that never ran fails these checks
  // instead of passing on defaults.
  std::string folders = "x";
  int historyItems = -1, aliasItems = -1;
  int result = Open(request, [&](TfrmSearch& d) {
    folders = WindowText(d.edtFolderName);
    historyItems = static_cast<int>(ComboItems(d.cboKeyword).size());
    aliasItems = static_cast<int>(ComboItems(d.cboAlias).size());
    d.btnSearchClick();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(folders, "");
  EXPECT_EQ(historyItems, 0);
  EXPECT_EQ(aliasItems, 0);
  EXPECT_EQ(request.FolderCount, 0);
  EXPECT_EQ(request.Keyword, "");
  EXPECT_EQ(Read("Search", "TargetFolderCount"), "0");
  EXPECT_EQ(Read("Alias", "Max"), "0");
}

// The three cases cover these situations: no saved alias uses the request's folders; a saved alias
// that exists uses its members; a saved alias that is gone falls back to the saved Folder entries.
// In the third case 9:能登旅行 and 0:郵便受け match, 3:受信 fails because folder 3 is ソフト開発, and x is not an
// index. That gives {9, 0} in saved order. In the second case one of the three members is missing,
// so two folders remain.
TEST_F(SearchDialog, FolderChoiceIsRestoredByTheFirstRuleThatApplies) {
  struct Case {
    std::string ini;
    std::vector<int> requested;
    std::string alias;  // selected in cboAlias
    std::vector<int> folders;
    std::string text;
  } cases[] = {
      // The request's own folders when no alias was saved.
      {kAliases, {2, 6}, "", {2, 6}, "表計算, 2024年度"},
      // A saved alias that still exists; its vanished member is skipped.
      {std::string(kAliases) + "[Search]\r\nAlias=ソ開\r\n", {2}, "ソ開", {4, 7}, "プロジェクトα, 2023年度"},
      // A saved alias that no longer exists (names compare exactly): the saved entries whose titles still match.
      {std::string(kAliases) +
           "[Search]\r\nAlias=そ開\r\nTargetFolderCount=4\r\nFolder1=9:能登旅行\r\nFolder2=3:受信\r\n"
           "Folder3=0:郵便受け\r\nFolder4=x:表計算\r\n",
       {2}, "", {9, 0}, "能登旅行, 郵便受け"},
  };
  // Each case rewrites the ini before opening, so nothing saved by one case reaches the next.
  for (const Case& c : cases) {
    WriteFileText(IniPath(), c.ini);
    TTVPSearchInfo request;
    request.FolderIndexes = c.requested;
    request.FolderCount = static_cast<int>(c.requested.size());
    std::string text, alias, hint;
    Open(request, [&](TfrmSearch& d) {
      text = WindowText(d.edtFolderName);
      alias = WindowText(d.cboAlias);
      hint = d.FolderHint();
      d.btnCancelClick();
    });
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(alias, c.alias);
    // The hint lists the same titles as the edit box, one per line, with CRLF in place of the
    // comma separator.
    EXPECT_EQ(hint, ReplaceAll(c.text, ", ", "\r\n"));
    // Checked after Cancel, so the restored folder choice is handed back even when nothing is
    // searched.
    EXPECT_EQ(request.FolderIndexes, c.folders) << c.text;
    EXPECT_EQ(request.FolderCount, static_cast<int>(c.folders.size()));
  }
}

// IndexDir with and without a trailing backslash must give the same result: the alias's single
// member still resolves to folder 2.
TEST_F(SearchDialog, AliasMembersLieBelowIndexDirWhenItIsSet) {
  for (const char* indexDir : {"D:\\idx", "D:\\idx\\"}) {
    WriteFileText(IniPath(), std::string(kAliases) + "[Search]\r\nAlias=表計算だけ\r\n[Mknmz]\r\nIndexDir=" + indexDir + "\r\n");
    TTVPSearchInfo request;
    Open(request, [&](TfrmSearch& d) { d.btnCancelClick(); });
    EXPECT_EQ(request.FolderIndexes, std::vector<int>{2}) << indexDir;
  }
}

// The blank history entry is dropped, so the combo lists two items and shows the first. Choosing
// the second alias sets folders {4, 7}. The keyword is trimmed at both ends but keeps its inner
// full-width space. Each header row is appended as " +Header:expression" with the expression
// trimmed.
TEST_F(SearchDialog, SearchComposesTheExpressionAndStoresFoldersAndAlias) {
  WriteFileText(IniPath(), std::string(kAliases) + "[Search]\r\nFormulaHistoryCount=3\r\nHistory1=前回\r\nHistory2= \r\nHistory3=表示\r\n");
  TTVPSearchInfo request;
  std::vector<std::string> history;
  std::string shown;
  int result = Open(request, [&](TfrmSearch& d) {
    history = ComboItems(d.cboKeyword);
    shown = WindowText(d.cboKeyword);
    // cboAliasClick is called after SelectCombo so the chosen alias's members are applied to the
    // folder choice.
    SelectCombo(d.cboAlias, 1);
    d.cboAliasClick();
    SetWindowTextA(d.cboKeyword, "  foo　bar ");
    AddRow(d, "Subject:", " bar ");
    AddRow(d, "from:", "baz");
    d.btnSearchClick();
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(history, (std::vector<std::string>{"前回", "表示"}));
  EXPECT_EQ(shown, "前回");
  EXPECT_EQ(request.Keyword, "foo　bar +Subject:bar +from:baz");
  EXPECT_EQ(request.FolderIndexes, (std::vector<int>{4, 7}));
  // Folders are stored as index:title pairs, the form the fallback rule in the restore test reads
  // back.
  EXPECT_EQ(Read("Search", "TargetFolderCount"), "2");
  EXPECT_EQ(Read("Search", "Folder1"), "4:プロジェクトα");
  EXPECT_EQ(Read("Search", "Folder2"), "7:2023年度");
  EXPECT_EQ(Read("Search", "Alias"), "ソ開");
  // The alias list is rewritten with the same name in the same slot.
  EXPECT_EQ(Read("Alias", "Name2"), "ソ開");
}

// Cancel returns 2 with the alias's folders in the request and the typed keyword dropped. The ini
// is compared byte for byte with its content before opening.
TEST_F(SearchDialog, CancelHandsBackTheShownFoldersAndWritesNothing) {
  WriteFileText(IniPath(), kAliases);
  std::string before = ReadFileText(IniPath());
  TTVPSearchInfo request;
  int result = Open(request, [&](TfrmSearch& d) {
    SelectCombo(d.cboAlias, 0);
    d.cboAliasClick();
    SetWindowTextA(d.cboKeyword, "foo");
    d.btnCancelClick();
  });
  EXPECT_EQ(result, 2);
  EXPECT_EQ(request.FolderIndexes, std::vector<int>{2});
  EXPECT_EQ(request.Keyword, "");
  EXPECT_EQ(ReadFileText(IniPath()), before);
}

// Enter in either header field adds a row while Add is the default button; an identical pair and
// an unlisted header are refused. Deleting puts the row's texts back and selects the new last row.
// Once focus is elsewhere Search is default, and Enter there closes with 1.
TEST_F(SearchDialog, HeaderRowsAddOnEnterInTheHeaderFieldsAndDeletePutsTheTextsBack) {
  TTVPSearchInfo request;
  std::vector<std::string> rows;
  bool addDefaultInField = false, searchDefaultElsewhere = false;
  std::string header, expression;
  int selectedAfterDelete = -2, countAfterDelete = -1;
  int result = Open(request, [&](TfrmSearch& d) {
    SetWindowTextA(d.cboHeaderName, "Subject:");
    SetWindowTextA(d.edtHeaderKeyword, "bar");
    PressKey(d, d.edtHeaderKeyword, VK_RETURN);
    addDefaultInField = d.DefaultButton() == d.btnAdd;
    PressKey(d, d.edtHeaderKeyword, VK_RETURN);  // the same pair is not added twice
    SetWindowTextA(d.cboHeaderName, "X-Spam:");
    PressKey(d, d.edtHeaderKeyword, VK_RETURN);  // not a listed header
    SetWindowTextA(d.cboHeaderName, "to:");
    // The edit still holds bar from before, so Enter in the header combo adds to:bar.
    PressKey(d, d.cboHeaderName, VK_RETURN);
    for (int i = 0; i < ListView_GetItemCount(d.lstHeader); ++i) {
      char a[64], b[64];
      ListView_GetItemText(d.lstHeader, i, 0, a, sizeof a);
      ListView_GetItemText(d.lstHeader, i, 1, b, sizeof b);
      rows.push_back(std::string(a) + b);
    }
    // Delete the last row: the texts go back and the new last row is selected.
    ListView_SetItemState(d.lstHeader, 1, LVIS_SELECTED, LVIS_SELECTED);
    SetWindowTextA(d.cboHeaderName, "");
    SetWindowTextA(d.edtHeaderKeyword, "");
    d.btnDeleteClick();
    header = WindowText(d.cboHeaderName);
    expression = WindowText(d.edtHeaderKeyword);
    selectedAfterDelete = ListView_GetNextItem(d.lstHeader, -1, LVNI_SELECTED);
    // This delete acts on row 0, selected by the previous delete, and empties the list.
    d.btnDeleteClick();
    countAfterDelete = ListView_GetItemCount(d.lstHeader);
    SetFocus(d.lstHeader);
    searchDefaultElsewhere = d.DefaultButton() == d.btnSearch;
    // No keyword is typed and no rows remain, so the search yields an empty Keyword.
    PressKey(d, d.cboKeyword, VK_RETURN);  // Enter elsewhere searches
  });
  EXPECT_EQ(rows, (std::vector<std::string>{"Subject:bar", "to:bar"}));
  EXPECT_TRUE(addDefaultInField);
  EXPECT_EQ(header, "to:");
  EXPECT_EQ(expression, "bar");
  EXPECT_EQ(selectedAfterDelete, 0);
  EXPECT_EQ(countAfterDelete, 0);
  EXPECT_TRUE(searchDefaultElsewhere);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(request.Keyword, "");
}

// F2 from the list view, F2 from the keyword combo, and a click on the picture button must each
// open the alias editor. The editor's old-name combo must list both aliases, with the one selected
// in the search dialog preselected.
TEST_F(SearchDialog, F2AndThePictureButtonOpenTheAliasEditor) {
  WriteFileText(IniPath(), kAliases);
  TTVPSearchInfo request;
  int opened = 0;
  std::vector<std::string> names;
  int preselected = -2;
  bool tabbedTo = false;
  std::string name;
  Open(request, [&](TfrmSearch& d) {
    SelectCombo(d.cboAlias, 1);
    // Forms that are not the alias editor are ignored, so opened counts only editor windows.
    auto close = [&](Form& f) {
      auto* editor = dynamic_cast<TfrmAliasSaveAs*>(&f);
      if (!editor) return;
      ++opened;
      names = ComboItems(editor->cboOldAliasName);
      preselected = ComboSelection(editor->cboOldAliasName);
      editor->btnCancelClick();
    };
    // Each open needs its own WhileModal because the editor runs its own modal loop nested inside
    // the search dialog's.
    WhileModal([&] { PressKey(d, d.lstHeader, VK_F2); }, close);
    WhileModal([&] { PressKey(d, d.cboKeyword, VK_F2); }, close);
    WhileModal([&] { SendMessageA(d.btnEditAlias, BM_CLICK, 0, 0); }, close);
    // The button must be the next tab stop after cboAlias; its window text is what a screen reader
    // announces.
    tabbedTo = GetNextDlgTabItem(d.Handle(), d.cboAlias, FALSE) == d.btnEditAlias;
    name = WindowText(d.btnEditAlias);
    d.btnCancelClick();
  });
  EXPECT_TRUE(tabbedTo);  // reachable with Tab, and named for screen readers
  EXPECT_EQ(name, "エイリアス編集");
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"表計算だけ", "ソ開"}));
  EXPECT_EQ(preselected, 1);
}

TEST_F(SearchDialog, TheHostsSearchCommandOpensItOverTheHostWindow) {
  ShowWindow(host, SW_SHOW);
  WriteFileText(IniPath(), "[Result]\r\nSwitchIME=1\r\n[Search]\r\nTargetFolderCount=1\r\nFolder1=2:表計算\r\n");
  HWND owner = nullptr;
  std::string caption, folders;
  bool hostDisabled = false;
  RECT client = {};
  // The command must open the dialog owned by the host and disable the host while modal. The
  // folder shown comes from the saved Folder1 entry, since the request comes from the command
  // rather than the test.
  ASSERT_TRUE(WhileModal([&] { Commands().search(host); }, [&](Form& f) {
    auto& d = dynamic_cast<TfrmSearch&>(f);
    owner = GetWindow(d.Handle(), GW_OWNER);
    caption = d.Caption();
    folders = WindowText(d.edtFolderName);
    hostDisabled = !IsWindowEnabled(host);
    GetClientRect(d.Handle(), &client);
    d.btnCancelClick();
  }));
  EXPECT_EQ(owner, host);
  EXPECT_TRUE(hostDisabled);
  EXPECT_EQ(caption, "Tarvik for Namazu [検索]");
  EXPECT_EQ(folders, "表計算");
  EXPECT_EQ(client.right, 329);
  EXPECT_EQ(client.bottom, 341);  // with the period row
}

// For each SwitchIME value the input method is closed while focus is elsewhere, then focus returns
// to the keyword combo. It must be open only for 1. Without an input context both ifs are skipped
// and open stays FALSE.
TEST_F(SearchDialog, SwitchImeOpensTheInputMethodInTheExpressionBox) {
  for (const char* on : {"0", "1"}) {
    WriteFileText(IniPath(), std::string("[Result]\r\nSwitchIME=") + on + "\r\n");
    TTVPSearchInfo request;
    BOOL open = FALSE;
    Open(request, [&](TfrmSearch& d) {
      SetFocus(d.lstHeader);
      if (HIMC imc = ImmGetContext(d.cboKeyword)) {
        ImmSetOpenStatus(imc, FALSE);
        ImmReleaseContext(d.cboKeyword, imc);
      }
      SetFocus(d.cboKeyword);
      if (HIMC imc = ImmGetContext(d.cboKeyword)) {
        open = ImmGetOpenStatus(imc);
        ImmReleaseContext(d.cboKeyword, imc);
      }
      d.btnCancelClick();
    });
    EXPECT_EQ(open != FALSE, std::string(on) == "1") << on;
  }
}

// The period row: its days go into the expression as its last word, a day
// that is no day is refused, and the last search's period comes back.
TEST_F(SearchDialog, ThePeriodRowGoesIntoTheExpressionAndComesBack) {
  // A missing end gives an open range. Single-digit parts are padded to two digits. Both ends
  // empty leave the keyword unchanged. A nonexistent day or reversed ends each show exactly one
  // message and keep the dialog open.
  struct Case {
    const char *from, *to, *keyword, *message;
  } cases[] = {{"2024/1/5", "", "会議 期間:2024/01/05..", nullptr},
               {"", "2024-12-31", "会議 期間:..2024/12/31", nullptr},
               {"", "", "会議", nullptr},
               {"2024/02/30", "", nullptr, "期間の日付は 2024/01/31 のように入力してください。"},
               {"2025/01/01", "2024/12/31", nullptr, "期間の終わりの日付が始まりの日付より前です。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + ".." + c.to);
    // Messages are cleared per case so the size check counts only this case's message.
    ui.messages.clear();
    TTVPSearchInfo request;
    request.FolderCount = 1;
    request.FolderIndexes = {2};
    bool stayed = false;
    Open(request, [&](TfrmSearch& d) {
      SetWindowTextA(d.cboKeyword, "会議");
      SetWindowTextA(d.edtPeriodFrom, c.from);
      SetWindowTextA(d.edtPeriodTo, c.to);
      d.btnSearchClick();
      // ModalResult still mrNone after Search means the search was refused; Cancel then ends the
      // loop so Open can return.
      stayed = d.GetModalResult() == mrNone;
      if (stayed) d.btnCancelClick();
    });
    EXPECT_EQ(stayed, c.keyword == nullptr);
    EXPECT_EQ(request.Keyword, c.keyword ? c.keyword : "");
    ASSERT_EQ(ui.messages.size(), c.message ? 1u : 0u);
    for (const ShownMessage& m : ui.messages) EXPECT_EQ(m.text, c.message);
  }
  // The newest history entry ends in a period word. On opening, the box shows only the words
  // before it and the two fields get the ends back.
  WriteFileText(IniPath(), "[Search]\r\nFormulaHistoryCount=9\r\nHistory1=会議 期間:2024/01/05..2024/02/01\r\n");
  TTVPSearchInfo request;
  std::string box, from, to;
  Open(request, [&](TfrmSearch& d) {
    box = WindowText(d.cboKeyword);
    from = WindowText(d.edtPeriodFrom);
    to = WindowText(d.edtPeriodTo);
    d.btnCancelClick();
  });
  EXPECT_EQ(box, "会議");
  EXPECT_EQ(from, "2024/01/05");
  EXPECT_EQ(to, "2024/02/01");
}
