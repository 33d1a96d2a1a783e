// A queue of whole message copies: received messages, answers, and the
// texts waiting for one local player.
#pragma once

#include "netgame/LinkedList.h"
#include "netgame/NetMessage.h"

class MessageQueue : public LinkedList<NetMessage> {
 public:
  void Push(const NetMessage& message) { Append()->value = message; }
  // Appends a copy unless limit messages are queued already; false when the
  // message was dropped.
  bool PushWithin(const NetMessage& message, int32_t limit) {
    if (Count() >= limit) return false;
    Push(message);
    return true;
  }
};
