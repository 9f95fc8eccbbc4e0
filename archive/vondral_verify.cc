// Checking an archive's bodies before anything is written: the same walk as an expansion, with
// every selected body decoded into nothing.
#include <utility>

#include "archive/entry_checks.h"
#include "archive/vondral.h"

namespace brontel {

namespace {

// Takes every byte and keeps none.
class DiscardingStream : public Stream {
 public:
  std::int32_t Read(void*, std::int32_t) override { return 0; }
  std::int32_t Write(const void*, std::int32_t count) override { return count; }
  std::int64_t Seek(std::int64_t, SeekOrigin) override { return 0; }
  std::int64_t Size() override { return 0; }
};

}  // namespace

void TVondral::VerifyStream(Stream& stream, const TStringList* FileList) {
  TArchiveHeader archive;
  std::string compress_id;
  ReadArchiveHeader(stream, archive, compress_id);

  // Progress belongs to the expansion that follows; a check must not move a gauge.
  struct Silence {
    explicit Silence(TShowProgressEvent& event) : event_(event), saved_(std::move(event)) {
      event_ = nullptr;
    }
    ~Silence() { event_ = std::move(saved_); }
    TShowProgressEvent& event_;
    TShowProgressEvent saved_;
  } silence(OnShowProgress);

  std::int64_t done = 0;
  TFileHeader header;
  std::string name;
  while (ReadFileHeader(stream, header, name)) {
    if (done >= archive.TotalSize) break;
    const std::int64_t body_start = stream.Position();
    CheckEntryExtent(header, name, body_start - TFileHeader::kSize - header.NameLength);
    const std::int64_t body_end = body_start + header.CompressedSize;
    done += header.OriginalSize;
    if (FileList != nullptr && !NameInList(*FileList, name)) {
      stream.SetPosition(body_end);
      continue;
    }
    CheckEntryName(name);
    DiscardingStream nowhere;
    ExpandEntry(nowhere, stream, header.CompressedSize, header.OriginalSize, header.Checksum,
                header.Method, compress_id, header.Locked > 0);
    stream.SetPosition(body_end);
  }
}

}  // namespace brontel
