// A stand-in for the runtime's commands: records every call with its
// arguments, answers queries from a script, and keeps a clock that each
// present call moves on by one frame. After `frameLimit` presents it throws
// StopRun, which lets a test run the game's endless loop for a while.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/GameCommands.h"

struct Call {
  std::string name;
  std::vector<double> args;
  std::string text;  // the text argument, when there is one
};

struct StopRun {};

class ScriptedCommands : public GameCommands {
 public:
  // Script.
  std::string platformAnswer = "LINUX";
  Number screenWidth = 640, screenHeight = 480;
  Number fontWidth = 8, fontHeight = 8;
  double frameMs = 100;       // clock step of a present call
  double idleMs = 30;         // clock step of an idle wait
  double frameTimer = 100;    // FrameTimer's answer
  int frameLimit = 1 << 30;   // presents before StopRun
  // Whether the action key (Enter) and the left mouse button are held, asked
  // at every query; never when unset.
  std::function<bool()> action;
  std::function<bool()> leftButton;

  // State.
  double elapsedMs = 0;
  int frames = 0;
  std::vector<Call> calls;

  // Calls named `name`, in order.
  std::vector<Call> Named(const std::string& name) const;
  // Names of all calls, in order, with the given ones only.
  std::vector<std::string> Sequence(const std::vector<std::string>& names) const;
  void Clear() { calls.clear(); }

  void PresentFrame() override;
  void SetFrameLimit(Number fps) override { Record("SetFrameLimit", {fps}); }
  Number FrameTimer() override { return static_cast<Number>(frameTimer); }
  Number ElapsedTimer() override { return static_cast<Number>(elapsedMs); }
  void IdleUntilInput() override;

  Number KeyDown(Number scanCode) override;
  Number QueryMouse(Number index) override;

  StringValue QueryPlatform(const StringValue& question) override;
  void QueryScreenSize(Number& width, Number& height) override;

  void LoadObject3D(StringValue& name, Number slot) override { Record("LoadObject3D", {slot}, name); }
  void LoadSpriteFile(const StringValue& name, Number slot) override { Record("LoadSpriteFile", {slot}, name); }
  void LoadSoundFile(StringValue name, Number slot, Number count) override {
    Record("LoadSoundFile", {slot, count}, name);
  }
  Number PlaySoundSlot(Number slot, Number pan, Number volume) override;

  void FontCharSize(Number& width, Number& height) override;
  void PrintText(const StringValue& text, Number x, Number y) override { Record("PrintText", {x, y}, text); }
  void PrintNumber(Number value, Number x, Number y) override { Record("PrintNumber", {value, x, y}); }
  void SetAlphaMode(Number value) override { Record("SetAlphaMode", {value}); }
  void DrawSpriteCommand(Number slot, Number x, Number y) override { Record("DrawSprite", {slot, x, y}); }
  void DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width, Number height) override {
    Record("DrawStretchedSprite", {slot, x, y, width, height});
  }

  void Begin3D(Number n, Number f, Number fov) override { Record("Begin3D", {n, f, fov}); }
  void Leave3D() override { Record("Leave3D", {}); }
  void SetCamera3D(Number ex, Number ey, Number ez, Number tx, Number ty, Number tz) override {
    Record("SetCamera3D", {ex, ey, ez, tx, ty, tz});
  }
  void SetLight3D(Number n, Number colour, Number px, Number py, Number pz, Number dx, Number dy, Number dz,
                  Number cone) override {
    Record("SetLight3D", {n, colour, px, py, pz, dx, dy, dz, cone});
  }
  void SetCulling3D(Number value) override { Record("SetCulling3D", {value}); }
  void SetTextures3D(Number sprite, Number second) override { Record("SetTextures3D", {sprite, second}); }
  void SetMovement3D(Number x, Number y, Number z) override { Record("SetMovement3D", {x, y, z}); }
  void SetScaling3D(Number x, Number y, Number z) override { Record("SetScaling3D", {x, y, z}); }
  void DrawObject3D(Number slot, Number from, Number to, Number time, Number interpolate) override {
    Record("DrawObject3D", {slot, from, to, time, interpolate});
  }
  void DrawObjectFrame3D(Number slot, Number frame) override { Record("DrawObjectFrame3D", {slot, frame}); }
  void PrintText3DCommand(const StringValue& text, Number x, Number y, Number z, Number size) override {
    Record("PrintText3D", {x, y, z, size}, text);
  }

 private:
  void Record(const char* name, std::initializer_list<Number> args, const StringValue& text = StringValue());
};
