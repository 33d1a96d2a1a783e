// A joined machine's side of a pass, driven pass by pass without the
// thread: a stand-in host on loopback answers, floods and withdraws.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "netgame/NetThread.h"
#include "tests/netgame/NetTestSupport.h"

namespace {

class GuestService : public ::testing::Test {
 protected:
  // The guest's connection to a listening socket that plays the host, with
  // local players already given the ids listed (negative ids as they are).
  void Connect(int portNumber, std::initializer_list<int32_t> localIds) {
    const NLushort port = TestPort(portNumber);
    hostListener_ = nlOpen(port, NL_UNRELIABLE);
    ASSERT_NE(hostListener_, NL_INVALID);
    ASSERT_TRUE(nlListen(hostListener_));
    NetSession& session = guest_.session;
    session.connectionSocket = nlOpen(0, NL_UNRELIABLE);
    const NLaddress host = Loopback(port);
    ASSERT_TRUE(nlConnect(session.connectionSocket, &host));
    ASSERT_TRUE(WaitUntil([&] { return (hostSide_ = nlAcceptConnection(hostListener_)) != NL_INVALID; }));
    for (int32_t id : localIds) {
      PlayerRecord player;
      player.id = id;
      player.SetName("local");
      session.localPlayers.Push(player);
    }
    session.stopRequest = false;
    state_ = std::make_unique<NetThreadState>(session);
  }
  void TearDown() override {
    state_.reset();
    if (hostSide_ != NL_INVALID) nlClose(hostSide_);
    if (hostListener_ != NL_INVALID) nlClose(hostListener_);
  }

  // Sends from the host in rounds that the guest reads between, so the
  // kernel's buffer of the guest's socket never overflows.
  void HostSends(const std::vector<NetMessage>& messages) {
    constexpr size_t kRound = 50;
    for (size_t i = 0; i < messages.size(); ++i) {
      NetMessage message = messages[i];
      ASSERT_TRUE(SendWholeMessage(hostSide_, message));
      if ((i + 1) % kRound == 0 || i + 1 == messages.size()) {
        nlThreadSleep(2);
        ASSERT_TRUE(state_->RunPass());
      }
    }
  }
  int32_t QueuedFor(int32_t id) {
    SessionLock lock(guest_.session);
    const PlayerList::Node* player = guest_.session.localPlayers.FindId(id);
    return player != nullptr ? player->value.queue.Count() : -1;
  }

