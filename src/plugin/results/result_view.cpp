/*
 * Turns a rendered search result into the text view's content. The text goes in unchanged; with
 * colour on, each style range of the result becomes a TextStyle chosen by its kind. colour_
 * remembers the choice made at the last Show, so MarkVanished restyles a newly vanished hit only
 * when the view is coloured. The paging functions work on any TextView: they scroll with the
 * view's own scroll messages, then put the caret on the first visible line.
 */
#include "plugin/results/result_view.h"

#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

constexpr COLORREF kTitleColour = RGB(0, 0, 255);
constexpr COLORREF kPathColour = RGB(0, 128, 128);
constexpr COLORREF kVanishedColour = RGB(128, 128, 128);

// Only the colour, bold and underline fields are set by kind; start and length are copied straight
// from the range.
TextStyle ViewStyle(const TStyleRange& range) {
  TextStyle style;
  style.Start = range.Start;
  style.Length = range.Length;
  switch (range.Kind) {
    case TStyleKind::Title:
      style.Colour = kTitleColour;
      style.Bold = style.Underline = true;
      break;
    case TStyleKind::Path: style.Colour = kPathColour; break;
    case TStyleKind::Vanished:
      style.Colour = kVanishedColour;
      style.Bold = true;
      break;
    case TStyleKind::VanishedPath: style.Colour = kVanishedColour; break;
  }
  return style;
}

// With colour off the list stays empty, so SetText applies no styling at all.
std::vector<TextStyle> ViewStyles(const TRenderedResult& result, bool colour) {
  std::vector<TextStyle> styles;
  if (colour) {
    styles.reserve(result.Styles.size());
    for (const TStyleRange& range : result.Styles) styles.push_back(ViewStyle(range));
  }
  return styles;
}

}  // namespace

void ResultView::Create(HWND parent, int id, const RECT& bounds, HFONT font) {
  view_.Create(parent, id, bounds, font);
}

void ResultView::Show(const TRenderedResult& result, bool colour) {
  colour_ = colour;
  view_.SetText(result.Text, ViewStyles(result, colour));
}

void ResultView::ShowTakingText(TRenderedResult& result, bool colour) {
  colour_ = colour;
  view_.SetText(std::move(result.Text), ViewStyles(result, colour));
  // A moved-from string is valid but unspecified, so it is cleared to keep the promise that
  // result.Text ends empty.
  result.Text.clear();
}

void ResultView::SetText(const std::string& text) { view_.SetText(text); }

// tvp::MarkVanished gives the offset where the mark goes, or a negative value when there is
// nothing to mark. Hit ranges have inclusive ends, so a title at 10..19 has length 10.
void ResultView::MarkVanished(TRenderedResult& result, int i) {
  int at = tvp::MarkVanished(result, i);
  if (at < 0) return;
  view_.InsertText(at, kVanishedMark);
  const TClickableInfo& hit = result.Hits[i];
  if (!colour_) return;
  view_.SetStyle(ViewStyle({hit.TitleStart, hit.TitleEnd - hit.TitleStart + 1, TStyleKind::Vanished}));
  if (!hit.Path.empty()) view_.SetStyle(ViewStyle({hit.PathStart, hit.PathEnd - hit.PathStart + 1, TStyleKind::VanishedPath}));
}

void PageDown(TextView& view) {
  RECT client;
  GetClientRect(view.Handle(), &client);
  int bottom = view.CharAt({client.right, client.bottom});
  // bottom is the character at the client area's lower right corner. For a 500-byte text, a bottom
  // of 499 means the end is already in view, so there is nothing further to page to.
  if (bottom >= static_cast<int>(view.Text().size()) - 1) {
    Ui().Beep();
    return;
  }
  SendMessageA(view.Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
  view.SetCaret(view.LineStart(view.FirstVisibleLine()));
}

void PageUp(TextView& view) {
  if (view.Caret() == 0) {
    Ui().Beep();
    return;
  }
  SendMessageA(view.Handle(), WM_VSCROLL, SB_PAGEUP, 0);
  view.SetCaret(view.LineStart(view.FirstVisibleLine()));
}

// Backspace, CR, LF and Esc are swallowed (true) so the read-only view does nothing with them.
bool PagingKeyPress(TextView& view, char key) {
  switch (key) {
    case ' ':
      if (Ui().ShiftHeld()) PageUp(view);
      else PageDown(view);
      return true;
    case '\b': case '\r': case '\n': case 0x1B:
      return true;
    default:
      return false;
  }
}

}  // namespace tvp
