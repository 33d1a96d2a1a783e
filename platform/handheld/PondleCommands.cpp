#include "platform/handheld/PondleCommands.h"

#include <utility>

#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/commands/Commands2D.h"
#include "platform/handheld/commands/InputCommands.h"
#include "platform/handheld/commands/SoundCommands.h"
#include "platform/handheld/variants/PlatformInfo.h"

void PondleCommands::PresentFrame() { ::PresentFrame(); }
void PondleCommands::SetFrameLimit(Number fps) { ::SetFrameLimit(fps); }
Number PondleCommands::FrameTimer() { return ::FrameTimer(); }
Number PondleCommands::ElapsedTimer() { return ::ElapsedTimer(); }
void PondleCommands::IdleUntilInput() { ::IdleUntilInput(); }

Number PondleCommands::KeyDown(Number scanCode) { return ::KeyDown(scanCode); }
Number PondleCommands::QueryMouse(Number index) { return ::QueryMouse(index); }

StringValue PondleCommands::QueryPlatform(const StringValue& question) { return ::QueryPlatform(question); }
void PondleCommands::QueryScreenSize(Number& width, Number& height) { ::QueryScreenSize(width, height); }

void PondleCommands::LoadSpriteFile(const StringValue& name, Number slot) { ::LoadSpriteFile(name, slot); }
void PondleCommands::LoadSoundFile(StringValue name, Number slot, Number count) {
  ::LoadSoundFile(std::move(name), slot, count);
}
Number PondleCommands::PlaySoundSlot(Number slot, Number pan, Number volume) {
  return ::PlaySoundSlot(slot, pan, volume);
}

void PondleCommands::FontCharSize(Number& width, Number& height) { ::FontCharSize(width, height); }
void PondleCommands::PrintText(const StringValue& text, Number x, Number y) { ::PrintText(text, x, y); }
void PondleCommands::PrintNumber(Number value, Number x, Number y) { ::PrintNumber(value, x, y); }
void PondleCommands::SetAlphaMode(Number value) { ::SetAlphaMode(value); }
void PondleCommands::DrawSpriteCommand(Number slot, Number x, Number y) { ::DrawSpriteCommand(slot, x, y); }
void PondleCommands::DrawStretchedSpriteCommand(Number slot, Number x, Number y, Number width,
                                                Number height) {
  ::DrawStretchedSpriteCommand(slot, x, y, width, height);
}

// The handheld 3D commands come with the handheld 3D engine; until then these
// do nothing.
void PondleCommands::LoadObject3D(StringValue&, Number) {}
void PondleCommands::Begin3D(Number, Number, Number) {}
void PondleCommands::Leave3D() {}
void PondleCommands::SetCamera3D(Number, Number, Number, Number, Number, Number) {}
void PondleCommands::SetLight3D(Number, Number, Number, Number, Number, Number, Number, Number, Number) {}
void PondleCommands::SetCulling3D(Number) {}
void PondleCommands::SetTextures3D(Number, Number) {}
void PondleCommands::SetMovement3D(Number, Number, Number) {}
void PondleCommands::SetScaling3D(Number, Number, Number) {}
void PondleCommands::DrawObject3D(Number, Number, Number, Number, Number) {}
void PondleCommands::DrawObjectFrame3D(Number, Number) {}
void PondleCommands::PrintText3DCommand(const StringValue&, Number, Number, Number, Number) {}
