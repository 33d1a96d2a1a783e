// A test game for the handheld program frame: CORVANE_FRAME_MODE picks what
// it does once start-up is over. At exit it writes the shell windows' state
// to shell.txt in the temporary directory.
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compat/softgl/SoftGlTestHooks.h"
#include "compat/wince/DeviceControl.h"
#include "engine3d/Commands3D.h"
#include "engine3d/Commands3DCollision.h"
#include "engine3d/Commands3DObjects.h"
#include "netgame/HttpDownload.h"
#include "platform/handheld/FrameCommands.h"
#include "platform/handheld/HandheldDisplay.h"
#include "platform/handheld/HandheldRuntime.h"
#include "platform/handheld/SoftRenderer2D.h"
#include "platform/handheld/commands/Commands2D.h"
#include "runtime/core/EndProgram.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/GameEntry.h"
#include "runtime/core/RuntimeErrorState.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/values/NumberArray.h"
#include "runtime/values/StringArray.h"
#include "tests/e2e/FolderSaves.h"
#include "tests/e2e/RefusedNames.h"
#include "tests/e2e/ReplacedSaves.h"
#include "tests/values/AddressSpaceLimit.h"

void InitGameGlobals() {}

namespace {

// One line per shell window: class, shown, left top right bottom.
void WriteShellState() {
  FILE* file = fopen((TemporaryDirectory() + "/shell.txt").c_str(), "w");
  if (file == nullptr) return;
  for (const char* name : {"HHTaskBar", "MS_SIPBUTTON", "SipWndClass"}) {
    const device::WindowState state = device::StateOfShellWindow(name);
    fprintf(file, "%s %d %ld %ld %ld %ld\n", name, state.visible ? 1 : 0, static_cast<long>(state.rect.left),
            static_cast<long>(state.rect.top), static_cast<long>(state.rect.right),
            static_cast<long>(state.rect.bottom));
  }
  fclose(file);
}

// One log line per frame shown, so that a run tells when it ended.
[[noreturn]] void PresentForever() {
  for (;;) {
    PresentFrame();
    WriteErrorLog("frame");
  }
}

// The back buffer as the program drew it, to backbuffer.bin in the
// temporary directory: int32 width and height, then the RGB565 rows.
void WriteBackBuffer() {
  glFlush();
  FILE* file = fopen((TemporaryDirectory() + "/backbuffer.bin").c_str(), "wb");
  if (file == nullptr) return;
  const int32_t size[2] = {gDisplay.width, gDisplay.height};
  fwrite(size, sizeof size, 1, file);
  if (gDisplay.backBuffer != nullptr)
    fwrite(gDisplay.backBuffer, sizeof(uint16_t), static_cast<size_t>(size[0]) * size[1], file);
  fclose(file);
}

// A 40-pixel square polygon with its top-left corner at (left, top), showing
// the whole of a 16 x 16 sprite; a negative sprite draws it untextured.
void DrawSquarePolygon(Number sprite, Number left, Number top) {
  BeginPolygonCommand(sprite);
  AddPolygonVertexCommand(left, top, 0, 0);
  AddPolygonVertexCommand(left, top + 40, 0, 16);
  AddPolygonVertexCommand(left + 40, top + 40, 16, 16);
  AddPolygonVertexCommand(left + 40, top, 16, 0);
  EndPolygonCommand();
}

// Object 1: a 2 x 2 square facing the camera at the origin, its texture
// spanning it once.
void BuildSquareObject() {
  BeginObject3D(1);
  const Number strip[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (const auto& c : strip) AddObjectVertex3D(c[0], c[1], 0, (c[0] + 1) / 2, (c[1] + 1) / 2, 0xFFFFFF);
  EndObject3D();
}

void LogLiveTextures() {
  WriteErrorLog("live textures");
  WriteErrorLogNumber(static_cast<Number>(softgl::testing::LiveTextureNames()));
}

Number Setting(const char* name, Number fallback) {
  const char* text = getenv(name);
  return text != nullptr ? static_cast<Number>(atof(text)) : fallback;
}

// The path a test gives in the environment; empty when it gives none.
const char* PathSetting(const char* name) {
  const char* text = getenv(name);
  return text != nullptr ? text : "";
}

}  // namespace

void GameMain() {
  atexit(WriteShellState);
  const std::string mode = getenv("CORVANE_FRAME_MODE") != nullptr ? getenv("CORVANE_FRAME_MODE") : "";
  if (mode == "end") EndProgramCommand();
  if (mode == "array-error") {
    NumberArray numbers;
    numbers.Dimension(3);
    SetLineTrackers(0, 7);
    numbers.At(5) = 1;
  }
  if (mode == "out-of-memory") {
    // 4 million strings under 96 MiB more: their 64 MiB block fits, the
    // elements' own buffers run out part-way, and the end runs in what is left.
    SetLineTrackers(0, 3);
    static StringArray names;
    LimitAddressSpace(size_t{96} << 20);
    names.Dimension(4e6);
    EndProgramWithError(99);  // memory did not run out
  }
  if (mode == "draw") {
    // Every kind of drawing, then one frame as after a 3D command, and the end.
    Used3DFlag = 1;
    BlitSprite(CloseButtonSprite, 10, 10);
    PrintBitmapText(FontTables[0], "Draw", 20, 40);
    gDisplay.DrawLine(0, 0, 100, 100, 0xFFFF);
    SpriteImage grabbed;
    GrabAreaSprite(grabbed, 0, 0, 20, 20);
    CopyBackgroundToScreen(grabbed);
    PresentFrame();
    EndProgramCommand();
  }
  if (mode == "colours") {
    // GL drawing of a program that never sets an alpha mode: a red sprite
    // grabbed off the screen textures a white square mesh in the middle of
    // the screen; above it an untextured and a textured polygon, below it
    // two lines of 3D text.
    FillRectCommand(0, 0, 15, 15, 0x0000FF);
    GrabSpriteCommand(1, 0, 0, 16, 16);
    ClearScreenCommand();
    Begin3D(1, 100, 60);
    SetCamera3D(0, 0, 5, 0, 0, 0);
    SetTextures3D(1, -1);
    BuildSquareObject();
    DrawObjectFrame3D(1, 0);
    // Below the mesh, 3D text in the start-up font: projected at its own
    // size, and as a strip of glyphs 0.1 world units a glyph pixel.
    PrintText3DCommand("TXT", 0, -1.2, 0, 0);
    PrintText3DCommand("AB", 0, -2.6, 0, 0.1);
    DrawSquarePolygon(-1, 20, 20);
    DrawSquarePolygon(1, 80, 20);
    PresentFrame();
    EndProgramCommand();
  }
  if (mode == "placement") {
    // A cross through the world origin seen from 20 units before it, its
    // arms reaching past every edge of the screen, and the projection's
    // answer for the origin to the log; then an untextured 2D polygon with
    // corners (50, 200), (100, 200) and (50, 150). The back buffer goes to
    // backbuffer.bin.
    Begin3D(1, 100, 60);
    SetCamera3D(0, 0, -20, 0, 0, 0);
    DrawLine3D(-50, 0, 0, 50, 0, 0, 1, 0xFFFFFF);
    DrawLine3D(0, -50, 0, 0, 50, 0, 1, 0xFFFFFF);
    Number x = -1, y = -1, depth = -1;
    WriteErrorLogNumber(WorldToScreen3D(0, 0, 0, x, y, depth));
    WriteErrorLogNumber(x);
    WriteErrorLogNumber(y);
    Leave3D();
    BeginPolygonCommand(-1);
    AddPolygonVertexCommand(50, 200, 0, 0);
    AddPolygonVertexCommand(100, 200, 0, 0);
    AddPolygonVertexCommand(50, 150, 0, 0);
    EndPolygonCommand();
    WriteBackBuffer();
    EndProgramCommand();
  }
  if (mode == "sprite-polygons") {
    // Sprites 1 and 2 hold quarters.bmp when their polygons are drawn, with
    // or without a 3D pass before; with one, sprite 1 held another picture
    // at that pass and both are filled after it.
    if (Setting("CORVANE_3D_PASS_FIRST", 0) != 0) {
      LoadSpriteFile("turned.bmp", 1);
      Begin3D(1, 100, 60);
      Leave3D();
    }
    LoadSpriteFile("quarters.bmp", 1);
    LoadSpriteFile("quarters.bmp", 2);
    DrawSquarePolygon(1, 20, 20);
    DrawSquarePolygon(2, 80, 20);
    PresentFrame();
    EndProgramCommand();
  }
  if (mode == "refills") {
    // Fonts and sprite 1 refilled round after round, the live texture names
    // going to the log after the first round and after the last.
    // CORVANE_REFILL_WHERE says where the refills fall:
    //   between (default)  before a polygon and before a 3D pass;
    //   in-3d              inside each 3D pass, after it lent the textures,
    //                      then sprite 1 (loaded) on a mesh and font 0 in
    //                      3D text;
    //   in-polygon         inside each polygon of sprite 1 (grabbed).
    const char* where = getenv("CORVANE_REFILL_WHERE");
    const std::string place = where != nullptr ? where : "between";
    constexpr int kRounds = 12;
    GrabSpriteCommand(1, 0, 0, 16, 16);
    for (int round = 1; round <= kRounds; ++round) {
      if (place == "in-3d") {
        Begin3D(1, 100, 60);
        SetCamera3D(0, 0, 5, 0, 0, 0);
        LoadSpriteFile("quarters.bmp", 1);
        SetTextures3D(1, -1);
        BuildSquareObject();
        DrawObjectFrame3D(1, 0);
        LoadFontFile("absent.bmp", 0);
        PrintText3DCommand("TXT", 0, -1.2, 0, 0);
        PrintText3DCommand("AB", 0, -2.6, 0, 0.1);
        Leave3D();
      } else if (place == "in-polygon") {
        BeginPolygonCommand(1);
        AddPolygonVertexCommand(20, 20, 0, 0);
        AddPolygonVertexCommand(20, 60, 0, 16);
        GrabSpriteCommand(1, 0, 0, 16, 16);
        AddPolygonVertexCommand(60, 60, 16, 16);
        EndPolygonCommand();
      } else {
        LoadFontFile("absent.bmp", 0);
        LoadFontFile("absent.bmp", 3);
        GrabSpriteCommand(1, 0, 0, 16, 16);
        DrawSquarePolygon(1, 20, 20);
        GrabSpriteCommand(1, 0, 0, 16, 16);
        Begin3D(1, 100, 60);
      }
      if (round == 1 || round == kRounds) LogLiveTextures();
    }
    EndProgramCommand();
  }
  if (mode == "viewport") {
    // A frame drawn through a viewport, then one more drawn at its origin.
    SetViewportCommand(20, 20, 100, 100);
    PresentFrame();
    BlitSprite(CloseButtonSprite, 0, 30);
    PresentFrame();
    EndProgramCommand();
  }
  if (mode == "paced") {
    // Each present's time since start-up, at the frame limit asked for.
    SetFrameLimit(Setting("CORVANE_FRAME_LIMIT", 60));
    for (int frame = 0; frame < 6; ++frame) {
      PresentFrame();
      WriteErrorLogNumber(ElapsedTimer());
    }
    EndProgramCommand();
  }
  if (mode == "media") {
    // An image and a line file beside the program, and one of each from the
    // pack in the program file: sprite sizes and first lines to the log.
    LoadSpriteFile("beside.bmp", 1);
    LoadSpriteFile("packed.bmp", 2);
    for (const Number slot : {1, 2}) {
      Number width = 0, height = 0;
      SpriteSizeCommand(slot, width, height);
      WriteErrorLogNumber(width);
      WriteErrorLogNumber(height);
    }
    for (const char* name : {"notes.txt", "packnote.txt"}) {
      StringValue line;
      LineGet(name, 0, line);
      WriteErrorLog(line.CStr());
    }
    EndProgramCommand();
  }
  if (mode == "onto-folders") {
    // A sprite save, a screen save, a copy and a download onto names that
    // are folders: each answer to the log.
    FillRectCommand(0, 0, 20, 20, 0xFFFFFF);
    GrabSpriteCommand(1, 0, 0, 8, 8);
    WriteErrorLogNumber(SaveSpriteCommand(1, "\\saves"));
    WriteErrorLogNumber(SaveScreenCommand("\\Shots"));
    WriteErrorLogNumber(CopyFileCommand("\\a.txt", "\\docs"));
    const char* port = getenv("CORVANE_DOWNLOAD_PORT");
    WriteErrorLogNumber(HttpGetCommand("127.0.0.1", "/got.txt", port != nullptr ? atof(port) : 0, "\\Temp"));
    EndProgramCommand();
  }
  if (mode == "writes") {
    // A copy of \a.txt, a sprite save and a line file's change onto the
    // names the test gives, then a line of \other.txt, whose switch writes
    // the change back: each answer to the log.
    FillRectCommand(0, 0, 20, 20, 0xFFFFFF);
    GrabSpriteCommand(1, 0, 0, 8, 8);
    WriteErrorLogNumber(CopyFileCommand("\\a.txt", PathSetting("CORVANE_COPY_TO")));
    WriteErrorLogNumber(SaveSpriteCommand(1, PathSetting("CORVANE_SAVE_TO")));
    LinePutText(PathSetting("CORVANE_LINE_TO"), 0, "changed");
    StringValue line;
    WriteErrorLog(LineGetText("\\other.txt", 0, line).CStr());
    EndProgramCommand();
  }
  if (mode == "folder-saves") PlayFolderSaves();
  if (mode == "replaced-saves") PlayReplacedSaves(Setting("CORVANE_DOWNLOAD_PORT", 0));
  if (mode == "refused-names") {
    // Names too long for a device path from the program's folder, which
    // would fit from the root.
    const std::string name = PathSetting("CORVANE_LONG_NAME");
    PlayRefusedNames((name + ".txt").c_str(), (name + ".ini").c_str(), "\\");
  }
  if (mode == "idle") {
    // Returns from the wait only to end at the next present.
    SetExitAllowed(Setting("CORVANE_EXIT_ALLOWED", 1));
    for (;;) {
      IdleUntilInput();
      WriteErrorLog("idle returned");
      PresentFrame();
    }
  }
  SetExitAllowed(Setting("CORVANE_EXIT_ALLOWED", 1));
  PresentForever();
}
