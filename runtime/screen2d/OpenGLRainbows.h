// The 2D screen object: the sprite, font and background slots kept as GL
// textures, the drawing operations of the 2D commands (also used by the 3D
// engine), and the frame limiter of the present call. On the desktop it owns
// one SDL 1.2 window with an OpenGL context. On the handheld it opens no
// window and draws over the software GL only: 2D polygons, the viewport and
// the textures of the 3D engine; sprites, text and images go through the
// handheld's software 2D renderer, whose sprite textures the slots take over
// (SetSpriteTexture). One static instance, gScreen, lives for the whole run;
// the program entry constructs it first and destroys it last.
#pragma once

#include <cstdint>

#include "runtime/core/StaticObject.h"
#include "runtime/screen2d/BmpReader.h"
#include "runtime/screen2d/FontLayout.h"
#include "runtime/screen2d/FrameLimiter.h"
#include "runtime/screen2d/PackedColour.h"

// Parameters of a rotated and scaled sprite: a width or height below 1 means
// the image's own; a tint of 0 means none (white).
struct RotateScaleParams {
  float angle;  // degrees, counter-clockwise on the screen
  int32_t width;
  int32_t height;
  PackedColour tint;
};

class OpenGLRainbows {
 public:
  static constexpr int32_t kSpriteSlotCount = 65536;
  // Font f (0..15) lives in sprite slot kFontSlotBase + f.
  static constexpr int32_t kFontSlotBase = 65520;
  static constexpr int32_t kFontSlotCount = 16;
  static constexpr int32_t kBackgroundSlotCount = 16;
  // A background holds at most this many tile columns and rows.
  static constexpr int32_t kBackgroundTileGrid = 64;
  static constexpr int32_t kBackgroundTileSide = 64;

  OpenGLRainbows();
  virtual ~OpenGLRainbows();
  OpenGLRainbows(const OpenGLRainbows&) = delete;
  OpenGLRainbows& operator=(const OpenGLRainbows&) = delete;

  // --- Screen, window and frame limiter ---------------------------------
  // Opens the window and GL context and returns 1. When the video mode is
  // refused it prints why, shuts SDL down and ends the program in order with
  // status 1; when SDL's video cannot start at all it exits with status 1.
  // Depth 0 means 16.
  int32_t OpenScreen(int32_t ignored, int32_t width, int32_t height, int32_t depth, int32_t fps);
  int32_t EnterFullScreen();
  int32_t LeaveFullScreen();
  void SetFrameLimit(int32_t fps);
  // Stores the size and selects the whole screen as viewport; the window is
  // not changed.
  void SetScreenSize(int32_t width, int32_t height);
  // Drains SDL's queue: 0 at once on a quit request or an Escape key-down
  // (later events stay queued), else 1.
  int32_t PumpEvents();
  // Presents the frame and waits for the next deadline: the milliseconds
  // spent plus 1, or 0.0 when the program must end.
  double ShowFrame();
  // Clears the colour buffer to the clear colour.
  void ClearColourBuffer();

  int32_t ScreenWidth() const { return screenWidth_; }
  int32_t ScreenHeight() const { return screenHeight_; }
  int32_t ColourDepth() const { return colourDepth_; }
  bool FullScreen() const { return fullScreen_ != 0; }
  bool ScreenOpen() const { return screenOpen_ != 0; }
  // The end shut SDL down and the GL context with it: from now on the
  // exit handler frees no GL objects.
  void ScreenClosed() { screenOpen_ = 0; }
  double FrameInterval() const { return limiter_.interval; }

  // --- Sprite and background slots ----------------------------------------
  // Loads a BMP into sprite slot n (fonts: nearest filtering, no mipmaps).
  int32_t LoadSpriteSlot(int32_t n, const char* path, PackedColour keyColour, bool normalMap);
  // Reads a region of a BMP (width or height 0: the whole image) into a new
  // texture; with `mipmapName` also into a mipmapped one.
  bool LoadBmpTexture(const char* path, int32_t regionX, int32_t regionY, int32_t regionWidth,
                      int32_t regionHeight, uint32_t* textureName, uint32_t* mipmapName,
                      PackedColour keyColour, bool useKey, bool normalMap, bool nearest);
  void FetchAlphaMask(int32_t n);
  int32_t LoadBackground(int32_t a, const char* path);
  int32_t GrabScreenIntoSprite(int32_t n, int32_t x, int32_t y, int32_t width, int32_t height);
  void GrabBackground(int32_t a);
  void FreeSprite(int32_t n);
  void FreeBackground(int32_t a);
  void FreeAll();
  // 1 when written, 0 when the file could not be written.
  int32_t SaveScreen(const char* path);
  int32_t SaveSpriteToFile(int32_t n, const char* path);

