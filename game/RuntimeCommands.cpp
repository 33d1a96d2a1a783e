/*
 * Implements GameCommands by passing every call, arguments unchanged, to the free function of the
 * same name, and handing back whatever that function returns or writes into reference parameters.
 * The leading :: on each call is required: inside a member, the plain name would find the member
 * itself and recurse without end. Only QueryPlatform and LoadSoundFile do anything beyond passing
 * their arguments through.
 */
#include "game/RuntimeCommands.h"

#include <utility>

#include "engine3d/Commands3D.h"
#include "runtime/commands/Commands2D.h"
#include "runtime/commands/FrameCommands.h"
#include "runtime/commands/InputCommands.h"
#include "runtime/commands/InputWaits.h"
#include "runtime/commands/SoundCommands.h"
#include "runtime/commands/SystemCommands.h"

void RuntimeCommands::PresentFrame() { ::PresentFrame(); }
void RuntimeCommands::SetFrameLimit(Number fps) { ::SetFrameLimit(fps); }
// Both timers return the runtime's values as they are; nothing is scaled or cached in this layer.
Number RuntimeCommands::FrameTimer() { return ::FrameTimer(); }
Number RuntimeCommands::ElapsedTimer() { return ::ElapsedTimer(); }
void RuntimeCommands::IdleUntilInput() { ::IdleUntilInput(); }

Number RuntimeCommands::KeyDown(Number scanCode) { return ::KeyDown(scanCode); }
Number RuntimeCommands::QueryMouse(Number index) { return ::QueryMouse(index); }

StringValue RuntimeCommands::QueryPlatform(const StringValue& question) {
  // The query upper-cases its argument in place; the game's stays as it is.
  StringValue asked(question);
  // Returning straight from the call keeps asked alive until the runtime has built its answer,
  // which is returned by value.
  return ::QueryPlatform(asked);
}
// The runtime writes width and height through the references; this wrapper sets neither itself.
void RuntimeCommands::QueryScreenSize(Number& width, Number& height) {
  ::QueryScreenSize(width, height);
}

// The game's own string is passed on by non-const reference, so anything the runtime does to it
// reaches the caller, unlike in QueryPlatform.
void RuntimeCommands::LoadObject3D(StringValue& name, Number slot) { ::LoadObject3D(name, slot); }
void RuntimeCommands::LoadSpriteFile(const StringValue& name, Number slot) {
  ::LoadSpriteFile(name, slot);
}
// name is this wrapper's own by-value copy, so moving it into the runtime call cannot touch the
// caller's string.
void RuntimeCommands::LoadSoundFile(StringValue name, Number slot, Number count) {
  ::LoadSoundFile(std::move(name), slot, count);
}
// The runtime's result for the played sound goes back unchanged.
Number RuntimeCommands::PlaySoundSlot(Number slot, Number pan, Number volume) {
  return ::PlaySoundSlot(slot, pan, volume);
}

void RuntimeCommands::FontCharSize(Number& width, Number& height) { ::FontCharSize(width, height); }
void RuntimeCommands::PrintText(const StringValue& text, Number x, Number y) {
  ::PrintText(text, x, y);
}
void RuntimeCommands::PrintNumber(Number value, Number x, Number y) { ::PrintNumber(value, x, y); }
// The scene passes 0 here for opaque drawing and negative values such as -0.7 for blended drawing.
void RuntimeCommands::SetAlphaMode(Number value) { ::SetAlphaMode(value); }
void RuntimeCommands::DrawSpriteCommand(Number slot, Number x, Number y) {
  ::DrawSpriteCommand(slot, x, y);
}
void RuntimeCommands::DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width,
                                                 Number height) {
  ::DrawStretchedSpriteCommand(slot, x, y, width, height);
}

// Begin3D and Leave3D bracket a 3D scene; this layer forwards both without checking that they come
// in pairs.
void RuntimeCommands::Begin3D(Number nearPlane, Number farPlane, Number fovDegrees) {
  ::Begin3D(nearPlane, farPlane, fovDegrees);
}
void RuntimeCommands::Leave3D() { ::Leave3D(); }
void RuntimeCommands::SetCamera3D(Number eyeX, Number eyeY, Number eyeZ, Number targetX,
                                  Number targetY, Number targetZ) {
  ::SetCamera3D(eyeX, eyeY, eyeZ, targetX, targetY, targetZ);
}
// The scene passes -2 as n for its cel-shading light.
void RuntimeCommands::SetLight3D(Number n, Number colour, Number px, Number py, Number pz,
                                 Number dx, Number dy, Number dz, Number cone) {
  ::SetLight3D(n, colour, px, py, pz, dx, dy, dz, cone);
}
void RuntimeCommands::SetCulling3D(Number value) { ::SetCulling3D(value); }
// Every call in the scene passes -1 as secondSprite.
void RuntimeCommands::SetTextures3D(Number sprite, Number secondSprite) {
  ::SetTextures3D(sprite, secondSprite);
}
void RuntimeCommands::SetMovement3D(Number x, Number y, Number z) { ::SetMovement3D(x, y, z); }
void RuntimeCommands::SetScaling3D(Number x, Number y, Number z) { ::SetScaling3D(x, y, z); }
void RuntimeCommands::DrawObject3D(Number slot, Number fromFrame, Number toFrame, Number time,
                                   Number interpolate) {
  ::DrawObject3D(slot, fromFrame, toFrame, time, interpolate);
}
void RuntimeCommands::DrawObjectFrame3D(Number slot, Number frame) {
  ::DrawObjectFrame3D(slot, frame);
}
void RuntimeCommands::PrintText3DCommand(const StringValue& text, Number x, Number y, Number z,
                                         Number size) {
  ::PrintText3DCommand(text, x, y, z, size);
}
