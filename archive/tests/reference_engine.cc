/*
 * Models the method engine for tests. Model pulls body bytes through an 8192-byte input buffer,
 * reporting progress after each read that returns bytes, and gathers output in an 8192-byte buffer
 * that is written only when it is full and a further byte arrives. ExpandRle and ExpandLzh both
 * draw on FetchByte and EmitByte and share the running sum. ReferenceExpandBody builds one Model
 * per body, runs the chosen method, then calls Finish, which hands back the sum and then writes
 * whatever output is still buffered.
 */
#include "archive/tests/reference_engine.h"

#include <algorithm>
#include <vector>

namespace brontel::testing {

namespace {

// Size of both the input and the output buffer.
constexpr int kBufferSize = 8192;
// kN is the window size, kF the longest match (60 bytes), kT the node count of the adaptive tree
// (314 leaves plus 313 inner nodes) and kR the root's index.
constexpr int kN = 4096;
constexpr int kF = 60;
constexpr int kT = 627;
constexpr int kR = kT - 1;
constexpr unsigned kMaxFreq = 0x8000;
// A symbol may still be used when it ends at most this many zero bits past the last body byte
// read.
constexpr std::int64_t kSlackBits = 16;

class Model {
 public:
  Model(const TShowProgressEvent& progress, Stream& dest, Stream& source, std::int32_t size)
      : progress_(progress),
        dest_(dest),
        source_(source),
        left_(std::max(size, 0)),
        in_(kBufferSize),
        out_(kBufferSize) {}

  // Returns 0 with eof_ set when no body is left or a read returns nothing. Otherwise it refills
  // the buffer with up to min(8192, left_) bytes and returns the first one.
  unsigned FetchByte() {
    if (in_pos_ < in_len_) return in_[in_pos_++];
    eof_ = true;
    if (left_ == 0) return 0;
    const std::int32_t got = source_.Read(in_.data(), std::min(kBufferSize, left_));
    left_ -= got;
    bytes_read_ += got;
    if (got == 0) return 0;
    if (progress_) {
      consumed_ += got;
      // consumed_ + left_ always equals the clamped body size. Example: 2500 bytes read 1000 at a
      // time gives 1000*100/2500 = 40. consumed_ is 64-bit, so the product stays exact past 2^31.
      auto percentage = static_cast<std::int32_t>(consumed_ * 100 / (consumed_ + left_));
      progress_(percentage);
    }
    in_len_ = got;
    in_pos_ = 1;
    eof_ = false;
    return in_[0];
  }

  // A full buffer is flushed only when the next byte comes, so a body of exactly 8192 bytes is
  // written once, by Finish. sum_ wraps modulo 2^32.
  void EmitByte(unsigned b) {
    if (out_len_ == kBufferSize) {
      dest_.WriteBuffer(out_.data(), kBufferSize);
      out_len_ = 0;
    }
    out_[out_len_++] = static_cast<unsigned char>(b);
    sum_ += b;
  }

  // The checksum is set before the last write, so it is handed back even when that write throws.
  void Finish(std::uint32_t& checksum) {
    checksum = sum_;
    if (out_len_ > 0) dest_.WriteBuffer(out_.data(), out_len_);
  }

  // Ends on the first fetch that hits the end of the body. A marker followed by 0 stands for the
  // marker itself. A marker followed by n repeats the previous byte n-1 more times, since that
  // byte was already emitted once.
  void ExpandRle() {
    for (;;) {
      const unsigned c = FetchByte();
      if (eof_) return;
      if (c != 0x94) {
        EmitByte(c);
      } else {
        const unsigned n = FetchByte();
        if (n == 0) {
          EmitByte(0x94);
        } else {
          for (unsigned k = 1; k < n; ++k) EmitByte(previous_);
        }
      }
      previous_ = c;
    }
  }

