// Wire form of every message type in both header forms, the player record,
// and what a receiver refuses.
#include <gtest/gtest.h>

#include "netgame/NetMessage.h"
#include "netgame/PlayerList.h"
#include "tests/netgame/NetTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the parts in order into one vector; an empty part adds nothing, which is how Header
// leaves out the pad in the desktop form.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The header written out by hand for a form: tag, type, [3 pad], length, to, from.
Bytes Header(NetHeaderForm form, uint8_t type, int32_t length, int32_t to, int32_t from) {
  // Only the handheld form puts three zero bytes after the type, so its header is 4+1+3+4+4+4 = 20
  // bytes and the desktop header is 17.
  Bytes pad = form == NetHeaderForm::kHandheld ? Bytes{0, 0, 0} : Bytes{};
  // Each integer goes through IntBytes with the lowest byte first, so a length of 2 is written as
  // 02 00 00 00.
  return Concat({{'K', 'T', 'R', 'V', type}, pad, IntBytes(length), IntBytes(to), IntBytes(from)});
}

// One message with its addressing and payload; each of kCases is encoded and decoded in both
// header forms.
struct WireCase {
  const char* name;
  uint8_t type;
  int32_t to, from;
  Bytes payload;
};

// The join payload is a whole encoded player record of kPlayerRecordWireSize bytes, not just a
// name.
Bytes JoinRecordBytes() {
  PlayerRecord record;
  record.SetName("Ann");
  Bytes bytes(kPlayerRecordWireSize);
  EncodePlayerRecord(record, bytes.data());
  return bytes;
}

// Requests go to 0 and answers come from 0, and to -1 is the everybody case; most types appear
// twice, once as request and once as answer, with payloads of 0, 2, 3 or 4 bytes or a whole
// record.
const WireCase kCases[] = {
    {"join", kNetJoin, 0, 0, JoinRecordBytes()},
    {"join answer", kNetJoinAnswer, 101, 0, {}},
    {"text", kNetText, 102, 101, {'h', 'i'}},
    {"text to everybody", kNetText, -1, 101, {'y', 'o', '!'}},
    {"leave", kNetLeave, 0, 103, {}},
    {"count request", kNetPlayerCount, 0, 101, {}},
    {"count answer", kNetPlayerCount, 101, 0, IntBytes(2)},
    {"id request", kNetPlayerId, 0, 101, IntBytes(1)},
    {"id answer", kNetPlayerId, 101, 0, IntBytes(102)},
    {"name request", kNetPlayerName, 0, 101, IntBytes(102)},
    {"name answer", kNetPlayerName, 101, 0, {'B', 'o', 'b'}},
    {"check request", kNetConnectionCheck, 0, 101, {}},
    {"check answer", kNetConnectionCheck, 101, 0, IntBytes(1)},
};

// The parameter is the header form, so every TEST_P below runs once for each form given in
// INSTANTIATE_TEST_SUITE_P.
class WireForms : public ::testing::TestWithParam<NetHeaderForm> {};

TEST_P(WireForms, EveryTypeIsWrittenFieldByFieldAndReadBack) {
  const NetHeaderForm form = GetParam();
  for (const WireCase& c : kCases) {
    // One test covers all thirteen cases, so the trace names the failing one.
    SCOPED_TRACE(c.name);
    const NetMessage message = MakeMessage(c.type, c.to, c.from, c.payload);
    // The expected bytes are built by hand, not by the encoder, so field order and pad are checked
    // independently of it.
    const Bytes expected = Concat({Header(form, c.type, static_cast<int32_t>(c.payload.size()), c.to, c.from), c.payload});
    const Bytes wire = Encoded(message, form);
    EXPECT_EQ(wire, expected);

    NetMessage back;
    // ASSERT ends the whole test and not just this case, since the fields of a failed decode say
    // nothing.
    ASSERT_TRUE(DecodeNetMessage(wire.data(), wire.size(), back, form));
    EXPECT_EQ(back.type, c.type);
    EXPECT_EQ(back.to, c.to);
    EXPECT_EQ(back.from, c.from);
    // The payload is compared only once the length is known to match, because the length bounds
    // that compare.
    ASSERT_EQ(back.length, static_cast<int32_t>(c.payload.size()));
    EXPECT_EQ(Bytes(back.payload, back.payload + back.length), c.payload);
    // The decoder puts a zero right after the payload, so a text payload reads as a C string.
    EXPECT_EQ(back.payload[back.length], '\0');
  }
}

