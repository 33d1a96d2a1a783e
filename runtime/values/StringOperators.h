// The language's `+` on text and its six comparisons, for every pairing of a
// raw text, a StringValue and a number (int, float, double) except two
// numbers, which is arithmetic. Concatenation builds a new value; the
// comparisons answer the truth values 1 and 0.
#pragma once

#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

namespace string_operand {

template <typename T>
concept NumberKind = std::same_as<T, int32_t> || std::same_as<T, float> || std::same_as<T, double>;
template <typename T>
concept RawText = !NumberKind<T> && !std::same_as<T, StringValue> && std::is_convertible_v<const T&, const char*>;
template <typename T>
concept TextKind = RawText<T> || std::same_as<T, StringValue>;
template <typename T>
concept Operand = NumberKind<T> || TextKind<T>;
template <typename L, typename R>
concept Pair = Operand<L> && Operand<R> && (TextKind<L> || TextKind<R>);

inline const char* Text(const char* text) { return text; }
inline const char* Text(const StringValue& text) { return text.CStr(); }

// A number operand as the comparison sees it: the build's number type
// (int and float widen on the desktop; the handheld compares in float).
template <NumberKind T>
Number Value(T number) {
  return static_cast<Number>(number);
}
// A text operand: the number strtod reads at its start, 0 when none.
template <TextKind T>
Number Value(const T& text) {
  return StringToNumber(Text(text));
}

template <typename Relation, typename L, typename R>
Number Compare(const L& left, const R& right) {
  bool holds;
  if constexpr (TextKind<L> && TextKind<R>)
    holds = Relation{}(strcmp(Text(left), Text(right)), 0);  // byte order, unsigned bytes
  else
    holds = Relation{}(Value(left), Value(right));  // NaN fails all but !=
  return holds ? Number(1) : Number(0);
}

}  // namespace string_operand

template <typename L, typename R>
  requires string_operand::Pair<L, R>
StringValue StringConcat(const L& left, const R& right) {
  StringValue result(left);
  result.Append(right);
  return result;
}

template <typename L, typename R>
  requires string_operand::Pair<L, R>
Number StringLessEqual(const L& left, const R& right) {
  return string_operand::Compare<std::less_equal<>>(left, right);
}

template <typename L, typename R>
  requires string_operand::Pair<L, R>
Number StringGreaterEqual(const L& left, const R& right) {
  return string_operand::Compare<std::greater_equal<>>(left, right);
}

template <typename L, typename R>
  requires string_operand::Pair<L, R>
Number StringNotEqual(const L& left, const R& right) {
  return string_operand::Compare<std::not_equal_to<>>(left, right);
}

template <typename L, typename R>
  requires string_operand::Pair<L, R>
Number StringLess(const L& left, const R& right) {
  return string_operand::Compare<std::less<>>(left, right);
}

template <typename L, typename R>
  requires string_operand::Pair<L, R>
Number StringGreater(const L& left, const R& right) {
  return string_operand::Compare<std::greater<>>(left, right);
}

template <typename L, typename R>
  requires string_operand::Pair<L, R>
Number StringEqual(const L& left, const R& right) {
  // Two values of different lengths cannot be equal; skip the byte compare.
  if constexpr (std::same_as<L, StringValue> && std::same_as<R, StringValue>)
    if (left.Length() != right.Length()) return 0;
  return string_operand::Compare<std::equal_to<>>(left, right);
}
