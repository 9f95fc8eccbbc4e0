#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "archive/tests/expand_harness.h"
#include "archive/tests/lzh_stream_builder.h"
#include "base/exception.h"

namespace brontel::testing {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::int64_t kLzhSlackBitsForTest = 16;
using Values = std::vector<std::int64_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Decodes with the engine and with the plain model and expects the two to agree in everything.
Expansion ExpandBoth(std::span<const unsigned char> source, std::int32_t sourcesize,
                     std::int32_t destsize, ExpandOptions options = {}) {
  Expansion e = Expand(source, sourcesize, destsize, kMethodLzh, options);
  options.reference = true;
  const Expansion r = Expand(source, sourcesize, destsize, kMethodLzh, options);
  EXPECT_EQ(e.bytes, r.bytes);
  EXPECT_EQ(e.checksum, r.checksum);
  EXPECT_EQ(e.events, r.events);
  EXPECT_EQ(e.source_end, r.source_end);
  EXPECT_EQ(e.complete, r.complete);
  return e;
}

Expansion ExpandBoth(std::span<const unsigned char> body, std::int32_t destsize,
                     ExpandOptions options = {}) {
  return ExpandBoth(body, static_cast<std::int32_t>(body.size()), destsize, options);
}

struct BitsCase {
  const char* bits;
  Bytes expanded;
};

class FirstSymbolTest : public ::testing::TestWithParam<BitsCase> {};

TEST_P(FirstSymbolTest, TheInitialTreeDecodes) {
  const BitsCase& c = GetParam();
  const Expansion e =
      ExpandBoth(LzhStreamBuilder::Pack(c.bits), static_cast<std::int32_t>(c.expanded.size()));
  EXPECT_EQ(e.bytes, c.expanded);
}

INSTANTIATE_TEST_SUITE_P(Bits, FirstSymbolTest,
                         ::testing::Values(BitsCase{"111001101", {0x41}},
                                           BitsCase{"00000000", {0x74}},
                                           BitsCase{"111111111", {115}}, BitsCase{"110001100", {0}},
                                           BitsCase{"10001100"
                                                    "000"
                                                    "000000",
                                                    Bytes(3, ' ')}));

TEST(LzhDecoderTest, AMatchOf60AtOffset0CopiesTheInitialSpaces) {
  const Bytes body = LzhStreamBuilder().Match(60, 0).Bytes();
  const Expansion e = ExpandBoth(body, 60);
  EXPECT_EQ(e.bytes, Bytes(60, ' '));
  EXPECT_EQ(e.checksum, 60u * 0x20);
}

TEST(LzhDecoderTest, OffsetsReachTheLastByteAndTheByte4096Back) {
  LzhStreamBuilder b;
  std::string expected;
  for (int i = 0; i < 4096; ++i) {
    const auto c = static_cast<unsigned char>('a' + (i * 7) % 26);
    b.Literal(c);
    expected += static_cast<char>(c);
  }
  b.Match(3, 4095);  // 4096 back: the first three bytes again
  b.Match(4, 0);     // the last byte, repeated while it is being written
  expected += expected.substr(0, 3);
  expected += std::string(4, expected.back());
  const Expansion e = ExpandBoth(b.Bytes(), static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(e.bytes, Text(expected));
}

TEST(LzhDecoderTest, DestsizeZeroOrBelowReadsAndWritesNothing) {
  const Bytes body = LzhStreamBuilder().Literal('a').Bytes();
  for (std::int32_t destsize : {0, -1}) {
    const Expansion e = ExpandBoth(body, destsize);
    EXPECT_TRUE(e.events.empty());
    EXPECT_EQ(e.checksum, 0u);
    EXPECT_EQ(e.source_end, 0);
  }
}

// Changed on purpose: an empty body used to decode Destsize bytes out of zero bits. Now only
// the symbols that end within the slack after the (empty) body come out, and the decoder says
// it ran out.
TEST(LzhDecoderTest, AnEmptyBodyStopsWithinTheSlackWithoutReading) {
  const Expansion e = ExpandBoth(Bytes{}, 0, 300);
  EXPECT_FALSE(e.complete);
  // Symbol 116 takes the first 8 zero bits; after its update the next code of zeros is 9
  // bits long and would end past the slack.
  EXPECT_EQ(e.bytes, (Bytes{0x74}));
  for (const StreamEvent& event : e.events) EXPECT_EQ(event.kind, StreamEvent::kWrite);
}

TEST(LzhDecoderTest, AMatchCrossingDestsizeIsCopiedWholeAndCounted) {
  const Bytes body = LzhStreamBuilder().Literal('x').Match(60, 0).Bytes();
  const Expansion e = ExpandBoth(body, 2);
  EXPECT_EQ(e.bytes, Bytes(61, 'x'));
  EXPECT_EQ(e.checksum, 61u * 'x');
}

// 'A', then matches of the byte before, up to `size` bytes.
Bytes RunBody(int size) {
  LzhStreamBuilder b;
  b.Literal('A');
  int left = size - 1;
  while (left >= 60 + 3 || left == 60) {
    b.Match(60, 0);
    left -= 60;
  }
  if (left >= 3) {
    b.Match(left, 0);
    left = 0;
  }
  while (left-- > 0) b.Literal('A');
  return b.Bytes();
}

TEST(LzhDecoderTest, WritesOf8192AndTheRest) {
  const Expansion exact = ExpandBoth(RunBody(8192), 8192);
  EXPECT_EQ(Writes(exact.events), (Values{8192}));
  EXPECT_EQ(exact.bytes, Bytes(8192, 'A'));
  const Expansion one_more = ExpandBoth(RunBody(8193), 8193);
  EXPECT_EQ(Writes(one_more.events), (Values{8192, 1}));
  EXPECT_EQ(one_more.checksum, 8193u * 'A');
}

TEST(LzhDecoderTest, TheSourceStandsRightAfterTheBody) {
  std::mt19937 rng(11);
  for (int size : {1, 2, 100, 5000, 30000}) {
    LzhStreamBuilder b;
    std::string expected;
    for (int i = 0; i < size; ++i) {
      const auto c = static_cast<unsigned char>(rng() % 3 == 0 ? rng() : 'a' + rng() % 4);
      b.Literal(c);
      expected += static_cast<char>(c);
    }
    Bytes source = b.Bytes();
    const auto body_size = static_cast<std::int32_t>(source.size());
    source.insert(source.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    const Expansion e = ExpandBoth(source, body_size, size);
    EXPECT_EQ(e.bytes, Text(expected)) << size;
    EXPECT_EQ(e.source_end, body_size) << size;
    EXPECT_EQ(BytesRead(e.events), body_size) << size;
  }
}

// Changed on purpose: a truncated body used to go on with zero bits until Destsize bytes
// existed. Now it stops once its bits run out, after what the bytes it has can encode.
TEST(LzhDecoderTest, ATruncatedBodyStopsWhenItsBitsRunOut) {
  LzhStreamBuilder b;
  std::vector<std::size_t> ends;  // bit count after each literal
  Bytes expected;
  for (int i = 0; i < 20000; ++i) {
    expected.push_back(static_cast<unsigned char>(i * 31 % 251));
    b.Literal(expected.back());
    ends.push_back(b.BitCount());
  }
  const Bytes body = b.Bytes();
  const std::span<const unsigned char> half(body.data(), body.size() / 2);
  // The header still claims the whole body; the source ends halfway.
  const Expansion e = ExpandBoth(half, static_cast<std::int32_t>(body.size()), 20000);
  EXPECT_FALSE(e.complete);
  // Every literal whose bits lie inside the half comes out as it was; a few more may come from
  // the zero bits of the slack, none beyond.
  const auto whole = static_cast<std::size_t>(
      std::upper_bound(ends.begin(), ends.end(), 8 * half.size()) - ends.begin());
  ASSERT_GE(e.bytes.size(), whole);
  EXPECT_LE(e.bytes.size(), whole + 16);
  EXPECT_TRUE(
      std::equal(expected.begin(), expected.begin() + static_cast<long>(whole), e.bytes.begin()));
  EXPECT_EQ(e.checksum, Sum(e.bytes));
}

// Literals chosen at random until the body's last bit falls on bit `last_bit` (0 = the most
// significant) of its last byte; `min_bytes` of expanded data at least.
Bytes BodyEndingOnBit(int last_bit, int min_bytes, std::mt19937& rng, Bytes& expanded) {
  LzhStreamBuilder b;
  expanded.clear();
  while (static_cast<int>(expanded.size()) < min_bytes ||
         b.BitCount() % 8 != static_cast<std::size_t>(last_bit + 1) % 8) {
    expanded.push_back(static_cast<unsigned char>(rng() % 5 == 0 ? rng() : 'a' + rng() % 6));
    b.Literal(expanded.back());
  }
  return b.Bytes();
}

struct AlignmentCase {
  int min_bytes;
  std::int32_t max_per_read;
};

class LastBitTest : public ::testing::TestWithParam<AlignmentCase> {};

// A whole body decodes to the end and exactly, and reads exactly its bytes, wherever its last
// symbol ends in its last byte. One byte short, what it gives is what the zero bits in place of
// that byte decode to, as before, except that it may stop at a symbol that would end more than
// the slack past the shortened end.
TEST_P(LastBitTest, AWholeBodyDecodesOnEveryAlignmentAndOneByteShortDecodesZeroBits) {
  std::mt19937 rng(17);
  for (int last_bit = 0; last_bit < 8; ++last_bit) {
    SCOPED_TRACE(last_bit);
    Bytes expected;
    const Bytes body = BodyEndingOnBit(last_bit, GetParam().min_bytes, rng, expected);
    const auto size = static_cast<std::int32_t>(expected.size());
    ExpandOptions options;
    options.max_per_read = GetParam().max_per_read;
    const Expansion whole = ExpandBoth(body, size, options);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.bytes, expected);
    EXPECT_EQ(BytesRead(whole.events), static_cast<std::int64_t>(body.size()));

    const std::span<const unsigned char> short_body(body.data(), body.size() - 1);
    const Expansion cut = ExpandBoth(short_body, size, options);
    Bytes zeroed = body;
    zeroed.back() = 0;
    const Bytes on_zeros = ExpandBoth(zeroed, size, options).bytes;
    if (cut.complete) {
      EXPECT_EQ(cut.bytes, on_zeros);
    } else {
      EXPECT_LT(cut.bytes.size(), expected.size());
      EXPECT_TRUE(std::equal(cut.bytes.begin(), cut.bytes.end(), on_zeros.begin()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LastBitTest,
                         ::testing::Values(AlignmentCase{1, 0x7FFFFFFF},
                                           AlignmentCase{40, 0x7FFFFFFF},
                                           AlignmentCase{9000, 0x7FFFFFFF},
                                           AlignmentCase{9000, 8191}, AlignmentCase{3000, 7}));

TEST(LzhDecoderTest, ABodyShortByMoreThanTheSlackStops) {
  std::mt19937 rng(3);
  Bytes expected;
  // Literals of 8 bits or more: the three missing bytes hold at least two whole symbols.
  const Bytes body = BodyEndingOnBit(7, 200, rng, expected);
  const std::span<const unsigned char> cut(body.data(), body.size() - 3);
  const Expansion e = ExpandBoth(cut, static_cast<std::int32_t>(expected.size()));
  EXPECT_FALSE(e.complete);
  EXPECT_LT(e.bytes.size(), expected.size());
}

// A body of 10 bytes that claims half a gigabyte ends within a few kilobytes.
TEST(LzhDecoderTest, AHugeDestsizeFromATinyBodyStopsEarly) {
  const Bytes body = LzhStreamBuilder().Literal('a').Match(60, 0).Match(60, 0).Bytes();
  ASSERT_LE(body.size(), 10u);
  const Expansion e = ExpandBoth(body, 500000000);
  EXPECT_FALSE(e.complete);
  EXPECT_LE(e.bytes.size(), 60u * (8 * body.size() + kLzhSlackBitsForTest));
}

TEST(LzhDecoderTest, SymbolsPastTheFirstRebuildDecode) {
  // More than 32,454 symbols: the tree is halved and rebuilt, twice here.
  LzhStreamBuilder b;
  std::string expected;
  std::mt19937 rng(5);
  for (int i = 0; i < 70000; ++i) {
    if (i > 100 && rng() % 4 == 0) {
      const int length = 3 + static_cast<int>(rng() % 58);
      const int offset = static_cast<int>(rng() % 100);
      b.Match(length, offset);
      const std::size_t start = expected.size() - static_cast<std::size_t>(offset) - 1;
      for (int k = 0; k < length; ++k) expected += expected[start + static_cast<std::size_t>(k)];
    } else {
      const auto c = static_cast<char>('a' + rng() % 20);
      b.Literal(static_cast<unsigned char>(c));
      expected += c;
    }
  }
  const Expansion e = ExpandBoth(b.Bytes(), static_cast<std::int32_t>(expected.size()));
  EXPECT_EQ(e.bytes, Text(expected));
}

TEST(LzhDecoderTest, ArbitraryBodiesDecodeLikeThePlainModel) {
  std::mt19937 rng(1);
  for (int round = 0; round < 40; ++round) {
    Bytes body(1 + rng() % 30000);
    for (auto& byte : body) byte = static_cast<unsigned char>(rng() >> 5);
    const auto destsize = static_cast<std::int32_t>(rng() % 80000);
    ExpandOptions options;
    options.max_per_read =
        round % 3 == 0 ? 1 + static_cast<std::int32_t>(rng() % 9000) : 0x7FFFFFFF;
    options.with_progress = round % 2 == 0;
    const auto cut = static_cast<std::size_t>(rng() % (body.size() + 1));
    const std::span<const unsigned char> source(body.data(), round % 4 == 1 ? cut : body.size());
    const Expansion e =
        ExpandBoth(source, static_cast<std::int32_t>(body.size()), destsize, options);
    const auto produced = static_cast<std::int64_t>(e.bytes.size());
    if (e.complete) {
      EXPECT_GE(produced, destsize);
      EXPECT_LE(produced, std::max(destsize, 0) + 59);
    } else {
      EXPECT_LT(produced, destsize);
      EXPECT_LE(produced, 60 * (8 * BytesRead(e.events) + kLzhSlackBitsForTest));
    }
  }
}

TEST(LzhDecoderTest, TheSumOfALongBodyWrapsAround) {
  // 16,843,010 bytes 0xFF: one literal, then matches of the byte before.
  const std::int32_t size = 16843010;
  LzhStreamBuilder b;
  b.Literal(0xFF);
  std::int32_t left = size - 1;
  for (; left >= 60; left -= 60) b.Match(60, 0);
  b.Match(left, 0);
  const Bytes body = b.Bytes();
  const Expansion e = Expand(body, size, kMethodLzh, {.with_progress = false});
  EXPECT_EQ(e.bytes.size(), static_cast<std::size_t>(size));
  EXPECT_EQ(e.checksum, 254u);
}

TEST(LzhDecoderTest, AShortWriteStopsTheBodyWithStreamWriteError) {
  const Bytes body = RunBody(20000);
  EventLog events;
  LoggingSource source(body, &events);
  LoggingSink dest(&events, 9000);
  std::uint32_t checksum = 0;
  try {
    ExpandBody(nullptr, dest, source, static_cast<std::int32_t>(body.size()), 20000, kMethodLzh,
               checksum);
    FAIL() << "no exception";
  } catch (const EWriteError& e) {
    EXPECT_EQ(e.Message(), "Stream write error");
  }
  EXPECT_EQ(Writes(events), (Values{8192, 8192}));
  EXPECT_EQ(dest.Bytes().size(), 9000u);
}

}  // namespace
}  // namespace brontel::testing