  // False when it gave up: a symbol (with its offset) ended more than kSlackBits after the
  // last body byte read.
  bool ExpandLzh(std::int32_t destsize, unsigned char unwritten_fill) {
    // A negative destsize also writes nothing: the loop below never runs, so nothing is fetched.
    if (destsize == 0) return true;
    ResetCoder();
    std::vector<unsigned char> window(kN, ' ');
    // Only the last kF positions, where r starts, take unwritten_fill; all others start as spaces.
    std::fill(window.begin() + (kN - kF), window.end(), unwritten_fill);
    int r = kN - kF;
    std::int64_t produced = 0;
    while (produced < destsize) {
      const int s = DecodeSymbol();
      const int o = s < 256 ? 0 : DecodeOffset();
      // The check runs after the symbol and its offset are decoded and before anything is emitted,
      // so a symbol that ends beyond the slack writes nothing.
      if (bits_taken_ - 8 * bytes_read_ > kSlackBits) return false;
      if (s < 256) {
        EmitByte(static_cast<unsigned>(s));
        window[r] = static_cast<unsigned char>(s);
        r = (r + 1) % kN;
        ++produced;
      } else {
        // The double modulo keeps the start non-negative. Example: r=4036, o=4095 gives -60, which
        // maps to 4036, exactly 4096 back.
        const int start = ((r - o - 1) % kN + kN) % kN;
        // Symbols 256..313 are match lengths 3..60. The copy goes byte by byte so an overlapping
        // source repeats itself, and a whole match is copied even past destsize.
        for (int k = 0; k < s - 253; ++k) {
          const unsigned char b = window[(start + k) % kN];
          EmitByte(b);
          window[r] = b;
          r = (r + 1) % kN;
          ++produced;
        }
      }
    }
    return true;
  }

 private:
  // bits_ holds up to 16 bits, left-aligned. A byte is added once 8 or fewer remain, so n must not
  // exceed 8. Past the body FetchByte yields zero bits, but bits_taken_ still counts them.
  unsigned NextBits(int n) {
    if (count_ <= 8) {
      bits_ |= FetchByte() << (8 - count_);
      count_ += 8;
    }
    bits_taken_ += n;
    const unsigned result = bits_ >> (16 - n);
    bits_ = (bits_ << n) & 0xFFFF;
    count_ -= n;
    return result;
  }

  // Leaves are stored as son_ values kT+s. Inner nodes 314..626 each take the next two entries as
  // children, and 626 is the root. freq_[kT] is a sentinel that stops the search in BumpSymbol.
  void ResetCoder() {
    for (int s = 0; s < 314; ++s) {
      freq_[s] = 1;
      son_[s] = kT + s;
      prnt_[kT + s] = s;
    }
    for (int k = 314; k < kT; ++k) {
      const int i = 2 * (k - 314);
      freq_[k] = freq_[i] + freq_[i + 1];
      son_[k] = i;
      prnt_[i] = k;
      prnt_[i + 1] = k;
    }
    freq_[kT] = 0xFFFF;
    prnt_[kR] = 0;
    bits_ = 0;
    count_ = 0;
  }

  int DecodeSymbol() {
    unsigned c = son_[kR];
    while (c < kT) c = son_[c + NextBits(1)];
    const int s = static_cast<int>(c) - kT;
    BumpSymbol(s);
    return s;
  }

  // Rescales before counting once the root reaches kMaxFreq. Each increment that puts a node above
  // its right neighbour swaps it with the last node of a lower count, fixing the parents of both
  // sets of children, and climbs on from the new place. This keeps freq_ ascending.
  void BumpSymbol(int s) {
    if (freq_[kR] == kMaxFreq) RescaleTree();
    unsigned c = prnt_[s + kT];
    do {
      const unsigned k = ++freq_[c];
      if (k > freq_[c + 1]) {
        unsigned l = c + 2;
        while (freq_[l] < k) ++l;
        --l;
        freq_[c] = freq_[l];
        freq_[l] = static_cast<std::uint16_t>(k);
        const unsigned i = son_[c];
        prnt_[i] = l;
        if (i < kT) prnt_[i + 1] = l;
        const unsigned j = son_[l];
        son_[l] = i;
        prnt_[j] = c;
        if (j < kT) prnt_[j + 1] = c;
        son_[c] = j;
        c = l;
      }
      c = prnt_[c];
    } while (c != 0);
  }

