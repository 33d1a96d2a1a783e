// Switches the handheld's GL has that leave the picture unchanged there: fog
// (its defaults would darken everything under Mesa), blending (there is no
// blend function, so drawing is a plain copy), the alpha test (no alpha
// function, so everything passes), dithering, smoothing and the stencil test
// (no stencil buffer). Their states are remembered so that glIsEnabled
// answers as GL would, and Mesa never sees them.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace softgl {

class QuietSwitches {
 public:
  // Records the state when `cap` is one of these switches; false otherwise.
  bool Set(unsigned cap, bool on) {
    const std::optional<std::size_t> slot = Slot(cap);
    if (slot) on_[*slot] = on;
    return slot.has_value();
  }

  // The remembered state, or nothing when `cap` is not one of these switches.
  std::optional<bool> State(unsigned cap) const {
    const std::optional<std::size_t> slot = Slot(cap);
    if (!slot) return std::nullopt;
    return on_[*slot];
  }

 private:
  // GL_FOG, GL_BLEND, GL_ALPHA_TEST, GL_DITHER, GL_POINT_SMOOTH,
  // GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_STENCIL_TEST.
  static constexpr std::array<unsigned, 8> kCaps = {0x0B60, 0x0BE2, 0x0BC0, 0x0BD0,
                                                    0x0B10, 0x0B20, 0x0B41, 0x0B90};

  static std::optional<std::size_t> Slot(unsigned cap) {
    for (std::size_t i = 0; i < kCaps.size(); ++i) {
      if (kCaps[i] == cap) return i;
    }
    return std::nullopt;
  }

  // GL starts with dithering on and the others off.
  std::array<bool, kCaps.size()> on_ = {false, false, false, true, false, false, false, false};
};

}  // namespace softgl
