// Animated GIFs of a session: the format's frames, and its LZW coding.
#include "host/common/GifRecorder.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>

namespace boomerang {

namespace {

// The PC's 16 colours, then one more that stands for "unchanged", so that a
// frame's rectangle codes the pixels it keeps as one long run.
constexpr int kColourBits = 5;
constexpr std::uint8_t kUnchanged = 16;
constexpr int kClearCode = 1 << kColourBits;
constexpr int kEndCode = kClearCode + 1;
constexpr int kMaxCode = 4095;

// Bytes on their way to a sink, handed over in pieces of up to 64 KiB.
class SinkWriter {
 public:
  explicit SinkWriter(GifSink& sink) : sink_(sink) { buffer_.reserve(kPiece); }
  void push_back(std::uint8_t b) {
    buffer_.push_back(b);
    if (buffer_.size() >= kPiece) flush();
  }
  void put(std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) push_back(b);
  }
  void put(const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) push_back(bytes[i]);
  }
  void put16(int value) {
    push_back(static_cast<std::uint8_t>(value & 0xFF));
    push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  }
  // Hands what is left to the sink; false when the sink refused any of it.
  bool flush() {
    if (ok_ && !buffer_.empty()) {
      ok_ = sink_.write(buffer_.data(), buffer_.size());
      if (ok_) written_ += buffer_.size();
    }
    buffer_.clear();
    return ok_;
  }
  std::size_t written() const { return written_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} << 10;
  GifSink& sink_;
  std::vector<std::uint8_t> buffer_;
  std::size_t written_ = 0;
  bool ok_ = true;
};

std::uint8_t colourIndex(const Rgb& colour) {
  for (std::size_t i = 0; i < kPcColours.size(); ++i) {
    if (kPcColours[i] == colour) return static_cast<std::uint8_t>(i);
  }
  return 0;
}

// The codes, least significant bit first, in sub-blocks of up to 255 bytes.
class CodeWriter {
 public:
  explicit CodeWriter(SinkWriter& out) : out_(out) {}
  void put(int code, int bits) {
    accumulator_ |= static_cast<std::uint32_t>(code) << count_;
    count_ += bits;
    while (count_ >= 8) {
      byte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
      accumulator_ >>= 8;
      count_ -= 8;
    }
  }
  void finish() {
    if (count_ > 0) byte(static_cast<std::uint8_t>(accumulator_ & 0xFF));
    if (!block_.empty()) flushBlock();
    out_.push_back(0);
  }

 private:
  void byte(std::uint8_t b) {
    block_.push_back(b);
    if (block_.size() == 255) flushBlock();
  }
  void flushBlock() {
    out_.push_back(static_cast<std::uint8_t>(block_.size()));
    out_.put(block_.data(), block_.size());
    block_.clear();
  }
  SinkWriter& out_;
  std::vector<std::uint8_t> block_;
  std::uint32_t accumulator_ = 0;
  int count_ = 0;
};

// LZW over 5-bit pixels, fed a pixel at a time: the code grows a bit when
// the next code to assign reaches its limit, and the table starts again when
// it is full.
class LzwCoder {
 public:
  explicit LzwCoder(SinkWriter& out) : writer_(out), child_(table()) {
    out.push_back(kColourBits);  // before the writer's first sub-block
    emit(kClearCode);
  }
  LzwCoder(const LzwCoder&) = delete;
  LzwCoder& operator=(const LzwCoder&) = delete;
  ~LzwCoder() { clearTable(); }

  void put(std::uint8_t p) {
    if (current_ < 0) {
      current_ = p;
      return;
    }
    const std::size_t key = (static_cast<std::size_t>(current_) << kColourBits) | p;
    if (child_[key] != 0) {
      current_ = child_[key];
      return;
    }
    emit(current_);
    if (next_ >= kMaxCode) {
      emit(kClearCode);
      clearTable();
      bits_ = kColourBits + 1;
      next_ = kEndCode + 1;
    } else {
      child_[key] = static_cast<std::uint16_t>(next_++);
      assigned_.push_back(static_cast<std::uint32_t>(key));
    }
    current_ = p;
  }

  void put(const std::vector<std::uint8_t>& pixels) {
    for (const std::uint8_t p : pixels) put(p);
  }

  void finish() {
    emit(current_ < 0 ? 0 : current_);
    emit(kEndCode);
    writer_.finish();
  }

