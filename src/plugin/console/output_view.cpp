/*
 * Appends batches of lines to a TextView and underlines and colours the links that FindLinks
 * reports in them. When the text passes kLimitBytes, BytesToDrop trims the front down to about
 * kKeepBytes. A notice line then replaces the trimmed front and gives the running count of dropped
 * lines. A left click without a selection looks up the style under the pointer and opens an
 * underlined span with the shell.
 */
#include "plugin/console/output_view.h"

#include "core/indexing/command_output.h"
#include "plugin/win/ui_seam.h"

namespace tvp {

namespace {
const COLORREF kLinkColour = RGB(0, 0, 255);
}

void OutputView::Create(HWND parent, int id, const RECT& bounds, HFONT font) {
  view_.Create(parent, id, bounds, font);
  view_.SetEventHandler([this](UINT msg, WPARAM, LPARAM lp) { return OnViewEvent(msg, lp); });
}

void OutputView::AppendLines(const std::vector<std::string>& lines) {
  std::string text;
  size_t size = 0;
  // Each line gains "\r\n", two bytes.
  for (const std::string& line : lines) size += line.size() + 2;
  text.reserve(size);
  std::vector<TextStyle> links;
  const int base = static_cast<int>(view_.Text().size());
  for (const std::string& line : lines) {
    for (const auto& [start, length] : FindLinks(line)) {
      TextStyle link;
      // Offsets are into the whole text. With 100 bytes already shown, 20 bytes of earlier lines
      // in this batch and a link at 5 in its line, the link starts at 125.
      link.Start = base + static_cast<int>(text.size() + start);
      link.Length = static_cast<int>(length);
      link.Colour = kLinkColour;
      link.Underline = true;
      links.push_back(link);
    }
    text += line;
    text += "\r\n";
  }
  view_.AppendText(text, links);

  size_t drop = BytesToDrop(view_.Text(), kLimitBytes, kKeepBytes);
  if (drop == 0) return;
  // The notice line of an earlier drop is not a line of the output.
  dropped_ += static_cast<unsigned long long>(view_.LineOf(static_cast<int>(drop))) - (dropped_ > 0 ? 1 : 0);
  view_.ReplaceFront(static_cast<int>(drop), DroppedLinesNotice(dropped_) + "\r\n");
}

void OutputView::MoveCaretToEnd() { view_.SetCaret(static_cast<int>(view_.Text().size())); }

void OutputView::RepaintNow() {
  InvalidateRect(Handle(), nullptr, FALSE);
  UpdateWindow(Handle());
}

void OutputView::ScrollLines(int lines) { view_.ScrollToLine(view_.FirstVisibleLine() + lines); }

// A click on a link (not the end of a drag) opens it with the shell.
bool OutputView::OnViewEvent(UINT msg, LPARAM lp) {
  if (msg != WM_LBUTTONUP || !view_.SelectedText().empty()) return false;
  // The coordinates are cast to short so that points left of or above the view stay negative.
  POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
  const TextStyle* style = view_.StyleAt(view_.CharAt(p));
  if (style && style->Underline)
    Ui().OpenWithShell(view_.Text().substr(static_cast<size_t>(style->Start), static_cast<size_t>(style->Length)));
  return false;
}

}  // namespace tvp
