// The language's network commands over the run's session, with a second
// session on loopback as the other machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "netgame/NetCommands.h"
#include "tests/netgame/NetTestSupport.h"

namespace {

// The commands take their port as text, so the test port number is wrapped in a StringValue built
// from its int32_t value.
StringValue PortText(int n) { return StringValue(static_cast<int32_t>(TestPort(n))); }

// Every test of this fixture runs between CreateNetSession and StopNetSession, so each one starts
// on a newly created run session.
class NetCommands : public ::testing::Test {
 protected:
  void SetUp() override { CreateNetSession(); }
  void TearDown() override { StopNetSession(); }
  // Hosts on test port n with the first four arguments empty; the tests expect 1 when hosting
  // succeeds.
  Number Host(int n) { return NetHostCommand("", "", "", "", PortText(n)); }
};

TEST_F(NetCommands, HostRegistersSendsReceivesAndAsks) {
  ASSERT_EQ(Host(60), 1);
  // The host's players get 101 and 102; the guest's player then gets 104, not 103.
  EXPECT_STREQ(NetRegisterPlayerCommand("Hana").CStr(), "101");
  EXPECT_STREQ(NetRegisterPlayerCommand("Hugo").CStr(), "102");

  TestSession guest;
  ASSERT_TRUE(guest.session.Join(TestPort(60), "127.0.0.1"));
  ASSERT_EQ(guest.session.RegisterPlayer("Cleo"), 104);

  // A target of 0 goes to everybody but the sender.
  EXPECT_EQ(NetSendCommand("101", "0", "to all"), 1);
  NetMessage got;
  // Delivery over loopback does not arrive at once, so each check polls with WaitUntil until
  // something comes in.
  ASSERT_TRUE(WaitUntil([&] { return guest.session.FetchMessage(104, got); }));
  EXPECT_STREQ(got.payload, "to all");
  StringValue text;
  // Hugo (102) gets the broadcast from 101; the sender is then 101, and 101 itself receives
  // nothing.
  ASSERT_TRUE(WaitUntil([&] {
    text = NetReceiveCommand("102");
    return text.Length() > 0;
  }));
  EXPECT_STREQ(text.CStr(), "to all");
  EXPECT_STREQ(NetSenderCommand().CStr(), "101");
  EXPECT_STREQ(NetReceiveCommand("101").CStr(), "");

  // The guest builds a text message from 104 to 102 by hand and sends it to the host, which passes
  // it on to Hugo.
  NetMessage reply;
  reply.type = kNetText;
  reply.from = 104;
  reply.to = 102;
  SetPayloadText(reply, "hi Hugo");
  ASSERT_TRUE(guest.session.SendToHost(reply));
  ASSERT_TRUE(WaitUntil([&] {
    text = NetReceiveCommand("102");
    return text.Length() > 0;
  }));
  EXPECT_STREQ(text.CStr(), "hi Hugo");
  EXPECT_STREQ(NetSenderCommand().CStr(), "104");
  // Nothing waiting: "" and the last sender stays.
  EXPECT_STREQ(NetReceiveCommand("102").CStr(), "");
  // An unknown id such as 999 also gives "" and leaves the last sender unchanged.
  EXPECT_STREQ(NetReceiveCommand("999").CStr(), "");
  EXPECT_STREQ(NetSenderCommand().CStr(), "104");

  // The count of 3 includes the guest's player.
  EXPECT_EQ(NetPlayerCountCommand(), 3);
  // The index is 2.9, so entries are 0 → 101, 1 → 102, 2 → 104, and 2.9 lands on 104; index 7 is
  // past the end and gives "0".
  EXPECT_STREQ(NetPlayerIdCommand(2.9).CStr(), "104");
  EXPECT_STREQ(NetPlayerIdCommand(7).CStr(), "0");
  EXPECT_STREQ(NetPlayerNameCommand("104").CStr(), "Cleo");
  EXPECT_STREQ(NetPlayerNameCommand("77").CStr(), "");

  // Only players of this machine can be withdrawn from here.
  EXPECT_EQ(NetRemovePlayerCommand("104"), 1);
  EXPECT_EQ(NetRemovePlayerCommand("101"), 1);
  // Withdrawing 104 from here leaves it in the game, so the count falls from 3 to 2 only through
  // 101, and 104 moves to index 1 behind 102.
  EXPECT_TRUE(WaitUntil([] { return NetPlayerCountCommand() == 2; }));
  EXPECT_STREQ(NetPlayerIdCommand(1).CStr(), "104");
}

TEST_F(NetCommands, RemovedPlayerNoLongerAsksSendsOrReceives) {
  ASSERT_EQ(Host(63), 1);
  ASSERT_STREQ(NetRegisterPlayerCommand("Ada").CStr(), "101");
  ASSERT_STREQ(NetRegisterPlayerCommand("Bo").CStr(), "102");
  ASSERT_STREQ(NetRegisterPlayerCommand("Cy").CStr(), "103");
  EXPECT_EQ(NetRemovePlayerCommand("103"), 1);
  // Requests now ask in the name of a player still in the game.
  EXPECT_EQ(NetPlayerCountCommand(), 2);
  EXPECT_STREQ(NetPlayerNameCommand("103").CStr(), "");
  EXPECT_STREQ(NetPlayerNameCommand("102").CStr(), "Bo");

  // A removed player cannot send (0), but a send addressed to it is still accepted (1).
  EXPECT_EQ(NetSendCommand("103", "101", "from Cy"), 0);
  EXPECT_EQ(NetSendCommand("101", "103", "to Cy"), 1);
  EXPECT_EQ(NetSendCommand("101", "0", "to all"), 1);
  StringValue text;
  ASSERT_TRUE(WaitUntil([&] {
    text = NetReceiveCommand("102");
    return text.Length() > 0;
  }));
  EXPECT_STREQ(text.CStr(), "to all");
  // Both texts to Cy came before that one: neither was kept for it.
  EXPECT_STREQ(NetReceiveCommand("103").CStr(), "");
  EXPECT_STREQ(NetReceiveCommand("101").CStr(), "");

  // With nobody left in the game, requests answer without asking.
  EXPECT_EQ(NetRemovePlayerCommand("101"), 1);
  EXPECT_EQ(NetRemovePlayerCommand("102"), 1);
  // Once no player is left, the name request answers "NO_DATA" rather than the "" it gave for an
  // unknown id while players remained.
  EXPECT_TRUE(AnsweredAtOnce([] {
    EXPECT_EQ(NetPlayerCountCommand(), 0);
    EXPECT_STREQ(NetPlayerIdCommand(0).CStr(), "0");
    EXPECT_STREQ(NetPlayerNameCommand("101").CStr(), "NO_DATA");
  }));
}

TEST_F(NetCommands, AfterItsHostEndsAJoinerSendsNothingAndAsksNobody) {
  // Held by pointer so the host's game can be ended partway through with reset.
  auto host = std::make_unique<TestSession>();
  ASSERT_TRUE(host->session.Host(TestPort(64)));
  ASSERT_EQ(host->session.RegisterPlayer("Hana"), 101);
  ASSERT_EQ(NetJoinCommand("", "", "", "127.0.0.1", PortText(64)), 1);
  ASSERT_STREQ(NetRegisterPlayerCommand("Joe").CStr(), "103");
  ASSERT_EQ(NetPlayerCountCommand(), 2);
  // The log is cleared here so that only what follows the host's end is checked.
  DeleteErrorLog();
  host.reset();  // the host's game ends in order

  // The joiner notices the host's end only after a while, so the check polls until sending fails.
  EXPECT_TRUE(WaitUntil([] { return NetSendCommand("103", "101", "still there?") == 0; }));
  EXPECT_TRUE(AnsweredAtOnce([] {
    EXPECT_EQ(NetSendCommand("103", "101", "anyone?"), 0);
    EXPECT_EQ(NetPlayerCountCommand(), 0);
    EXPECT_STREQ(NetPlayerNameCommand("101").CStr(), "NO_DATA");
    EXPECT_STREQ(NetRegisterPlayerCommand("Late").CStr(), "-1");
  }));
  // One line, however often the game met the end.
  const std::string log = ErrorLogText();
  // The single log line starts with the fixed text and ends with the host's address and port
  // followed by CRLF.
  EXPECT_EQ(log.rfind("# host gone, connection ", 0), 0u) << log;
  EXPECT_NE(log.find(": 127.0.0.1:" + std::to_string(TestPort(64)) + "\r\n"), std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

// A host on a listening socket that gives the ids it is told and answers an
// id request with a given id, on a thread of its own while it lives.
class ScriptedHost {
 public:
  // The listener is opened and put to listening before the thread starts, because Serve reads
  // listener_ from its first pass.
  ScriptedHost(NLushort port, std::vector<int32_t> joinIds, int32_t answeredId)
      : listener_(nlOpen(port, NL_UNRELIABLE)), joinIds_(std::move(joinIds)), answeredId_(answeredId) {
    nlListen(listener_);
    thread_ = std::thread([this] { Serve(); });
  }
  // stop_ is set and the thread joined before the listener is closed, so Serve never uses a closed
  // socket.
  ~ScriptedHost() {
    stop_ = true;
    thread_.join();
    nlClose(listener_);
  }
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;

 private:
  // Serves only the first machine it accepts; an empty or undecodable read sleeps 1 ms and tries
  // again until stop_ is set.
  void Serve() {
    NLsocket machine = NL_INVALID;
    size_t joins = 0;
    uint8_t bytes[kNetMessageSize];
    while (!stop_) {
      if (machine == NL_INVALID) machine = nlAcceptConnection(listener_);
      const NLint got = machine != NL_INVALID ? nlRead(machine, bytes, sizeof(bytes)) : 0;
      NetMessage asked;
      if (got <= 0 || !DecodeNetMessage(bytes, static_cast<size_t>(got), asked)) {
        nlThreadSleep(1);
        continue;
      }
      NetMessage answer = MakeMessage(asked.type, asked.from, 0);
      // Join requests take the scripted ids in order; once the list is used up they fall through
      // to the last branch and go unanswered.
      if (asked.type == kNetJoin && joins < joinIds_.size()) {
        answer = MakeMessage(kNetJoinAnswer, joinIds_[joins++], 0);
      } else if (asked.type == kNetPlayerId) {
        SetPayloadInt(answer, answeredId_);
      } else if (asked.type == kNetConnectionCheck) {
        SetPayloadInt(answer, 1);
      } else {
        continue;
      }
      SendWholeMessage(machine, answer);
    }
    if (machine != NL_INVALID) nlClose(machine);
  }

  NLsocket listener_;
  std::vector<int32_t> joinIds_;
  int32_t answeredId_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST_F(NetCommands, IdsOfAMillionAndMoreAreWrittenWhole) {
  // The library is initialised here because ScriptedHost opens its listener through it before any
  // command runs.
  ASSERT_TRUE(nlInit());
  // The join takes 1000239, and registering Max, a join request served from the same list, takes
  // 1000240.
  ScriptedHost host(TestPort(66), {1000239, 1000240}, 1234567);
  ASSERT_EQ(NetJoinCommand("", "", "", "127.0.0.1", PortText(66)), 1);
  EXPECT_STREQ(NetRegisterPlayerCommand("Max").CStr(), "1000240");
  EXPECT_STREQ(NetPlayerIdCommand(0).CStr(), "1234567");
}

TEST_F(NetCommands, PortsAboveTheHighestAreRefused) {
  DeleteErrorLog();
  // 99999 and 1e99 are above 65535 and 65536 is one above it; each refusal logs one line and
  // leaves no thread or listen socket.
  EXPECT_EQ(NetHostCommand("", "", "", "", "99999"), 0);
  EXPECT_EQ(NetHostCommand("", "", "", "", "1e99"), 0);
  EXPECT_EQ(NetJoinCommand("", "", "", "127.0.0.1", "65536"), 0);
  EXPECT_EQ(ErrorLogText(),
            "# host port refused: 99999\r\n# host port refused: 1e99\r\n# join port refused: 65536\r\n");
  EXPECT_FALSE(gNetSession->threadRunning);
  EXPECT_EQ(gNetSession->listenSocket, NL_INVALID);
}

TEST_F(NetCommands, OverlongTextIsRefused) {
  ASSERT_EQ(Host(61), 1);
  ASSERT_STREQ(NetRegisterPlayerCommand("Hana").CStr(), "101");
  // 2047 characters are accepted and arrive whole, while 2048 are refused with 0.
  const std::string longest(2047, 'a');
  EXPECT_EQ(NetSendCommand("101", "101", longest.c_str()), 1);
  StringValue text;
  ASSERT_TRUE(WaitUntil([&] {
    text = NetReceiveCommand("101");
    return text.Length() > 0;
  }));
  EXPECT_EQ(text.Length(), 2047u);
  EXPECT_EQ(NetSendCommand("101", "101", std::string(2048, 'a').c_str()), 0);
}

TEST_F(NetCommands, AnswersWithoutAGameAreTheDefaults) {
  EXPECT_EQ(NetPlayerCountCommand(), 0);
  EXPECT_STREQ(NetPlayerIdCommand(0).CStr(), "0");
  EXPECT_STREQ(NetPlayerNameCommand("101").CStr(), "NO_DATA");
  EXPECT_EQ(NetSendCommand("101", "102", "x"), 0);
  // Even with no game, removing a player answers 1.
  EXPECT_EQ(NetRemovePlayerCommand("101"), 1);
}

TEST_F(NetCommands, JoinAsTheFirstNetworkCommandSetsUpAndJoins) {
  TestSession host;
  ASSERT_TRUE(host.session.Host(TestPort(62))) << "network error " << nlGetError();
  ASSERT_EQ(host.session.RegisterPlayer("Hana"), 101);
  EXPECT_EQ(NetJoinCommand("", "", "", "127.0.0.1", PortText(62)), 1);
  EXPECT_STREQ(NetRegisterPlayerCommand("Joe").CStr(), "103");
  EXPECT_EQ(NetPlayerCountCommand(), 2);
  EXPECT_STREQ(NetPlayerNameCommand("101").CStr(), "Hana");
}

TEST(NetCommandsWithoutSession, AnswerTheirFailureValues) {
  // This test has no fixture, so no session exists, and each command gives its failure value.
  ASSERT_EQ(gNetSession, nullptr);
  EXPECT_EQ(NetHostCommand("", "", "", "", "5"), 0);
  EXPECT_STREQ(NetRegisterPlayerCommand("x").CStr(), "-1");
  EXPECT_STREQ(NetReceiveCommand("101").CStr(), "");
  EXPECT_STREQ(NetLocalAddressesCommand().CStr(), "");
  EXPECT_EQ(NetPlayerCountCommand(), 0);
}

}  // namespace
