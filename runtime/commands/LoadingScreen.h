// The screen both programs show while they start: "Loading..." centred in
// font 0, drawn through the commands every platform implements.
#pragma once

#include "runtime/BuildSettings.h"
#include "runtime/commands/Commands2D.h"
#include "runtime/commands/FrameCommands.h"
#include "runtime/files/MediaName.h"

// Font 0 becomes the built-in font (the empty name), then the named font
// image where it resolves: a program without one keeps the built-in font,
// and nothing is reported. The text is printed in it and the frame
// presented.
inline void ShowLoadingScreen(const char* fontFile) {
  static constexpr char kText[] = "Loading...";
  LoadFontFile("", 0);
  Number width = 0, height = 0;
  QueryScreenSize(width, height);
  ResolvedMedia font;
  // The path found is loaded, so that a pack entry is extracted only once.
  if (FindMedia(fontFile, font)) LoadFontFile(font.path, 0);
  Number charWidth = 0, charHeight = 0;
  FontCharSize(charWidth, charHeight);
  const Number length = static_cast<Number>(sizeof kText - 1);
  PrintText(kText, (width - length * charWidth) * Number(0.5), (height - charHeight) * Number(0.5));
  PresentFrame();
}