TEST_P(WireForms, SizesOfTheTwoLetterTextAndTheJoin) {
  const NetHeaderForm form = GetParam();
  // The desktop header is a 4-byte tag, the type byte and three 4-byte ints, which gives 17; the
  // handheld pad adds 3 to give 20.
  const size_t header = form == NetHeaderForm::kHandheld ? 20 : 17;
  EXPECT_EQ(Encoded(MakeMessage(kNetText, 102, 101, {'o', 'k'}), form).size(), header + 2);
  // The join carries a full record, so this also holds kPlayerRecordWireSize at 152.
  EXPECT_EQ(Encoded(MakeMessage(kNetJoin, 0, 0, JoinRecordBytes()), form).size(), header + 152);
}

TEST_P(WireForms, ReceiverDropsShortUntaggedAndBadLengthMessages) {
  const NetHeaderForm form = GetParam();
  // The header size comes from the library, so the first case below is 16 bytes in one form and 19
  // in the other.
  const size_t header = NetHeaderSize(form);
  const Bytes good = Encoded(MakeMessage(kNetText, 102, 101, {'o', 'k'}), form);
  NetMessage message;
  ASSERT_TRUE(DecodeNetMessage(good.data(), good.size(), message, form));

  struct Bad {
    const char* name;
    Bytes bytes;
  };
  // Lowercasing one letter is enough for a refusal: the tag is compared exactly.
  Bytes wrongTag = good;
  wrongTag[0] = 'k';
  // With length 0 and no payload, every size check passes and only the tag can refuse it.
  Bytes headerOnlyWrongTag = Header(form, kNetLeave, 0, 0, 101);
  headerOnlyWrongTag[3] = 'v';
  const Bytes negative = Concat({Header(form, kNetText, -1, 102, 101), {'o', 'k'}});
  // All 2048 bytes are there, but they would fill the payload buffer and leave no place for the
  // zero.
  const Bytes tooLong = Concat({Header(form, kNetText, 2048, 102, 101), Bytes(2048, 'x')});
  // The header claims 3 bytes, but only 2 follow.
  const Bytes beyondRead = Concat({Header(form, kNetText, 3, 102, 101), {'o', 'k'}});
  const Bytes huge = Concat({Header(form, kNetText, 0x7FFFFFFF, 102, 101), {'o', 'k'}});
  const Bad bad[] = {
      {"one byte short of a header", Bytes(good.begin(), good.begin() + static_cast<long>(header) - 1)},
      {"wrong tag", wrongTag},
      {"a whole header with a wrong tag", headerOnlyWrongTag},
      {"negative length", negative},
      {"length 2048 leaves no room for the zero", tooLong},
      {"length beyond the bytes read", beyondRead},
      {"huge length", huge},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    EXPECT_FALSE(DecodeNetMessage(b.bytes.data(), b.bytes.size(), message, form));
  }
  // 2047 is the longest length accepted: with the zero at payload[2047] it fills exactly 2048
  // bytes.
  const Bytes longest = Concat({Header(form, kNetText, 2047, 102, 101), Bytes(2047, 'x')});
  EXPECT_TRUE(DecodeNetMessage(longest.data(), longest.size(), message, form));
  EXPECT_EQ(message.payload[2047], '\0');
}

INSTANTIATE_TEST_SUITE_P(BothHeaders, WireForms,
                         ::testing::Values(NetHeaderForm::kDesktop, NetHeaderForm::kHandheld));

