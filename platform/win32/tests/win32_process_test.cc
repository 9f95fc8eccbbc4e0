// What only the Windows lock does: a mutex that refuses access is held, not broken.
#include <windows.h>

#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/wide_string.h"
#include "platform/win32/win32_process.h"

namespace brontel::platform::win32 {
namespace {

// A mutex made by an elevated installer refuses a process without elevation every access, so
// that process's CreateMutexW fails with ERROR_ACCESS_DENIED. A mutex whose list of who may do
// what is empty refuses everyone the same way, this process included.
TEST(Win32ProcessTest, AMutexThatRefusesAccessIsHeld) {
  const std::string name = "brontel-test-" + std::to_string(std::random_device()());
  const std::wstring wide = Utf8ToWide("Local\\" + name);
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  ACL empty;
  ASSERT_TRUE(::InitializeAcl(&empty, sizeof empty, ACL_REVISION));
  ASSERT_TRUE(::SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  const std::unique_ptr<void, decltype(&::CloseHandle)> refusing(
      ::CreateMutexW(&attributes, FALSE, wide.c_str()), ::CloseHandle);
  ASSERT_NE(refusing.get(), nullptr);
  // The system does refuse it: a second CreateMutexW of that name is denied.
  ASSERT_EQ(::CreateMutexW(nullptr, FALSE, wide.c_str()), nullptr);
  ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  const LockAttempt attempt = Win32Process().LockInstance(name);
  EXPECT_EQ(attempt.state, LockAttempt::State::kHeld);
  EXPECT_EQ(attempt.lock, nullptr);
  EXPECT_FALSE(attempt.error);
}

}  // namespace
}  // namespace brontel::platform::win32
