/*
 * Exercises NumberArray: how the sizes given to Dimension set its capacity, its dimension count
 * and its choice between inline and heap storage, and how At turns subscripts into element
 * addresses. It also covers the zeroing on Dimension, the element-preserving Redimension and
 * CopyFrom. Failing accesses and oversized shapes run through EXPECT_ENDS_WITH_ERROR, which runs
 * each one in a dying child and reads back the error code it logged, so every case needs
 * FatalErrorTest's per-test temporary directory.
 */
#include "runtime/values/NumberArray.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

#include "runtime/core/RuntimeErrorState.h"
#include "tests/values/FatalErrorProbe.h"

namespace {

using NumberArrayTest = FatalErrorTest;

// Capacity is the element count rounded up to the next multiple of eight, always strictly above
// it: 8 elements take 16. Inline storage holds capacities up to 16, and the 16 elements of 4 x 4
// already move to the heap.
TEST_F(NumberArrayTest, CapacityIsTheNextMultipleOfEightAboveTheCount) {
  const struct {
    Number s0, s1;
    int32_t capacity;
    bool inlineStorage;
  } cases[] = {
      {0, 0, 8, true},   {5, 0, 8, true},    {7, 0, 8, true},   {8, 0, 16, true},
      {15, 0, 16, true}, {16, 0, 24, false}, {3, 4, 16, true},  {4, 4, 24, false},
      {2.5, 2.5, 8, true},  // 6.25 elements truncate to 6
  };
  for (const auto& c : cases) {
    NumberArray array;
    array.Dimension(c.s0, c.s1);
    EXPECT_EQ(array.Capacity(), c.capacity) << c.s0 << " x " << c.s1;
    EXPECT_EQ(array.UsesInlineStorage(), c.inlineStorage) << c.s0 << " x " << c.s1;
  }
}

// The count reaches the last size that is non-zero as given, so 0.5 and -1 both extend it, while
// DimensionSize reports the truncated size.
TEST_F(NumberArrayTest, DimensionCountTestsTheSizesAsGiven) {
  const struct {
    Number sizes[4];
    int32_t count;
    int32_t size0;
  } cases[] = {
      {{5, 0, 0, 0}, 1, 5},   {{5, 0.5, 0, 0}, 2, 5},  // 0.5 counts although its size truncates to 0
      {{5, 0, 2, 0}, 3, 5},   {{5, 0, 0, -1}, 4, 5},   {{0.5, 3, 0, 0}, 2, 0},
  };
  for (const auto& c : cases) {
    NumberArray array;
    array.Dimension(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]);
    EXPECT_EQ(array.Shape().DimensionCount(), c.count) << c.sizes[0] << "," << c.sizes[1] << "," << c.sizes[2];
    EXPECT_EQ(array.DimensionSize(0), c.size0);
  }
}

// Strides are running products of the sizes: 3 x 4 has strides 3 and 12, so (2, 3) lies at 2 + 3 *
// 3 = 11.
TEST_F(NumberArrayTest, ShapeStridesAndElementAddresses) {
  NumberArray array;
  array.Dimension(3, 4);
  EXPECT_EQ(array.Shape().DimensionCount(), 2);
  EXPECT_EQ(array.Shape().Stride(1), 3);
  EXPECT_EQ(array.Shape().Stride(2), 12);
  EXPECT_EQ(&array.At(2, 3), &array.At(0) + 11);
  EXPECT_EQ(&array.At(2.7, 3.9), &array.At(2, 3));  // subscripts truncate after the test

  NumberArray four;
  four.Dimension(2, 3, 4, 5);
  EXPECT_EQ(four.Shape().DimensionCount(), 4);
  // The strides here are 1, 2, 6 and 24; the 120 elements need a capacity of 128, beyond inline
  // storage.
  EXPECT_EQ(&four.At(1, 2, 3, 4), &four.At(0) + 1 + 2 * 2 + 3 * 6 + 4 * 24);
  EXPECT_FALSE(four.UsesInlineStorage());

  const Number sizes[] = {2, 3, 4, 5, 0, 0};
  for (int n = 0; n < 4; ++n) EXPECT_EQ(four.DimensionSize(n), sizes[n]);
  // Out-of-range dimension numbers report 0, and 1.9 truncates to dimension 1.
  EXPECT_EQ(four.DimensionSize(4), 0);
  EXPECT_EQ(four.DimensionSize(-1), 0);
  EXPECT_EQ(four.DimensionSize(1.9), 3);
}

