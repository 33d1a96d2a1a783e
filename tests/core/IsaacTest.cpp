#include "runtime/core/Isaac.h"

#include <gtest/gtest.h>

#include <set>

#include "runtime/values/RandomNumber.h"

namespace {

// The published generator's test vector: all-zero seed words, the
// initialisation, then the first two blocks the test program prints.
TEST(Isaac, PublishedTestVector) {
  static IsaacState state;  // zero, as the published test program starts
  const uint32_t golden[8] = {0x9e3779b9, 0x9e3779b9, 0x9e3779b9, 0x9e3779b9,
                              0x9e3779b9, 0x9e3779b9, 0x9e3779b9, 0x9e3779b9};
  IsaacInitialise(state, golden);
  IsaacGenerate(state);
  const uint32_t firstBlockHead[16] = {0xf650e4c8, 0xe448e96d, 0x98db2fb4, 0xf5fad54f, 0x433f1afb, 0xedec154a,
                                       0xd8370487, 0x46ca4f9a, 0x5de3743e, 0x88381097, 0xf1d444eb, 0x823cedb6,
                                       0x6a83e1e0, 0x4a5f6355, 0xc7442433, 0x25890e2e};
  const uint32_t firstBlockTail[8] = {0xb8f6fd4a, 0x6a158d10, 0x01913fd3, 0xaf7d1fb8,
                                      0x0b5e435f, 0x90c10757, 0x6554abda, 0x7a68710f};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(state.results[i], firstBlockHead[i]) << i;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(state.results[248 + i], firstBlockTail[i]) << 248 + i;
  IsaacGenerate(state);
  const uint32_t secondBlockHead[8] = {0x82ac484f, 0xd7e1c7be, 0x95c85eaa, 0x94a302f4,
                                       0x4d3cfbda, 0x786b2908, 0x1010b275, 0x82d53d12};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(state.results[i], secondBlockHead[i]) << i;
}

// Expected words from an independent implementation of the published
// algorithm with the seed folded into the mixing words.
TEST(Isaac, SeededSequencesRepeat) {
  const struct {
    uint32_t seed;
    uint32_t words[6];
  } cases[] = {
      {0, {0x52f1b2da, 0x2bdd209e, 0x688c57f1, 0x80d29a96, 0x45fc71a5, 0xb155572e}},
      {12345, {0xc79536ee, 0xf1c4793d, 0xc0bcf2a7, 0x8b207367, 0xbdd9d687, 0x18b03af0}},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& c : cases) {
      IsaacSeed(c.seed);
      for (uint32_t word : c.words) EXPECT_EQ(IsaacRefill(), word) << "seed " << c.seed << " pass " << pass;
    }
  }
}

TEST(Isaac, RandomUpToUsesOneBlockPerNumber) {
  IsaacSeed(12345);
  const Number expected[6] = {6, 2, 2, 3, 4, 1};  // the words above modulo 7
  for (Number value : expected) EXPECT_EQ(RandomUpTo(6.9), value);

  IsaacSeed(99);
  std::set<Number> seen;
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(RandomUpTo(0), 0);
    seen.insert(RandomUpTo(1));
  }
  EXPECT_EQ(seen, (std::set<Number>{0, 1}));
}

}  // namespace
