/*
 * Builds the output window: a text view filling the client area above a strip that holds the stop
 * button, plus a right-click menu that copies the selection. The view's stopChanged hook enables
 * the stop button only while a capture has a stop request, and the button or Esc passes a stop
 * request to it. Closing is refused while the view's finished flag is 0. A close only hides the
 * window and marks it closed, and OutputWindowSlot then makes a new one when one is next needed.
 */
#include "plugin/console/frm_window.h"

#include <windowsx.h>

#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {
enum { kEdt = 100, kMnuCopy = 101 };
constexpr int kButtonBar = 32;  // below the view: the stop button
}  // namespace

TfrmWindow::TfrmWindow(HWND owner) {
  CreateForm(owner, owner, "DOS画面", 532, 206, WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX);
  // Sets the outer size of the window after creation, leaving its position alone.
  SetWindowPos(Handle(), nullptr, 0, 0, 540, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(Handle(), &client);
  viewFont_.Reset(CreateUiFont("ＭＳ ゴシック", 12));
  RECT view = client;
  // The view leaves kButtonBar pixels at the bottom for the stop button.
  view.bottom -= kButtonBar;
  edt.Create(Handle(), kEdt, view, viewFont_.Get());
  btnStop = AddControl("BUTTON", "中止(&S)", BS_PUSHBUTTON | WS_TABSTOP, client.right - 88, client.bottom - 28, 80,
                       24, IDCANCEL);
  EnableWindow(btnStop, FALSE);
  edt.stopChanged = [this] { EnableWindow(btnStop, edt.stop != nullptr); };
  pmnu_.Reset(CreatePopupMenu());
  AppendMenuA(pmnu_.Get(), MF_STRING, kMnuCopy, "コピー(&C)\tCtrl+C");
}

// finished is 0 while a command is captured, so the close box does nothing until it ends.
bool TfrmWindow::FormCloseQuery() { return edt.finished == 1; }

// Hiding keeps the view and its text alive; Closed() then tells the slot to treat this window as
// gone.
void TfrmWindow::FormClose() {
  ShowWindow(Handle(), SW_HIDE);
  closed_ = true;
}

void TfrmWindow::OnCommand(int id, int, HWND) {
  if (id == kMnuCopy) mnuCopyClick();
  // Without a running capture, stop is null and Esc or the button does nothing.
  if (id == IDCANCEL && edt.stop) edt.stop->Request();
}

void TfrmWindow::OnResize(int width, int height) {
  MoveWindow(edt.Handle(), 0, 0, width, height - kButtonBar, TRUE);
  MoveWindow(btnStop, width - 88, height - 28, 80, 24, TRUE);
}

bool TfrmWindow::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT&) {
  if (msg == WM_CONTEXTMENU && reinterpret_cast<HWND>(wp) == edt.Handle()) {
    pmnuPopup(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    return true;
  }
  return false;
}

void TfrmWindow::pmnuPopup(int x, int y) {
  // A menu asked for from the keyboard arrives as (-1, -1) and is placed at the caret instead.
  if (x == -1 && y == -1) {
    RECT client;
    GetClientRect(edt.Handle(), &client);
    TextView& view = edt.View();
    POINT p = view.PointAt(view.Caret());
    // A caret scrolled out of sight would put the menu elsewhere, so the view's top-left corner is
    // used.
    if (!PtInRect(&client, p)) p = {0, 0};
    ClientToScreen(edt.Handle(), &p);
    x = p.x;
    y = p.y;
  }
  EnableMenuItem(pmnu_.Get(), kMnuCopy, MF_BYCOMMAND | MF_ENABLED);
  TrackPopupMenu(pmnu_.Get(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, x, y, 0, Handle(), nullptr);
}

// Without a selection the clipboard keeps what it holds.
void TfrmWindow::mnuCopyClick() {
  std::string selected = edt.SelectedText();
  if (!selected.empty()) Ui().SetClipboardText(Handle(), selected);
}

TfrmWindow& OutputWindowSlot::Open(HWND owner) {
  // A closed window is replaced; the unique_ptr destroys the old one.
  if (!Get()) window_ = std::make_unique<TfrmWindow>(owner);
  return *window_;
}

}  // namespace tvp
