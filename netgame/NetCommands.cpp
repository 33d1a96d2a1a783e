/*
 * Turns the language's network command arguments into calls on the global NetSession, and its
 * answers back into numbers and texts. Ports and ids arrive as texts and pass through
 * StringToNumber, and ids go back out as whole-number texts. Player queries go through AskHost,
 * which sends a request of one type and reads the host's answer from the same message.
 */
#include "netgame/NetCommands.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "netgame/HostLookup.h"
#include "netgame/NetSession.h"
#include "runtime/core/ErrorLog.h"
#include "runtime/core/NumberConvert.h"

int32_t gLastMessageSender = 0;

namespace {

// Room for the '|'-joined address list that NetSession::LocalAddresses writes.
constexpr size_t kAddressTextSize = 4096;
// Longest player name handed back; the answer is cut after this many bytes.
constexpr size_t kLongestName = 511;

int32_t TextToId(const StringValue& text) { return ToInt(StringToNumber(text)); }

constexpr Number kHighestPort = 65535;

// A port text into port; 0, negative and unreadable values give the default
// port. False, with a line in the error log, for a number above any port.
bool TextToPort(const char* command, const StringValue& text, NLushort& port) {
  // The negated test also sends a NaN to the default port. For example, 0.5 gives the default,
  // 8080 gives 8080, and 70000 is refused.
  const Number value = StringToNumber(text);
  if (!(value >= 1)) {
    port = kDefaultNetPort;
  } else if (value < kHighestPort + 1) {
    port = SaturatingCast<NLushort>(value);
  } else {
    WriteErrorLog((std::string("# ") + command + " port refused: " + HostLogName(text.CStr())).c_str());
    return false;
  }
  return true;
}

// Whole numbers, however large ("%g" would write 1000240 as 1.00024e+06).
StringValue IdText(int32_t id) {
  // Sixteen bytes hold any int32 with its sign and zero; -2147483648 takes 11 characters.
  char text[16];
  snprintf(text, sizeof(text), "%d", id);
  return StringValue(text);
}

// A request of the given type with an optional int32 payload; the answer
// replaces it. False when no session or no answer.
bool AskHost(NetMessage& message, uint8_t type) {
  // Request fills in from and to itself, so only the type and any payload are set before this
  // call.
  message.type = type;
  return gNetSession != nullptr && gNetSession->Request(message);
}

}  // namespace

Number NetHostCommand(const StringValue&, const StringValue&, const StringValue&, const StringValue&,
                      const StringValue& port) {
  NLushort number = 0;
  // Setup runs first so the network library is initialised before Host opens its sockets.
  if (gNetSession == nullptr || !TextToPort("host", port, number)) return 0;
  gNetSession->Setup();
  return gNetSession->Host(number) ? 1 : 0;
}

Number NetJoinCommand(const StringValue&, const StringValue&, const StringValue&, const StringValue& hostName,
                      const StringValue& port) {
  NLushort number = 0;
  if (gNetSession == nullptr || !TextToPort("join", port, number)) return 0;
  gNetSession->Setup();
  return gNetSession->Join(number, hostName.CStr()) ? 1 : 0;
}

StringValue NetRegisterPlayerCommand(const StringValue& name) {
  if (gNetSession == nullptr) return StringValue("-1");
  return IdText(gNetSession->RegisterPlayer(name.CStr()));
}

Number NetRemovePlayerCommand(const StringValue& id) {
  if (gNetSession != nullptr) gNetSession->RemovePlayer(TextToId(id));
  return 1;
}

Number NetSendCommand(const StringValue& senderId, const StringValue& targetId, const StringValue& text) {
  // A text longer than one payload is refused here, because SetPayloadText would otherwise cut it
  // without a word.
  if (gNetSession == nullptr || text.Length() > static_cast<uint32_t>(kNetLongestPayload)) return 0;
  NetMessage message;
  message.type = kNetText;
  message.from = TextToId(senderId);
  message.to = TextToId(targetId);
  // A target of 0 becomes kNetEverybody, which is -1.
  if (message.to == 0) message.to = kNetEverybody;
  SetPayloadText(message, text.CStr());
  return gNetSession->SendText(message) ? 1 : 0;
}

StringValue NetReceiveCommand(const StringValue& playerId) {
  NetMessage message;
  if (gNetSession == nullptr || !gNetSession->FetchMessage(TextToId(playerId), message)) return StringValue("");
  // Only a fetched text updates the sender; an empty queue leaves the previous sender in place.
  gLastMessageSender = message.from;
  return StringValue(message.payload);
}

StringValue NetSenderCommand() {
  char text[16];
  snprintf(text, sizeof(text), "%d", gLastMessageSender);
  return StringValue(text);
}

Number NetPlayerCountCommand() {
  NetMessage message;
  // An answer shorter than 4 bytes cannot hold the count, so it reads as 0.
  if (!AskHost(message, kNetPlayerCount) || message.length < 4) return 0;
  return static_cast<Number>(PayloadInt(message));
}

StringValue NetPlayerIdCommand(Number index) {
  NetMessage message;
  SetPayloadInt(message, ToInt(index));
  if (!AskHost(message, kNetPlayerId) || message.length < 4) return StringValue("0");
  return IdText(PayloadInt(message));
}

StringValue NetPlayerNameCommand(const StringValue& playerId) {
  NetMessage message;
  SetPayloadInt(message, TextToId(playerId));
  if (!AskHost(message, kNetPlayerName)) return StringValue("NO_DATA");
  // DecodeNetMessage already ends the payload at its length; this also cuts a longer name, so a
  // 600-byte answer yields its first 511 bytes.
  message.payload[std::min<int32_t>(message.length, kLongestName)] = '\0';
  return StringValue(message.payload);
}

StringValue NetLocalAddressesCommand() {
  if (gNetSession == nullptr) return StringValue("");
  char text[kAddressTextSize];
  // A count of 0 means there is no address or the probe socket failed.
  if (gNetSession->LocalAddresses(text, sizeof(text)) <= 0) return StringValue("");
  return StringValue(text);
}
