// The IUnknown part that every link object behind our interfaces shares: one object answering
// for both interfaces, counting its references and deleting itself at the last release.
#pragma once

#include <cstdint>

#include "platform/shell_link.h"

namespace brontel::platform {

// A link object derives from this and implements the two interfaces' own methods. It starts
// with one reference, which the creator hands out.
class ShellLinkUnknown : public IShellLinkA, public IPersistFile {
 public:
  HResult QueryInterface(const Guid& iid, void** object) override {
    if (object == nullptr) return kE_POINTER;
    if (iid == kIID_IUnknown || iid == kIID_IShellLinkA) {
      *object = static_cast<IShellLinkA*>(this);
    } else if (iid == kIID_IPersistFile) {
      *object = static_cast<IPersistFile*>(this);
    } else {
      *object = nullptr;
      return kE_NOINTERFACE;
    }
    AddRef();
    return kS_OK;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ShellLinkUnknown() = default;

 private:
  std::uint32_t references_ = 1;
};

}  // namespace brontel::platform
