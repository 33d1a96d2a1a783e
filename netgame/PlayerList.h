// Players: those registered on this machine, and on a host every player
// that joined. A record's wire form (the payload of a join) is 152 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compat/netlib/NetLib.h"
#include "netgame/LinkedList.h"
#include "netgame/MessageQueue.h"

// Ids of a local player before the host has given it one.
inline constexpr int32_t kPlayerNotAnnounced = -1;
inline constexpr int32_t kPlayerTimedOut = -2;
inline constexpr int32_t kPlayerJoinSent = -3;
// A player the game removed (or a join's check player once withdrawn): no
// longer asked, sent or delivered for; the thread drops its record.
inline constexpr int32_t kPlayerWithdrawn = -4;
// Ids the host hands out count up from here.
inline constexpr int32_t kFirstPlayerId = 101;
// Texts waiting for one local player; the newest beyond them are dropped,
// so a flooding sender costs a fixed amount of memory (about 0.5 MB).
inline constexpr int32_t kPlayerQueueLimit = 256;

inline constexpr size_t kPlayerNameSize = 128;  // zero included
inline constexpr size_t kPlayerRecordWireSize = 152;

struct PlayerRecord {
  NLsocket socket = -1;  // host: the accepted socket of the player's machine
  int32_t id = kPlayerNotAnnounced;
  uint8_t temporary = 0;  // the nameless player a join registers for its check
  char name[kPlayerNameSize] = {};
  MessageQueue queue;  // texts received for this local player

  // Copies at most kPlayerNameSize - 1 bytes of name and terminates it.
  void SetName(const char* text);
};

// The 152-byte wire form: socket, id, temporary flag, name, then 15 zero
// bytes (padding and the queue, which means nothing on the wire).
void EncodePlayerRecord(const PlayerRecord& record, uint8_t* out);
// Reads the id, flag and name of a received record, the name bounded and
// terminated whatever the sender put there. False when count is too short.
bool DecodePlayerRecord(const uint8_t* bytes, size_t count, PlayerRecord& record);

class PlayerList : public LinkedList<PlayerRecord> {
 public:
  // Appends a copy of the record's socket, id, flag and name with an empty queue.
  Node* Push(const PlayerRecord& record);

  Node* FindId(int32_t id) const {
    return FindFirst([id](const PlayerRecord& player) { return player.id == id; });
  }
  // The player with that id among those the host has given an id and the
  // game has not removed; null for any other id.
  Node* FindInGame(int32_t id) const { return id >= 0 ? FindId(id) : nullptr; }
};
