// The host's side of a pass, driven pass by pass without the thread: raw
// machines on loopback join, ask, talk, leave and misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "netgame/NetThread.h"
#include "tests/netgame/NetTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes RecordBytes(const char* name, uint8_t temporary) {
  PlayerRecord record;
  record.SetName(name);
  record.temporary = temporary;
  Bytes bytes(kPlayerRecordWireSize);
  EncodePlayerRecord(record, bytes.data());
  return bytes;
}

class HostService : public ::testing::Test {
 protected:
  void Listen(int portNumber) {
    port_ = TestPort(portNumber);
    host_.session.listenSocket = nlOpen(port_, NL_UNRELIABLE);
    ASSERT_NE(host_.session.listenSocket, NL_INVALID);
    ASSERT_TRUE(nlListen(host_.session.listenSocket));
    host_.session.stopRequest = false;
    state_ = std::make_unique<NetThreadState>(host_.session);
  }
  void TearDown() override { state_.reset(); }

  std::unique_ptr<RawMachine> Machine() {
    auto machine = std::make_unique<RawMachine>(port_);
    EXPECT_TRUE(machine->Connected());
    return machine;
  }

  // Runs passes until the machine receives a message; false after the bound.
  bool Serve(RawMachine& machine, NetMessage& message, int passes = 300) {
    uint8_t bytes[kNetMessageSize];
    for (int i = 0; i < passes; ++i) {
      EXPECT_TRUE(state_->RunPass());
      const NLint got = nlRead(machine.Socket(), bytes, sizeof(bytes));
      if (got > 0) return DecodeNetMessage(bytes, static_cast<size_t>(got), message);
      nlThreadSleep(1);
    }
    return false;
  }
  void RunPasses(int passes) {
    for (int i = 0; i < passes; ++i) {
      ASSERT_TRUE(state_->RunPass());
      nlThreadSleep(1);
    }
  }
  int32_t Join(RawMachine& machine, const char* name, uint8_t temporary = 0) {
    NetMessage answer;
    if (!machine.Send(MakeMessage(kNetJoin, 0, 0, RecordBytes(name, temporary))) || !Serve(machine, answer) ||
        answer.type != kNetJoinAnswer)
      return -1;
    return answer.to;
  }
  // The answer to a request, or nullopt-like false.
  bool Ask(RawMachine& machine, uint8_t type, int32_t from, const Bytes& payload, NetMessage& answer,
           int passes = 300) {
    return machine.Send(MakeMessage(type, 0, from, payload)) && Serve(machine, answer, passes) && answer.type == type;
  }
  int32_t AskInt(RawMachine& machine, uint8_t type, int32_t from, const Bytes& payload = {}) {
    NetMessage answer;
    if (!Ask(machine, type, from, payload, answer)) return -999;
    EXPECT_EQ(answer.to, from);
    EXPECT_EQ(answer.from, 0);
    return PayloadInt(answer);
  }
  int32_t PeerCount() {
    SessionLock lock(host_.session);
    return host_.session.peers.Count();
  }

  TestSession host_;
  std::unique_ptr<NetThreadState> state_;
  NLushort port_ = 0;
};

