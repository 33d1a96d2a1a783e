/*
 * Converts a NetMessage to and from its wire bytes in either header form, and packs int32 or text
 * payloads into a message. Encoding and decoding share one layout, so the offsets of length, to,
 * from and payload differ between the forms only by the three pad bytes after the type.
 */
#include "netgame/NetMessage.h"

#include <cstring>

#include "netgame/WireBytes.h"

namespace {

struct HeaderLayout {
  size_t length, to, from, payload;
};

// In the desktop form the tag is at 0–3, the type at 4, the length at 5, to at 9, from at 13 and
// the payload at 17. The handheld form adds 3 to each offset, giving its 20-byte header.
constexpr HeaderLayout Layout(NetHeaderForm form) {
  const size_t pad = form == NetHeaderForm::kHandheld ? 3 : 0;
  return {5 + pad, 9 + pad, 13 + pad, 17 + pad};
}

}  // namespace

size_t EncodeNetMessage(const NetMessage& message, uint8_t* out, size_t outSize, NetHeaderForm form) {
  const HeaderLayout layout = Layout(form);
  if (message.length < 0 || message.length > kNetLongestPayload) return 0;
  const size_t total = layout.payload + static_cast<size_t>(message.length);
  if (total > outSize) return 0;
  memcpy(out, message.tag, 4);
  out[4] = message.type;
  // Zeroes the pad bytes; for the desktop form this writes nothing.
  memset(out + 5, 0, layout.length - 5);
  PutInt32(out + layout.length, message.length);
  PutInt32(out + layout.to, message.to);
  PutInt32(out + layout.from, message.from);
  memcpy(out + layout.payload, message.payload, static_cast<size_t>(message.length));
  return total;
}

bool DecodeNetMessage(const uint8_t* bytes, size_t count, NetMessage& message, NetHeaderForm form) {
  const HeaderLayout layout = Layout(form);
  if (count < layout.payload || memcmp(bytes, kNetTag, 4) != 0) return false;
  const int32_t length = GetInt32(bytes + layout.length);
  // count - layout.payload cannot wrap, because count >= layout.payload was checked first. For
  // example, 30 bytes in the desktop form allow a length of up to 13.
  if (length < 0 || length > kNetLongestPayload || static_cast<size_t>(length) > count - layout.payload) return false;
  memcpy(message.tag, bytes, 4);
  message.type = bytes[4];
  message.length = length;
  message.to = GetInt32(bytes + layout.to);
  message.from = GetInt32(bytes + layout.from);
  memcpy(message.payload, bytes + layout.payload, static_cast<size_t>(length));
  // The length is at most 2047, so this zero stays inside the 2048-byte payload.
  message.payload[length] = '\0';
  return true;
}

void SetPayloadInt(NetMessage& message, int32_t value) {
  // Any earlier payload length is replaced; only these 4 bytes count.
  PutInt32(reinterpret_cast<uint8_t*>(message.payload), value);
  message.length = 4;
}

int32_t PayloadInt(const NetMessage& message) {
  return GetInt32(reinterpret_cast<const uint8_t*>(message.payload));
}

void SetPayloadText(NetMessage& message, const char* text) {
  // Bounded at 2047 so that the zero written after the text still fits.
  const size_t length = strnlen(text, kNetLongestPayload);
  memcpy(message.payload, text, length);
  message.payload[length] = '\0';
  message.length = static_cast<int32_t>(length);
}
