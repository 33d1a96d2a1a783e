// The language's network commands over the run's NetSession. Ports and ids
// given as texts are read with the language's text-to-number rule. Without
// a session every command answers its failure value.
#pragma once

#include <cstdint>

#include "runtime/BuildSettings.h"
#include "runtime/values/StringValue.h"

// The sender id of the last text NetReceiveCommand took; 0 at start.
extern int32_t gLastMessageSender;

// Ports given as 0, below or as no number are 27013; one above 65535 is
// refused (0, with a line in the error log).
// The four leading values are not used by this runtime. 1 or 0.
Number NetHostCommand(const StringValue& unused1, const StringValue& unused2, const StringValue& unused3,
                      const StringValue& unused4, const StringValue& port);
// The three leading values are not used. An empty host name joins this machine.
Number NetJoinCommand(const StringValue& unused1, const StringValue& unused2, const StringValue& unused3,
                      const StringValue& hostName, const StringValue& port);
// The id as text, "-1" when the host did not answer.
StringValue NetRegisterPlayerCommand(const StringValue& name);
// Withdraws the player from the game; this machine's player of that id no
// longer asks, sends or receives. Always 1.
Number NetRemovePlayerCommand(const StringValue& id);
// A target of 0 sends to everybody. 1 when sent; 0 when the sender is no
// player of this machine in the game, the host is gone, a write failed or
// the text does not fit a message.
Number NetSendCommand(const StringValue& senderId, const StringValue& targetId, const StringValue& text);
// The oldest text waiting for that local player, or "".
StringValue NetReceiveCommand(const StringValue& playerId);
StringValue NetSenderCommand();
Number NetPlayerCountCommand();
StringValue NetPlayerIdCommand(Number index);
StringValue NetPlayerNameCommand(const StringValue& playerId);
StringValue NetLocalAddressesCommand();
