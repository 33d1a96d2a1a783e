// The game's commands as the runtime provides them: each forwards to the
// command of the same name, which the program's platform implements.
#pragma once

#include "game/GameCommands.h"

// Marked final, so no further class can override these forwards. It holds no state: PondleMain
// makes one static instance and hands it to the game, which keeps it as a GameCommands& for its
// whole run.
class RuntimeCommands final : public GameCommands {
 public:
  void PresentFrame() override;
  void SetFrameLimit(Number fps) override;
  Number FrameTimer() override;
  Number ElapsedTimer() override;
  void IdleUntilInput() override;

  Number KeyDown(Number scanCode) override;
  Number QueryMouse(Number index) override;

  // Takes the question by const reference; the copy that the runtime may change is made inside the
  // implementation.
  StringValue QueryPlatform(const StringValue& question) override;
  void QueryScreenSize(Number& width, Number& height) override;

  // Unlike the other loaders, name is a non-const reference, matching the signature in
  // GameCommands.
  void LoadObject3D(StringValue& name, Number slot) override;
  void LoadSpriteFile(const StringValue& name, Number slot) override;
  // Taken by value: the one parameter in this class that the implementation moves onward.
  void LoadSoundFile(StringValue name, Number slot, Number count) override;
  Number PlaySoundSlot(Number slot, Number pan, Number volume) override;

  // Both sizes come back only through the reference parameters.
  void FontCharSize(Number& width, Number& height) override;
  void PrintText(const StringValue& text, Number x, Number y) override;
  void PrintNumber(Number value, Number x, Number y) override;
  void SetAlphaMode(Number value) override;
  void DrawSpriteCommand(Number slot, Number x, Number y) override;
  void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width,
                                  Number height) override;

  void Begin3D(Number nearPlane, Number farPlane, Number fovDegrees) override;
  void Leave3D() override;
  void SetCamera3D(Number eyeX, Number eyeY, Number eyeZ, Number targetX, Number targetY,
                   Number targetZ) override;
  void SetLight3D(Number n, Number colour, Number px, Number py, Number pz, Number dx, Number dy,
                  Number dz, Number cone) override;
  void SetCulling3D(Number value) override;
  void SetTextures3D(Number sprite, Number secondSprite) override;
  void SetMovement3D(Number x, Number y, Number z) override;
  void SetScaling3D(Number x, Number y, Number z) override;
  void DrawObject3D(Number slot, Number fromFrame, Number toFrame, Number time,
                    Number interpolate) override;
  void DrawObjectFrame3D(Number slot, Number frame) override;
  void PrintText3DCommand(const StringValue& text, Number x, Number y, Number z,
                          Number size) override;
};
