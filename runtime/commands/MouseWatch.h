// The mouse as an idle wait last saw it. Every platform's idle wait takes a
// move or a button change since its last look as input.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/commands/InputCommands.h"

class MouseWatch {
 public:
  // True when the position or a button differs from the last state seen,
  // which then becomes this one.
  bool Changed() {
    Number x = 0, y = 0, left = 0, right = 0;
    ReadMouseState(x, y, left, right);
    if (x == x_ && y == y_ && left == left_ && right == right_) return false;
    x_ = x;
    y_ = y;
    left_ = left;
    right_ = right;
    return true;
  }

 private:
  Number x_ = 0, y_ = 0, left_ = 0, right_ = 0;
};
