// The runtime's own commands for the game, with three changes that let a
// benchmark drive the play loop: the frame limit is lifted, the action key
// is held on every other query (so the frog jumps again as soon as it lands,
// and the title and game-over screens are left at once), and every present
// call hands control to the frame hook, which ends the loop by throwing.
#pragma once

#include <functional>

#include "game/RuntimeCommands.h"

class FrameDrivingCommands final : public GameCommands {
 public:
  // Called after each present call.
  std::function<void()> afterPresent;

  void PresentFrame() override;
  void SetFrameLimit(Number fps) override;
  Number FrameTimer() override { return run_.FrameTimer(); }
  Number ElapsedTimer() override { return run_.ElapsedTimer(); }
  void IdleUntilInput() override { run_.IdleUntilInput(); }

  Number KeyDown(Number scanCode) override;
  Number QueryMouse(Number index) override;

  StringValue QueryPlatform(const StringValue& question) override { return run_.QueryPlatform(question); }
  void QueryScreenSize(Number& width, Number& height) override { run_.QueryScreenSize(width, height); }

  void LoadObject3D(StringValue& name, Number slot) override { run_.LoadObject3D(name, slot); }
  void LoadSpriteFile(const StringValue& name, Number slot) override { run_.LoadSpriteFile(name, slot); }
  void LoadSoundFile(StringValue name, Number slot, Number count) override;
  Number PlaySoundSlot(Number slot, Number pan, Number volume) override {
    return run_.PlaySoundSlot(slot, pan, volume);
  }

  void FontCharSize(Number& width, Number& height) override { run_.FontCharSize(width, height); }
  void PrintText(const StringValue& text, Number x, Number y) override { run_.PrintText(text, x, y); }
  void PrintNumber(Number value, Number x, Number y) override { run_.PrintNumber(value, x, y); }
  void SetAlphaMode(Number value) override { run_.SetAlphaMode(value); }
  void DrawSpriteCommand(Number slot, Number x, Number y) override { run_.DrawSpriteCommand(slot, x, y); }
  void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width, Number height) override {
    run_.DrawStretchedSpriteCommand(slot, x, y, width, height);
  }

  void Begin3D(Number nearPlane, Number farPlane, Number fov) override { run_.Begin3D(nearPlane, farPlane, fov); }
  void Leave3D() override { run_.Leave3D(); }
  void SetCamera3D(Number ex, Number ey, Number ez, Number tx, Number ty, Number tz) override {
    run_.SetCamera3D(ex, ey, ez, tx, ty, tz);
  }
  void SetLight3D(Number n, Number colour, Number px, Number py, Number pz, Number dx, Number dy, Number dz,
                  Number cone) override {
    run_.SetLight3D(n, colour, px, py, pz, dx, dy, dz, cone);
  }
  void SetCulling3D(Number value) override { run_.SetCulling3D(value); }
  void SetTextures3D(Number sprite, Number second) override { run_.SetTextures3D(sprite, second); }
  void SetMovement3D(Number x, Number y, Number z) override { run_.SetMovement3D(x, y, z); }
  void SetScaling3D(Number x, Number y, Number z) override { run_.SetScaling3D(x, y, z); }
  void DrawObject3D(Number slot, Number from, Number to, Number time, Number interpolate) override {
    run_.DrawObject3D(slot, from, to, time, interpolate);
  }
  void DrawObjectFrame3D(Number slot, Number frame) override { run_.DrawObjectFrame3D(slot, frame); }
  void PrintText3DCommand(const StringValue& text, Number x, Number y, Number z, Number size) override {
    run_.PrintText3DCommand(text, x, y, z, size);
  }

 private:
  RuntimeCommands run_;
  bool actionHeld_ = false;
};