  // Moves the leaves to the front with their counts halved and rounded up, so none becomes 0. Each
  // inner node's sum is then inserted at its sorted place by shifting, and every parent link is
  // rebuilt.
  void RescaleTree() {
    int j = 0;
    for (int i = 0; i < kT; ++i) {
      if (son_[i] >= kT) {
        freq_[j] = (freq_[i] + 1) / 2;
        son_[j] = son_[i];
        ++j;
      }
    }
    for (int k = 314; k < kT; ++k) {
      const int i = 2 * (k - 314);
      const unsigned f = freq_[i] + freq_[i + 1];
      int q = k - 1;
      while (f < freq_[q]) --q;
      const int p = q + 1;
      for (int m = k; m > p; --m) {
        freq_[m] = freq_[m - 1];
        son_[m] = son_[m - 1];
      }
      freq_[p] = static_cast<std::uint16_t>(f);
      son_[p] = static_cast<std::uint16_t>(i);
    }
    for (int k = 0; k < kT; ++k) {
      const unsigned c = son_[k];
      prnt_[c] = k;
      if (c < kT) prnt_[c + 1] = k;
    }
  }

  // The code of the upper six bits, read from the rows of its table: first entry of each row,
  // the value it starts with, and the code length.
  static void UpperBits(unsigned b, unsigned& upper, int& length) {
    struct Row {
      unsigned first;
      unsigned value;
      int length;
    };
    static const Row kRows[] = {{0, 0, 3},    {32, 1, 4},   {80, 4, 5},
                                {144, 12, 6}, {192, 24, 7}, {240, 48, 8}};
    const Row* row = &kRows[0];
    for (const Row& candidate : kRows) {
      // The row is the last one whose first entry is not above b. Then (b - first) >> (8 - length)
      // is the code's position within that row.
      if (b >= candidate.first) row = &candidate;
    }
    length = row->length;
    upper = row->value + ((b - row->first) >> (8 - row->length));
  }

  int DecodeOffset() {
    const unsigned b = NextBits(8);
    unsigned upper;
    int length;
    UpperBits(b, upper, length);
    // The 8 - length bits of b not used by the code, plus length - 2 fresh bits, form the 6 low
    // bits. With length 8 all six come fresh.
    const unsigned low = ((b << (length - 2)) | NextBits(length - 2)) & 63;
    return static_cast<int>(upper * 64 + low);
  }

  const TShowProgressEvent& progress_;
  Stream& dest_;
  Stream& source_;
  // Body bytes not yet asked for, clamped at 0, so a negative Sourcesize reads nothing.
  std::int32_t left_;
  std::int64_t consumed_ = 0;
  // bytes_read_ counts every read, while consumed_ moves only when there is a progress handler.
  std::int64_t bytes_read_ = 0;
  std::int64_t bits_taken_ = 0;
  bool eof_ = false;
  std::vector<unsigned char> in_;
  std::int32_t in_pos_ = 0;
  std::int32_t in_len_ = 0;
  std::vector<unsigned char> out_;
  std::int32_t out_len_ = 0;
  std::uint32_t sum_ = 0;
  unsigned previous_ = 0;

  unsigned bits_ = 0;
  int count_ = 0;
  std::uint16_t freq_[kT + 1] = {};
  std::uint16_t son_[kT] = {};
  // Leaves are indexed kT+s here, which needs 314 entries beyond kT.
  std::uint16_t prnt_[kT + 314] = {};
};

}  // namespace

bool ReferenceExpandBody(const TShowProgressEvent& on_progress, Stream& dest, Stream& source,
                         std::int32_t Sourcesize, std::int32_t Destsize, int method,
                         std::uint32_t& checksum, unsigned char unwritten_fill) {
  Model model(on_progress, dest, source, Sourcesize);
  bool complete = true;
  if (method == kMethodRle) model.ExpandRle();
  if (method == kMethodLzh) complete = model.ExpandLzh(Destsize, unwritten_fill);
  // Finish runs for every method, so other methods write nothing and hand back a checksum of 0.
  model.Finish(checksum);
  return complete;
}

}  // namespace brontel::testing