 private:
  void emit(int code) {
    writer_.put(code, bits_);
    if (next_ >= (1 << bits_) && bits_ < 12) ++bits_;
  }

  // The table of codes, from a code and the next pixel to the longer code;
  // 0 where there is none. One table serves every frame of the thread, and
  // only the slots a frame assigned are cleared again, a few thousand of
  // its 131072.
  static std::vector<std::uint16_t>& table() {
    thread_local std::vector<std::uint16_t> slots(static_cast<std::size_t>(kMaxCode + 1) << kColourBits, 0);
    return slots;
  }
  void clearTable() {
    for (const std::uint32_t key : assigned_) child_[key] = 0;
    assigned_.clear();
  }

  CodeWriter writer_;
  std::vector<std::uint16_t>& child_;
  std::vector<std::uint32_t> assigned_;
  int bits_ = kColourBits + 1;
  int next_ = kEndCode + 1;
  int current_ = -1;
};

// Rows `top` up to `bottom` of the picture as colour indices at 640 x 200,
// into `out` from its first byte; rows below the picture stay as they are.
void indexRows(const RgbImage& picture, int top, int bottom, std::uint8_t* out) {
  if (picture.width <= 0 || picture.height <= 0) return;
  const int widen = std::max(1, GifRecorder::kWidth / picture.width);
  const int columns = std::min(picture.width, (GifRecorder::kWidth + widen - 1) / widen);
  Rgb last = kPcColours[0];
  std::uint8_t lastIndex = 0;
  bottom = std::min({bottom, picture.height, GifRecorder::kHeight});
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* into = out + static_cast<std::size_t>(y - top) * GifRecorder::kWidth;
    const Rgb* from = &picture.at(0, y);
    for (int sx = 0; sx < columns; ++sx) {
      const Rgb& c = from[sx];
      if (!(c == last)) {
        last = c;
        lastIndex = colourIndex(c);
      }
      const int x = sx * widen;
      std::fill_n(into + x, std::min(widen, GifRecorder::kWidth - x), lastIndex);
    }
  }
}

int toCs(long long units) { return static_cast<int>((units + 1) / 3); }

}  // namespace

GifRecorder::GifRecorder(int scale, Shape shape)
    : scale_(std::max(1, scale)),
      width_(kWidth * scale_),
      height_((shape == Shape::Display ? kDisplayHeight : kHeight) * scale_) {
  start();
}

GifRecorder::GifRecorder(GifSink& sink, int scale, Shape shape) : GifRecorder(scale, shape) {
  // The header went into memory: it moves to the sink as it is.
  external_ = &sink;
  failed_ = !sink.write(memory_.bytes().data(), memory_.bytes().size());
  memory_ = GifMemorySink();
}

void GifRecorder::start() {
  SinkWriter out(sink());
  out.put({'G', 'I', 'F', '8', '9', 'a'});
  out.put16(width_);
  out.put16(height_);
  out.put({0x80 | ((kColourBits - 1) << 4) | (kColourBits - 1), 0, 0});  // a global table of 32
  for (const Rgb& c : kPcColours) out.put({c.r, c.g, c.b});
  for (std::size_t i = kPcColours.size(); i < (1u << kColourBits); ++i) out.put({0, 0, 0});
  // Played again and again.
  out.put({0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0});
  failed_ = !out.flush();
  written_ += out.written();
}

void GifRecorder::add(const RgbImage& picture, bool paced) { add(picture, paced, 0, picture.height); }

void GifRecorder::add(const RgbImage& picture, bool paced, int top, int bottom) {
  if (failed_ || ended_) return;
  const int units = paced ? kPacedUnits : kHeldUnits;
  if (!pending_.has) {
    pending_ = {true, std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight, 0), 0, units};
    indexRows(picture, 0, kHeight, pending_.picture.data());
    pendingWidth_ = picture.width;
    return;
  }
  // The pending frame holds the last picture added: only the rows given can
  // differ from it, unless the width did.
  if (picture.width != pendingWidth_) {
    top = 0;
    bottom = kHeight;
  }
  top = std::clamp(top, 0, kHeight);
  bottom = std::clamp(bottom, top, kHeight);
  const auto from = static_cast<std::ptrdiff_t>(top) * kWidth;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(bottom - top) * kWidth, 0);
  indexRows(picture, top, bottom, rows.data());
  pendingWidth_ = picture.width;
  const bool same = std::equal(rows.begin(), rows.end(), pending_.picture.begin() + from);
  // The same picture again, or a drawing too soon after the last frame for
  // a delay of its own (players slow down frames under 2/100 s): the
  // picture goes on in the pending frame.
  const int delay = toCs(pending_.endUnits) - pending_.startCs;
  if (same || delay < 2) {
    std::copy(rows.begin(), rows.end(), pending_.picture.begin() + from);
    pending_.endUnits += units;
    return;
  }
  emitPending(delay);
  std::copy(rows.begin(), rows.end(), pending_.picture.begin() + from);
  pending_.startCs += delay;
  pending_.endUnits += units;
}

