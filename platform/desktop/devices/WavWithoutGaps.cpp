/*
 * Presents a WAV file through an SDL_RWops whose reads leave out the listed gaps, so positions in
 * the view run on without breaks while the file underneath jumps over each gap. Seek only moves
 * the view position. Read maps that position to a file offset, seeks the file there and reads up
 * to the next gap, repeating until the request is met or the file yields nothing. Closing the view
 * closes the file and frees the View.
 */
#include "platform/desktop/devices/WavWithoutGaps.h"

#include <algorithm>
#include <new>

namespace {

struct View {
  SDL_RWops* file;
  WavGaps skipped;
  int64_t position = 0;  // in the view

  // The file offset of a view position: past each gap at or before it.
  int64_t FileOffset(int64_t at) const {
    // Gaps must be in file order: with gaps {20, 8} and {40, 1}, view position 35 becomes 43 after
    // the first, and that passes 40, so it becomes 44.
    for (uint32_t i = 0; i < skipped.count && skipped.gaps[i].offset <= at; ++i) at += skipped.gaps[i].length;
    return at;
  }
  // Bytes from a file offset outside every gap to the next gap (or the end).
  int64_t RunFrom(int64_t offset) const {
    for (uint32_t i = 0; i < skipped.count; ++i)
      if (skipped.gaps[i].offset >= offset) return skipped.gaps[i].offset - offset;
    // With no gap ahead the run is unbounded here; Read caps it by the bytes still wanted.
    return INT32_MAX;
  }
  int64_t SkippedBytes() const {
    int64_t total = 0;
    for (uint32_t i = 0; i < skipped.count; ++i) total += skipped.gaps[i].length;
    return total;
  }
};

View* ViewOf(SDL_RWops* stream) { return static_cast<View*>(stream->hidden.unknown.data1); }

int Seek(SDL_RWops* stream, int offset, int whence) {
  View* view = ViewOf(stream);
  int64_t base = 0;
  if (whence == RW_SEEK_CUR) {
    base = view->position;
  } else if (whence == RW_SEEK_END) {
    const int end = SDL_RWseek(view->file, 0, RW_SEEK_END);
    if (end < 0) return -1;
    // The view's end is the file's end less every gap byte.
    base = end - view->SkippedBytes();
  } else if (whence != RW_SEEK_SET) {
    return -1;
  }
  const int64_t target = base + offset;
  // A target outside 0 to INT32_MAX fails and leaves the position unchanged.
  if (target < 0 || target > INT32_MAX) return -1;
  view->position = target;
  return static_cast<int>(target);
}

int Read(SDL_RWops* stream, void* buffer, int size, int count) {
  View* view = ViewOf(stream);
  if (size <= 0 || count <= 0) return 0;
  const int64_t wanted = int64_t{size} * count;
  int64_t done = 0;
  while (done < wanted) {
    const int64_t offset = view->FileOffset(view->position);
    // The file is re-seeked on every pass, since each run may start past a gap.
    if (SDL_RWseek(view->file, static_cast<int>(offset), RW_SEEK_SET) != offset) break;
    const int64_t run = std::min({wanted - done, view->RunFrom(offset), int64_t{INT32_MAX}});
    const int got = SDL_RWread(view->file, static_cast<char*>(buffer) + done, 1, static_cast<int>(run));
    if (got <= 0) break;
    done += got;
    view->position += got;
  }
  // Only whole elements are counted, as SDL_RWread does.
  return static_cast<int>(done / size);
}

int Write(SDL_RWops*, const void*, int, int) { return -1; }

int Close(SDL_RWops* stream) {
  View* view = ViewOf(stream);
  const int result = SDL_RWclose(view->file);
  delete view;
  SDL_FreeRW(stream);
  return result;
}

}  // namespace

SDL_RWops* WavWithoutGaps(SDL_RWops* file, const WavGaps& gaps) {
  SDL_RWops* stream = SDL_AllocRW();
  View* view = stream == nullptr ? nullptr : new (std::nothrow) View{file, gaps};
  if (view == nullptr) {
    if (stream != nullptr) SDL_FreeRW(stream);
    // On failure the file is closed here, so the caller must not close it again.
    SDL_RWclose(file);
    return nullptr;
  }
  stream->seek = Seek;
  stream->read = Read;
  stream->write = Write;
  stream->close = Close;
  stream->hidden.unknown.data1 = view;
  return stream;
}
