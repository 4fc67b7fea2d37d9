/*
 * Implements a read-only text window for byte text that holds double-byte characters, with styled
 * ranges, a selection, a caret and scrolling. `text_` holds the bytes, and `starts_` holds the
 * offset of each line, always beginning with 0. `styles_` holds non-overlapping ranges sorted by
 * Start, which every binary search here relies on. Offsets such as `caret_` and `anchor_` are
 * bytes, `top_` is a line index, and `left_` is in pixels. `widest_` grows as lines are measured.
 * WndProc routes messages to OnMessage, which turns input, scrolling and painting into calls on
 * these helpers.
 */
#include "plugin/win/text_view.h"

#include <algorithm>
#include <cstring>

#include "core/common/sjis.h"
#include "plugin/win/guard.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {

constexpr char kClassName[] = "TvpTextView";
constexpr int kMargin = 2;       // pixels left of the text
constexpr int kWheelLines = 3;   // lines per notch of the mouse wheel
constexpr int kTabColumns = 8;   // tab stops, in average characters

// A device context of the view with a font selected, released at the end.
class ViewDc {
 public:
  // dc_ is declared before font_, so the font is selected after the DC is obtained and deselected
  // before it is released.
  ViewDc(HWND hwnd, HFONT font) : dc_(hwnd), font_(dc_.Get(), font) {}
  operator HDC() const { return dc_.Get(); }

 private:
  WindowDc dc_;
  SelectedObject font_;
};

// Returns 0 for an empty or negative count without measuring.
int Width(HDC dc, const char* s, int n) {
  SIZE size = {};
  if (n > 0) GetTextExtentPoint32A(dc, s, n, &size);
  return size.cx;
}

// Lays out `n` bytes of a line from `x` (pixels from the line's start): the
// text between tabs by its width, a tab up to the next multiple of `tab`
// (a font has no glyph for it). Gives each piece of text with its x to
// `piece`; returns the x after the bytes.
template <typename Piece>
int Lay(HDC dc, int tab, int x, const char* s, int n, Piece piece) {
  // Example: with tab 64, x 10 and "ab\tc" where "ab" is 14 pixels wide, "ab" is placed at 10, the
  // tab moves x from 24 to 64, and "c" is placed at 64. A tab at exactly 64 jumps on to 128.
  for (int i = 0; i < n;) {
    const void* found = memchr(s + i, '\t', static_cast<size_t>(n - i));
    const int end = found ? static_cast<int>(static_cast<const char*>(found) - s) : n;
    if (end > i) piece(x, s + i, end - i);
    x += Width(dc, s + i, end - i);
    if (end < n) x = (x / tab + 1) * tab;
    // Skips the tab itself; when no tab was found, end is n and the loop ends.
    i = end + 1;
  }
  return x;
}

int Advance(HDC dc, int tab, int x, const char* s, int n) {
  return Lay(dc, tab, x, s, n, [](int, const char*, int) {});
}

}  // namespace

// CR, LF and CRLF each count as one break, so "a\r\nb\n" gives {0,3,5}. A trailing break yields an
// empty last line.
std::vector<int> LineStarts(const std::string& text) {
  std::vector<int> starts = {0};
  const int n = static_cast<int>(text.size());
  for (int i = 0; i < n; ++i) {
    if (text[i] == '\r') {
      if (i + 1 < n && text[i + 1] == '\n') ++i;
      starts.push_back(i + 1);
    } else if (text[i] == '\n') {
      starts.push_back(i + 1);
    }
  }
  return starts;
}

