// The About box: its controls, its logo, the link menu and how it opens.
#include <windows.h>
#include <gtest/gtest.h>

#include <set>

#include "core/common/product.h"
#include "plugin/about/frm_about.h"
#include "plugin/dll/exports.h"
#include "plugin/win/controls.h"
#include "win/dialog_support.h"
#include "win/sample_account.h"

using namespace tvp;
using namespace tvp::test;

namespace {

// The SampleAccount fixture supplies the host window and the ui recorder used below.
class AboutBox : public SampleAccount<> {
 protected:
  // Opens the box the way the host does; `drive` runs inside its modal loop.
  bool Open(const std::function<void(TfrmAbout&)>& drive) {
    // The box is opened through the APCVersionInfo export. If the modal form is not a TfrmAbout,
    // the reference dynamic_cast throws std::bad_cast.
    return WhileModal([&] { APCVersionInfo(host); }, [&](Form& f) { drive(dynamic_cast<TfrmAbout&>(f)); });
  }
};

// Globals, because AnswerMenu replaces the TrackLinkMenu function pointer and so cannot capture
// state.
std::vector<std::string> g_menuItems;
POINT g_menuAt;
// A value of 0 answers as if the menu were dismissed. A value of n picks the nth item: 2 returns
// the ID of the item at position 1.
int g_pick;
// Records each item's text and the point the menu was asked to open at, then answers in place of a
// real menu.
int AnswerMenu(HMENU menu, int x, int y, HWND) {
  g_menuItems.clear();
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[256] = {0};
    GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
    g_menuItems.push_back(text);
  }
  g_menuAt = {x, y};
  return g_pick ? static_cast<int>(GetMenuItemID(menu, g_pick - 1)) : 0;
}

}  // namespace

TEST_F(AboutBox, OpensCentredOverTheHostWithEveryControlInPlace) {
  // With the host at (100,100) and 800 by 600, a box of width w is expected to start at x = 100 +
  // (800 - w) / 2.
  MoveWindow(host, 100, 100, 800, 600, FALSE);
  RECT box = {};
  HWND owner = nullptr;
  std::string title, label1Text;
  RECT label1 = {}, ok = {}, link = {}, image = {}, client = {};
  BITMAP bm = {};
  size_t colours = 0;
  ASSERT_TRUE(Open([&](TfrmAbout& d) {
    box = d.WindowRect();
    owner = GetWindow(d.Handle(), GW_OWNER);
    title = d.Caption();
    GetClientRect(d.Handle(), &client);
    label1 = ControlRect(d.Label1);
    label1Text = WindowText(d.Label1);
    ok = ControlRect(d.btnOK);
    link = ControlRect(d.btnHomepage);
    image = ControlRect(d.Image1);
    // STM_GETIMAGE returns the bitmap handle held by the image control.
    HBITMAP logo = reinterpret_cast<HBITMAP>(SendMessageA(d.Image1, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_TRUE(logo);
    GetObjectA(logo, sizeof bm, &bm);
    // A logo, not a plain box: many colours.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, logo);
    std::set<COLORREF> seen;
    for (int y = 0; y < bm.bmHeight; y += 2)
      for (int x = 0; x < bm.bmWidth; x += 2) seen.insert(GetPixel(dc, x, y));
    // The previous bitmap is put back before the DC is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    colours = seen.size();
    d.SetModalResult(mrOk);
  }));
  int w = box.right - box.left, h = box.bottom - box.top;
  EXPECT_EQ(box.left, 100 + (800 - w) / 2);
  EXPECT_EQ(box.top, 100 + (600 - h) / 2);
  EXPECT_EQ(owner, host);
  EXPECT_EQ(title, "バージョン情報");
  EXPECT_EQ(client.right, 345);
  EXPECT_EQ(client.bottom, 148);
  EXPECT_EQ(label1.left, 0);
  EXPECT_EQ(label1.right, client.right);  // centred on the whole form
  EXPECT_EQ(label1.top, 88);
  EXPECT_EQ(label1Text, std::string("Tarvik for Namazu AL-Mail Plug-in Version ") + kVersion);
  EXPECT_EQ((std::vector<LONG>{ok.left, ok.top, ok.right - ok.left, ok.bottom - ok.top}),
            (std::vector<LONG>{256, 8, 81, 25}));
  EXPECT_EQ((std::vector<LONG>{link.left, link.top}), (std::vector<LONG>{256, 40}));
  EXPECT_EQ((std::vector<LONG>{image.left, image.top}), (std::vector<LONG>{8, 0}));
  EXPECT_EQ(bm.bmWidth, 240);
  EXPECT_EQ(bm.bmHeight, 80);
  EXPECT_GT(colours, 20u);
}

TEST_F(AboutBox, LinkMenuOpensBelowTheButtonAndEachItemItsTarget) {
  // Saved here and put back after the loop, so later tests see the box's own menu routine.
  auto saved = TfrmAbout::TrackLinkMenu;
  TfrmAbout::TrackLinkMenu = AnswerMenu;
  RECT button = {};
  // Five openings: dismissed, then each of the four items in turn. The menu texts and position are
  // overwritten each time, so the checks see the last opening.
  for (g_pick = 0; g_pick <= 4; ++g_pick) {
    ASSERT_TRUE(Open([&](TfrmAbout& d) {
      GetWindowRect(d.btnHomepage, &button);
      SetFocus(d.btnOK);
      // Bit 29 of lParam is the context code that marks Alt as held.
      PostMessageA(d.btnOK, WM_SYSCHAR, 'l', 0x20000000);  // Alt+L, the button's mnemonic
      // Lets the posted keystroke be handled, which runs the menu through AnswerMenu.
      PumpDialog(d);
      d.SetModalResult(mrOk);
    }));
  }
  TfrmAbout::TrackLinkMenu = saved;
  EXPECT_EQ(g_menuItems, (std::vector<std::string>{"Tarvik for Namazu AL-Mail Plug-in のページへ", "Namazu のページへ",
                                                   "Namazu for Win32 のページへ", "Namazu for OS/2 のページへ"}));
  EXPECT_EQ(g_menuAt.x, button.left);
  EXPECT_EQ(g_menuAt.y, button.bottom);
  // Item 0 (menu dismissed) opens nothing; then one target per item.
  ASSERT_EQ(ui.opened.size(), 4u);
  EXPECT_EQ(ui.opened[0], ProgramDir() + "tarvikp.txt");  // the user guide beside the plug-in's module
  EXPECT_EQ(ui.opened[1], "http://www.namazu.org/");
  EXPECT_EQ(ui.opened[2], "http://www.namazu.org/windows/");
  EXPECT_EQ(ui.opened[3], "http://www.namazu.org/os2/");
}

TEST_F(AboutBox, EscapeAndEnterCloseItWithOK) {
  for (UINT key : {VK_ESCAPE, VK_RETURN}) {
    int result = 0;
    ASSERT_TRUE(WhileModal([&] {
      // The box lives inside the first callable, so it is destroyed before WhileModal returns.
      TfrmAbout box(host);
      result = box.ShowModal();
    }, [&](Form& f) { PressKey(f, dynamic_cast<TfrmAbout&>(f).btnOK, key); })) << key;
    EXPECT_EQ(result, mrOk) << key;
  }
}