// Both sizes follow the build's kHandheld, and the message size is the header plus 2048 payload
// bytes: 17 + 2048 = 2065 and 20 + 2048 = 2068.
TEST(NetMessageWire, ThisBuildUsesItsOwnHeader) {
  EXPECT_EQ(kNetHeaderSize, kHandheld ? 20u : 17u);
  EXPECT_EQ(kNetMessageSize, kHandheld ? 2068u : 2065u);
  // A message of the other build is not understood.
  const NetHeaderForm other = kHandheld ? NetHeaderForm::kDesktop : NetHeaderForm::kHandheld;
  const Bytes foreign = Encoded(MakeMessage(kNetText, 102, 101, {'h', 'i'}), other);
  NetMessage message;
  // Without a form the decoder uses the build's own, and the pad shifts the length field: a
  // desktop build reads the three pad zeros and the handheld length byte 2 as 0x02000000, far
  // beyond 2047.
  EXPECT_FALSE(DecodeNetMessage(foreign.data(), foreign.size(), message));
}

TEST(NetMessageWire, SenderRefusesPayloadsThatCannotBeReceived) {
  NetMessage message = MakeMessage(kNetText, 1, 2);
  uint8_t bytes[kNetMessageSize];
  message.length = 2048;
  // A result of 0 means the encoder wrote nothing, so the sender refuses the same lengths a
  // receiver would.
  EXPECT_EQ(EncodeNetMessage(message, bytes, sizeof(bytes)), 0u);
  message.length = -5;
  EXPECT_EQ(EncodeNetMessage(message, bytes, sizeof(bytes)), 0u);
}

TEST(PlayerRecordWire, RecordBytesCarryNoMemoryAndNamesAreBounded) {
  PlayerRecord record;
  record.socket = -1;
  record.id = 0x01020304;
  record.temporary = 1;
  record.SetName("Ann");
  record.queue.Push(MakeMessage(kNetText, 1, 2));  // a filled queue must not show on the wire
  // Filling with 0xAA first shows that the encoder writes every byte, zeros after the name
  // included.
  Bytes bytes(kPlayerRecordWireSize, 0xAA);
  EncodePlayerRecord(record, bytes.data());
  // The socket and id come first as little-endian ints, then the temporary byte and the name; the
  // rest is zero, and nothing of the queue appears.
  Bytes expected = Concat({IntBytes(-1), IntBytes(0x01020304), {1, 'A', 'n', 'n'}});
  expected.resize(kPlayerRecordWireSize, 0);
  EXPECT_EQ(bytes, expected);

  // A sender's name without a zero is cut to 127 characters.
  Bytes hostile(kPlayerRecordWireSize, 'z');
  PlayerRecord read;
  // These bytes hold no zero, yet the decode succeeds and the name ends after 127 characters.
  ASSERT_TRUE(DecodePlayerRecord(hostile.data(), hostile.size(), read));
  EXPECT_EQ(strlen(read.name), 127u);
  // One byte short of a record is refused.
  EXPECT_FALSE(DecodePlayerRecord(hostile.data(), kPlayerRecordWireSize - 1, read));

  std::string longName(300, 'n');
  // SetName cuts a 300-character name to the same 127 characters.
  record.SetName(longName.c_str());
  EXPECT_EQ(strlen(record.name), 127u);
}

TEST(PlayerListTest, PushAtRemoveAndPopFront) {
  PlayerList list;
  // At on an empty list gives null, and PopFront on an empty list does nothing.
  EXPECT_EQ(list.At(0), nullptr);
  list.PopFront();  // nothing to remove
  PlayerRecord record;
  // The same record is changed and pushed three times; At(1) still reads "Bea" afterwards, so each
  // Push keeps its own value.
  for (int32_t id : {101, 102, 103}) {
    record.id = id;
    record.SetName(id == 102 ? "Bea" : "x");
    list.Push(record);
  }
  EXPECT_EQ(list.Count(), 3);
  // Only indexes from 0 to Count()-1 give an entry; others give null.
  EXPECT_EQ(list.At(-1), nullptr);
  EXPECT_EQ(list.At(3), nullptr);
  ASSERT_NE(list.At(1), nullptr);
  EXPECT_STREQ(list.At(1)->value.name, "Bea");
  EXPECT_TRUE(list.At(1)->value.queue.Head() == nullptr);

  // Remove takes a node and closes the gap, so the entry after it moves to index 1.
  list.Remove(list.At(1));
  EXPECT_EQ(list.At(1)->value.id, 103);
  list.PopFront();
  // With one entry left, head and tail are the same node.
  EXPECT_EQ(list.Head(), list.Tail());
  EXPECT_EQ(list.Head()->value.id, 103);
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