  TestSession guest_;
  std::unique_ptr<NetThreadState> state_;
  NLsocket hostListener_ = NL_INVALID;
  NLsocket hostSide_ = NL_INVALID;
};

NetMessage Text(int32_t from, int32_t to, const std::string& text) {
  NetMessage message = MakeMessage(kNetText, to, from);
  SetPayloadText(message, text.c_str());
  return message;
}

TEST_F(GuestService, TextsWaitInArrivalOrderAndAFloodIsCutAtTheQueueBound) {
  Connect(140, {101, 102});
  std::vector<NetMessage> flood;
  for (int i = 0; i < kPlayerQueueLimit + 100; ++i) flood.push_back(Text(102 + i % 2, 101, "t" + std::to_string(i)));
  HostSends(flood);
  EXPECT_EQ(QueuedFor(101), kPlayerQueueLimit);

  // The oldest first, each with its sender; what came beyond the bound is gone.
  NetMessage got;
  for (int i = 0; i < kPlayerQueueLimit; ++i) {
    ASSERT_TRUE(guest_.session.FetchMessage(101, got));
    ASSERT_STREQ(got.payload, ("t" + std::to_string(i)).c_str());
    ASSERT_EQ(got.from, 102 + i % 2);
  }
  EXPECT_FALSE(guest_.session.FetchMessage(101, got));
  // The session keeps serving once the player has read.
  HostSends({Text(102, 101, "later")});
  ASSERT_TRUE(guest_.session.FetchMessage(101, got));
  EXPECT_STREQ(got.payload, "later");
}

TEST_F(GuestService, OnlyTheAnswerAWaitingRequestAskedForIsTaken) {
  Connect(141, {101});
  NetMessage count = MakeMessage(kNetPlayerCount, 101, 0, IntBytes(7));
  HostSends(std::vector<NetMessage>(300, count));
  {
    SessionLock lock(guest_.session);
    EXPECT_EQ(guest_.session.answers.Count(), 0) << "answers taken while no request waited";
    guest_.session.awaitedAnswer = kNetPlayerCount;  // as a count request does while it waits
  }
  NetMessage second = MakeMessage(kNetPlayerCount, 101, 0, IntBytes(8));
  HostSends({MakeMessage(kNetPlayerName, 101, 0, {'x'}), count, second, count});
  SessionLock lock(guest_.session);
  ASSERT_EQ(guest_.session.answers.Count(), kAnswerQueueLimit);
  EXPECT_EQ(guest_.session.answers.Head()->value.type, kNetPlayerCount);
  EXPECT_EQ(PayloadInt(guest_.session.answers.Head()->value), 7);
}

// A removed player's leave went with its removal: its record is only dropped.
TEST_F(GuestService, TimedOutRegistrationIsWithdrawnAsMinusTwoAndForgotten) {
  Connect(142, {101, kPlayerTimedOut, kPlayerWithdrawn});
  ASSERT_TRUE(state_->RunPass());
  uint8_t bytes[kNetMessageSize];
  NLint got = 0;
  ASSERT_TRUE(WaitUntil([&] { return (got = nlRead(hostSide_, bytes, sizeof(bytes))) != 0; }));
  NetMessage leave;
  ASSERT_TRUE(DecodeNetMessage(bytes, static_cast<size_t>(got), leave));
  EXPECT_EQ(leave.type, kNetLeave);
  EXPECT_EQ(leave.from, kPlayerTimedOut);
  EXPECT_EQ(leave.to, 0);
  EXPECT_EQ(leave.length, 0);
  {
    SessionLock lock(guest_.session);
    ASSERT_EQ(guest_.session.localPlayers.Count(), 1);
    EXPECT_EQ(guest_.session.localPlayers.Head()->value.id, 101);
  }
  // Withdrawn once only.
  ASSERT_TRUE(state_->RunPass());
  nlThreadSleep(20);
  EXPECT_EQ(nlRead(hostSide_, bytes, sizeof(bytes)), 0);
}

TEST_F(GuestService, HostsCloseEndsTheGameOnceWhatItSentBeforeIsDelivered) {
  Connect(143, {103});
  HostSends({Text(101, 103, "first")});
  NetMessage last = Text(101, 103, "last");
  ASSERT_TRUE(SendWholeMessage(hostSide_, last));
  nlClose(hostSide_);
  hostSide_ = NL_INVALID;
  ASSERT_TRUE(WaitUntil([&] { return !state_->RunPass(); }));
  EXPECT_EQ(guest_.session.hostEnd, HostEnd::kClosed);
  EXPECT_EQ(QueuedFor(103), 2);
}

TEST(ReceivePath, OnePassTakesAtMostTheIncomingBound) {
  TestSession session;
  NetThreadState state(session.session);
  const std::vector<uint8_t> text = Encoded(Text(0, 101, "x"));
  for (int32_t i = 0; i < NetThreadState::kIncomingLimit; ++i) ASSERT_TRUE(state.Receive(text.data(), text.size(), NL_INVALID));
  EXPECT_FALSE(state.Receive(text.data(), text.size(), NL_INVALID));
  {
    SessionLock lock(session.session);
    EXPECT_EQ(session.session.incoming.Count(), NetThreadState::kIncomingLimit);
  }
  state.ProcessIncoming();
  EXPECT_TRUE(state.Receive(text.data(), text.size(), NL_INVALID)) << "the next pass receives again";
}

}  // namespace