// Dimension(100) gives a capacity of 104. Dimension(20) keeps that block and its capacity instead
// of shrinking to 24.
TEST_F(NumberArrayTest, DimensioningZeroesAndReusesALargerBlock) {
  NumberArray array;
  array.Dimension(100);
  Number* block = &array.At(0);
  for (int i = 0; i < 100; ++i) array.At(i) = i + 1;
  array.Dimension(20);
  EXPECT_EQ(&array.At(0), block);
  EXPECT_EQ(array.Capacity(), 104);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(array.At(i), 0);
  // The whole block is zeroed, not only the reachable part.
  for (int i = 20; i < 104; ++i) EXPECT_EQ(block[i], 0) << i;
}

TEST_F(NumberArrayTest, RedimensionKeepsTheCommonElements) {
  NumberArray array;
  array.Dimension(3);
  for (int i = 0; i < 3; ++i) array.At(i) = 10 + i;
  // Growing keeps the three old values and zeroes the new tail.
  array.Redimension(5);
  const Number grown[] = {10, 11, 12, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(array.At(i), grown[i]);
  array.Redimension(2);
  EXPECT_EQ(array.DimensionSize(0), 2);
  EXPECT_EQ(array.At(0), 10);
  EXPECT_EQ(array.At(1), 11);

  // Two dimensions, heap to heap: (i, j) keeps its value when both shapes hold it.
  NumberArray grid;
  grid.Dimension(5, 4);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 5; ++i) grid.At(i, j) = i * 10 + j;
  // The strides change from 5 to 3, so elements move to new offsets; rows j = 4 and 5 are new and
  // read as 0. Both shapes, 20 and 18 elements, have a capacity of 24, above inline storage.
  grid.Redimension(3, 6);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 3; ++i) EXPECT_EQ(grid.At(i, j), j < 4 ? i * 10 + j : 0) << i << "," << j;

  NumberArray fresh;
  // Redimension on an array never dimensioned acts as a plain zeroed Dimension.
  fresh.Redimension(4);
  EXPECT_EQ(fresh.At(3), 0);
}

// A member-wise copy or move would leave the new array pointing into the
// old one's inline storage or sharing its heap block.
static_assert(!std::is_copy_constructible_v<NumberArray> && !std::is_copy_assignable_v<NumberArray>);
static_assert(!std::is_move_constructible_v<NumberArray> && !std::is_move_assignable_v<NumberArray>);

TEST_F(NumberArrayTest, CopyFromTakesShapeAndElements) {
  NumberArray source;
  source.Dimension(4, 5);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 4; ++i) source.At(i, j) = i - j;
  NumberArray copy;
  copy.Dimension(2);
  // CopyFrom replaces the target's one-dimensional shape with the source's 4 x 5 shape and gives
  // it its own block.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Shape().DimensionCount(), 2);
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(copy.At(i, j), i - j);
  EXPECT_NE(&copy.At(0), &source.At(0));
}

TEST_F(NumberArrayTest, AccessErrorsEndTheProgram) {
  NumberArray never;
  EXPECT_ENDS_WITH_ERROR(never.At(0), kErrorNotDimensioned);

  NumberArray emptied;
  emptied.Dimension(5);
  // Dimensioning to 0 returns the array to the not-dimensioned state.
  emptied.Dimension(0);
  EXPECT_ENDS_WITH_ERROR(emptied.At(0), kErrorNotDimensioned);

  NumberArray array;
  array.Dimension(5);
  array.At(4) = 1;
  EXPECT_ENDS_WITH_ERROR(array.At(5), kErrorIndexOutOfBounds);
  EXPECT_ENDS_WITH_ERROR(array.At(-1), kErrorIndexOutOfBounds);
  // -0.5 is refused although it would truncate to 0, because the bounds test comes before
  // truncation.
  EXPECT_ENDS_WITH_ERROR(array.At(-0.5), kErrorIndexOutOfBounds);
  // A subscript in a dimension the array was not given.
  EXPECT_ENDS_WITH_ERROR(array.At(0, 1), kErrorIndexOutOfBounds);

  NumberArray grid;
  grid.Dimension(3, 4);
  EXPECT_ENDS_WITH_ERROR(grid.At(0, 4), kErrorIndexOutOfBounds);
  EXPECT_ENDS_WITH_ERROR(grid.At(3, 0), kErrorIndexOutOfBounds);
}

