// The output window: a modeless window that shows what console commands
// print while they run, with a button that stops the one running. It
// refuses to close while a command is being captured; closed, it hides,
// and its owner's slot lets it go.
#pragma once

#include <memory>

#include "plugin/console/output_view.h"
#include "plugin/forms/form.h"
#include "plugin/win/raii.h"

namespace tvp {

class TfrmWindow : public Form {
 public:
  // Owned by `owner` (the host window); caption "DOS画面" until changed.
  explicit TfrmWindow(HWND owner);

  // True once the user has closed the window.
  bool Closed() const { return closed_; }

  OutputView edt;
  HWND btnStop = nullptr;  // "中止(&S)" (and Esc): stops the command being captured

 protected:
  bool FormCloseQuery() override;
  void FormClose() override;
  void OnCommand(int id, int code, HWND control) override;
  void OnResize(int width, int height) override;
  bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  // At a screen point, or at the caret (else the view's corner) when the
  // menu was asked for from the keyboard (x and y -1).
  void pmnuPopup(int x, int y);
  void mnuCopyClick();

  FontHandle viewFont_;
  MenuHandle pmnu_;
  bool closed_ = false;
};

// The output window of a dialog: made when first needed, shown again for the
// next command, closed with the dialog and destroyed with it. One that was
// closed counts as none; the next need makes a new one.
class OutputWindowSlot {
 public:
  // The open window, or nullptr when there is none.
  TfrmWindow* Get() const { return window_ && !window_->Closed() ? window_.get() : nullptr; }
  // The open window, or a new one owned by `owner` (the host window).
  TfrmWindow& Open(HWND owner);
  // Closes the open window as its close box would (not while it captures).
  void Close() {
    if (TfrmWindow* window = Get()) window->Close();
  }

 private:
  std::unique_ptr<TfrmWindow> window_;
};

}  // namespace tvp
