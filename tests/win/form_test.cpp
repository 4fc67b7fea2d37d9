// The form layer: dialog keys driven by real key input, and a modal loop
// that a failing handler cannot leave half undone.
#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "plugin/forms/form.h"
#include "plugin/win/controls.h"
#include "win/win_support.h"

using namespace tvp;
using namespace tvp::test;

namespace {

// The enum numbers these IDs 100, 101, 102 and 103. They are passed as the controls' IDs, while
// labels take -1.
enum { kEdtName = 100, kEdtMail, kChkKeep, kBtnApply };

// Two labelled edits, a check box and three buttons, OK the default one.
class KeyForm : public Form {
 public:
  // Each label's &-letter precedes an edit, so Alt with that letter moves focus to the edit. The
  // tab stops run in creation order from edtName to btnCancel, and Tab wraps from btnCancel back
  // to edtName.
  explicit KeyForm(HWND owner) {
    CreateForm(owner, owner, "keys", 300, 140, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    AddControl("STATIC", "名前(&N):", SS_LEFT, 8, 8, 80, 16, -1);
    edtName = AddControl("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 90, 8, 120, 20, kEdtName);
    AddControl("STATIC", "メール(&M):", SS_LEFT, 8, 36, 80, 16, -1);
    edtMail = AddControl("EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, 90, 36, 120, 20, kEdtMail);
    chkKeep = AddControl("BUTTON", "保存(&K)", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 64, 120, 20, kChkKeep);
    btnApply = AddControl("BUTTON", "適用(&A)", BS_PUSHBUTTON | WS_TABSTOP, 8, 100, 80, 25, kBtnApply);
    // BS_DEFPUSHBUTTON makes OK the button that Enter clicks in an edit.
    btnOk = AddControl("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 120, 100, 80, 25, IDOK);
    btnCancel = AddControl("BUTTON", "キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 210, 100, 80, 25, IDCANCEL);
  }
  HWND edtName, edtMail, chkKeep, btnApply, btnOk, btnCancel;
  // Holds the ID of every BN_CLICKED notification, in arrival order. The auto check box sends one
  // too.
  std::vector<int> clicks;
  // When set, CMShowingChanged throws, which drives the failing-show test.
  bool throwOnShow = false;

 protected:
  // Only clicks are recorded. OK and Cancel end the modal loop with their own ID, which ShowModal
  // then returns.
  void OnCommand(int id, int code, HWND) override {
    if (code != BN_CLICKED) return;
    clicks.push_back(id);
    if (id == IDOK || id == IDCANCEL) SetModalResult(id);
  }
  void CMShowingChanged() override {
    if (throwOnShow) throw std::runtime_error("表示できません");
  }
};

// Keys as the keyboard sends them, to the window with the focus.
void Press(std::initializer_list<WORD> chord) {
  // All key-downs go in chord order, then the key-ups in reverse order. One SendInput call keeps
  // other input from falling between them.
  std::vector<INPUT> in;
  for (WORD vk : chord) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = vk;
    in.push_back(i);
  }
  // For {VK_SHIFT, VK_TAB} this yields Shift down, Tab down, Tab up, Shift up, so the modifier is
  // held while the key goes.
  for (auto it = chord.end(); it != chord.begin();) {
    INPUT i = {};
    i.type = INPUT_KEYBOARD;
    i.ki.wVk = *--it;
    i.ki.dwFlags = KEYEVENTF_KEYUP;
    in.push_back(i);
  }
  SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Lets messages run until `done` holds (generous bound for a slow machine).
bool PumpUntil(const std::function<bool()>& done) {
  // The unsigned subtraction stays correct across a GetTickCount wrap. The loop gives up after
  // 10000 ms.
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
    if (done()) return true;
    // Sleeps up to 20 ms or until input or a message arrives, so the loop does not spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    ProcessMessages();
  }
  // One last check after the time runs out.
  return done();
}

class FormKeys : public testing::Test {
 protected:
  void SetUp() override {
    // A visible top-level owner, so the forms have a window to disable and return to.
    owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                            nullptr, nullptr);
  }
  void TearDown() override {
    ProcessMessages();  // no key of this test reaches the next one
    DestroyWindow(owner);
  }
  // Shows the form, gives `start` the focus, presses the keys and waits for `done`.
  bool Keys(KeyForm& f, HWND start, std::initializer_list<WORD> chord, const std::function<bool()>& done) {
    f.Show();
    // Keys typed with SendInput go to the focused window, so the form is brought forward and Keys
    // waits until focus has really arrived before pressing. It returns false if focus never
    // arrives.
    SetForegroundWindow(f.Handle());
    SetFocus(start);
    if (!PumpUntil([&] { return GetFocus() == start; })) return false;
    Press(chord);
    return PumpUntil(done);
  }
  HWND owner = nullptr;
};

}  // namespace

TEST_F(FormKeys, TabAndShiftTabMoveThroughTheTabStops) {
  KeyForm f(owner);
  EXPECT_TRUE(Keys(f, f.edtName, {VK_TAB}, [&] { return GetFocus() == f.edtMail; }));
  EXPECT_TRUE(Keys(f, f.edtMail, {VK_SHIFT, VK_TAB}, [&] { return GetFocus() == f.edtName; }));
  // Tab from the last tab stop wraps to the first one.
  EXPECT_TRUE(Keys(f, f.btnCancel, {VK_TAB}, [&] { return GetFocus() == f.edtName; }));
}

TEST_F(FormKeys, AltLetterOfALabelFocusesItsControlAndOfAButtonClicksIt) {
  KeyForm f(owner);
  EXPECT_TRUE(Keys(f, f.btnCancel, {VK_MENU, 'M'}, [&] { return GetFocus() == f.edtMail; }));
  EXPECT_TRUE(Keys(f, f.edtMail, {VK_MENU, 'N'}, [&] { return GetFocus() == f.edtName; }));
  EXPECT_TRUE(Keys(f, f.edtName, {VK_MENU, 'K'}, [&] { return IsChecked(f.chkKeep); }));
  // The Alt+K toggle above reported a click of kChkKeep, so the list is emptied before checking
  // Apply.
  f.clicks.clear();
  EXPECT_TRUE(Keys(f, f.edtName, {VK_MENU, 'A'}, [&] { return !f.clicks.empty(); }));
  // Exactly one click: Apply's mnemonic must not also trigger OK.
  EXPECT_EQ(f.clicks, std::vector<int>{kBtnApply});
}

struct EnterCase {
  const char* name;
  // A pointer to member picks which of the form's controls each case starts on.
  HWND KeyForm::*start;
  WORD key;
  int clicked;
};

TEST_F(FormKeys, EnterClicksTheDefaultOrFocusedButtonAndEscCancels) {
  const EnterCase cases[] = {
      {"Enter in an edit: the default button", &KeyForm::edtName, VK_RETURN, IDOK},
      {"Enter on a focused push button: that button", &KeyForm::btnApply, VK_RETURN, kBtnApply},
      {"Esc anywhere: the cancel button", &KeyForm::edtMail, VK_ESCAPE, IDCANCEL},
  };
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh form for each case, so clicks starts empty.
    KeyForm f(owner);
    f.Show();
    // Reach the start control by Tab as a user does (a focused push button becomes the default one).
    SetForegroundWindow(f.Handle());
    SetFocus(f.edtName);
    // Six presses at most, one per tab stop. Each press waits until focus has moved before the
    // next one.
    for (int i = 0; i < 6 && GetFocus() != f.*c.start; ++i) {
      HWND before = GetFocus();
      Press({VK_TAB});
      ASSERT_TRUE(PumpUntil([&] { return GetFocus() != before; }));
    }
    ASSERT_EQ(GetFocus(), f.*c.start);
    Press({c.key});
    // Waiting for any click at all, then checking that it was exactly the expected one, also
    // catches a second button firing.
    ASSERT_TRUE(PumpUntil([&] { return !f.clicks.empty(); }));
    EXPECT_EQ(f.clicks, std::vector<int>{c.clicked});
  }
}

TEST_F(FormKeys, ModalFormTakesTheKeysToo) {
  KeyForm f(owner);
  int result = 0;
  // WhileModal runs the first callable, here ShowModal, and calls the second with the active form
  // once its modal loop is running.
  ASSERT_TRUE(WhileModal([&] { result = f.ShowModal(); }, [&](Form&) {
    SetFocus(f.edtName);
    Press({VK_ESCAPE});
  }));
  // Esc clicks the IDCANCEL button, whose handler sets that ID as the modal result.
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(FormKeys, AFailingShowHandlerIsReportedOnceAndTheModalLoopStillRestoresTheOwner) {
  // RecordingUi captures the message boxes instead of showing them, which the checks after the
  // loop read.
  RecordingUi ui;
  KeyForm f(owner);
  f.throwOnShow = true;
  bool ownerDisabledInside = false;
  Form* activeInside = nullptr;
  ASSERT_TRUE(WhileModal([&] { f.ShowModal(); }, [&](Form& active) {
    // Sampled inside the loop to show the owner really was disabled while the form was modal.
    ownerDisabledInside = !IsWindowEnabled(owner);
    activeInside = &active;
    // The driver ends the loop itself.
    active.SetModalResult(mrCancel);
  }));
  EXPECT_TRUE(ownerDisabledInside);
  EXPECT_EQ(activeInside, &f);
  // After the loop the owner must be enabled again and no modal form may stay registered, even
  // though the show handler threw.
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(Form::ActiveModal(), nullptr);
  // The exception text is shown exactly once, owned by the form.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "表示できません");
  EXPECT_EQ(ui.messages[0].owner, f.Handle());
}
