/*
 * Each PondleCommands member passes its arguments unchanged to the free command function of the
 * same name, taken from the frame, 2D, input, sound, platform and 3D command headers. The game
 * therefore reaches all of the handheld's commands through this one object. These bodies keep no
 * state of their own. Any order the calls need comes from the free functions, not from this class.
 */
#include "platform/handheld/PondleCommands.h"

#include <utility>

#include "engine3d/Commands3D.h"
#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/InputCommands.h"
#include "platform/handheld/commands/SoundCommands.h"
#include "platform/handheld/variants/PlatformInfo.h"

// The :: prefix makes the call reach the free function; without it, the name would resolve to this
// member and it would call itself forever.
void PondleCommands::PresentFrame() { ::PresentFrame(); }
void PondleCommands::SetFrameLimit(Number fps) { ::SetFrameLimit(fps); }
Number PondleCommands::FrameTimer() { return ::FrameTimer(); }
Number PondleCommands::ElapsedTimer() { return ::ElapsedTimer(); }
void PondleCommands::IdleUntilInput() { ::IdleUntilInput(); }

// The scan code goes to the free function as it is, so this class decides nothing about which keys
// count.
Number PondleCommands::KeyDown(Number scanCode) { return ::KeyDown(scanCode); }
Number PondleCommands::QueryMouse(Number index) { return ::QueryMouse(index); }

StringValue PondleCommands::QueryPlatform(const StringValue& question) {
  // The query upper-cases its argument in place; the game's stays as it is.
  StringValue asked(question);
  return ::QueryPlatform(asked);
}
// Width and height are outputs, written through the references by the free function.
void PondleCommands::QueryScreenSize(Number& width, Number& height) { ::QueryScreenSize(width, height); }

void PondleCommands::LoadSpriteFile(const StringValue& name, Number slot) { ::LoadSpriteFile(name, slot); }
// The name is taken by value and moved on, so a caller passing a temporary pays for no extra copy.
void PondleCommands::LoadSoundFile(StringValue name, Number slot, Number count) {
  ::LoadSoundFile(std::move(name), slot, count);
}
Number PondleCommands::PlaySoundSlot(Number slot, Number pan, Number volume) {
  return ::PlaySoundSlot(slot, pan, volume);
}

// Like QueryScreenSize, the glyph size comes back through the two references.
void PondleCommands::FontCharSize(Number& width, Number& height) { ::FontCharSize(width, height); }
void PondleCommands::PrintText(const StringValue& text, Number x, Number y) { ::PrintText(text, x, y); }
void PondleCommands::PrintNumber(Number value, Number x, Number y) { ::PrintNumber(value, x, y); }
void PondleCommands::SetAlphaMode(Number value) { ::SetAlphaMode(value); }
void PondleCommands::DrawSpriteCommand(Number slot, Number x, Number y) { ::DrawSpriteCommand(slot, x, y); }
void PondleCommands::DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width,
                                                Number height) {
  ::DrawStretchedSpriteCommand(slot, x, y, width, height);
}

// The name reaches the free function as a modifiable reference. Unlike QueryPlatform, no copy is
// made here, so the caller's string goes on as it is.
void PondleCommands::LoadObject3D(StringValue& name, Number slot) { ::LoadObject3D(name, slot); }
void PondleCommands::Begin3D(Number nearPlane, Number farPlane, Number fovDegrees) {
  ::Begin3D(nearPlane, farPlane, fovDegrees);
}
void PondleCommands::Leave3D() { ::Leave3D(); }
void PondleCommands::SetCamera3D(Number eyeX, Number eyeY, Number eyeZ, Number targetX, Number targetY,
                                 Number targetZ) {
  ::SetCamera3D(eyeX, eyeY, eyeZ, targetX, targetY, targetZ);
}
// All nine light arguments keep their order: the light number, the colour, the position, the
// direction, then the cone.
void PondleCommands::SetLight3D(Number n, Number colour, Number px, Number py, Number pz, Number dx,
                                Number dy, Number dz, Number cone) {
  ::SetLight3D(n, colour, px, py, pz, dx, dy, dz, cone);
}
void PondleCommands::SetCulling3D(Number value) { ::SetCulling3D(value); }
// The two sprite numbers are forwarded as given; this layer checks neither of them.
void PondleCommands::SetTextures3D(Number sprite, Number secondSprite) { ::SetTextures3D(sprite, secondSprite); }
void PondleCommands::SetMovement3D(Number x, Number y, Number z) { ::SetMovement3D(x, y, z); }
void PondleCommands::SetScaling3D(Number x, Number y, Number z) { ::SetScaling3D(x, y, z); }
// The frame range, the time and the interpolate switch pass through untouched; any blending
// between frames happens in the free function.
void PondleCommands::DrawObject3D(Number slot, Number fromFrame, Number toFrame, Number time,
                                  Number interpolate) {
  ::DrawObject3D(slot, fromFrame, toFrame, time, interpolate);
}
void PondleCommands::DrawObjectFrame3D(Number slot, Number frame) { ::DrawObjectFrame3D(slot, frame); }
// The text keeps its const reference, so only QueryPlatform among the string commands works on a
// copy.
void PondleCommands::PrintText3DCommand(const StringValue& text, Number x, Number y, Number z, Number size) {
  ::PrintText3DCommand(text, x, y, z, size);
}
