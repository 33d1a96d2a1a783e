// The address of every command a game script may call on either platform:
// strings, maths, files, line and INI files, the program's end and command
// line, the commands declared once in runtime/commands, the 3D commands, the
// path finder and the network game. Each platform's link check includes it
// once and adds the commands of its own.
//
// Kept in the object even though nothing reads it, so that every address is
// a reference the link must resolve: a command missing from the platform's
// runtime library fails the build.
#pragma once

#include "engine3d/Commands3D.h"
#include "engine3d/Commands3DCollision.h"
#include "engine3d/Commands3DObjects.h"
#include "netgame/HttpDownload.h"
#include "netgame/NetCommands.h"
#include "pathfind/FindPathCommand.h"
#include "runtime/commands/Commands2D.h"
#include "runtime/commands/FrameCommands.h"
#include "runtime/commands/InputCommands.h"
#include "runtime/commands/InputWaits.h"
#include "runtime/commands/SoundCommands.h"
#include "runtime/commands/SystemCommands.h"
#include "runtime/core/EndProgram.h"
#include "runtime/files/DirectoryListing.h"
#include "runtime/files/FileCommands.h"
#include "runtime/files/IniStore.h"
#include "runtime/files/LineFileCache.h"
#include "runtime/files/OpenFileNoCase.h"
#include "runtime/files/ReadLine.h"
#include "runtime/files/WildcardMatch.h"
#include "runtime/files/WorkingDirectory.h"
#include "runtime/values/CommandLine.h"
#include "runtime/values/MathCommands.h"
#include "runtime/values/RandomNumber.h"
#include "runtime/values/StringCommands.h"

// One command's address; the signature picks one form of an overloaded name.
template <typename Signature>
const void* CommandAddress(Signature* command) {
  return reinterpret_cast<const void*>(command);
}

