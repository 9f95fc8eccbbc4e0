/*
 * Passes each stream call to the owned FileHandle and turns its -1 results into exceptions: Read,
 * Seek and Size raise through RaiseIoError, which reads errno for the reason, while Write reports
 * failure only as a short count.
 */
#include "base/file_stream.h"

#include <cerrno>

#include "base/error_text.h"
#include "base/exception.h"

namespace brontel {

void FileStream::RaiseIoError() const {
  // A handle that returns -1 without setting errno still gets a reason: EIO, which reads
  // "Input/output error".
  const int code = errno != 0 ? errno : EIO;
  const std::string reason = ErrorText(code);
  throw EInOutError(name_.empty() ? reason : "Error on file " + name_ + ": " + reason);
}

std::int32_t FileStream::Read(void* buffer, std::int32_t count) {
  const std::int32_t n = handle_->Read(buffer, count);
  if (n < 0) RaiseIoError();
  return n;
}

std::int32_t FileStream::Write(const void* buffer, std::int32_t count) {
  const std::int32_t n = handle_->Write(buffer, count);
  // A failed write becomes zero bytes written, so WriteBuffer sees a short write and raises
  // EWriteError instead of EInOutError.
  return n < 0 ? 0 : n;
}

std::int64_t FileStream::Seek(std::int64_t offset, SeekOrigin origin) {
  const std::int64_t position = handle_->Seek(offset, origin);
  if (position < 0) RaiseIoError();
  return position;
}

std::int64_t FileStream::Size() {
  const std::int64_t size = handle_->Size();
  if (size < 0) RaiseIoError();
  return size;
}

}  // namespace brontel
