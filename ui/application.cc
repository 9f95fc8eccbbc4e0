/*
 * Keeps the single application in a file-level pointer, owns every form made through CreateForm,
 * and runs handlers through Dispatch, so that an escaping exception becomes an error box. Run
 * spins the backend's loop until Terminate sets the flag and wakes the backend. From then on every
 * box is answered kCancel without being shown, though the dialog hook still sees it.
 */
#include "ui/application.h"

#include <algorithm>

#include "platform/env.h"
#include "ui/exceptions.h"

namespace brontel::ui {

namespace {
// Set by the constructor and cleared by the destructor; Current() and the one-at-a-time rule rest
// on it.
Application* current = nullptr;
}  // namespace

Application::Application(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), env_(platform::Env::Default()) {
  // A second application is refused before `current` changes, so the first stays current.
  if (current != nullptr) throw EInvalidOperation("An application exists already");
  current = this;
}

Application::~Application() {
  // Forms go in the order opposite to their creation, while the backend still lives.
  while (!forms_.empty()) forms_.pop_back();
  current = nullptr;
}

Application* Application::Current() { return current; }

void Application::SetIcon(std::span<const unsigned char> picture) { backend_->SetIcon(picture); }

void Application::SetEnv(platform::Env* env) {
  env_ = env != nullptr ? env : platform::Env::Default();
}

Form* Application::BoxOwner() const {
  Form* newest_visible = nullptr;
  // Walks from newest to oldest: the first visible stay-on-top form wins at once, else the newest
  // visible one is kept. Forms A, B (on top), C, all visible, give B; with B hidden, C.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    Form& form = **it;
    if (!form.Visible()) continue;
    if (form.StayOnTop()) return &form;
    if (newest_visible == nullptr) newest_visible = &form;
  }
  return newest_visible;
}

void Application::Adopt(std::unique_ptr<Form> form) { forms_.push_back(std::move(form)); }

void Application::Release(Form* form) {
  if (form == nullptr) return;
  // The main-form pointer is cleared even when the form is not in the list, so it never points at
  // a destroyed form.
  if (main_form_ == form) main_form_ = nullptr;
  auto it = std::find_if(forms_.begin(), forms_.end(),
                         [form](const std::unique_ptr<Form>& f) { return f.get() == form; });
  if (it == forms_.end()) return;
  // Take it out of the list first: its destruction may run code that looks at the forms.
  std::unique_ptr<Form> doomed = std::move(*it);
  // `doomed` destroys the form when the function returns, after the list no longer holds it.
  forms_.erase(it);
}

void Application::Run() {
  // After an early Terminate the main form is not shown and the loop body never runs.
  if (main_form_ != nullptr && !terminated_) main_form_->Show();
  while (!terminated_) backend_->WaitAndProcess();
}

void Application::Terminate() {
  terminated_ = true;
  backend_->Wake();
}

void Application::ProcessMessages() { backend_->ProcessMessages(); }

void Application::Post(std::function<void()> task) {
  // `this` is captured, so the application must outlive the posted task.
  backend_->Post([this, task = std::move(task)] { Dispatch(task); });
}

void Application::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    HandleException(error);
  }
}

void Application::HandleException(const std::exception& error) {
  MessageBoxRequest request;
  request.kind = MsgDlgType::kError;
  request.title = title_;
  // A what() of "Disk full" shows as "Disk full.".
  request.text = std::string(error.what()) + ".";
  request.icon = MsgIcon::kStop;
  request.buttons = mbOK;
  request.default_button = ModalResult::kOk;
  // The box has only OK, so a cancel answers kOk as well.
  request.cancel_button = ModalResult::kOk;
  request.owner = BoxOwner();
  ShowMessageBox(std::move(request));
}

ModalResult Application::ShowMessageBox(MessageBoxRequest request) {
  if (terminated_) {
    // The hook is told the box closed through termination; its answer is ignored and kCancel
    // returned.
    request.closed_by_termination = true;
    if (dialog_hook_) dialog_hook_(request);
    return ModalResult::kCancel;
  }
  if (dialog_hook_) return dialog_hook_(request);
  return backend_->ShowMessageBox(request);
}

}  // namespace brontel::ui
