// The folder selection dialog on the sample account, driven with real keys
// and clicks inside its modal loop.
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
#include <gtest/gtest.h>

#include "core/settings/aliases.h"
#include "plugin/win/win_fs.h"
#include "plugin/forms/input_box.h"
#include "plugin/search/frm_search.h"
#include "plugin/search/frm_sel_folders.h"
#include "plugin/host/settings_store.h"
#include "plugin/host/host_api.h"
#include "plugin/win/controls.h"
#include "win/dialog_support.h"
#include "win/sample_account.h"

using namespace tvp;
using namespace tvp::test;

namespace {

class SelectFolders : public SampleAccount<> {
 protected:
  // Loads the settings and the folder tree from disk on each call, asks for the folders in
  // `requested`, and runs the dialog until `drive` closes it. The returned value is the dialog's
  // result, and `chosen`, when given, receives the folder list the dialog handed back. The cast
  // throws std::bad_cast if the modal form is not a folder dialog.
  int Open(std::vector<int> requested, const std::function<void(TfrmSelSearchFolders&)>& drive,
           std::vector<int>* chosen = nullptr) {
    TTVPSettings settings = EnsureAndLoadSettings(host);
    // Kept in the fixture, so the tree stays valid for the whole modal run and is replaced by each
    // later Open.
    folders = LoadFolderTree(DiskFileSystem(), host::GetAccount(host), settings.IndexDir);
    TTVPSearchInfo request;
    request.FolderIndexes = requested;
    // The count is set from the list itself, so an empty request has a count of zero.
    request.FolderCount = static_cast<int>(requested.size());
    std::vector<int> out;
    int result = 0;
    EXPECT_TRUE(WhileModal([&] { result = ShowSelSearchFolders(host, host, folders, request, out); },
                           [&](Form& f) { drive(dynamic_cast<TfrmSelSearchFolders&>(f)); }));
    // Copied whatever the result was, so after Cancel it holds whatever the dialog left in `out`.
    if (chosen) *chosen = out;
    return result;
  }
  // Scans the tree in Items() order and returns the first item mapped to `folder`, or nullptr when
  // no item carries it. The root maps to a negative index (see the title loop below), so no
  // non-negative index finds it.
  static HTREEITEM ItemOf(TfrmSelSearchFolders& d, int folder) {
    for (HTREEITEM item : d.Items())
      if (d.FolderOf(item) == folder) return item;
    return nullptr;
  }
  static bool Expanded(TfrmSelSearchFolders& d, HTREEITEM item) {
    // Only the expanded bit is asked for and masked out, so the result is true exactly when that
    // bit is set.
    return TreeView_GetItemState(d.eltFolder, item, TVIS_EXPANDED) & TVIS_EXPANDED;
  }
  // Space on the item, as the user presses it.
  static void Space(TfrmSelSearchFolders& d, HTREEITEM item) {
    // The key acts on the selected item, so the item is selected first.
    TreeView_SelectItem(d.eltFolder, item);
    PressKey(d, d.eltFolder, VK_SPACE, ' ');
  }
  // Answers the name box with `name` while `action` runs.
  static void AnswerName(const std::function<void()>& action, const char* name) {
    // Runs `action`, fills the name box that it opens with `name` and confirms it with Return; the
    // cast throws if the form that comes up is not an input query.
    WhileModal(action, [name](Form& f) {
      auto& box = dynamic_cast<TfrmInputQuery&>(f);
      SetWindowTextA(box.edtValue, name);
      PressKey(box, box.edtValue, VK_RETURN);
    });
  }
  // Reads the settings file back from disk, so it shows what the dialog wrote rather than any
  // in-memory state.
  TTVPAliases StoredAliases() {
    TTVPAliases a;
    LoadAliases(IniFile(ReadFileText(IniPath())), a);
    return a;
  }
  std::vector<TFolderInfo> folders;
};

}  // namespace

