/*
 * Packs player records into a fixed byte layout and back, and copies them into list nodes: the
 * socket at byte 0, the id at 4, the temporary flag at 8, and the name from 9.
 */
#include "netgame/PlayerList.h"

#include <cstring>

#include "netgame/WireBytes.h"

namespace {
constexpr size_t kNameOffset = 9;
}

void PlayerRecord::SetName(const char* text) {
  // The cap of kPlayerNameSize - 1 keeps a zero last byte, and a null text gives an empty name.
  const size_t length = text != nullptr ? strnlen(text, kPlayerNameSize - 1) : 0;
  if (length > 0) memcpy(name, text, length);
  memset(name + length, 0, kPlayerNameSize - length);
}

void EncodePlayerRecord(const PlayerRecord& record, uint8_t* out) {
  memset(out, 0, kPlayerRecordWireSize);
  PutInt32(out, record.socket);
  PutInt32(out + 4, record.id);
  out[8] = record.temporary;
  memcpy(out + kNameOffset, record.name, kPlayerNameSize);
}

bool DecodePlayerRecord(const uint8_t* bytes, size_t count, PlayerRecord& record) {
  if (count < kPlayerRecordWireSize) return false;
  record.socket = GetInt32(bytes);
  record.id = GetInt32(bytes + 4);
  // Any nonzero flag byte becomes 1.
  record.temporary = bytes[8] != 0 ? 1 : 0;
  char name[kPlayerNameSize];
  // The last name byte on the wire is not copied but zeroed, so an unterminated name stays
  // bounded.
  memcpy(name, bytes + kNameOffset, kPlayerNameSize - 1);
  name[kPlayerNameSize - 1] = '\0';
  record.SetName(name);
  return true;
}

PlayerList::Node* PlayerList::Push(const PlayerRecord& record) {
  Node* node = Append();
  node->value.socket = record.socket;
  node->value.id = record.id;
  node->value.temporary = record.temporary;
  node->value.SetName(record.name);
  return node;
}
