// The in-memory view in the registry view's conformance suite.
#include "platform/memory_registry_view.h"
#include "platform/tests/registry_view_conformance.h"

namespace brontel::platform::testing {
namespace {

// MemoryMaker serves the conformance suite from one MemoryRegistryView. The keys and values a test
// adds go straight into that view, and View returns the same shared object, so what the setup
// writes is exactly what the suite reads back.
class MemoryMaker : public RegistryViewMaker {
 public:
  std::string TestRoot() const override { return "Software\\Brontel Tests"; }
  void AddKey(const std::string& key) override { view_->AddKey(key); }
  void SetValue(const std::string& key, const std::string& name,
                const RegistryValue& value) override {
    view_->SetValue(key, name, value);
  }
  std::shared_ptr<RegistryView> View() override { return view_; }

 private:
  // Each maker makes its own view when it is built, so makers never share registry contents.
  std::shared_ptr<MemoryRegistryView> view_ = std::make_shared<MemoryRegistryView>();
};

// There is a single implementation, named "Memory". Each call of its factory builds a new
// MemoryMaker, and with it a view of its own.
INSTANTIATE_TEST_SUITE_P(Memory, RegistryViewConformance,
                         ::testing::Values(RegistryViewImplementation{
                             "Memory",
                             []() -> std::unique_ptr<RegistryViewMaker> {
                               return std::make_unique<MemoryMaker>();
                             }}),
                         RegistryViewImplementationName);

}  // namespace
}  // namespace brontel::platform::testing
