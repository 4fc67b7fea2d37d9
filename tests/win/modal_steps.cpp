/*
 * Runs a step once on the next modal form: Arm stores the step and the form that is modal at
 * arming, and a 20 ms thread timer re-arms itself until a different modal form is active and is
 * not a result window with a search pending.
 */
#include "win/modal_steps.h"

#include <windows.h>

#include "plugin/results/frm_result.h"

namespace tvp::test {

namespace {

std::function<void(Form&)> g_step;
Form* g_outer = nullptr;

void CALLBACK StepTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  if (!g_step) return;
  Form* form = Form::ActiveModal();
  auto* window = dynamic_cast<TfrmResult*>(form);
  bool busy = window && window->SearchPending();
  if (!form || form == g_outer || busy) {
    SetTimer(nullptr, 0, 20, StepTimer);
    return;
  }
  // Cleared before the step runs, so a step that arms a new one is not overwritten afterwards.
  auto step = std::move(g_step);
  g_step = nullptr;
  step(*form);
}

}  // namespace

void Arm(Form* outer, const std::function<void(Form&)>& step) {
  g_outer = outer;
  g_step = step;
  SetTimer(nullptr, 0, 20, StepTimer);
}

void InNextModal(const std::function<void(Form&)>& step) { Arm(Form::ActiveModal(), step); }

}  // namespace tvp::test
