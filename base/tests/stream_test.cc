/*
 * Exercises the stream classes through their public calls: MemoryStream reading a fixed buffer,
 * BufferStream growing as it is written, and FileStream over a handle that fails on purpose. Each
 * test traces exact counts and positions, and FileStream's tests check both the message of
 * EInOutError and that a failed write surfaces only through WriteBuffer.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include <cerrno>
#include <memory>

#include "base/exception.h"
#include "base/file_stream.h"
#include "base/memory_stream.h"

namespace brontel {
namespace {

TEST(MemoryStreamTest, ReadsTheBytesInPlaceAndStopsAtTheEnd) {
  static const char kData[] = "abcdef";
  MemoryStream stream(kData, 6);
  std::array<char, 4> buffer{};
  // Six bytes in 4-byte reads: 4, then the 2 left, then 0 at the end.
  EXPECT_EQ(stream.Read(buffer.data(), 4), 4);
  EXPECT_EQ(std::string(buffer.data(), 4), "abcd");
  EXPECT_EQ(stream.Read(buffer.data(), 4), 2);
  EXPECT_EQ(stream.Read(buffer.data(), 4), 0);
  // The stream hands back the very pointer it was built on, so it reads the caller's bytes without
  // copying them.
  EXPECT_EQ(stream.Data(), reinterpret_cast<const unsigned char*>(kData));
}

TEST(MemoryStreamTest, IsReadOnlyAndReadBufferRaisesOnAShortRead) {
  static const char kData[] = "xyz";
  MemoryStream stream(kData, 3);
  // Write moves nothing on a read-only stream, and WriteBuffer turns that zero count into
  // EWriteError.
  EXPECT_EQ(stream.Write("a", 1), 0);
  EXPECT_THROW(stream.WriteBuffer("a", 1), EWriteError);
  char buffer[4];
  try {
    // Asking for 4 of 3 bytes is a short read, which ReadBuffer raises instead of returning.
    stream.ReadBuffer(buffer, 4);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "Stream read error");
  }
}

TEST(MemoryStreamTest, SeekPastTheEndReadsNothing) {
  static const char kData[] = "xyz";
  MemoryStream stream(kData, 3);
  // Seeking past the end is allowed and returns the requested position, 10, without clamping it to
  // the size of 3.
  EXPECT_EQ(stream.Seek(10, SeekOrigin::kCurrent), 10);
  char c;
  EXPECT_EQ(stream.Read(&c, 1), 0);
  // From the end, -1 lands on position 3 - 1 = 2, the last byte.
  EXPECT_EQ(stream.Seek(-1, SeekOrigin::kEnd), 2);
  EXPECT_EQ(stream.Read(&c, 1), 1);
  EXPECT_EQ(c, 'z');
}

TEST(BufferStreamTest, WritesGrowAndCopyFromMovesExactCounts) {
  static const char kData[] = "0123456789";
  MemoryStream source(kData, 10);
  BufferStream dest;
  source.SetPosition(2);
  // Starting at position 2, five bytes are copied, "23456", which leaves the source at position 7.
  dest.CopyFrom(source, 5);
  EXPECT_EQ(std::string(dest.Bytes().begin(), dest.Bytes().end()), "23456");
  // Only 3 bytes remain after position 7, so copying 10 must fail with EReadError.
  EXPECT_THROW(dest.CopyFrom(source, 10), EReadError);
}

// A handle whose device fails every call with `code` in errno.
class FailingHandle : public FileHandle {
 public:
  // Fails every call with `code` placed in errno, which is where FileStream looks for the reason.
  explicit FailingHandle(int code) : code_(code) {}
  std::int32_t Read(void*, std::int32_t) override { return Fail(); }
  std::int32_t Write(const void*, std::int32_t) override { return Fail(); }
  std::int64_t Seek(std::int64_t, SeekOrigin) override { return Fail(); }
  std::int64_t Size() override { return Fail(); }
  bool SetDosDateTime(std::uint32_t) override { return false; }
  // Fail() always returns -1, so Flush always reports failure.
  bool Flush() override { return Fail() == 0; }

 private:
  int Fail() const {
    errno = code_;
    return -1;
  }
  int code_;
};

// A device failure names the file when the stream knows it, so the error box says which file.
TEST(FileStreamTest, DeviceFailuresNameTheFile) {
  struct Case {
    const char* name;
    const char* message;
  } const cases[] = {
      {"C:\\Program Files\\Brontel\\Brontel.hlp",
       "Error on file C:\\Program Files\\Brontel\\Brontel.hlp: Input/output error"},
      {"", "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The empty name is the case where the message must be the bare reason with no file prefix.
    FileStream stream(std::make_unique<FailingHandle>(EIO), c.name);
    char byte = 0;
    // All three calls must raise EInOutError carrying the same message.
    const std::function<void()> calls[] = {[&] { stream.Read(&byte, 1); }, [&] { stream.Size(); },
                                           [&] { stream.SetPosition(0); }};
    for (const auto& call : calls) {
      try {
        call();
        ADD_FAILURE() << "no exception";
      } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), c.message);
      }
    }
    // A failed write is a short one, for WriteBuffer to report.
    EXPECT_EQ(stream.Write(&byte, 1), 0);
    EXPECT_THROW(stream.WriteBuffer(&byte, 1), EWriteError);
  }
}

}  // namespace
}  // namespace brontel