// In a dimension that was not given, any subscript below 1 passes, so 0.5 reaches element 0. NaN
// fails every bound. A negative first size ends with not dimensioned, while a negative third size
// ends the access with an index error. The last valid case works out to 1 + 2 * 2 + 3 * 6 + 4 * 24
// = 119.
TEST_F(NumberArrayTest, SubscriptsInEveryShapeFindTheirElementOrEndTheProgram) {
  constexpr Number kNaN = std::numeric_limits<Number>::quiet_NaN();
  // offset: the element the subscripts address, counted from element 0; a
  // negative offset is the runtime error the access ends with instead.
  const struct {
    Number sizes[4];
    Number at[4];
    int offset;
  } cases[] = {
      {{5, 0, 0, 0}, {4.9, 0, 0, 0}, 4},
      {{5, 0, 0, 0}, {0, 0.5, 0, 0}, 0},  // below 1 in a dimension not given
      {{5, 0, 0, 0}, {1, 0, 0, 0.5}, 1},
      {{5, 0, 0, 0}, {kNaN, 0, 0, 0}, -kErrorIndexOutOfBounds},
      {{5, 0, 0, 0}, {0, kNaN, 0, 0}, -kErrorIndexOutOfBounds},
      {{5, 0, 0, 0}, {0, 0, 1, 0}, -kErrorIndexOutOfBounds},
      {{3, 4, 0, 0}, {2, 3.5, 0, 0}, 11},
      {{3, 4, 0, 0}, {1, -0.0, 0, 0}, 1},
      {{3, 4, -2, 0}, {0, 0, 0, 0}, -kErrorIndexOutOfBounds},  // a negative size refuses even 0
      {{3, 0, 4, 0}, {0, 1, 0, 0}, -kErrorIndexOutOfBounds},    // the middle one was not given
      {{2, 3, 4, 0}, {1, 2, 3, 0}, 23},
      {{2, 3, 4, 5}, {1, 2, 3, 4.5}, 119},
      {{2, 3, 4, 0}, {1, 2, 4, 0}, -kErrorIndexOutOfBounds},
      {{0, 0, 0, 0}, {0, 0, 0, 0}, -kErrorNotDimensioned},
      {{-3, 4, 0, 0}, {0, 0, 0, 0}, -kErrorNotDimensioned},
  };
  for (const auto& c : cases) {
    const Number* s = c.sizes;
    const Number* at = c.at;
    SCOPED_TRACE(testing::Message() << "sizes " << s[0] << "," << s[1] << "," << s[2] << "," << s[3]
                                    << " at " << at[0] << "," << at[1] << "," << at[2] << "," << at[3]);
    NumberArray array;
    array.Dimension(s[0], s[1], s[2], s[3]);
    if (c.offset >= 0)
      EXPECT_EQ(&array.At(at[0], at[1], at[2], at[3]), &array.At(0) + c.offset);
    else
      EXPECT_ENDS_WITH_ERROR(array.At(at[0], at[1], at[2], at[3]), -c.offset);
  }
}

// The requested element counts are 10^10 and 2^34, both above the 2^31 - 1 that the int32_t
// capacity can hold, and each ends the program with kErrorOutOfRange.
TEST_F(NumberArrayTest, SizesWithoutStorageEndTheProgramWithError7) {
  NumberArray array;
  EXPECT_ENDS_WITH_ERROR(array.Dimension(100000, 100000), kErrorOutOfRange);
  EXPECT_ENDS_WITH_ERROR(array.Dimension(65536, 2, 2, 65536), kErrorOutOfRange);
}

}  // namespace