  // Slot n draws with `name`, a texture made elsewhere that holds a whole
  // picture of width x height (both names; the slot does not own it). A
  // name of 0 or an empty picture leaves the slot free.
  void SetSpriteTexture(int32_t n, uint32_t name, int32_t width, int32_t height);

  static bool ValidSprite(int32_t n) { return n >= 0 && n < kSpriteSlotCount; }
  static bool ValidBackground(int32_t a) { return a >= 0 && a < kBackgroundSlotCount; }
  // A slot is loaded while its texture size is recorded (free: -1).
  bool SpriteLoaded(int32_t n) const { return ValidSprite(n) && textureWidth_[n] > 0; }
  int32_t ImageWidth(int32_t n) const { return imageWidth_[n]; }
  int32_t ImageHeight(int32_t n) const { return imageHeight_[n]; }
  int32_t TextureWidth(int32_t n) const { return textureWidth_[n]; }
  int32_t TextureHeight(int32_t n) const { return textureHeight_[n]; }
  // The plain or mipmapped texture of slot n; 0 outside the table.
  uint32_t SlotTextureName(int32_t n, int32_t mipmap) const;
  uint32_t TextureName(int32_t n) const { return textures_[n].name; }
  uint32_t MipmapTextureName(int32_t n) const { return textures_[n].mipmapName; }
  const uint8_t* AlphaMask(int32_t n) const { return alphaMasks_[n]; }
  int32_t BackgroundColumns(int32_t a) const { return backgrounds_[a].columns; }
  int32_t BackgroundRows(int32_t a) const { return backgrounds_[a].rows; }