void GifRecorder::emitPending(int delayCs) {
  if (frames_ == failAfterFrames_) throw std::bad_alloc();
  failed_ = !emit(sink(), pending_.picture, shown_, delayCs, written_);
  ++frames_;
}

std::vector<std::uint8_t> GifRecorder::finished() const {
  GifMemorySink out = memory_;
  std::size_t written = 0;
  if (pending_.has) {
    std::vector<std::uint8_t> shown = shown_;
    emit(out, pending_.picture, shown, toCs(pending_.endUnits + kLastHeldUnits) - pending_.startCs, written);
  }
  const std::uint8_t end = 0x3B;
  out.write(&end, 1);
  return out.bytes();
}

bool GifRecorder::finish() {
  if (failed_ || ended_) return !failed_;
  if (pending_.has) emitPending(toCs(pending_.endUnits + kLastHeldUnits) - pending_.startCs);
  ended_ = true;
  if (failed_) return false;
  const std::uint8_t end = 0x3B;
  failed_ = !sink().write(&end, 1);
  if (!failed_) ++written_;
  return !failed_;
}

void GifRecorder::abandon() noexcept {
  ended_ = true;
  pending_ = Pending();
  std::vector<std::uint8_t>().swap(shown_);
  memory_ = GifMemorySink();
}

// One frame: the rectangle where `picture` differs from `shown` (all of it
// the first time), left in place for the next frame to draw over.
bool GifRecorder::emit(GifSink& sink, const std::vector<std::uint8_t>& picture, std::vector<std::uint8_t>& shown,
                       int delayCs, std::size_t& written) const {
  int left = 0, top = 0, right = kWidth - 1, bottom = kHeight - 1;
  if (!shown.empty()) {
    left = kWidth;
    right = -1;
    top = kHeight;
    bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
      const std::uint8_t* now = picture.data() + static_cast<std::size_t>(y) * kWidth;
      const std::uint8_t* before = shown.data() + static_cast<std::size_t>(y) * kWidth;
      if (std::equal(now, now + kWidth, before)) continue;
      int x = 0;
      while (now[x] == before[x]) ++x;
      left = std::min(left, x);
      x = kWidth - 1;
      while (now[x] == before[x]) --x;
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
    if (right < 0) left = right = top = bottom = 0;  // no change: one pixel, for the delay
  }
  const bool first = shown.empty();
  // The rectangle in the GIF's pixels: output row Y shows screen row
  // Y * kHeight / height_, so screen row y starts at the first Y with
  // Y * kHeight >= y * height_.
  const auto firstRow = [this](int y) { return (y * height_ + kHeight - 1) / kHeight; };
  const int outLeft = left * scale_, outWidth = (right - left + 1) * scale_;
  const int outTop = firstRow(top), outBottom = firstRow(bottom + 1);  // one past
  // Left in place for the next frame; "unchanged" pixels show the last one.
  SinkWriter out(sink);
  out.put({0x21, 0xF9, 4, 0x05});
  out.put16(std::min(delayCs, 65535));
  out.put({kUnchanged, 0, 0x2C});
  out.put16(outLeft);
  out.put16(outTop);
  out.put16(outWidth);
  out.put16(outBottom - outTop);
  out.push_back(0);
  // One screen row widened at a time, coded as often as it is repeated.
  LzwCoder coder(out);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(outWidth));
  int rowOf = -1;
  for (int outY = outTop; outY < outBottom; ++outY) {
    const int y = outY * kHeight / height_;
    if (y != rowOf) {
      rowOf = y;
      auto into = row.begin();
      for (int x = left; x <= right; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * kWidth + x;
        into = std::fill_n(into, scale_, !first && picture[i] == shown[i] ? kUnchanged : picture[i]);
      }
    }
    coder.put(row);
  }
  coder.finish();
  shown = picture;
  const bool ok = out.flush();
  written += out.written();
  return ok;
}

}  // namespace boomerang
