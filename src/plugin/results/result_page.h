// A page of the result window's page control: the controls on it are shown
// and hidden together.
#pragma once

#include <windows.h>

#include <vector>

namespace tvp {

class ResultPage {
 public:
  void SetVisible(bool visible) const {
    for (HWND control : controls_) ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
  }

 protected:
  std::vector<HWND> controls_;
};

}  // namespace tvp