  // --- Drawing ---------------------------------------------------------------
  void BindSpriteTexture(int32_t n, int32_t m, int32_t mipmap);
  // Code that selects texture units or turns unit 1 on with its own GL calls
  // calls this afterwards, so that the next sprite sets both units again.
  void ForgetTextureUnitState() { secondUnitOff_ = false; }
  void DrawSpriteAt(int32_t n, float x, float y);
  void DrawSpriteStretched(int32_t n, float x, float y, float width, float height);
  void DrawSpriteRotated(int32_t n, float x, float y, float angle);
  void DrawSpriteRotatedScaled(int32_t n, float x, float y, const RotateScaleParams& params);
  void PrintText(int32_t f, const char* text, float x, float y, float z);
  void PrintText3D(int32_t f, const char* text, float x, float y, float z, float size);
  void DrawSpriteBillboard(int32_t n, float x, float y, float z, float scale);
  void DrawBackground(int32_t a);
  PackedColour GetPixel(int32_t x, int32_t y);
  void SetPixel(float x, float y, PackedColour colour);
  void DrawLine(float x1, float y1, float x2, float y2, PackedColour colour);
  void FillRect(float left, float top, float right, float bottom, PackedColour colour);
  int32_t SpriteCollision(int32_t n, int32_t m, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void BeginPolygon(int32_t n);
  void AddPolygonVertex(int32_t x, int32_t y, float textureX, float textureY, PackedColour colour);
  void EndPolygon();
  int32_t BuildDefaultFont(int32_t f);
  void SetAlphaMode(float value);
  void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
  // Fades from one background to another over 52 presented frames. Returns
  // false when a quit or Escape arrived during the fade (the fade is cut
  // short and the caller ends the program).
  bool CrossFade(int32_t from, int32_t to);

  float GlobalAlpha() const { return globalAlpha_; }
  int32_t ViewportX() const { return viewportX_; }
  int32_t ViewportY() const { return viewportY_; }
  int32_t ViewportWidth() const { return viewportWidth_; }
  int32_t ViewportHeight() const { return viewportHeight_; }
  // The viewport's bottom edge as glViewport takes it, counted from the
  // window's bottom; saturated, since script coordinates may lie far off
  // the screen.
  int32_t ViewportWindowY() const;
  int32_t BoundSprite() const { return binding_.slot; }
  // The sprite textures bound last: slot and second slot (negative = none)
  // and the mipmap flag; a 2D sprite draw binds its slot alone.
  struct Binding {
    int32_t slot, second, mipmap;
  };
  Binding BoundTextures() const { return binding_; }

 private:
  struct TexturePair {
    uint32_t name;
    uint32_t mipmapName;
  };
  static constexpr int32_t kTilesPerBackground = kBackgroundTileGrid * kBackgroundTileGrid;
  struct BackgroundSlot {
    uint32_t tiles[kTilesPerBackground];  // column * 64 + row
    int32_t tileWidths[kTilesPerBackground];
    int32_t tileHeights[kTilesPerBackground];
    int32_t columns;
    int32_t rows;
  };
  // The camera's right and up axes: rows 0 and 1 of the modelview matrix.
  struct CameraAxes {
    float right[3];
    float up[3];
  };

  // The constructor's tables, all slots free and no screen.
  void ResetState();
  // Deletes the textures slot n owns (the handheld's slots own none).
  void ReleaseSlotTextures(int32_t n);
  // Binds slot n (negative: none) on the only unit used.
  void BindSingleUnit(int32_t n, int32_t mipmap);
  bool MultitextureAvailable() const;
  // The binding of the sprite draws: slot n alone.
  void BindSpriteAlone(int32_t n);
  static CameraAxes CurrentCameraAxes();
  // Texture coordinates of the picture's top-right corner.
  float SpriteS(int32_t n) const;
  float SpriteT(int32_t n) const;
  // A sprite quad of the given size turned about the image's centre.
  void DrawRotatedQuad(int32_t n, float x, float y, float angle, float width, float height);
  // Bytes of `colour` scaled by GlobalAlpha, set as the GL colour; then the
  // 2D point/line/rectangle state around `draw`.
  template <typename Draw>
  void DrawUntextured(PackedColour colour, Draw&& draw);
  FontLayout FontLayoutOf(int32_t f) const;
  // The two ways of 3D text: a camera-facing strip of square glyphs, and
  // text projected to the screen and drawn there in 2D.
  void PrintTextStrip(int32_t f, const char* text, float x, float y, float z, float size);
  void PrintTextProjected(int32_t f, const char* text, float x, float y, float z);
  // Makes the texture (and, with `mipmapName`, the mipmapped one) from
  // decoded texels.
  void UploadTexture(TexelImage& image, uint32_t* textureName, uint32_t* mipmapName,
                     bool normalMap, bool nearest);

  TexturePair textures_[kSpriteSlotCount];
  Binding binding_;
  // Set while unit 1 is off as this object's last full binding left it;
  // cleared by every viewport change and ForgetTextureUnitState.
  bool secondUnitOff_ = false;
  float globalAlpha_;
  int32_t textureWidth_[kSpriteSlotCount];
  int32_t textureHeight_[kSpriteSlotCount];
  int32_t imageWidth_[kSpriteSlotCount];
  int32_t imageHeight_[kSpriteSlotCount];
  uint8_t* alphaMasks_[kSpriteSlotCount];
  int32_t screenWidth_;
  int32_t screenHeight_;
  int32_t colourDepth_;
  uint8_t fullScreen_;
  int32_t viewportX_, viewportY_, viewportWidth_, viewportHeight_;
  BackgroundSlot backgrounds_[kBackgroundSlotCount];
  uint8_t screenOpen_;
  FrameLimiter limiter_;
};

extern StaticObject<OpenGLRainbows> gScreen;

// The colour channel sizes the window asks for at a colour depth: 3, 3, 2
// at 8 bits, 5, 5, 5 at 15 and 16 bits, else 8, 8, 8.
struct ColourChannelSizes {
  int red, green, blue;
};
ColourChannelSizes ChannelSizesForDepth(int32_t depth);

// Empties the polygon batch (first capacity and growth step of the build)
// and registers the release of its storage at exit.
void ConstructPolygonBatch();
