// The network game's message: a tagged header and up to 2048 payload bytes,
// and its wire form. The desktop header is 17 packed bytes; the handheld
// one has three pad bytes after the type (20 bytes), so the two builds do
// not understand each other. Integers are little-endian on the wire.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/netlib/NetLib.h"
#include "runtime/BuildSettings.h"

enum NetMessageType : uint8_t {
  kNetJoin = 1,
  kNetJoinAnswer = 2,
  kNetText = 3,
  kNetLeave = 4,
  kNetPlayerCount = 101,
  kNetPlayerId = 102,
  kNetPlayerName = 103,
  kNetConnectionCheck = 104,
};

inline constexpr char kNetTag[4] = {'K', 'T', 'R', 'V'};
inline constexpr int32_t kNetPayloadSize = 2048;
// A received payload gets a zero after it, so it holds at most this much.
inline constexpr int32_t kNetLongestPayload = kNetPayloadSize - 1;
// Target of a text meant for every player.
inline constexpr int32_t kNetEverybody = -1;

enum class NetHeaderForm { kDesktop, kHandheld };
inline constexpr NetHeaderForm kNetHeaderForm = kHandheld ? NetHeaderForm::kHandheld : NetHeaderForm::kDesktop;

constexpr size_t NetHeaderSize(NetHeaderForm form) { return form == NetHeaderForm::kHandheld ? 20 : 17; }
inline constexpr size_t kNetHeaderSize = NetHeaderSize(kNetHeaderForm);
// The largest message of this build on the wire, and the read size.
inline constexpr size_t kNetMessageSize = kNetHeaderSize + kNetPayloadSize;

struct NetMessage {
  char tag[4] = {};
  uint8_t type = 0;
  int32_t length = 0;
  int32_t to = 0;
  int32_t from = 0;
  char payload[kNetPayloadSize] = {};
  // The accepted socket a host received this on; -1 for the connection
  // socket. Never on the wire.
  NLsocket arrival = -1;
};

// Writes the header and length payload bytes (the tag is written as given);
// returns the byte count, or 0 when the length is outside the payload or
// out is too small.
size_t EncodeNetMessage(const NetMessage& message, uint8_t* out, size_t outSize,
                        NetHeaderForm form = kNetHeaderForm);

// Reads a received message. False, leaving message unspecified, for fewer
// bytes than a header, a wrong tag, or a length that is negative, above
// kNetLongestPayload or beyond the bytes received. On success the payload
// is followed by a zero byte.
bool DecodeNetMessage(const uint8_t* bytes, size_t count, NetMessage& message,
                      NetHeaderForm form = kNetHeaderForm);

// The int32 of a request or answer payload.
void SetPayloadInt(NetMessage& message, int32_t value);
int32_t PayloadInt(const NetMessage& message);
// A text payload without its zero, cut to what fits.
void SetPayloadText(NetMessage& message, const char* text);