TEST_F(SelectFolders, TreeShowsTheAccountWithTheRequestTickedAndVisible) {
  std::string root, count, caption;
  std::vector<std::string> titles;
  std::vector<int> withBox, ticked;
  bool containerOpen = false, oldLogsOpen = false, otherOpen = true;
  bool imeOff = false;
  Open({2, 6}, [&](TfrmSelSearchFolders& d) {
    caption = d.Caption();
    for (HTREEITEM item : d.Items()) {
      char text[128] = {0};
      // Aggregate order fills mask first and then hItem; the 128-byte buffer truncates longer
      // titles.
      TVITEMA tv = {TVIF_TEXT, item};
      tv.pszText = text;
      tv.cchTextMax = sizeof text;
      SendMessageA(d.eltFolder, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
      // Items with a negative folder index count as the root row; every other title is collected
      // in tree order.
      if (d.FolderOf(item) < 0) root = text; else titles.push_back(text);
      if (d.HasCheckBox(item)) withBox.push_back(d.FolderOf(item));
    }
    ticked = d.CheckedFolders();
    count = WindowText(d.lblSelCount);
    containerOpen = Expanded(d, ItemOf(d, 3));
    oldLogsOpen = Expanded(d, ItemOf(d, 5));
    otherOpen = Expanded(d, ItemOf(d, 9));
    // A null input context means the tree has no IME attached.
    imeOff = ImmGetContext(d.eltFolder) == nullptr;
    // Cancel ends the modal loop so Open can return.
    d.SetModalResult(mrCancel);
  });
  EXPECT_EQ(caption, "対象フォルダ選択");
  EXPECT_EQ(root, "サンプル アカウント");
  EXPECT_EQ(titles, (std::vector<std::string>{"郵便受け", "送信箱", "表計算", "ソフト開発", "プロジェクトα", "過去ログ",
                                              "2024年度", "2023年度", "会議録", "能登旅行"}));
  // Folders 3 and 5 hold other folders and get no box; folder 5 lies below 3, and the requested 6
  // lies below 5.
  EXPECT_EQ(withBox, (std::vector<int>{0, 1, 2, 4, 6, 7, 8, 9}));  // never the root or a container
  EXPECT_EQ(ticked, (std::vector<int>{2, 6}));
  EXPECT_EQ(count, "選択 2個");
  // Both containers above the requested folder 6 are open, so it is visible; folder 9 stays
  // folded.
  EXPECT_TRUE(containerOpen);
  EXPECT_TRUE(oldLogsOpen);
  EXPECT_FALSE(otherOpen);
  EXPECT_TRUE(imeOff);
}

// Request {6, 9}: folder 3 has 4, 6 and 7 below it, so a tick on 6 alone makes it partly ticked.
TEST_F(SelectFolders, SpaceTicksAllBelowAContainerOrUnticksThemWhenAllWereTicked) {
  std::vector<std::vector<int>> steps;
  std::string count;
  Open({6, 9}, [&](TfrmSelSearchFolders& d) {
    HTREEITEM soft = ItemOf(d, 3), root = TreeView_GetRoot(d.eltFolder);
    Space(d, soft);  // partly ticked: all of them
    steps.push_back(d.CheckedFolders());
    Space(d, soft);  // all ticked: none
    steps.push_back(d.CheckedFolders());
    // With nothing else ticked, Space on folder 9 clears the last tick and leaves the list empty.
    Space(d, ItemOf(d, 9));  // a mail folder: its own tick
    steps.push_back(d.CheckedFolders());
    // The root with nothing ticked ticks all eight boxes, and the count reads 8.
    Space(d, root);
    steps.push_back(d.CheckedFolders());
    count = WindowText(d.lblSelCount);
    Space(d, root);
    steps.push_back(d.CheckedFolders());
    // The menu's item does the same as the key.
    TreeView_SelectItem(d.eltFolder, ItemOf(d, 5));
    // Posts the command of the tree menu's second entry, at position 1, to the dialog. On folder 5
    // this ticks 6 and 7, its two folders.
    SendMessageA(d.Handle(), WM_COMMAND, GetMenuItemID(d.pmnuTree.Get(), 1), 0);
    steps.push_back(d.CheckedFolders());
    d.SetModalResult(mrCancel);
  });
  EXPECT_EQ(steps, (std::vector<std::vector<int>>{{4, 6, 7, 9}, {9}, {}, {0, 1, 2, 4, 6, 7, 8, 9}, {}, {6, 7}}));
  EXPECT_EQ(count, "選択 8個");
}

// Space changes many boxes at once while their top item is folded away: the
// view comes back with the same item selected, the same items open and the
// same first line, and the count agrees with the ticks after every step.
TEST_F(SelectFolders, SpaceOnManyKeepsTheViewAndTheCount) {
  std::vector<std::string> counts, expected;
  bool kept = true;
  // Request {6}: the first Space on folder 3 ticks 4, 6 and 7. The root is then partly ticked, so
  // the next press ticks all eight, giving counts[1].
  Open({6}, [&](TfrmSelSearchFolders& d) {
    HTREEITEM soft = ItemOf(d, 3), root = TreeView_GetRoot(d.eltFolder);
    for (HTREEITEM item : {soft, root, root, soft, ItemOf(d, 9)}) {
      TreeView_SelectItem(d.eltFolder, item);
      HTREEITEM first = TreeView_GetFirstVisible(d.eltFolder);
      std::vector<bool> open;
      // Each item's open state is recorded before and after the key, so any fold or unfold done by
      // the press shows up as a difference.
      for (HTREEITEM i : d.Items()) open.push_back(Expanded(d, i));
      PressKey(d, d.eltFolder, VK_SPACE, ' ');
      std::vector<bool> after;
      for (HTREEITEM i : d.Items()) after.push_back(Expanded(d, i));
      kept = kept && after == open && TreeView_GetSelection(d.eltFolder) == item &&
             TreeView_GetFirstVisible(d.eltFolder) == first;
      counts.push_back(WindowText(d.lblSelCount));
      // The label text is rebuilt from the tick count, so the label must match the ticks at every
      // step.
      expected.push_back("選択 " + std::to_string(d.CheckedFolders().size()) + "個");
    }
    d.SetModalResult(mrCancel);
  });
  EXPECT_TRUE(kept);
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(counts[1], "選択 8個");
}

TEST_F(SelectFolders, ClickingWhereAContainersBoxWouldBeTicksNothing) {
  std::vector<int> afterContainer, afterFolder;
  std::string count;
  Open({}, [&](TfrmSelSearchFolders& d) {
    // Where the box sits on the row of `box`, clicked on the row of `row`.
    auto click = [&](HTREEITEM row, HTREEITEM box) {
      RECT r, b;
      TreeView_GetItemRect(d.eltFolder, row, &r, TRUE);
      TreeView_GetItemRect(d.eltFolder, box, &b, TRUE);  // the text; the box sits left of it
      LPARAM at = MAKELPARAM(b.left - 8, (r.top + r.bottom) / 2);
      PostMessageA(d.eltFolder, WM_LBUTTONDOWN, MK_LBUTTON, at);
      PostMessageA(d.eltFolder, WM_LBUTTONUP, 0, at);
      // The clicks are posted, so the dialog's messages are pumped before any state is read.
      PumpDialog(d);
    };
    click(ItemOf(d, 3), ItemOf(d, 2));  // a container beside a mail folder
    // The container's own box column is clicked too; neither click may tick anything.
    click(ItemOf(d, 3), ItemOf(d, 3));
    afterContainer = d.CheckedFolders();
    click(ItemOf(d, 2), ItemOf(d, 2));
    afterFolder = d.CheckedFolders();
    count = WindowText(d.lblSelCount);
    d.SetModalResult(mrCancel);
  });
  EXPECT_TRUE(afterContainer.empty());
  EXPECT_EQ(afterFolder, std::vector<int>{2});
  EXPECT_EQ(count, "選択 1個");
}

TEST_F(SelectFolders, StarExpandsEverythingBelowAndCtrlArrowsScroll) {
  bool before = true, oldLogs = false;
  int scrolled = -1, back = -1;
  Open({}, [&](TfrmSelSearchFolders& d) {
    before = Expanded(d, ItemOf(d, 5));
    TreeView_SelectItem(d.eltFolder, ItemOf(d, 3));
    // With an empty request folder 5 starts folded; '*' on folder 3 opens everything below it, 5
    // included.
    PressKey(d, d.eltFolder, VK_MULTIPLY, '*');
    oldLogs = Expanded(d, ItemOf(d, 5));
    // A long title makes the tree wider than its window.
    TVITEMA tv = {TVIF_TEXT, ItemOf(d, 7)};
    // The long title widens the tree past its window, so a horizontal scroll bar exists to move.
    tv.pszText = const_cast<char*>("とても長い名前のフォルダとても長い名前のフォルダとても長い名前のフォルダ");
    SendMessageA(d.eltFolder, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    HoldCtrl(true);
    PressKey(d, d.eltFolder, VK_RIGHT);
    PressKey(d, d.eltFolder, VK_RIGHT);
    // The expected values are 20 after two Ctrl+Right presses and 10 after one Ctrl+Left, so each
    // press moves the scroll position by 10 here.
    scrolled = GetScrollPos(d.eltFolder, SB_HORZ);
    PressKey(d, d.eltFolder, VK_LEFT);
    back = GetScrollPos(d.eltFolder, SB_HORZ);
    HoldCtrl(false);
    d.SetModalResult(mrCancel);
  });
  EXPECT_FALSE(before);
  EXPECT_TRUE(oldLogs);
  EXPECT_EQ(scrolled, 20);
  EXPECT_EQ(back, 10);
}

TEST_F(SelectFolders, ResetAndOkHandBackTheTicksInTreeOrder) {
  std::vector<int> chosen;
  std::string count;
  EXPECT_EQ(Open({9, 2}, [&](TfrmSelSearchFolders& d) {
    // Ticks 0 on top of the request {9, 2}; the result comes back as {0, 2, 9}, in tree order
    // rather than request order.
    Space(d, ItemOf(d, 0));
    d.SetModalResult(mrOk);
  }, &chosen), mrOk);
  EXPECT_EQ(chosen, (std::vector<int>{0, 2, 9}));
  EXPECT_EQ(Open({9, 2}, [&](TfrmSelSearchFolders& d) {
    SendMessageA(d.btnReset, BM_CLICK, 0, 0);
    count = WindowText(d.lblSelCount);
    // Return in the tree ends the dialog with OK, and the reset leaves it handing back an empty
    // list.
    PressKey(d, d.eltFolder, VK_RETURN);
  }, &chosen), mrOk);
  EXPECT_TRUE(chosen.empty());
  EXPECT_EQ(count, "選択 0個");
}

TEST_F(SelectFolders, StoringAnAliasAsksForANameAndBeforeOverwriting) {
  // The file already holds one alias under the name that is saved again later, plus an IndexDir.
  WriteFileText(IniPath(), "[Mknmz]\r\nIndexDir=D:\\idx\\\r\n[Alias]\r\nMax=1\r\nName1=ソ開\r\nDirCount1=1\r\nDir1-1=x\r\n"
                           "[Search]\r\nAlias=ソ開\r\n");
  std::string promptCaption, promptText;
  Open({}, [&](TfrmSelSearchFolders& d) {
    // With nothing ticked, saving only shows the error, which becomes the first message.
    d.btnSaveAliasClick();  // nothing ticked
    Space(d, ItemOf(d, 4));
    Space(d, ItemOf(d, 7));
    WhileModal([&] { d.btnSaveAliasClick(); }, [&](Form& f) {
      auto& box = dynamic_cast<TfrmInputQuery&>(f);
      promptCaption = box.Caption();
      promptText = WindowText(box.lblPrompt);
      // Cancelling the name prompt stores nothing and shows no message.
      box.SetModalResult(mrCancel);
    });
    // The padded name is stored trimmed, as 新しい組.
    AnswerName([&] { d.btnSaveAliasClick(); }, "  新しい組  ");
    // The queued answer declines the overwrite prompt, so the existing alias keeps its old
    // members.
    ui.answers = {IDNO};
    AnswerName([&] { d.btnSaveAliasClick(); }, "ソ開");
    // Yes on the second prompt overwrites the same name, now with folder 9 added to 4 and 7.
    ui.answers = {IDYES};
    Space(d, ItemOf(d, 9));
    AnswerName([&] { d.btnSaveAliasClick(); }, "ソ開");
    d.SetModalResult(mrCancel);
  });
  EXPECT_EQ(promptCaption, "エイリアスとして保存");
  EXPECT_EQ(promptText, "選択されているフォルダの組み合わせをエイリアスとして保存します。名前を入力してください。");
  // Three messages: the error, then one overwrite prompt for each of the two tries on the existing
  // name.
  ASSERT_EQ(ui.messages.size(), 3u);
  EXPECT_EQ(ui.messages[0].text, "ひとつ以上のフォルダを選択してください。");
  EXPECT_EQ(ui.messages[0].caption, "エラー");
  EXPECT_EQ(ui.messages[1].text, "同じ名前のエイリアスがすでに存在します。\n上書きしてもよろしいですか？");
  EXPECT_EQ(ui.messages[1].caption, "上書きの確認");
  EXPECT_EQ(ui.messages[1].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  TTVPAliases a = StoredAliases();
  // The existing name keeps its place, and the new one follows it.
  ASSERT_EQ(AliasNames(a), (std::vector<std::string>{"ソ開", "新しい組"}));
  // Members relative to the account directory although IndexDir is set.
  EXPECT_EQ(a.Items[1].Dirs, "Namazu\\b002\\b001\\\rNamazu\\b002\\b002\\b001\\\r");
  EXPECT_EQ(a.Items[0].Dirs, "Namazu\\b002\\b001\\\rNamazu\\b002\\b002\\b001\\\rNamazu\\b004\\\r");
  EXPECT_EQ(a.SelectedName, "ソ開");  // written back as loaded
}

TEST_F(SelectFolders, TheSearchDialogTakesTheTicksAfterOkOnlyAndOffersANewAlias) {
  TTVPSearchInfo request;
  std::string afterCancel, afterOk;
  std::vector<std::string> aliases;
  // The search dialog opens the folder dialog through its browse button, so both dialogs run
  // nested.
  WhileModal([&] { ShowSearchDialog(host, host, request); }, [&](Form& f) {
    auto& s = dynamic_cast<TfrmSearch&>(f);
    WhileModal([&] { s.btnFolderBrowseClick(); }, [&](Form& g) {
      auto& d = dynamic_cast<TfrmSelSearchFolders&>(g);
      Space(d, ItemOf(d, 8));
      d.SetModalResult(mrCancel);
    });
    // Cancelling the folder dialog leaves the folder name field empty even though a box was
    // ticked.
    afterCancel = WindowText(s.edtFolderName);
    WhileModal([&] { s.btnFolderBrowseClick(); }, [&](Form& g) {
      auto& d = dynamic_cast<TfrmSelSearchFolders&>(g);
      Space(d, ItemOf(d, 3));
      // An alias saved inside the folder dialog shows up in the search dialog's alias list after
      // that dialog closes.
      AnswerName([&] { d.btnSaveAliasClick(); }, "ソフト");
      d.SetModalResult(mrOk);
    });
    afterOk = WindowText(s.edtFolderName);
    aliases = ComboItems(s.cboAlias);
    s.btnCancelClick();
  });
  EXPECT_EQ(afterCancel, "");
  // Titles of the ticked folders are joined with a comma and a space, in tree order.
  EXPECT_EQ(afterOk, "プロジェクトα, 2024年度, 2023年度");
  // The indexes from the OK round are what the request holds after the search dialog is cancelled.
  EXPECT_EQ(request.FolderIndexes, (std::vector<int>{4, 6, 7}));
  EXPECT_EQ(aliases, std::vector<std::string>{"ソフト"});
}
