// Whole sessions with their network threads on loopback: a host and
// joining sessions register players, talk, ask, leave and host again.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "netgame/HostLookup.h"
#include "runtime/core/ErrorLog.h"
#include "tests/netgame/NetTestSupport.h"

namespace {

// Retries FetchMessage every millisecond until player id has a message or the time runs out; on
// true, message holds the oldest one.
bool FetchWithin(NetSession& session, int32_t id, NetMessage& message, int timeoutMs = kGenerousWaitMs) {
  return WaitUntil([&] { return session.FetchMessage(id, message); }, timeoutMs);
}

// Unlike MakeMessage's to, from, this takes from before to; the payload is set by SetPayloadText.
NetMessage Text(int32_t from, int32_t to, const char* text) {
  NetMessage message;
  message.type = kNetText;
  message.from = from;
  message.to = to;
  SetPayloadText(message, text);
  return message;
}

// Request fills message with the answer, and PayloadInt reads its int; -1 marks no answer, since
// no count can be negative.
int32_t AskCount(NetSession& session) {
  NetMessage message;
  message.type = kNetPlayerCount;
  return session.Request(message) ? PayloadInt(message) : -1;
}

// "NO_DATA" marks a failed request, so an empty string means the host answered with no name, as
// for 103 below.
std::string AskName(NetSession& session, int32_t id) {
  NetMessage message;
  message.type = kNetPlayerName;
  SetPayloadInt(message, id);
  return session.Request(message) ? message.payload : "NO_DATA";
}

TEST(Session, HostAndJoinGivePlayerIdsFrom101) {
  TestSession host, guest;
  const NLushort port = TestPort(20);
  ASSERT_TRUE(host.session.Host(port));
  EXPECT_EQ(host.session.RegisterPlayer("Hana"), 101);
  EXPECT_EQ(host.session.RegisterPlayer("Hugo"), 102);
  // The host has 101 and 102, so the join's check takes 103, and the guest's first player gets
  // 104.
  ASSERT_TRUE(guest.session.Join(port, "127.0.0.1"));
  // The join's connection check used 103 and withdrew it.
  EXPECT_EQ(guest.session.RegisterPlayer("Cleo"), 104);
  // The count of 3 is 101, 102 and 104; the withdrawn 103 is not counted.
  EXPECT_EQ(AskCount(guest.session), 3);
  EXPECT_EQ(AskName(host.session, 104), "Cleo");
  EXPECT_EQ(AskName(guest.session, 101), "Hana");
  // A request about the withdrawn id is answered, only with an empty name.
  EXPECT_EQ(AskName(guest.session, 103), "");
}

TEST(Session, TextsBetweenPlayersAndToEverybodyArriveOnce) {
  TestSession host, guest;
  const NLushort port = TestPort(21);
  ASSERT_TRUE(host.session.Host(port));
  ASSERT_EQ(host.session.RegisterPlayer("Hana"), 101);
  ASSERT_EQ(host.session.RegisterPlayer("Hugo"), 102);
  // "localhost" goes through name lookup, while the other tests give the numeric address.
  ASSERT_TRUE(guest.session.Join(port, "localhost"));
  ASSERT_EQ(guest.session.RegisterPlayer("Cleo"), 104);

  NetMessage got;
  NetMessage hello = Text(104, 101, "hello");
  // A guest's text goes through SendToHost, and the host's thread puts it in 101's queue.
  ASSERT_TRUE(guest.session.SendToHost(hello));
  ASSERT_TRUE(FetchWithin(host.session, 101, got));
  EXPECT_STREQ(got.payload, "hello");
  EXPECT_EQ(got.from, 104);
  // Only the addressee gets the text; 102's queue stays empty.
  EXPECT_FALSE(host.session.FetchMessage(102, got));

  // Several texts sent at once wait in the order they were sent.
  for (const char* word : {"one", "two", "three"}) {
    NetMessage text = Text(104, 101, word);
    ASSERT_TRUE(guest.session.SendToHost(text));
  }
  // Each fetch takes the oldest text, so the three come out in the order they were sent.
  for (const char* word : {"one", "two", "three"}) {
    ASSERT_TRUE(FetchWithin(host.session, 101, got));
    EXPECT_STREQ(got.payload, word);
    EXPECT_EQ(got.from, 104);
  }

  NetMessage back = Text(102, 104, "back");
  // A text from a host player to a guest player goes to the joined machine and lands in 104's
  // queue there.
  ASSERT_TRUE(host.session.SendToHost(back));
  ASSERT_TRUE(FetchWithin(guest.session, 104, got));
  EXPECT_STREQ(got.payload, "back");
  EXPECT_EQ(got.from, 102);

  NetMessage all = Text(104, kNetEverybody, "all");
  ASSERT_TRUE(guest.session.SendToHost(all));
  ASSERT_TRUE(FetchWithin(host.session, 101, got));
  // got now holds 102's copy, so the payload check below is for that copy.
  ASSERT_TRUE(FetchWithin(host.session, 102, got));
  EXPECT_STREQ(got.payload, "all");
  // No copy goes round again, and the sender gets none.
  nlThreadSleep(150);
  EXPECT_FALSE(host.session.FetchMessage(101, got));
  EXPECT_FALSE(host.session.FetchMessage(102, got));
  EXPECT_FALSE(guest.session.FetchMessage(104, got));
}

TEST(Session, LeavingPlayersAndMachinesAreForgotten) {
  TestSession host;
  const NLushort port = TestPort(22);
  ASSERT_TRUE(host.session.Host(port));
  ASSERT_EQ(host.session.RegisterPlayer("Hana"), 101);
  {
    TestSession guest;
    // An empty host name is accepted by Join here and reaches the host on this port.
    ASSERT_TRUE(guest.session.Join(port, ""));
    // The host has only 101, so the join's check takes 102 and the first guest player gets 103;
    // withdrawn ids are not given out again.
    ASSERT_EQ(guest.session.RegisterPlayer("Cleo"), 103);
    ASSERT_EQ(guest.session.RegisterPlayer("Carl"), 104);
    EXPECT_EQ(AskCount(host.session), 3);
    NetMessage leave;
    leave.type = kNetLeave;
    leave.from = 104;
    ASSERT_TRUE(guest.session.SendToHost(leave));
    // A leave from 104 removes only that player, so the count drops from 3 to 2.
    EXPECT_TRUE(WaitUntil([&] { return AskCount(host.session) == 2; }));
  }  // the guest's machine goes away
  // When the guest's TestSession stops its thread and closes its sockets, the host also drops the
  // remaining 103, leaving only 101.
  EXPECT_TRUE(WaitUntil([&] { return AskCount(host.session) == 1; }));
}

TEST(Session, HostingAgainStartsAFreshGameOnTheSamePort) {
  TestSession host, guest;
  const NLushort port = TestPort(23);
  ASSERT_TRUE(host.session.Host(port));
  ASSERT_EQ(host.session.RegisterPlayer("Old"), 101);
  ASSERT_TRUE(guest.session.Join(port, "127.0.0.1"));
  ASSERT_EQ(guest.session.RegisterPlayer("Gone"), 103);

  // Setup on a hosting session ends its game; only after that can Host bind the same port again.
  host.session.Setup();  // ends the running game
  ASSERT_TRUE(host.session.Host(port)) << "the old sockets must be closed";
  // Ids start again at 101, and the count of 1 shows the guest's 103 is gone.
  EXPECT_EQ(host.session.RegisterPlayer("New"), 101);
  EXPECT_EQ(AskCount(host.session), 1) << "the old game's peers were kept";
}

TEST(Session, ANewGameStartsWithoutTheLastGamesPlayersAndTexts) {
  TestSession other;
  // This game on port 31 is the one the "joining a game" case joins; each case's own machine hosts
  // on port 32.
  ASSERT_TRUE(other.session.Host(TestPort(31)));
  ASSERT_EQ(other.session.RegisterPlayer("Ola"), 101);
  struct Case {
    const char* what;
    std::function<bool(NetSession&)> startAgain;
  };
  const Case cases[] = {
      {"hosting again", [](NetSession& s) { return s.Host(TestPort(32)); }},
      {"joining a game", [](NetSession& s) { return s.Join(TestPort(31), "127.0.0.1"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSession machine;
    NetSession& session = machine.session;
    ASSERT_TRUE(session.Host(TestPort(32)));
    ASSERT_EQ(session.RegisterPlayer("Hana"), 101);
    ASSERT_EQ(session.RegisterPlayer("Hugo"), 102);
    for (const char* word : {"one", "two", "three"}) {
      NetMessage text = Text(101, 102, word);
      ASSERT_TRUE(session.SendToHost(text));
    }
    // SessionLock holds the session while its player queues are read, since the network thread
    // fills them; 102 was registered just above, so FindId finds it.
    ASSERT_TRUE(WaitUntil([&] {
      SessionLock lock(session);
      return session.localPlayers.FindId(102)->value.queue.Count() == 3;
    }));

    session.Setup();
    ASSERT_TRUE(c.startAgain(session));
    // When joining the other game, ids go on after its 101, so only first >= 101 and consecutive
    // ids are checked.
    const int32_t first = session.RegisterPlayer("Nia");
    const int32_t second = session.RegisterPlayer("Noa");
    ASSERT_GE(first, 101);
    ASSERT_EQ(second, first + 1);
    NetMessage got;
    // No old text is left under any id from 101 up to the new players.
    for (int32_t id = 101; id <= second; ++id) EXPECT_FALSE(session.FetchMessage(id, got)) << id;
  }
}

TEST(Session, JoinWithoutHostFailsSaysWhyAndFreesItsSocket) {
  TestSession guest;
  const NLushort port = TestPort(24);
  // The log is deleted first, so the check below sees only this join's line.
  DeleteErrorLog();
  EXPECT_FALSE(guest.session.Join(port, "127.0.0.1"));
  // A failed join leaves no thread running and no connection socket, and its log line ends in CR
  // LF.
  EXPECT_FALSE(guest.session.threadRunning);
  EXPECT_EQ(guest.session.connectionSocket, NL_INVALID);
  EXPECT_EQ(ErrorLogText(), "# join not answered: 127.0.0.1:" + std::to_string(port) + "\r\n");
  // A request without a game gets no answer.
  EXPECT_EQ(AskCount(guest.session), -1);
}

TEST(Session, JoinByANameThatDoesNotResolveFailsInTimeAndSaysWhy) {
  constexpr int kShortQuietMs = 1000;
  // A 1000 ms quiet spell lets Join give up long before the deaf resolver's 60-second hold ends;
  // the normal spell is set again at the end.
  SetQuietSpell(kShortQuietMs);
  struct Case {
    const char* name;
    bool deaf;  // the resolver never answers; else it knows no name
    const char* log;
  };
  const Case cases[] = {
      {"deaf.test", true, "# join lookup stalled: deaf.test\r\n"},
      {"nowhere.test", false, "# join lookup failed: nowhere.test\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Exactly one resolver lives for each case, and it is declared before guest, so the session is
    // torn down first and only then does the resolver let a stalled lookup go and restore normal
    // lookups.
    std::optional<DeafResolver> deaf;
    std::optional<UnknownNames> unknown;
    if (c.deaf) {
      deaf.emplace();
    } else {
      unknown.emplace();
    }
    TestSession guest;
    DeleteErrorLog();
    EXPECT_FALSE(guest.session.Join(TestPort(30), c.name));
    if (deaf) {
      // Answered false means the lookup was still held when Join returned, so Join gave up after
      // the quiet spell without waiting for it.
      EXPECT_FALSE(deaf->Answered()) << "the join waited for the lookup beyond the quiet spell";
    }
    EXPECT_FALSE(guest.session.threadRunning);
    EXPECT_EQ(guest.session.connectionSocket, NL_INVALID);
    EXPECT_EQ(ErrorLogText(), c.log);
  }
  SetQuietSpell(kQuietSpellMs);
}

TEST(Session, HostFailsOnABusyPortSaysWhyAndLeavesNothingOpen) {
  TestSession first, second;
  const NLushort port = TestPort(25);
  ASSERT_TRUE(first.session.Host(port));
  DeleteErrorLog();
  // A second Host on a port in use fails and logs only the port.
  EXPECT_FALSE(second.session.Host(port));
  EXPECT_EQ(ErrorLogText(), "# host port refused: " + std::to_string(port) + "\r\n");
  // The failed Host leaves no listen socket, no connection socket and no thread.
  EXPECT_EQ(second.session.listenSocket, NL_INVALID);
  EXPECT_EQ(second.session.connectionSocket, NL_INVALID);
  EXPECT_FALSE(second.session.threadRunning);
}

TEST(Session, FloodFromAHostileMachineLeavesTheGameWorking) {
  TestSession host, guest;
  const NLushort port = TestPort(26);
  ASSERT_TRUE(host.session.Host(port));
  ASSERT_EQ(host.session.RegisterPlayer("Hana"), 101);
  RawMachine mallory(port);
  ASSERT_TRUE(mallory.Connected());
  // Each junk message starts with four 'K's, not the tag Header writes, and byte 4, the type slot
  // in both forms, changes with i, so all 2000 must be refused.
  std::vector<uint8_t> junk(kNetMessageSize, 'K');
  for (int i = 0; i < 2000; ++i) {
    junk[4] = static_cast<uint8_t>(i);
    mallory.SendBytes(junk);
  }
  // After the flood a join still works: the host has 101, the join's check takes 102, and the
  // guest's player gets 103, so the count is 2.
  ASSERT_TRUE(guest.session.Join(port, "127.0.0.1"));
  EXPECT_EQ(guest.session.RegisterPlayer("Cleo"), 103);
  EXPECT_EQ(AskCount(guest.session), 2);
}

TEST(Session, JoinedPeersFloodingOnePlayerFillOnlyItsBoundedQueue) {
  TestSession host;
  const NLushort port = TestPort(29);
  ASSERT_TRUE(host.session.Host(port));
  ASSERT_EQ(host.session.RegisterPlayer("Hana"), 101);
  // 20 peers sending 40 texts each make 800 texts to one player.
  constexpr int kPeers = 20;
  constexpr int kTextsEach = 40;  // together far beyond the queue's bound
  std::vector<std::unique_ptr<RawMachine>> peers;
  std::vector<int32_t> ids;
  for (int i = 0; i < kPeers; ++i) {
    peers.push_back(std::make_unique<RawMachine>(port));
    // JoinAs sends only the join, with no connection check, so the raw peers get 102 to 121 in
    // order.
    ids.push_back(peers.back()->JoinAs("flood"));
    ASSERT_EQ(ids.back(), 102 + i);
  }
  // In rounds the host reads between, so its socket's buffer never overflows.
  for (int round = 0; round < kTextsEach; ++round) {
    for (int i = 0; i < kPeers; ++i) peers[i]->Send(MakeMessage(kNetText, 101, ids[i], {'f'}));
    // The 10 ms pause after each round of 20 one-byte texts lets the host read before the next
    // round.
    nlThreadSleep(10);
  }
  auto queued = [&] {
    SessionLock lock(host.session);
    return host.session.localPlayers.FindId(101)->value.queue.Count();
  };
  // The queue must reach kPlayerQueueLimit; after the 500 ms wait it must still be exactly that,
  // so later texts are dropped and not queued.
  EXPECT_TRUE(WaitUntil([&] { return queued() >= kPlayerQueueLimit; }));
  nlThreadSleep(500);  // what is still on its way is relayed meanwhile
  EXPECT_EQ(queued(), kPlayerQueueLimit);
  // The game goes on: the oldest text is there and the host still answers.
  NetMessage got;
  ASSERT_TRUE(host.session.FetchMessage(101, got));
  // The first text fetched is from 102, the first peer, so the oldest texts are kept and the
  // newest dropped.
  EXPECT_EQ(got.from, 102);
  // Host player 101 plus 20 peers gives 21.
  EXPECT_EQ(AskCount(host.session), 1 + kPeers);
}

// The host runs in a child process; it says on a pipe when it hosts, and
// answers the first text it gets with "pong".
void HostInChild(NLushort port, int readyPipe) {
  // The exit status is 1 if hosting or registering fails, 2 if the guest's thanks never comes, and
  // 0 after the whole exchange.
  int status = 1;
  {
    // The session lives in its own block so that its thread is stopped and its sockets closed
    // before _exit, which runs no destructors.
    TestSession host;
    if (host.session.Host(port) && host.session.RegisterPlayer("Kid") == 101) {
      const char ready = 'r';
      if (write(readyPipe, &ready, 1) == 1) {
        NetMessage got;
        if (FetchWithin(host.session, 101, got)) {
          NetMessage pong = Text(101, got.from, "pong");
          host.session.SendToHost(pong);
          // Waiting for the thanks keeps the host up until the guest has fetched the pong.
          status = FetchWithin(host.session, 101, got) ? 0 : 2;  // the guest's thanks
        }
      }
    }
  }
  // _exit ends the child without running the exit handlers and static destructors it shares with
  // the parent through fork.
  _exit(status);
}

// Starts HostInChild in a child process; hosting tells whether it hosts.
pid_t StartHostInChild(NLushort port, bool& hosting) {
  int pipeEnds[2];
  hosting = false;
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  // The child never gets past this line, because HostInChild ends in _exit.
  if (child == 0) HostInChild(port, pipeEnds[1]);
  // The parent keeps only the read end.
  close(pipeEnds[1]);
  pollfd ready{pipeEnds[0], POLLIN, 0};
  char byte = 0;
  // hosting is true only if the fork worked and the child wrote its byte within 60 s; on a failed
  // fork the function returns -1.
  hosting = child > 0 && poll(&ready, 1, kGenerousWaitMs) == 1 && read(pipeEnds[0], &byte, 1) == 1;
  close(pipeEnds[0]);
  return child;
}

TEST(Session, HostAndGuestInTwoProcesses) {
  const NLushort port = TestPort(28);
  bool hosting = false;
  const pid_t child = StartHostInChild(port, hosting);
  ASSERT_GE(child, 0);
  {
    TestSession guest;
    EXPECT_TRUE(hosting);
    if (hosting && guest.session.Join(port, "127.0.0.1")) {
      EXPECT_EQ(guest.session.RegisterPlayer("Pa"), 103);
      NetMessage ping = Text(103, 101, "ping");
      ASSERT_TRUE(guest.session.SendToHost(ping));
      NetMessage got;
      ASSERT_TRUE(FetchWithin(guest.session, 103, got));
      EXPECT_STREQ(got.payload, "pong");
      EXPECT_EQ(got.from, 101);
      NetMessage thanks = Text(103, 101, "thanks");
      guest.session.SendToHost(thanks);
    } else {
      ADD_FAILURE() << "could not join the child's game";
    }
  }
  int status = -1;
  // The child gets up to three minutes to exit; if it has not, it is killed and waited for so that
  // it is not left behind.
  const bool ended = WaitUntil([&] { return waitpid(child, &status, WNOHANG) == child; }, 3 * kGenerousWaitMs);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  // Only exit status 0 shows that the child got both the ping and the thanks.
  EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A host whose program is killed sends no close: its port refuses what
// the guest sends, and that ends the guest's game.
TEST(Session, AGuestWhoseHostWasKilledSendsNothingAndAsksNobody) {
  const NLushort port = TestPort(33);
  bool hosting = false;
  const pid_t child = StartHostInChild(port, hosting);
  ASSERT_GT(child, 0);
  TestSession guest;
  // The host has 101 and the join's check takes 102, so the guest's player is 103; all of this
  // happens before the kill.
  const bool joined = hosting && guest.session.Join(port, "127.0.0.1") && guest.session.RegisterPlayer("Pa") == 103;
  // SIGKILL gives the host no chance to send a leave or close its connection.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(joined);
  DeleteErrorLog();

  NetSession& session = guest.session;
  // Sends may still succeed for a while; the loop lasts until the guest has seen the refusal and a
  // send fails.
  EXPECT_TRUE(WaitUntil([&] {
    NetMessage ping = Text(103, 101, "ping");
    return !session.SendText(ping);
  }));
  // From then on, each send and each count request must fail at once rather than wait the answer
  // time: 8 rounds must take under 30 s.
  EXPECT_TRUE(AnsweredAtOnce([&] {
    NetMessage ping = Text(103, 101, "ping");
    EXPECT_FALSE(session.SendText(ping));
    EXPECT_EQ(AskCount(session), -1);
  }));
  // The log holds exactly one line, so the refusal is logged once however often the guest sends
  // after it.
  EXPECT_EQ(ErrorLogText(), "# host gone, connection refused: 127.0.0.1:" + std::to_string(port) + "\r\n");
}

TEST(SessionEnd, StopNetSessionStopsTheThreadAndFreesThePort) {
  const NLushort port = TestPort(27);
  // CreateNetSession sets the global gNetSession; StopNetSession stops and clears it, and a second
  // call finds nothing and does nothing.
  CreateNetSession();
  ASSERT_NE(gNetSession, nullptr);
  gNetSession->Setup();
  ASSERT_TRUE(gNetSession->Host(port));
  ASSERT_EQ(gNetSession->RegisterPlayer("Hana"), 101);
  StopNetSession();
  EXPECT_EQ(gNetSession, nullptr);
  StopNetSession();  // nothing left to stop

  ASSERT_TRUE(nlInit());
  // Opening a socket on the same port works only if the stopped session has let go of it.
  const NLsocket again = nlOpen(port, NL_UNRELIABLE);
  EXPECT_NE(again, NL_INVALID);
  nlClose(again);
}

}  // namespace