TEST_F(HostService, JoinsCountIdsAndNamesSkipTemporaryPlayers) {
  Listen(0);
  auto bea = Machine();
  auto ann = Machine();
  // A temporary player first: index 0 must skip it.
  EXPECT_EQ(Join(*bea, "", 1), 101);
  EXPECT_EQ(Join(*ann, "Ann"), 102);
  EXPECT_EQ(Join(*bea, "Bea"), 103);

  EXPECT_EQ(AskInt(*ann, kNetPlayerCount, 102), 2);
  struct IdCase {
    int32_t index, id;
  };
  for (const IdCase& c : {IdCase{0, 102}, IdCase{1, 103}, IdCase{2, 0}, IdCase{-1, 0}, IdCase{0x7FFFFFFF, 0}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(AskInt(*ann, kNetPlayerId, 102, IntBytes(c.index)), c.id);
  }
  NetMessage answer;
  ASSERT_TRUE(Ask(*ann, kNetPlayerName, 102, IntBytes(103), answer));
  EXPECT_STREQ(answer.payload, "Bea");
  EXPECT_EQ(answer.length, 3);
  ASSERT_TRUE(Ask(*ann, kNetPlayerName, 102, IntBytes(999), answer));
  EXPECT_EQ(answer.length, 0);
  EXPECT_EQ(AskInt(*bea, kNetConnectionCheck, 103), 1);
  // A request shorter than its index is not answered.
  EXPECT_FALSE(Ask(*ann, kNetPlayerId, 102, {}, answer, 30));
}

TEST_F(HostService, IdsOnlyCountForTheSocketTheyCameOn) {
  Listen(1);
  auto ann = Machine();
  auto bob = Machine();
  auto mallory = Machine();
  ASSERT_EQ(Join(*ann, "Ann"), 101);
  ASSERT_EQ(Join(*bob, "Bob"), 102);

  // Requests, leaves and texts naming someone else's id.
  NetMessage answer;
  EXPECT_FALSE(Ask(*mallory, kNetPlayerCount, 101, {}, answer, 30));
  EXPECT_FALSE(Serve(*ann, answer, 5)) << "the forged request's answer went to the real player";
  mallory->Send(MakeMessage(kNetLeave, 0, 101));
  const std::string hi = "hi";
  mallory->Send(MakeMessage(kNetText, 102, 101, Bytes(hi.begin(), hi.end())));
  RunPasses(20);
  EXPECT_EQ(PeerCount(), 2);
  EXPECT_FALSE(Serve(*bob, answer, 5)) << "a text from a machine with no player was relayed";

  // Having a player of its own does not let a machine speak for Ann: the
  // forged text is dropped, not passed on under another name.
  const int32_t mal = Join(*mallory, "Mal");
  ASSERT_EQ(mal, 103);
  mallory->Send(MakeMessage(kNetText, 102, 101, Bytes(hi.begin(), hi.end())));
  EXPECT_FALSE(Serve(*bob, answer, 20)) << "a forged text reached Bob from " << answer.from;
  mallory->Send(MakeMessage(kNetText, 102, mal, Bytes(hi.begin(), hi.end())));
  ASSERT_TRUE(Serve(*bob, answer));
  EXPECT_EQ(answer.type, kNetText);
  EXPECT_EQ(answer.from, mal);
  EXPECT_STREQ(answer.payload, "hi");

  // Ann's own leave does count.
  ann->Send(MakeMessage(kNetLeave, 0, 101));
  RunPasses(10);
  EXPECT_EQ(PeerCount(), 2);
  EXPECT_EQ(AskInt(*bob, kNetPlayerId, 102, IntBytes(0)), 102);
}

TEST_F(HostService, TextToAnIdNobodyHasIsDropped) {
  Listen(6);
  auto ann = Machine();
  auto bob = Machine();
  ASSERT_EQ(Join(*ann, "Ann"), 101);
  ASSERT_EQ(Join(*bob, "Bob"), 102);
  const std::string lost = "lost";
  ann->Send(MakeMessage(kNetText, 999, 101, Bytes(lost.begin(), lost.end())));
  NetMessage got;
  EXPECT_FALSE(Serve(*bob, got, 20));
  EXPECT_FALSE(Serve(*ann, got, 5));
  SessionLock lock(host_.session);
  EXPECT_EQ(host_.session.incoming.Count(), 0);
}

TEST_F(HostService, BroadcastReachesEachMachineOnce) {
  Listen(2);
  auto ann = Machine();
  auto twins = Machine();
  ASSERT_EQ(Join(*ann, "Ann"), 101);
  ASSERT_EQ(Join(*twins, "Tom"), 102);
  ASSERT_EQ(Join(*twins, "Tim"), 103);
  const std::string all = "all";
  ann->Send(MakeMessage(kNetText, kNetEverybody, 101, Bytes(all.begin(), all.end())));
  NetMessage copy;
  ASSERT_TRUE(Serve(*twins, copy));
  EXPECT_EQ(copy.to, kNetEverybody);
  EXPECT_EQ(copy.from, 101);
  EXPECT_STREQ(copy.payload, "all");
  EXPECT_FALSE(Serve(*twins, copy, 20)) << "a machine with two players got two copies";
  ASSERT_TRUE(Serve(*ann, copy)) << "the sender's machine gets its copy for its other players";
  EXPECT_FALSE(Serve(*ann, copy, 20));
}

TEST_F(HostService, ClosedMachineLosesAllItsPlayers) {
  Listen(3);
  auto ann = Machine();
  auto twins = Machine();
  ASSERT_EQ(Join(*ann, "Ann"), 101);
  ASSERT_EQ(Join(*twins, "Tom"), 102);
  ASSERT_EQ(Join(*twins, "Tim"), 103);
  twins.reset();  // closes the socket: the host reads the end of the stream
  EXPECT_TRUE(WaitUntil([&] {
    state_->RunPass();
    return PeerCount() == 1;
  }));
  EXPECT_EQ(AskInt(*ann, kNetPlayerCount, 101), 1);
}

TEST_F(HostService, HostileDatagramsAreDroppedAndOthersStillServed) {
  Listen(4);
  auto ann = Machine();
  auto mallory = Machine();
  ASSERT_EQ(Join(*ann, "Ann"), 101);

  Bytes untagged = Encoded(MakeMessage(kNetPlayerCount, 0, 101));
  untagged[3] = 'X';
  Bytes lengthTooBig = Encoded(MakeMessage(kNetText, 101, 0, {'a'}));
  lengthTooBig[kNetHeaderSize - 12] = 0xFF;  // length's low byte: 255 > 1 byte read
  Bytes negativeLength = Encoded(MakeMessage(kNetText, 101, 0, {'a'}));
  negativeLength[kNetHeaderSize - 9] = 0x80;  // length's high byte
  Bytes record(kPlayerRecordWireSize, 0);
  std::fill(record.begin() + 9, record.begin() + 9 + 128, 'Z');  // the name field, no zero in it
  Bytes nameWithoutZero = Encoded(MakeMessage(kNetJoin, 0, 0, record));
  Bytes shortJoin = Encoded(MakeMessage(kNetJoin, 0, 0, Bytes(20, 1)));
  const NetHeaderForm otherForm = kHandheld ? NetHeaderForm::kDesktop : NetHeaderForm::kHandheld;
  const Bytes otherBuild = Encoded(MakeMessage(kNetPlayerCount, 0, 101), otherForm);
  const Bytes hostile[] = {
      Bytes{0},
      Bytes(kNetHeaderSize - 1, 'K'),
      untagged,
      lengthTooBig,
      negativeLength,
      shortJoin,
      otherBuild,
      Encoded(MakeMessage(250, 0, 101)),
      Encoded(MakeMessage(kNetJoinAnswer, 0, 0)),
      Bytes(5000, 0xEE),
      nameWithoutZero,
  };
  for (const Bytes& bytes : hostile) mallory->SendBytes(bytes);
  RunPasses(40);

  {
    SessionLock lock(host_.session);
    EXPECT_EQ(host_.session.incoming.Count(), 0);
    ASSERT_EQ(host_.session.peers.Count(), 2) << "only the name without zero was a join";
    EXPECT_EQ(strlen(host_.session.peers.Tail()->value.name), 127u);
  }
  EXPECT_EQ(AskInt(*ann, kNetPlayerCount, 101), 2);
  NetMessage answer;
  ASSERT_TRUE(Serve(*mallory, answer, 5));  // the join answer of the nameless join
  EXPECT_EQ(answer.type, kNetJoinAnswer);
  EXPECT_EQ(answer.to, 102);
  EXPECT_FALSE(Serve(*mallory, answer, 5));
}

TEST_F(HostService, OneConnectionRegistersABoundedNumberOfPlayers) {
  Listen(7);
  auto mallory = Machine();
  for (int32_t i = 0; i < NetThreadState::kPlayersPerConnection; ++i) ASSERT_EQ(Join(*mallory, "M"), 101 + i);
  NetMessage answer;
  ASSERT_TRUE(mallory->Send(MakeMessage(kNetJoin, 0, 0, RecordBytes("One too many", 0))));
  EXPECT_FALSE(Serve(*mallory, answer, 20)) << "the join beyond the bound was answered with " << answer.to;
  EXPECT_EQ(PeerCount(), NetThreadState::kPlayersPerConnection);
  // Other machines still join, and a withdrawn player frees its seat.
  auto ann = Machine();
  EXPECT_EQ(Join(*ann, "Ann"), 101 + NetThreadState::kPlayersPerConnection);
  mallory->Send(MakeMessage(kNetLeave, 0, 101));
  RunPasses(5);
  EXPECT_EQ(Join(*mallory, "M again"), 102 + NetThreadState::kPlayersPerConnection);
}

// A flood of new sources cannot make the host hold a channel for each: the
// connection beyond the limit gets nothing, and a machine that leaves frees
// a place for the next.
TEST_F(HostService, ConnectionsBeyondTheLimitAreClosedUntilOneEnds) {
  Listen(9);
  std::vector<std::unique_ptr<RawMachine>> machines;
  for (size_t i = 0; i < NetThreadState::kConnectionLimit; ++i) {
    machines.push_back(Machine());
    ASSERT_EQ(Join(*machines.back(), "M"), static_cast<int32_t>(101 + i));
  }
  auto late = Machine();
  NetMessage answer;
  ASSERT_TRUE(late->Send(MakeMessage(kNetJoin, 0, 0, RecordBytes("Late", 0))));
  EXPECT_FALSE(Serve(*late, answer, 20)) << "the connection beyond the limit was served";
  EXPECT_EQ(PeerCount(), static_cast<int32_t>(NetThreadState::kConnectionLimit));
  machines.front().reset();
  RunPasses(5);
  auto next = Machine();
  EXPECT_EQ(Join(*next, "Next"), static_cast<int32_t>(101 + NetThreadState::kConnectionLimit));
}

TEST_F(HostService, BusyMachinesBeyondThePollLimitDoNotLockOutALaterJoin) {
  Listen(8);
  std::vector<std::unique_ptr<RawMachine>> busy;
  for (int i = 0; i < NetThreadState::kPollLimit; ++i) {
    busy.push_back(Machine());
    ASSERT_EQ(Join(*busy.back(), "busy"), 101 + i);
  }
  // Every busy machine has more waiting than a few passes read.
  constexpr int kWaiting = 10;
  const Bytes unanswered = Encoded(MakeMessage(kNetPlayerCount, 0, 999));
  for (int round = 0; round < kWaiting; ++round) {
    for (auto& machine : busy) ASSERT_TRUE(machine->SendBytes(unanswered));
    nlThreadSleep(2);
    nlAcceptConnection(host_.session.listenSocket);  // takes what arrived into the library
  }
  auto late = Machine();
  ASSERT_TRUE(late->Send(MakeMessage(kNetJoin, 0, 0, RecordBytes("Late", 0))));
  nlThreadSleep(2);
  // One pass accepts it, the next must read it.
  NetMessage answer;
  ASSERT_TRUE(Serve(*late, answer, 3)) << "the join waited behind the busy machines";
  EXPECT_EQ(answer.type, kNetJoinAnswer);
  EXPECT_EQ(answer.to, 101 + NetThreadState::kPollLimit);
}

TEST_F(HostService, FloodOfDatagramsDoesNotStarveOtherMachines) {
  Listen(5);
  auto ann = Machine();
  ASSERT_EQ(Join(*ann, "Ann"), 101);
  auto flooders = std::vector<std::unique_ptr<RawMachine>>();
  for (int i = 0; i < 3; ++i) flooders.push_back(Machine());
  const Bytes junk = Encoded(MakeMessage(kNetPlayerCount, 0, 101));
  for (int i = 0; i < 3000; ++i) flooders[i % 3]->SendBytes(junk);

  // What the flood pushed out of the socket buffer is lost, as datagrams
  // are; once it has been read away, the others are served again within
  // the passes an answer may take.
  RunPasses(20);
  EXPECT_EQ(AskInt(*ann, kNetPlayerCount, 101), 1);
  EXPECT_EQ(PeerCount(), 1);
  SessionLock lock(host_.session);
  EXPECT_EQ(host_.session.incoming.Count(), 0);
}

}  // namespace