[[gnu::used]] static const void* const kSharedCommandAddresses[] = {
    // Strings.
    CommandAddress(&SplitString),
    CommandAddress(&UpperCase),
    CommandAddress(&LowerCase),
    CommandAddress(&BytesToHex),
    CommandAddress(&ReplaceAll),
    CommandAddress(&StringLength),
    CommandAddress(&NumberTextLength),
    CommandAddress(&MidString),
    CommandAddress<Number(const StringValue&)>(&CharCode),
    CommandAddress(&CharFromCode),
    CommandAddress(&FormatNumber),
    CommandAddress<const char*(const char*, const char*)>(&FindSubstring),
    CommandAddress<char*(char*, const char*)>(&FindSubstring),
    CommandAddress<Number(const char*, const char*)>(&SubstringPosition),
    CommandAddress<Number(const StringValue&, const char*)>(&SubstringPosition),
    CommandAddress<Number(const char*, const StringValue&)>(&SubstringPosition),
    CommandAddress<Number(const StringValue&, const StringValue&)>(&SubstringPosition),
    CommandAddress<const char*(const char*, const char*)>(&FindDelimiter),
    CommandAddress<char*(char*, const char*)>(&FindDelimiter),
    CommandAddress(&SkipDelimiters),
    // Maths.
    CommandAddress(&SinDeg),
    CommandAddress(&CosDeg),
    CommandAddress(&TanDeg),
    CommandAddress(&AsinDeg),
    CommandAddress(&AcosDeg),
    CommandAddress(&Atan2Deg),
    CommandAddress(&Power),
    CommandAddress(&SquareRoot),
    CommandAddress(&AbsValue),
    CommandAddress(&IntMod),
    CommandAddress(&RandomUpTo),
    CommandAddress(&BoxesOverlap),
    // Files, directories, line files and the INI store.
    CommandAddress(&OpenFileNoCase),
    CommandAddress<bool(FILE*, char*, int)>(&ReadLine),
    CommandAddress(&CopyFileCommand),
    CommandAddress(&FileExists),
    CommandAddress(&RemoveFileCommand),
    CommandAddress(&CurrentDirectory),
    CommandAddress(&ChangeDirectory),
    CommandAddress(&IsDirectory),
    CommandAddress(&WildcardMatch),
    CommandAddress(&ListDirectory),
    CommandAddress(&BackslashToSlash),
    CommandAddress(&LineGetText),
    CommandAddress(&LineGetNumber),
    CommandAddress(&LinePutText),
    CommandAddress(&LinePutNumber),
    CommandAddress(&LineGet),
    CommandAddress(&LinePut),
    CommandAddress(&FlushLineFile),
    CommandAddress(&OpenIniFile),
    CommandAddress(&ReadIniValue),
    CommandAddress(&WriteIniValueCommand),
    CommandAddress(&SaveIniAtExit),
    // The program: its end, command line, platform and shell.
    CommandAddress(&EndProgramCommand),
    CommandAddress(&CommandLine),
    CommandAddress(&QueryPlatform),
    CommandAddress(&RunShellCommand),
    // Frames and timers.
    CommandAddress(&PresentFrame),
    CommandAddress(&SetFrameLimit),
    CommandAddress(&FrameTimer),
    CommandAddress(&ElapsedTimer),
    CommandAddress(&IdleUntilInput),
    // 2D drawing, images, fonts and backgrounds.
    CommandAddress(&PrintText),
    CommandAddress(&PrintNumber),
    CommandAddress(&SetFontCommand),
    CommandAddress(&LoadFontFile),
    CommandAddress(&FontCharSize),
    CommandAddress(&QueryScreenSize),
    CommandAddress(&LoadSpriteFile),
    CommandAddress(&LoadNormalMapFile),
    CommandAddress(&SpriteSizeCommand),
    CommandAddress(&DrawSpriteCommand),
    CommandAddress(&DrawStretchedSpriteCommand),
    CommandAddress(&DrawZoomedSpriteCommand),
    CommandAddress(&DrawRotatedSpriteCommand),
    CommandAddress(&DrawRotatedScaledSpriteCommand),
    CommandAddress(&SpriteCollisionCommand),
    CommandAddress(&GrabSpriteCommand),
    CommandAddress(&SaveSpriteCommand),
    CommandAddress(&SetAlphaMode),
    CommandAddress(&SetPixelCommand),
    CommandAddress(&DrawLineCommand),
    CommandAddress(&FillRectCommand),
    CommandAddress(&SetViewportCommand),
    CommandAddress(&ClearScreenCommand),
    CommandAddress(&SaveScreenCommand),
    CommandAddress(&GrabBackgroundCommand),
    CommandAddress(&LoadBackgroundFile),
    CommandAddress(&FadeToBackground),
    // Keys, mouse or pen, joysticks and the waits.
    CommandAddress(&KeyDown),
    CommandAddress(&InKeyCommand),
    CommandAddress(&QueryMouse),
    CommandAddress(&ReadMouseState),
    CommandAddress(&ShowMouseCommand),
    CommandAddress(&SetMousePosition),
    CommandAddress(&JoystickCount),
    CommandAddress(&JoystickName),
    CommandAddress(&JoystickAxisX),
    CommandAddress(&JoystickAxisY),
    CommandAddress(&JoystickAxisZ),
    CommandAddress(&JoystickHatX),
    CommandAddress(&JoystickHatY),
    CommandAddress(&JoystickButton),
    CommandAddress(&JoystickDigital),
    CommandAddress(&WaitKey),
    CommandAddress(&WaitMouseButton),
    // Sound, music and movies.
    CommandAddress(&LoadSoundFile),
    CommandAddress(&PlaySoundSlot),
    CommandAddress(&SoundPlaying),
    CommandAddress(&StopAllSounds),
    CommandAddress(&PlayMusicCommand),
    CommandAddress(&FreeMusic),
    CommandAddress(&PlayMovieCommand),
    CommandAddress(&LoopMovieCommand),
    // 3D: entering and leaving, textures, lights, fog, transforms, objects.
    CommandAddress(&Begin3D),
    CommandAddress(&Leave3D),
    CommandAddress(&SetTextureFlag3D),
    CommandAddress(&SetTextures3D),
    CommandAddress(&SetTextureOffset3D),
    CommandAddress(&SetSphereMapping3D),
    CommandAddress(&SetHeadLight3D),
    CommandAddress(&SetLight3D),
    CommandAddress(&SetFog3D),
    CommandAddress(&SetCulling3D),
    CommandAddress(&SetNormalMode3D),
    CommandAddress(&SetCameraUp3D),
    CommandAddress(&SetCamera3D),
    CommandAddress(&AddRotation3D),
    CommandAddress(&SetMovement3D),
    CommandAddress(&SetScaling3D),
    CommandAddress(&PushTransform3D),
    CommandAddress(&PopTransform3D),
    CommandAddress(&LoadObject3D),
    CommandAddress(&SaveObject3D),
    CommandAddress(&DrawObject3D),
    CommandAddress(&DrawObjectFrame3D),
    CommandAddress(&DrawSprite3D),
    CommandAddress(&PrintText3DCommand),
    CommandAddress(&DrawLine3D),
    CommandAddress(&DrawPoint3D),
    CommandAddress(&ClearDepth3D),
    // 3D: objects built at run time, debug axes, collisions and projections.
    CommandAddress(&BeginObject3D),
    CommandAddress(&AddObjectVertex3D),
    CommandAddress(&NewObjectGroup3D),
    CommandAddress(&EndObject3D),
    CommandAddress(&DrawAxes3D),
    CommandAddress(&CollideSphere3D),
    CommandAddress(&CollideBox3D),
    CommandAddress(&CollideRay3D),
    CommandAddress(&WorldToScreen3D),
    CommandAddress(&ScreenToWorld3D),
    // Path finding.
    CommandAddress(&FindPathCommand),
    // Network game and the HTTP download.
    CommandAddress(&NetHostCommand),
    CommandAddress(&NetJoinCommand),
    CommandAddress(&NetRegisterPlayerCommand),
    CommandAddress(&NetRemovePlayerCommand),
    CommandAddress(&NetSendCommand),
    CommandAddress(&NetReceiveCommand),
    CommandAddress(&NetSenderCommand),
    CommandAddress(&NetPlayerCountCommand),
    CommandAddress(&NetPlayerIdCommand),
    CommandAddress(&NetPlayerNameCommand),
    CommandAddress(&NetLocalAddressesCommand),
    CommandAddress(&HttpGetCommand),
};
