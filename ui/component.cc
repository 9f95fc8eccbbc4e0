/*
 * Resolves a component's application and Env through its owning form, else the current
 * application, else the default Env; the base class accepts no layout setting.
 */
#include "ui/component.h"

#include "platform/env.h"
#include "ui/application.h"
#include "ui/form.h"

namespace brontel::ui {

Application* Component::App() const {
  if (owner_ != nullptr) return &owner_->GetApplication();
  return Application::Current();
}

platform::Env& Component::Env() const {
  Application* app = App();
  return app != nullptr ? app->Env() : *platform::Env::Default();
}

bool Component::ApplySetting(const std::string&, const LayoutValue&, const HandlerTable&) {
  return false;
}

bool Component::Loading() const { return owner_ != nullptr && owner_->IsLoading(); }

}  // namespace brontel::ui
