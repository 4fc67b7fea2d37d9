/*
 * Builds the About box as a fixed popup form with a logo bitmap from the plug-in's resources, a
 * bold centred title, a free-software note, an OK button and a link button. The link button pops
 * up a menu of four captions. The chosen item's number, 1 to 4, goes through LinkTarget to the
 * shell, which opens either the user guide beside the DLL or a Namazu web page. The bitmap, font
 * and menu are made in the constructor and released in the destructor.
 */
#include "plugin/about/frm_about.h"

#include "core/common/sjis.h"
#include "plugin/about/about_res.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

enum ControlId { kBtnHomepage = 100, kMnuWebPage1 = 201 };

constexpr int kLinkCount = 4;
const char* const kLinkCaptions[kLinkCount] = {
    "Tarvik for Namazu AL-Mail Plug-in のページへ", "Namazu のページへ", "Namazu for Win32 のページへ",
    "Namazu for OS/2 のページへ"};

// TPM_RETURNCMD makes the call return the chosen item's id, 0 when none is chosen, instead of
// posting WM_COMMAND. TPM_NONOTIFY keeps menu notifications away from the owner.
int TrackPopup(HMENU menu, int x, int y, HWND owner) {
  return static_cast<int>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner, nullptr));
}

// The DLL's own path, cut after its last backslash; n is the length GetModuleFileNameA copied. A
// path without a backslash gives "".
std::string PluginDir() {
  char path[MAX_PATH] = {0};
  DWORD n = GetModuleFileNameA(PluginModule(), path, MAX_PATH);
  std::string p(path, n);
  size_t slash = FindLast(p, "\\");
  return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
}

}  // namespace

// The default pops the real menu; the static pointer lets another function answer in its place.
int (*TfrmAbout::TrackLinkMenu)(HMENU, int, int, HWND) = TrackPopup;

std::string LinkTarget(int tag) {
  switch (tag) {
    case 1: return PluginDir() + "tarvikp.txt";
    case 2: return "http://www.namazu.org/";
    case 3: return "http://www.namazu.org/windows/";
    case 4: return "http://www.namazu.org/os2/";
  }
  // Any tag outside 1 to 4 has no target.
  return std::string();
}

void ShowAboutBox(HWND window) {
  TfrmAbout box(window);
  CenterForm(box, window, false);
  box.ShowModal();
}

TfrmAbout::TfrmAbout(HWND owner) {
  CreateForm(owner, owner, "バージョン情報", 345, 148, WS_POPUP | WS_CAPTION | WS_SYSMENU);
  logo_ = static_cast<HBITMAP>(LoadImageA(PluginModule(), MAKEINTRESOURCEA(IDB_TVP_LOGO), IMAGE_BITMAP, 0, 0, 0));
  Image1 = AddControl("STATIC", "", SS_BITMAP | SS_CENTERIMAGE, 8, 0, 240, 80, -1);
  SendMessageA(Image1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(logo_));
  RECT client;
  GetClientRect(Handle(), &client);
  // The title is centred on the whole form.
  Label1 = AddControl("STATIC", "Tarvik for Namazu AL-Mail Plug-in Version 0.9.2", SS_CENTER | SS_NOPREFIX, 0, 88,
                      client.right, 16, -1);
  // A negative height asks for a character height of 12 pixels rather than a cell height.
  titleFont_ = CreateFontA(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial");
  SendMessageA(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_), FALSE);
  Label2 = AddControl("STATIC", "このプラグインはフリーソフトウェアです。", SS_LEFT, 32, 128, 300, 16, -1);
  btnOK = AddControl("BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 256, 8, 81, 25, IDOK);
  btnHomepage = AddControl("BUTTON", "リンク(&L)...", BS_PUSHBUTTON | WS_TABSTOP, 256, 40, 81, 25, kBtnHomepage);
  mnuLink = CreatePopupMenu();
  for (int i = 0; i < kLinkCount; ++i) AppendMenuA(mnuLink, MF_STRING, kMnuWebPage1 + i, kLinkCaptions[i]);
  SetFocus(btnOK);
}

TfrmAbout::~TfrmAbout() {
  if (mnuLink) DestroyMenu(mnuLink);
  if (logo_) DeleteObject(logo_);
  if (titleFont_) DeleteObject(titleFont_);
}

void TfrmAbout::OnCommand(int id, int code, HWND) {
  if (id == IDOK || id == IDCANCEL) {
    SetModalResult(mrOk);  // OK is the default and the cancel button
  } else if (id == kBtnHomepage && code == BN_CLICKED) {
    btnHomepageClick();
  } else if (id >= kMnuWebPage1 && id < kMnuWebPage1 + kLinkCount) {
    // A menu id maps to its tag: id 203 gives 203 - 201 + 1 = 3, the Namazu for Win32 page.
    mnuWebPageClick(id - kMnuWebPage1 + 1);
  }
}

void TfrmAbout::btnHomepageClick() {
  RECT r;
  GetWindowRect(btnHomepage, &r);  // the button's bottom-left corner on the screen
  int chosen = TrackLinkMenu(mnuLink, r.left, r.bottom, Handle());
  // The menu returns its choice here instead of sending a command, so the same id-to-tag mapping
  // as in OnCommand is repeated.
  if (chosen >= kMnuWebPage1 && chosen < kMnuWebPage1 + kLinkCount) mnuWebPageClick(chosen - kMnuWebPage1 + 1);
}

void TfrmAbout::mnuWebPageClick(int tag) { Ui().OpenWithShell(LinkTarget(tag)); }

// Focus goes back to OK each time the form is shown, so Enter closes it.
void TfrmAbout::CMShowingChanged() { SetFocus(btnOK); }

}  // namespace tvp
