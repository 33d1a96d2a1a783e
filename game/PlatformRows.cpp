// The platform of every row, computed afresh from the row number and the game
// time: a hash of the row picks one of six kinds of movement.
#include <cmath>

#include "game/PondleGame.h"
#include "runtime/core/NumberConvert.h"
#include "runtime/values/MathCommands.h"

Number RowHash(Number x) {
  Number v = std::trunc(SquareRoot(x * x + 1247));
  for (Number b = 0; b <= IntMod(x, 7); b = b + 1) {
    switch (ToInt(IntMod(b, 4))) {  // 0..3
      case 0:
        v = v + b * 1027;
        break;
      case 1:
        v = IntMod(b, v) + v * 21;
        break;
      case 2:
        v = v * b + 13;
        break;
      default:
        v = IntMod(v, b);
        break;
    }
  }
  return std::trunc(AbsValue(v + 2));
}

Number PondleGame::TableSin(Number degrees) {
  // The same as adding 360 until the angle is not negative, without a loop
  // that a huge angle would never finish.
  if (degrees < 0) degrees = std::fmod(degrees, Number(360)) + 360;
  return arrays_.sineTable.At(IntMod(degrees, 360));
}

Number PondleGame::TableCos(Number degrees) { return TableSin(degrees + 90); }

void PondleGame::ComputePlatform(Number a, Number t, NumberArray& result) {
  if (result.DimensionSize(0) < 5) result.Dimension(5);
  const Number rows = state_.rowCount;
  const Number g = (a / rows + 20) * t / 200;  // higher rows move a little faster
  Number width = (rows - a) / rows * Number(0.3) + Number(0.15);
  Number alpha = 0;
  Number gone = 0;
  Number h = 0;
  switch (ToInt(IntMod(RowHash(a), 6))) {  // 0..5
    case 0: {  // sliding back and forth
      const Number w = IntMod((a + 10) * g / rows, 1000);
      h = w <= 500 ? w / 500 : (1000 - w) / 500;
      break;
    }
    case 1: {  // fading in and out at the centre
      const Number w = IntMod(a * g / rows, 1000);
      if (w > 700) gone = 1;
      if (w < 100)
        alpha = -w / 100 - Number(0.01);
      else if (w > 600)
        alpha = (w - 700) / 100 - Number(0.01);
      else
        alpha = Number(-0.95);
      h = Number(0.5);
      break;
    }
    case 2:  // swinging
      h = (TableSin(g * a / rows) + 1) * Number(0.5);
      break;
    case 3:  // wandering
      h = AbsValue(TableSin(g * a / rows) + TableCos(g * a / 13 / rows)) * Number(0.5);
      break;
    case 4: {  // fading while swinging, with the real sine
      const Number w = IntMod(g * a / rows, 1000);
      if (w > 700) gone = 1;
      if (w < 100)
        alpha = -w / 100 + Number(0.01);
      else if (w > 600)
        alpha = (w - 700) / 100 + Number(0.01);
      else
        alpha = Number(-0.95);
      h = (SinDeg(Number(0.5) * g * a / rows) + 1) * Number(0.5);
      break;
    }
    default:  // narrow and still
      width = Number(0.1);
      h = Number(0.5);
      break;
  }
  Number x = width * Number(0.5) + (1 - width) * h;  // always inside 0..1
  if (a == 0) {  // the start row spans the playfield
    width = 1;
    x = Number(0.5);
    alpha = 0;
    gone = 0;
  }
  result.At(0) = x;
  result.At(1) = -a;
  result.At(2) = width;
  result.At(3) = alpha;
  result.At(4) = gone;
}

Platform PondleGame::PlatformAt(Number row, Number time) {
  ComputePlatform(row, time, platform_);
  return {platform_.At(0), platform_.At(1), platform_.At(2), platform_.At(3), platform_.At(4)};
}
