#include "components/tarnelrada/core/rada_transfer.h"

#include <algorithm>
#include <array>
#include <memory>

#include "components/tarnelrada/core/rada_naming.h"
#include "components/tarnelrada/tarnelrada_api.h"

namespace tarnelrada {
namespace {

bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

TransferOutcome Failed(TransferFailure failure, int status = 0) {
  TransferOutcome o;
  o.failure = failure;
  o.httpStatus = status;
  return o;
}

TransferOutcome Cancelled() {
  TransferOutcome o;
  o.cancelled = true;
  return o;
}

// A read buffer that grows to the largest read asked of it. Its old
// contents are not kept: it is only grown while the store does not hold it.
class BlockBuffer {
 public:
  std::uint8_t* Reserve(std::size_t size) {
    if (size > size_) {
      data_.reset();  // the old block first: peak memory stays one block
      data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size);
      size_ = size;
    }
    return data_.get();
  }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
};

// Removes the temporary file on every way out except a successful rename.
class TemporaryFile {
 public:
  TemporaryFile(IFileStore& files, std::u16string path) : files_(files), path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!open_ && !exists_) return;
    if (open_) (void)files_.Finish();
    if (exists_) files_.Remove(path_);
  }
  [[nodiscard]] bool Create() {
    exists_ = open_ = files_.Create(path_);
    // A failed create may still have left an empty file behind.
    if (!open_) files_.Remove(path_);
    return open_;
  }
  [[nodiscard]] bool Finish() {
    open_ = false;
    return files_.Finish();
  }
  void Committed() { exists_ = false; }
  bool IsOpen() const { return open_; }
  const std::u16string& Path() const { return path_; }

 private:
  IFileStore& files_;
  std::u16string path_;
  bool open_ = false;
  bool exists_ = false;
};

}  // namespace

TransferOutcome RunTransfer(const TransferRequest& request, IHttpSource& source, IFileStore& files,
                            CancelFlag& cancel, ITransferObserver& observer) {
  auto name = FileNameFromSourceUrl(request.sourceUrl);
  // No folder would mean the process's current one: refuse rather than guess.
  if (!name || request.targetFolder.empty()) return Failed(TransferFailure::kBadFileName);
  std::u16string finalPath = JoinTargetPath(request.targetFolder, *name);

  observer.OnStateChange(kStateConnecting);
  std::u16string url = EscapeUrlForRequest(request.sourceUrl);
  HttpOpenResult response;
  for (int hop = 0;; ++hop) {
    if (cancel.IsCancelled()) return Cancelled();
    response = source.Open(url);
    if (!response.opened) return Failed(TransferFailure::kOpenFailed);
    if (!IsRedirect(response.status)) break;
    if (response.location.empty()) return Failed(TransferFailure::kOpenFailed, response.status);
    if (hop + 1 > kMaxRedirects) return Failed(TransferFailure::kTooManyRedirects, response.status);
    url = EscapeUrlForRequest(ResolveRedirect(url, response.location));
  }
  struct CloseSource {
    IHttpSource& s;
    ~CloseSource() { s.Close(); }
  } closeSource{source};
  if (response.status >= 400) return Failed(TransferFailure::kHttpStatus, response.status);
  if (response.length && *response.length == 0) return Failed(TransferFailure::kNoBytes, response.status);
  // A file that cannot fit is refused before a byte of it is read or written.
  if (response.length) {
    const auto free = files.FreeBytes(request.targetFolder);
    if (free && *response.length > *free) return Failed(TransferFailure::kNoSpace, response.status);
  }

  observer.OnStateChange(kStateReceiving);
  ProgressMeter meter;
  meter.Begin(response.length, observer.NowMs());
  // Buffers taking turns: the store may still be writing the blocks before
  // while the next is read. Each grows with the reads, so a small file
  // (a thumbnail) does not cost two megabytes. Made before the file, so that they outlive its
  // last write on every way out.
  std::array<BlockBuffer, kWriteBehindBlocks + 1> buffers;
  TemporaryFile temp(files, JoinTargetPath(request.targetFolder, TemporaryFileName(request.token)));
  std::size_t turn = 0;
  ReadSizer sizer;
  for (;;) {
    if (cancel.IsCancelled()) return Cancelled();
    std::uint8_t* buffer = buffers[turn].Reserve(sizer.Next());
    // Reads are not kept to a reporting step: every read call costs (about
    // a tenth of a millisecond under Wine), and the meter reports each
    // hundredth a read passed.
    std::uint64_t before = observer.NowMs();
    HttpReadResult read = source.Read(buffer, sizer.Next());
    sizer.Record(observer.NowMs() - before, read.count);
    if (cancel.IsCancelled()) return Cancelled();
    if (!read.ok) return Failed(TransferFailure::kReadFailed, response.status);
    if (read.count == 0) break;
    // The file is made only once there is something to put in it.
    if (!temp.IsOpen() && !temp.Create()) return Failed(TransferFailure::kCreateFailed, response.status);
    if (!files.Write(buffer, read.count)) return Failed(TransferFailure::kWriteFailed, response.status);
    turn = (turn + 1) % buffers.size();
    meter.Add(read.count);
    std::uint64_t now = observer.NowMs();
    while (auto report = meter.NextReport(now)) observer.OnProgress(*report);
  }
  if (meter.Received() == 0) return Failed(TransferFailure::kNoBytes, response.status);
  if (response.length && meter.Received() < *response.length)
    return Failed(TransferFailure::kTruncated, response.status);
  if (!temp.Finish()) return Failed(TransferFailure::kWriteFailed, response.status);

  auto committed = cancel.CommitUnlessCancelled([&] { return files.Replace(temp.Path(), finalPath); });
  if (!committed) return Cancelled();
  if (!*committed) return Failed(TransferFailure::kRenameFailed, response.status);
  temp.Committed();

  observer.OnProgress(meter.Snapshot(observer.NowMs()));
  observer.OnStateChange(kStateFinished);
  TransferOutcome done;
  done.bytes = meter.Received();
  done.httpStatus = response.status;
  done.path = finalPath;
  return done;
}

}  // namespace tarnelrada
