// The runtime commands the game calls, behind one interface, so that the game
// can run against the real runtime (RuntimeCommands) or against a scripted
// stand-in in tests. Names and arguments are those of the commands.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

class GameCommands {
 public:
  virtual ~GameCommands() = default;

  // Frame, timers and waits.
  virtual void PresentFrame() = 0;
  virtual void SetFrameLimit(Number fps) = 0;
  virtual Number FrameTimer() = 0;
  virtual Number ElapsedTimer() = 0;
  virtual void IdleUntilInput() = 0;

  // Input.
  virtual Number KeyDown(Number scanCode) = 0;
  virtual Number QueryMouse(Number index) = 0;

  // Platform and screen.
  virtual StringValue QueryPlatform(const StringValue& question) = 0;
  virtual void QueryScreenSize(Number& width, Number& height) = 0;

  // Media and sound.
  virtual void LoadObject3D(StringValue& name, Number slot) = 0;
  virtual void LoadSpriteFile(const StringValue& name, Number slot) = 0;
  virtual void LoadSoundFile(StringValue name, Number slot, Number count) = 0;
  virtual Number PlaySoundSlot(Number slot, Number pan, Number volume) = 0;

  // 2D drawing and text.
  virtual void FontCharSize(Number& width, Number& height) = 0;
  virtual void PrintText(const StringValue& text, Number x, Number y) = 0;
  virtual void PrintNumber(Number value, Number x, Number y) = 0;
  virtual void SetAlphaMode(Number value) = 0;
  virtual void DrawSpriteCommand(Number slot, Number x, Number y) = 0;
  virtual void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width,
                                          Number height) = 0;

  // 3D drawing.
  virtual void Begin3D(Number nearPlane, Number farPlane, Number fovDegrees) = 0;
  virtual void Leave3D() = 0;
  virtual void SetCamera3D(Number eyeX, Number eyeY, Number eyeZ, Number targetX, Number targetY,
                           Number targetZ) = 0;
  virtual void SetLight3D(Number n, Number colour, Number px, Number py, Number pz, Number dx,
                          Number dy, Number dz, Number cone) = 0;
  virtual void SetCulling3D(Number value) = 0;
  virtual void SetTextures3D(Number sprite, Number secondSprite) = 0;
  virtual void SetMovement3D(Number x, Number y, Number z) = 0;
  virtual void SetScaling3D(Number x, Number y, Number z) = 0;
  virtual void DrawObject3D(Number slot, Number fromFrame, Number toFrame, Number time,
                            Number interpolate) = 0;
  virtual void DrawObjectFrame3D(Number slot, Number frame) = 0;
  virtual void PrintText3DCommand(const StringValue& text, Number x, Number y, Number z,
                                  Number size) = 0;
};
