/*
 * Checks how a StringArray is dimensioned and indexed, and how GrowArray and StringList grow. The
 * first test follows one array through a resize that keeps its block and one that replaces it. The
 * second shows that misuse ends the program with a numbered error, caught by the probe from
 * FatalErrorTest. The last two pin the growth rule: a first capacity, then fixed steps, with every
 * push storing its own copy of the argument.
 */
#include "runtime/values/StringArray.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/values/StringList.h"
#include "tests/values/FatalErrorProbe.h"

namespace {

using StringArrayTest = FatalErrorTest;

TEST_F(StringArrayTest, DimensioningEmptiesEveryReachableElement) {
  StringArray array;
  // A 3 by 4 shape needs 12 elements, yet the capacity is 16; later 30 elements give 32. The block
  // is larger than the element count.
  array.Dimension(3, 4);
  EXPECT_EQ(array.Capacity(), 16);
  // The first index varies fastest, so (2,3) lies 2 + 3 * 3 = 11 elements from the start.
  EXPECT_EQ(&array.At(2, 3), &array.At(0) + 11);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 3; ++i) array.At(i, j) = "filled";
  // Smaller shape, same block: the elements are reset, not left over.
  StringValue* block = &array.At(0);
  array.Dimension(2, 2);
  // The four elements of a 2 by 2 shape fit in the 16-element block, so the same block comes back.
  EXPECT_EQ(&array.At(0), block);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) EXPECT_STREQ(array.At(i, j).CStr(), "") << i << "," << j;
  // A larger one takes a new block of empty texts.
  array.Dimension(30);
  EXPECT_EQ(array.Capacity(), 32);
  for (int i = 0; i < 30; ++i) EXPECT_STREQ(array.At(i).CStr(), "");
}

TEST_F(StringArrayTest, AccessErrorsEndTheProgram) {
  StringArray never;
  EXPECT_ENDS_WITH_ERROR(never.At(0), kErrorNotDimensioned);
  StringArray array;
  array.Dimension(2, 3);
  EXPECT_ENDS_WITH_ERROR(array.At(2, 0), kErrorIndexOutOfBounds);
  EXPECT_ENDS_WITH_ERROR(array.At(0, 3), kErrorIndexOutOfBounds);
  // A third index on a two-dimension shape counts as out of bounds rather than being ignored.
  EXPECT_ENDS_WITH_ERROR(array.At(0, 0, 1), kErrorIndexOutOfBounds);
  // 1e6 by 1e6 elements is refused with an out-of-range error, and no allocation of that size is
  // attempted.
  EXPECT_ENDS_WITH_ERROR(array.Dimension(1e6, 1e6), kErrorOutOfRange);
  // A negative size makes the array undimensioned again, so the next access reports that error
  // rather than a bounds error.
  array.Dimension(-4);
  EXPECT_ENDS_WITH_ERROR(array.At(0), kErrorNotDimensioned);
}

TEST(GrowArray, GrowsToTheFirstCapacityThenByTheStep) {
  GrowArray<int32_t> numbers;
  const int32_t first = kHandheld ? 4 : 512;
  const int32_t step = kHandheld ? 10 : 128;
  // Append returns a pointer to the stored element. The first append allocates the build's first
  // capacity: 4 on the handheld, 512 on the desktop.
  int32_t* stored = numbers.Append(7);
  EXPECT_EQ(*stored, 7);
  EXPECT_EQ(numbers.Capacity(), first);
  for (int32_t i = 1; i < first; ++i) numbers.Append(i);
  EXPECT_EQ(numbers.Capacity(), first);
  // The element past the first capacity grows the block by one step, for example 512 + 128 = 640
  // on the desktop.
  numbers.Append(-1);
  EXPECT_EQ(numbers.Capacity(), first + step);
  for (int32_t i = 0; i < step; ++i) numbers.Append(i);
  EXPECT_EQ(numbers.Capacity(), first + 2 * step);
  EXPECT_EQ(numbers.Count(), first + step + 1);
  EXPECT_EQ(numbers[0], 7);
  EXPECT_EQ(numbers[first], -1);

  // A first capacity of 8 and a step of 32 are given explicitly, so the ninth append makes the
  // capacity 8 + 32 = 40.
  GrowArray<int32_t> owned(8, 32);
  for (int32_t i = 0; i < 9; ++i) owned.Append(i);
  EXPECT_EQ(owned.Capacity(), 40);
  // Clear releases the block as well as the elements, so the capacity also drops to 0.
  owned.Clear();
  EXPECT_EQ(owned.Count(), 0);
  EXPECT_EQ(owned.Capacity(), 0);
}

TEST(GrowArray, StringListKeepsDeepCopiesAndMayAppendItsOwnElement) {
  // A first capacity of 2 and a step of 1 mean the third push has to reallocate.
  StringList list(2, 1);
  StringValue text("first");
  list.Push(text);
  text = "changed";
  EXPECT_STREQ(list[0].CStr(), "first");
  list.Push("second");
  // Full: this push reallocates while its argument lives in the old block.
  StringValue* pushed = list.Push(list[0]);
  EXPECT_STREQ(pushed->CStr(), "first");
  // A capacity of 2 + 1 = 3 shows the reallocation happened, and the pushed copy still reads
  // "first".
  EXPECT_EQ(list.Capacity(), 3);
  const char* expected[] = {"first", "second", "first"};
  for (int32_t i = 0; i < list.Count(); ++i) EXPECT_STREQ(list[i].CStr(), expected[i]);
}

}  // namespace