TextView::~TextView() {
  if (hwnd_) {
    // Clearing the pointer first sends the messages raised during destruction to DefWindowProc
    // instead of this object.
    SetWindowLongPtrA(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void TextView::Create(HWND parent, int id, const RECT& bounds, HFONT font) {
  // The class belongs to the module of the parent's window (the plug-in's
  // forms); a class left registered by an earlier load of the plug-in, whose
  // procedure is gone, is registered again.
  auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
  WNDCLASSA wc = {};
  if (!GetClassInfoA(instance, kClassName, &wc) || wc.lpfnWndProc != WndProc) {
    UnregisterClassA(kClassName, instance);
    wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);
  }
  font_ = font;
  LOGFONTA lf = {};
  GetObjectA(font, sizeof lf, &lf);
  // Index 0 is bold, 1 is underlined and 2 is both; FontOf relies on the same order.
  for (int i = 0; i < 3; ++i) {
    LOGFONTA styled = lf;
    if (i != 1) styled.lfWeight = FW_BOLD;
    if (i != 0) styled.lfUnderline = TRUE;
    styledFonts_[i].Reset(CreateFontIndirectA(&styled));
  }
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL;
  // `this` is the creation parameter; WndProc stores it at WM_NCCREATE, so hwnd_ is set before
  // CreateWindowExA returns.
  hwnd_ = CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "", style, bounds.left, bounds.top, bounds.right - bounds.left,
                          bounds.bottom - bounds.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          instance, this);
  ViewDc dc(hwnd_, font_);
  TEXTMETRICA tm = {};
  GetTextMetricsA(dc, &tm);
  // The height and tab width are kept at 1 or more because the scroll and hit-test code divides by
  // them.
  lineHeight_ = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
  tabWidth_ = std::max(1, kTabColumns * static_cast<int>(tm.tmAveCharWidth));
  UpdateScrollBars();
}

LRESULT CALLBACK TextView::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<TextView*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* view = reinterpret_cast<TextView*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Messages before WM_NCCREATE and after WM_NCDESTROY have no object attached.
  if (!view) return DefWindowProcA(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) {
    view->hwnd_ = nullptr;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  LRESULT result = 0;
  bool ran = false;
  Guarded(GetParent(hwnd), [&] {
    result = view->OnMessage(msg, wp, lp);
    ran = true;
  });
  // If an exception escaped, an error box has already been shown, and 0 is returned.
  return ran ? result : 0;
}

LRESULT TextView::OnMessage(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
      // The handler may consume these input messages by returning true. A double click reaches
      // only the handler, because the second switch leaves it to DefWindowProcA.
      if (handler_ && handler_(msg, wp, lp)) return 0;
      break;
    default:
      break;
  }
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd_, &ps);
      Paint(dc, ps.rcPaint);
      EndPaint(hwnd_, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // painting fills every pixel
    case WM_SIZE:
      UpdateScrollBars();
      // Scrolling to the current position re-clamps top_ and left_ against the new size.
      ScrollTo(top_, left_);
      if (scrolled_) scrolled_();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_GETTEXT: {
      // wp counts the terminator, so wp 5 copies at most 4 bytes, cut back to a character
      // boundary.
      if (wp == 0 || !lp) return 0;
      size_t n = std::min(text_.size(), static_cast<size_t>(wp) - 1);
      if (n < text_.size()) n = static_cast<size_t>(Snap(static_cast<int>(n)));  // never half a character
      memcpy(reinterpret_cast<char*>(lp), text_.data(), n);
      reinterpret_cast<char*>(lp)[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_SETFOCUS:
      focused_ = true;
      // The caret exists only while the view has focus, so it is created here and destroyed on
      // WM_KILLFOCUS.
      CreateCaret(hwnd_, nullptr, 1, lineHeight_);
      UpdateCaret();
      ShowCaret(hwnd_);
      return 0;
    case WM_KILLFOCUS:
      focused_ = false;
      DestroyCaret();
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL: {
      int bar = msg == WM_VSCROLL ? SB_VERT : SB_HORZ;
      SCROLLINFO si = {sizeof si, SIF_ALL};
      GetScrollInfo(hwnd_, bar, &si);
      // The vertical bar counts lines and the horizontal bar counts pixels. A page up or down
      // keeps one line of overlap.
      int step = msg == WM_VSCROLL ? 1 : lineHeight_;
      int page = msg == WM_VSCROLL ? std::max(1, VisibleLines() - 1) : static_cast<int>(si.nPage);
      int pos = si.nPos;
      switch (LOWORD(wp)) {
        case SB_LINEUP: pos -= step; break;
        case SB_LINEDOWN: pos += step; break;
        case SB_PAGEUP: pos -= page; break;
        case SB_PAGEDOWN: pos += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = si.nTrackPos; break;
        case SB_TOP: pos = 0; break;
        case SB_BOTTOM: pos = si.nMax; break;
        // Any other code, such as SB_ENDSCROLL, leaves the position unchanged.
        default: return 0;
      }
      if (msg == WM_VSCROLL)
        ScrollTo(pos, left_);
      else
        ScrollTo(top_, pos);
      return 0;
    }
    case WM_MOUSEWHEEL:
      // One notch of +120 scrolls three lines up; ScrollTo clamps the result.
      ScrollTo(top_ - GET_WHEEL_DELTA_WPARAM(wp) * kWheelLines / WHEEL_DELTA, left_);
      return 0;
    case WM_KEYDOWN:
      OnKey(wp);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      OnMouse(msg, wp, lp);
      return 0;
    default:
      return DefWindowProcA(hwnd_, msg, wp, lp);
  }
}

// ---- text and positions ----

void TextView::SetText(std::string text, std::vector<TextStyle> styles) {
  // Replacing the text resets every position and the measured width.
  text_ = std::move(text);
  styles_ = std::move(styles);
  starts_ = LineStarts(text_);
  top_ = left_ = widest_ = 0;
  caret_ = anchor_ = 0;
  UpdateScrollBars();
  UpdateCaret();
  InvalidateRect(hwnd_, nullptr, FALSE);
  if (scrolled_) scrolled_();
}

void TextView::AppendText(const std::string& more, const std::vector<TextStyle>& styles) {
  if (more.empty()) return;
  const int oldSize = static_cast<int>(text_.size());
  const int oldLines = LineCount();
  // A CR that ended the old text and an LF that begins the new one are one line break.
  int from = oldSize;
  // Example: old "a\r" with starts {0,2} plus "\nb" gives starts {0,3}, and the scan begins after
  // the LF.
  if (oldSize > 0 && text_.back() == '\r' && more[0] == '\n') starts_.back() = from = oldSize + 1;
  text_ += more;
  for (int i = from, n = static_cast<int>(text_.size()); i < n; ++i) {
    if (text_[i] == '\r') {
      if (i + 1 < n && text_[i + 1] == '\n') ++i;
      starts_.push_back(i + 1);
    } else if (text_[i] == '\n') {
      starts_.push_back(i + 1);
    }
  }
  // The styles remain sorted only if the appended ones start after the existing ones.
  styles_.insert(styles_.end(), styles.begin(), styles.end());
  UpdateScrollBars();
  // Repaint only when the new lines (or the old last one) can be seen.
  if (hwnd_ && oldLines - 1 < top_ + VisibleLines() + 1) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::ReplaceFront(int bytes, const std::string& with) {
  bytes = std::clamp(bytes, 0, static_cast<int>(text_.size()));
  const int delta = static_cast<int>(with.size()) - bytes;
  // The line holding `bytes`; when `bytes` is a line start, this is the number of whole lines
  // removed. Example: "a\nb\nc" with starts {0,2,4}, bytes 2 and `with` "xy\n" give starts
  // {0,3,5}.
  const int droppedLines = LineOf(bytes);
  text_.replace(0, static_cast<size_t>(bytes), with);
  std::vector<int> starts = LineStarts(with);
  starts.pop_back();  // `with` ends in a line break: its last "line" is the first one kept
  const int addedLines = static_cast<int>(starts.size());
  starts.reserve(starts.size() + starts_.size() - static_cast<size_t>(droppedLines));
  for (size_t k = static_cast<size_t>(droppedLines); k < starts_.size(); ++k) starts.push_back(starts_[k] + delta);
  starts_ = std::move(starts);
  std::vector<TextStyle> styles;
  // Styles that begin in the replaced part are dropped; the others shift by delta.
  for (const TextStyle& st : styles_)
    if (st.Start >= bytes) {
      styles.push_back(st);
      styles.back().Start += delta;
    }
  styles_ = std::move(styles);
  // A position inside the replaced part moves to 0.
  auto move = [&](int pos) { return pos >= bytes ? pos + delta : 0; };
  caret_ = move(caret_);
  anchor_ = move(anchor_);
  // top_ keeps the same kept line at the top.
  top_ = std::max(0, top_ - droppedLines + addedLines);
  UpdateScrollBars();
  UpdateCaret();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::InsertText(int pos, const std::string& more) {
  pos = Snap(pos);
  const int n = static_cast<int>(more.size());
  text_.insert(static_cast<size_t>(pos), more);
  const int line = LineOf(pos);
  // Only later line starts shift; the inserted bytes add no starts.
  for (size_t k = static_cast<size_t>(line) + 1; k < starts_.size(); ++k) starts_[k] += n;
  for (TextStyle& st : styles_) {
    // A style starting at pos moves after the insertion, while one spanning pos grows to include
    // it.
    if (st.Start >= pos) st.Start += n;
    else if (st.Start + st.Length > pos) st.Length += n;
  }
  if (caret_ >= pos) caret_ += n;
  if (anchor_ >= pos) anchor_ += n;
  UpdateCaret();
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void TextView::SetStyle(const TextStyle& style) {
  auto overlaps = [&](const TextStyle& st) {
    return st.Start < style.Start + style.Length && style.Start < st.Start + st.Length;
  };
  // Every style the new one overlaps is removed whole. Example: the range [8,14) removes both
  // [5,10) and [12,20).
  styles_.erase(std::remove_if(styles_.begin(), styles_.end(), overlaps), styles_.end());
  auto at = std::upper_bound(styles_.begin(), styles_.end(), style.Start,
                             [](int p, const TextStyle& st) { return p < st.Start; });
  styles_.insert(at, style);
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

const TextStyle* TextView::StyleAt(int pos) const {
  auto after = std::upper_bound(styles_.begin(), styles_.end(), pos,
                                [](int p, const TextStyle& s) { return p < s.Start; });
  // Only the last style starting at or before pos can contain it, because the styles do not
  // overlap.
  if (after == styles_.begin()) return nullptr;
  const TextStyle& s = *(after - 1);
  return pos < s.Start + s.Length ? &s : nullptr;
}

int TextView::LineOf(int pos) const {
  // A position at a line start belongs to that line, and the text's end belongs to the last line.
  return static_cast<int>(std::upper_bound(starts_.begin(), starts_.end(), pos) - starts_.begin()) - 1;
}

int TextView::LineEnd(int line) const {
  if (line + 1 >= LineCount()) return static_cast<int>(text_.size());
  int end = starts_[line + 1];
  if (text_[end - 1] == '\n') --end;
  // The start check stops an empty line from reading the previous line's break.
  if (end > starts_[line] && text_[end - 1] == '\r') --end;
  return end;
}

// Walks forward from the line start, since a lead byte cannot be recognised backwards. Example:
// "a" followed by a two-byte character at offsets 1 and 2 maps pos 2 to 1. A position inside a
// line break maps to the line end.
int TextView::Snap(int pos) const {
  pos = std::clamp(pos, 0, static_cast<int>(text_.size()));
  int line = LineOf(pos);
  int end = LineEnd(line);
  if (pos >= end) return end;
  int i = starts_[line];
  for (;;) {
    int next = NextChar(i);
    if (next > pos) return i;
    i = next;
  }
}

int TextView::NextChar(int pos) const {
  if (pos >= static_cast<int>(text_.size())) return static_cast<int>(text_.size());
  int line = LineOf(pos);
  int end = LineEnd(line);
  // From a line end, the next character is the start of the next line, stepping over the whole
  // break.
  if (pos >= end) return line + 1 < LineCount() ? starts_[line + 1] : end;
  return std::min(end, pos + static_cast<int>(CharLen(text_, pos)));
}

int TextView::PreviousChar(int pos) const {
  if (pos <= 0) return 0;
  int line = LineOf(pos);
  // Stepping back from a line start lands on the previous line's end, before its break.
  if (pos == starts_[line]) return LineEnd(line - 1);
  return Snap(pos - 1);
}

// Splits a line into runs that lie wholly inside one style or outside all styles. Example: line
// [10,30) with styles [5,15) and [20,25) gives [10,15) styled, [15,20) plain, [20,25) styled and
// [25,30) plain.
std::vector<TextView::Run> TextView::Runs(int line) const {
  std::vector<Run> runs;
  int pos = starts_[line];
  int end = LineEnd(line);
  auto s = std::upper_bound(styles_.begin(), styles_.end(), pos,
                            [](int p, const TextStyle& st) { return p < st.Start; });
  // A style starting before the line may still cover its start.
  if (s != styles_.begin()) --s;
  while (pos < end) {
    while (s != styles_.end() && s->Start + s->Length <= pos) ++s;
    if (s != styles_.end() && s->Start <= pos) {
      int stop = std::min(end, s->Start + s->Length);
      runs.push_back({pos, stop, &*s});
      pos = stop;
    } else {
      int stop = s != styles_.end() ? std::min(end, s->Start) : end;
      runs.push_back({pos, stop, nullptr});
      pos = stop;
    }
  }
  return runs;
}

HFONT TextView::FontOf(const TextStyle* style) const {
  if (!style || (!style->Bold && !style->Underline)) return font_;
  return styledFonts_[style->Bold && style->Underline ? 2 : style->Underline ? 1 : 0].Get();
}

int TextView::XOf(HDC dc, int line, int pos) const {
  int x = 0;
  // Sums each run's width in its own font, measuring tabs from the line start; font_ is selected
  // again at the end.
  for (const Run& run : Runs(line)) {
    if (run.Start >= pos) break;
    SelectObject(dc, FontOf(run.Style));
    x = Advance(dc, tabWidth_, x, text_.data() + run.Start, std::min(pos, run.End) - run.Start);
  }
  SelectObject(dc, font_);
  return x;
}

int TextView::PosAtX(HDC dc, int line, int x) const {
  // A point beyond the text gives the line end.
  int result = LineEnd(line);
  int left = 0;
  bool found = false;
  for (const Run& run : Runs(line)) {
    SelectObject(dc, FontOf(run.Style));
    for (int start = run.Start; start < run.End && !found;) {
      if (text_[start] == '\t') {
        left = (left / tabWidth_ + 1) * tabWidth_;
        found = x < left;
        // A point before the end of a tab's span hits the tab byte.
        if (found) result = start;
        ++start;
        continue;
      }
      const void* tab = memchr(text_.data() + start, '\t', static_cast<size_t>(run.End - start));
      const int end = tab ? static_cast<int>(static_cast<const char*>(tab) - text_.data()) : run.End;
      const int n = end - start;
      std::vector<INT> extents(static_cast<size_t>(n));
      SIZE size = {};
      GetTextExtentExPointA(dc, text_.data() + start, n, 0, nullptr, extents.data(), &size);
      found = x < left + size.cx;
      // The character whose cell holds x: extents[i] is the width up to
      // and including byte i (both bytes of a double-byte character).
      for (int i = start; found && i < end; i = NextChar(i)) {
        // The index of the character's last byte relative to `start`, into the cumulative extents.
        int last = std::min(end, NextChar(i)) - 1 - start;
        if (x < left + extents[static_cast<size_t>(last)]) {
          result = i;
          break;
        }
      }
      left += size.cx;
      start = end;
    }
    if (found) break;
  }
  SelectObject(dc, font_);
  return result;
}

int TextView::CharAt(POINT client) const {
  // A negative y, such as while dragging above the view, counts as the line above top_; the clamp
  // keeps the line in range.
  int line = std::clamp(top_ + (client.y >= 0 ? static_cast<int>(client.y) / lineHeight_ : -1), 0, LineCount() - 1);
  ViewDc dc(hwnd_, font_);
  // (Snapped again in case a style range cuts a double-byte character.)
  return Snap(PosAtX(dc, line, client.x + left_ - kMargin));
}

POINT TextView::PointAt(int pos) const {
  pos = Snap(pos);
  int line = LineOf(pos);
  ViewDc dc(hwnd_, font_);
  return {XOf(dc, line, pos) - left_ + kMargin, (line - top_) * lineHeight_};
}

// ---- caret and selection ----

void TextView::SetCaret(int pos) { Select(pos, pos); }

void TextView::Select(int anchor, int caret) {
  int oldFrom = std::min(anchor_, caret_), oldTo = std::max(anchor_, caret_);
  anchor_ = Snap(anchor);
  caret_ = Snap(caret);
  // The view is repainted only when the old or the new selection is non-empty; a plain caret move
  // just repositions the caret.
  if (oldFrom != oldTo || anchor_ != caret_) InvalidateRect(hwnd_, nullptr, FALSE);
  UpdateCaret();
}

std::string TextView::SelectedText() const {
  int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  return text_.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

void TextView::MoveCaret(int pos, bool extend) {
  Select(extend ? anchor_ : pos, pos);
  ScrollCaretIntoView();
}

void TextView::ScrollCaretIntoView() {
  int line = LineOf(caret_);
  int top = top_;
  if (line < top) top = line;
  int visible = std::max(1, VisibleLines());
  if (line >= top + visible) top = line - visible + 1;
  RECT client;
  GetClientRect(hwnd_, &client);
  int left = left_;
  ViewDc dc(hwnd_, font_);
  int x = XOf(dc, line, caret_);
  int width = client.right - 2 * kMargin;
  // Example: width 400 and x 1000 with left 0 give left 700, placing the caret three quarters of
  // the way across. A caret left of the view lands a quarter of the way in.
  if (x < left) left = std::max(0, x - width / 4);
  if (x >= left + width) left = x - width * 3 / 4;
  // Widening widest_ lets ScrollTo's clamp reach the new left.
  widest_ = std::max(widest_, x + kMargin);
  if (left != left_) UpdateScrollBars();
  ScrollTo(top, left);
}

void TextView::UpdateCaret() {
  if (!focused_ || !hwnd_) return;
  POINT p = PointAt(caret_);
  SetCaretPos(p.x, p.y);
}

// ---- scrolling ----

std::pair<int, int> TextView::VisibleRange() const {
  // Includes one line past the visible ones, which may be partly visible.
  int last = std::min(LineCount() - 1, top_ + std::max(1, VisibleLines()));
  return {starts_[top_], LineEnd(last)};
}

int TextView::VisibleLines() const {
  RECT client;
  GetClientRect(hwnd_, &client);
  // Counts whole lines only, by integer division.
  return client.bottom / lineHeight_;
}

void TextView::UpdateScrollBars() {
  if (!hwnd_) return;
  RECT client;
  GetClientRect(hwnd_, &client);
  SetScrollBar(SB_VERT, LineCount() - 1, std::max(1, VisibleLines()), top_);
  SetScrollBar(SB_HORZ, widest_ + kMargin, std::max(1, static_cast<int>(client.right)), left_);
}

// A bar that changed is drawn with the next paint, not at once: drawing a
// scroll bar costs milliseconds under Wine, and appending and scrolling
// change the bar twice in a row.
void TextView::SetScrollBar(int bar, int max, int page, int pos) {
  SCROLLINFO si = {sizeof si, SIF_ALL};
  if (GetScrollInfo(hwnd_, bar, &si) && si.nMin == 0 && si.nMax == max && si.nPage == static_cast<UINT>(page) &&
      si.nPos == pos)
    return;
  si = {sizeof si, SIF_ALL | SIF_DISABLENOSCROLL};
  si.nMax = max;
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  SetScrollInfo(hwnd_, bar, &si, FALSE);
  // The bar's strip of the frame, in client coordinates (clipped to the window).
  RECT client;
  GetClientRect(hwnd_, &client);
  const LONG edge = 0x4000;
  RECT strip = bar == SB_VERT ? RECT{client.right, -edge, edge, edge} : RECT{-edge, client.bottom, edge, edge};
  RedrawWindow(hwnd_, &strip, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

void TextView::ScrollTo(int top, int left) {
  RECT client;
  GetClientRect(hwnd_, &client);
  // Example: with 100 lines and 20 visible, top stays in 0..80, so the last line can sit at the
  // bottom.
  top = std::clamp(top, 0, std::max(0, LineCount() - std::max(1, VisibleLines())));
  left = std::clamp(left, 0, std::max(0, widest_ + kMargin - static_cast<int>(client.right)));
  if (top == top_ && left == left_) return;
  // A larger top gives a negative dy, which moves the contents up.
  int dy = (top_ - top) * lineHeight_, dx = left_ - left;
  top_ = top;
  left_ = left;
  ScrollWindowEx(hwnd_, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  UpdateScrollBars();
  UpdateCaret();
  // Listeners are told only about vertical moves.
  if (scrolled_ && dy != 0) scrolled_();
}

// ---- painting ----

void TextView::Paint(HDC dc, const RECT& dirty) {
  HBRUSH background = GetSysColorBrush(COLOR_WINDOW);
  FillRect(dc, &dirty, background);
  SelectedObject viewFont(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
  const int from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  int first = top_ + static_cast<int>(dirty.top) / lineHeight_;
  // bottom - 1 includes a line only partly inside the dirty rectangle.
  int last = std::min(LineCount() - 1, top_ + static_cast<int>(dirty.bottom - 1) / lineHeight_);
  int widest = widest_;
  for (int line = first; line <= last; ++line) {
    int y = (line - top_) * lineHeight_;
    const int origin = kMargin - left_;
    int x = origin;
    for (const Run& run : Runs(line)) {
      HFONT font = FontOf(run.Style);
      SelectObject(dc, font);
      // The run cut where the selection begins and ends.
      int cuts[4] = {run.Start, std::clamp(from, run.Start, run.End), std::clamp(to, run.Start, run.End), run.End};
      for (int k = 0; k < 3; ++k) {
        int n = cuts[k + 1] - cuts[k];
        if (n <= 0) continue;
        const char* s = text_.data() + cuts[k];
        // Widths are measured from the line's origin so that tab stops line up across runs.
        int w = Advance(dc, tabWidth_, x - origin, s, n) - (x - origin);
        bool selected = k == 1;
        // Pieces outside the dirty rectangle are not drawn, but x still advances past them.
        if (x + w > dirty.left && x < dirty.right) {
          if (selected) {
            RECT cell = {x, y, x + w, y + lineHeight_};
            FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
          } else {
            COLORREF colour = run.Style ? run.Style->Colour : kDefaultTextColour;
            SetTextColor(dc, colour == kDefaultTextColour ? windowText : colour);
            if (run.Style && run.Style->Background != CLR_INVALID) {
              RECT cell = {x, y, x + w, y + lineHeight_};
              SetBkColor(dc, run.Style->Background);
              // ETO_OPAQUE with no text fills the cell with the background colour.
              ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
            }
          }
          Lay(dc, tabWidth_, x - origin, s, n, [&](int at, const char* piece, int length) {
            ExtTextOutA(dc, origin + at, y, 0, nullptr, piece, static_cast<UINT>(length), nullptr);
          });
        }
        x += w;
      }
    }
    // A selected line break shows as a blank cell.
    int end = LineEnd(line);
    if (line + 1 < LineCount() && end >= from && end < to) {
      RECT cell = {x, y, x + lineHeight_ / 2, y + lineHeight_};
      FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    // Widths are in content pixels, so painting wider lines widens the horizontal range; widest_
    // never shrinks here.
    widest = std::max(widest, x + left_);
  }
  if (widest != widest_) {
    widest_ = widest;
    UpdateScrollBars();
  }
}

// ---- keyboard and mouse ----

void TextView::OnKey(WPARAM key) {
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool control = GetKeyState(VK_CONTROL) < 0;
  int line = LineOf(caret_);
  auto toLine = [&](int target) {
    target = std::clamp(target, 0, LineCount() - 1);
    ViewDc dc(hwnd_, font_);
    // Keeps the caret's pixel column when it moves to another line.
    return PosAtX(dc, target, XOf(dc, line, caret_));
  };
  int page = std::max(1, VisibleLines() - 1);
  switch (key) {
    case VK_LEFT: MoveCaret(PreviousChar(caret_), shift); break;
    case VK_RIGHT: MoveCaret(NextChar(caret_), shift); break;
    case VK_UP: MoveCaret(toLine(line - 1), shift); break;
    case VK_DOWN: MoveCaret(toLine(line + 1), shift); break;
    case VK_PRIOR:
      // The page keys scroll first and then move the caret by the same number of lines.
      ScrollTo(top_ - page, left_);
      MoveCaret(toLine(line - page), shift);
      break;
    case VK_NEXT:
      ScrollTo(top_ + page, left_);
      MoveCaret(toLine(line + page), shift);
      break;
    case VK_HOME: MoveCaret(control ? 0 : starts_[line], shift); break;
    case VK_END: MoveCaret(control ? static_cast<int>(text_.size()) : LineEnd(line), shift); break;
    case 'C':
      if (control && anchor_ != caret_) Ui().SetClipboardText(hwnd_, SelectedText());
      break;
    case 'A':
      if (control) Select(0, static_cast<int>(text_.size()));
      break;
    default:
      break;
  }
}

void TextView::OnMouse(UINT msg, WPARAM wp, LPARAM lp) {
  // The signed casts keep positions left of or above the window negative while the mouse is
  // captured.
  POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  switch (msg) {
    case WM_LBUTTONDOWN:
      SetFocus(hwnd_);
      // The capture lets a drag that leaves the window keep extending the selection.
      SetCapture(hwnd_);
      MoveCaret(CharAt(p), (wp & MK_SHIFT) != 0);
      break;
    case WM_MOUSEMOVE:
      if (GetCapture() == hwnd_ && (wp & MK_LBUTTON)) MoveCaret(CharAt(p), true);
      break;
    case WM_LBUTTONUP:
      if (GetCapture() == hwnd_) ReleaseCapture();
      break;
    default:
      break;
  }
}

}  // namespace tvp
