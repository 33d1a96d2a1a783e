// The network library stand-in: datagram sockets listened on and accepted
// like streams, ends of stream, groups, errors and addresses.
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "compat/netlib/LibraryState.h"
#include "compat/netlib/NetLibTestHooks.h"
#include "tests/HangGuard.h"
#include "tests/netgame/NetTestSupport.h"
#include "tests/netgame/TinyHttpServer.h"

namespace {

class NetLib : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(nlInit()); }
  void TearDown() override { nlShutdown(); }

  NLsocket Listener(int n) {
    const NLsocket socket = nlOpen(TestPort(n), NL_UNRELIABLE);
    EXPECT_NE(socket, NL_INVALID);
    EXPECT_TRUE(nlListen(socket));
    return socket;
  }
  NLsocket Client(int n) {
    const NLsocket socket = nlOpen(0, NL_UNRELIABLE);
    const NLaddress host = Loopback(TestPort(n));
    EXPECT_TRUE(nlConnect(socket, &host));
    return socket;
  }
  NLsocket AcceptWithin(NLsocket listener) {
    NLsocket accepted = NL_INVALID;
    WaitUntil([&] { return (accepted = nlAcceptConnection(listener)) != NL_INVALID; });
    return accepted;
  }
  // The next read that is not "nothing yet".
  NLint ReadWithin(NLsocket socket, char* buffer, NLint size) {
    NLint got = 0;
    WaitUntil([&] { return (got = nlRead(socket, buffer, size)) != 0; });
    return got;
  }
};

TEST_F(NetLib, EachPeerIsAcceptedOnceAndReadsKeepMessageBoundaries) {
  const NLsocket listener = Listener(40);
  EXPECT_EQ(nlAcceptConnection(listener), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_NO_PENDING);

  const NLsocket one = Client(40);
  const NLsocket two = Client(40);
  ASSERT_EQ(nlWrite(one, "first", 5), 5);
  ASSERT_EQ(nlWrite(one, "second!", 7), 7);
  const NLsocket fromOne = AcceptWithin(listener);
  const NLsocket fromTwo = AcceptWithin(listener);
  ASSERT_NE(fromOne, NL_INVALID);
  ASSERT_NE(fromTwo, NL_INVALID);
  EXPECT_EQ(nlAcceptConnection(listener), NL_INVALID) << "a peer was accepted twice";

  char buffer[64] = {};
  ASSERT_EQ(ReadWithin(fromOne, buffer, sizeof(buffer)), 5);
  EXPECT_EQ(std::string(buffer, 5), "first");
  // A read smaller than the message gets its start; the rest is gone.
  ASSERT_EQ(ReadWithin(fromOne, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "sec");
  EXPECT_EQ(nlRead(fromOne, buffer, sizeof(buffer)), 0);
  EXPECT_EQ(nlRead(fromTwo, buffer, sizeof(buffer)), 0);

  // Answers go back to the right peer only.
  ASSERT_EQ(nlWrite(fromTwo, "to two", 6), 6);
  ASSERT_EQ(ReadWithin(two, buffer, sizeof(buffer)), 6);
  EXPECT_EQ(std::string(buffer, 6), "to two");
  EXPECT_EQ(nlRead(one, buffer, sizeof(buffer)), 0);
}

TEST_F(NetLib, ClosingEitherSideEndsTheOthersStream) {
  const NLsocket listener = Listener(41);
  const NLsocket client = Client(41);
  const NLsocket accepted = AcceptWithin(listener);
  ASSERT_NE(accepted, NL_INVALID);
  char buffer[16];

  ASSERT_TRUE(nlClose(accepted));
  EXPECT_EQ(ReadWithin(client, buffer, sizeof(buffer)), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_MESSAGE_END);

  const NLsocket other = Client(41);
  const NLsocket otherAccepted = AcceptWithin(listener);
  ASSERT_NE(otherAccepted, NL_INVALID);
  nlWrite(other, "last", 4);
  ASSERT_TRUE(nlClose(other));
  // What was sent before the close is still read, then the end.
  EXPECT_EQ(ReadWithin(otherAccepted, buffer, sizeof(buffer)), 4);
  EXPECT_EQ(ReadWithin(otherAccepted, buffer, sizeof(buffer)), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_MESSAGE_END);
}

// An accepted socket has no descriptor of its own: its close, alone or at
// shut-down, reaches the peer through the listener's and calls nothing on
// a descriptor the library does not hold (which would fail and leave EBADF;
// other errno values may be left by calls that succeed).
TEST_F(NetLib, ClosingAnAcceptedSocketUsesOnlyDescriptorsTheLibraryHolds) {
  const NLsocket listener = Listener(46);
  for (const bool atShutdown : {false, true}) {
    const NLsocket client = Client(46);
    const NLsocket accepted = AcceptWithin(listener);
    ASSERT_NE(accepted, NL_INVALID);
    errno = 0;
    if (atShutdown)
      nlShutdown();
    else
      ASSERT_TRUE(nlClose(accepted));
    EXPECT_NE(errno, EBADF) << (atShutdown ? "at shut-down" : "at the close");
    if (atShutdown) break;
    char buffer[16];
    EXPECT_EQ(ReadWithin(client, buffer, sizeof(buffer)), NL_INVALID);
    EXPECT_EQ(nlGetError(), NL_MESSAGE_END);
  }
}

TEST_F(NetLib, ListenerKeepsWhatAReadCanTakeAndABoundedAmountPerPeer) {
  using netlib::kChannelByteLimit;
  using netlib::kLargestKeptDatagram;
  const NLsocket listener = Listener(45);
  std::vector<char> buffer(70000);
  const NLint bufferSize = static_cast<NLint>(buffer.size());

  // A real peer's datagram far longer than any message arrives cut.
  const NLsocket client = Client(45);
  const std::vector<char> huge(65000, 'h');
  ASSERT_EQ(nlWrite(client, huge.data(), static_cast<NLint>(huge.size())), 65000);
  const NLsocket accepted = AcceptWithin(listener);
  ASSERT_NE(accepted, NL_INVALID);
  EXPECT_EQ(ReadWithin(accepted, buffer.data(), bufferSize), static_cast<NLint>(kLargestKeptDatagram));

  // Another peer sends an empty datagram, then more big ones than it may hold.
  const NLaddress flooder{0x7F000001, 9, NL_TRUE};
  const uint8_t empty[] = {0};  // the data kind byte alone
  ASSERT_TRUE(NetlibInjectDatagram(listener, flooder, empty, sizeof(empty)));
  std::vector<uint8_t> big(1 + 65000, 'b');
  big[0] = 0;
  for (int i = 0; i < 300; ++i) NetlibInjectDatagram(listener, flooder, big.data(), big.size());
  const NLsocket flood = nlAcceptConnection(listener);
  ASSERT_NE(flood, NL_INVALID);
  EXPECT_EQ(nlRead(flood, buffer.data(), bufferSize), 0) << "the empty datagram";
  size_t held = 0;
  for (NLint got; (got = nlRead(flood, buffer.data(), bufferSize)) > 0;) {
    ASSERT_EQ(got, static_cast<NLint>(kLargestKeptDatagram));
    held += static_cast<size_t>(got);
  }
  EXPECT_EQ(held, kChannelByteLimit);
  // What was read makes room again.
  const uint8_t again[] = {0, 'o', 'k'};
  ASSERT_TRUE(NetlibInjectDatagram(listener, flooder, again, sizeof(again)));
  EXPECT_EQ(nlRead(flood, buffer.data(), bufferSize), 2);
  EXPECT_FALSE(NetlibInjectDatagram(client, flooder, again, sizeof(again))) << "not a listening socket";
}

TEST_F(NetLib, GroupPollReportsOnlySocketsWithSomethingToRead) {
  const NLsocket listener = Listener(42);
  const NLsocket quiet = Client(42);
  const NLsocket talker = Client(42);
  const NLsocket acceptedQuiet = AcceptWithin(listener);
  const NLsocket acceptedTalker = AcceptWithin(listener);
  const NLint group = nlGroupCreate();
  ASSERT_TRUE(nlGroupAddSocket(group, acceptedQuiet));
  ASSERT_TRUE(nlGroupAddSocket(group, acceptedTalker));
  NLsocket ready[4];
  EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 0), 0);
  nlWrite(talker, "x", 1);
  EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 2000), 1);
  EXPECT_EQ(ready[0], acceptedTalker);
  ASSERT_TRUE(nlGroupDeleteSocket(group, acceptedTalker));
  EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 0), 0);
  ASSERT_TRUE(nlGroupDestroy(group));
  EXPECT_EQ(nlPollGroup(group, NL_READ_STATUS, ready, 4, 0), NL_INVALID);
  (void)quiet;
}

// A stream socket that does not block: nlConnect returns while the
// connection is still being made, reads and writes give 0 until it is, and
// a write poll tells when it is made or has failed.
TEST_F(NetLib, StreamsThatDoNotBlockConnectInTheBackground) {
  const NLint group = nlGroupCreate();
  NLsocket ready[1];
  HangGuard guard;
  const auto open = [&](NLushort port) {
    const NLsocket socket = nlOpen(0, NL_RELIABLE);
    const NLaddress address = Loopback(port);
    guard.Step("a connect that does not block");
    EXPECT_TRUE(nlConnect(socket, &address)) << "the call does not wait for the connection";
    EXPECT_TRUE(nlGroupAddSocket(group, socket));
    return socket;
  };
  char byte = 'x';
  {
    SCOPED_TRACE("a server that never lets the connection be made");
    FullListener full(TestPort(46));
    ASSERT_TRUE(full.Ready());
    const NLsocket socket = open(TestPort(46));
    EXPECT_EQ(nlPollGroup(group, NL_WRITE_STATUS, ready, 1, 200), 0);
    EXPECT_EQ(nlWrite(socket, &byte, 1), 0);
    EXPECT_EQ(nlRead(socket, &byte, 1), 0);
    nlGroupDeleteSocket(group, socket);
    nlClose(socket);
  }
  {
    SCOPED_TRACE("a server that takes it");
    TinyServer server(TestPort(47), {}, Ending::kHold);
    ASSERT_TRUE(server.Listening());
    const NLsocket socket = open(TestPort(47));
    EXPECT_EQ(nlPollGroup(group, NL_WRITE_STATUS, ready, 1, 60000), 1);
    EXPECT_EQ(nlWrite(socket, &byte, 1), 1);
    nlGroupDeleteSocket(group, socket);
    nlClose(socket);
  }
  {
    SCOPED_TRACE("nobody listens");
    const NLsocket socket = nlOpen(0, NL_RELIABLE);
    const NLaddress address = Loopback(TestPort(48));
    // Refused at once, or on the first write once the poll reports the end.
    if (nlConnect(socket, &address)) {
      ASSERT_TRUE(nlGroupAddSocket(group, socket));
      EXPECT_EQ(nlPollGroup(group, NL_WRITE_STATUS, ready, 1, 60000), 1);
      EXPECT_EQ(nlWrite(socket, &byte, 1), NL_INVALID);
    }
    EXPECT_EQ(nlGetError(), NL_CON_REFUSED);
  }
  nlGroupDestroy(group);
}

TEST_F(NetLib, ErrorsOfMisuse) {
  const NLsocket plain = nlOpen(0, NL_UNRELIABLE);
  EXPECT_EQ(nlAcceptConnection(plain), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_NOT_LISTEN);
  EXPECT_EQ(nlRead(12345678, nullptr, 0), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_INVALID_SOCKET);
  EXPECT_EQ(nlOpen(0, 99), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_INVALID_ENUM);
  // A port in use cannot be opened again.
  const NLsocket listener = Listener(43);
  EXPECT_EQ(nlOpen(TestPort(43), NL_UNRELIABLE), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_SYSTEM_ERROR);

  // Shutting down invalidates every socket.
  nlShutdown();
  EXPECT_EQ(nlAcceptConnection(listener), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_INVALID_SOCKET);
  EXPECT_EQ(nlOpen(0, NL_UNRELIABLE), NL_INVALID);
  EXPECT_EQ(nlGetError(), NL_NO_NETWORK);
}

TEST_F(NetLib, AddressesNamesAndText) {
  char text[kNlAddressTextSize];
  NLaddress address;
  ASSERT_TRUE(nlGetAddrFromName("localhost", &address));
  EXPECT_STREQ(nlAddrToString(&address, text), "127.0.0.1");
  ASSERT_TRUE(nlSetAddrPort(&address, 27013));
  EXPECT_STREQ(nlAddrToString(&address, text), "127.0.0.1:27013");
  ASSERT_TRUE(nlGetAddrFromName("127.0.0.1", &address));
  EXPECT_EQ(address.ip, 0x7F000001u);
  EXPECT_FALSE(nlGetAddrFromName("", &address));

  const NLsocket socket = nlOpen(TestPort(44), NL_UNRELIABLE);
  ASSERT_TRUE(nlGetLocalAddr(socket, &address));
  EXPECT_EQ(address.ip, 0x7F000001u);
  EXPECT_EQ(address.port, TestPort(44));
}

std::string LocalAddressText() {
  NLint count = 0;
  const NLaddress* all = nlGetAllLocalAddr(&count);
  std::string listed;
  for (NLint i = 0; i < count; ++i) {
    char text[kNlAddressTextSize];
    listed += (i > 0 ? "|" : "") + std::string(nlAddrToString(&all[i], text));
  }
  return listed;
}

// The machine's addresses come from its interface list: the IPv4 addresses
// of interfaces that are up, those the network reaches first, loopback last.
TEST_F(NetLib, LocalAddressesAreTheUpInterfacesIPv4WithLoopbackLast) {
  constexpr unsigned kUp = IFF_UP;
  constexpr unsigned kLo = IFF_UP | IFF_LOOPBACK;
  struct Case {
    const char* what;
    std::vector<NetlibInterfaceAddress> interfaces;
    const char* listed;
  };
  const Case cases[] = {
      {"a card after loopback",
       {{AF_INET, 0x7F000001, kLo}, {AF_INET6, 0, kLo}, {AF_INET, 0xC0000202, kUp}, {AF_INET6, 0, kUp}},
       "192.0.2.2|127.0.0.1"},
      {"cards down or listed twice",
       {{AF_INET, 0x0A000001, kUp},
        {AF_INET, 0xC0000202, 0},
        {AF_INET, 0x7F000001, kLo},
        {AF_INET, 0xC6336401, kUp},
        {AF_INET, 0x0A000001, kUp}},
       "10.0.0.1|198.51.100.1|127.0.0.1"},
      {"loopback only", {{AF_INET, 0x7F000001, kLo}}, "127.0.0.1"},
      {"nothing up", {{AF_INET, 0xC0000202, 0}, {AF_INET, 0x7F000001, IFF_LOOPBACK}}, "127.0.0.1"},
      {"no interfaces", {}, "127.0.0.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetlibSetInterfaces(c.interfaces);
    EXPECT_EQ(LocalAddressText(), c.listed);
  }
  // Addresses a test gives go before the interface list.
  NetlibSetLocalAddresses({NLaddress{0x7F000002, 0, NL_TRUE}});
  EXPECT_EQ(LocalAddressText(), "127.0.0.2");
  NetlibSetLocalAddresses({});
  NetlibSetInterfaces(std::nullopt);
}

TEST_F(NetLib, LocalAddressesOfThisMachineIncludeTheOneItReachesOthersFrom) {
  NLint count = 0;
  const NLaddress* all = nlGetAllLocalAddr(&count);
  ASSERT_GE(count, 1);
  std::vector<uint32_t> listed(count);
  for (NLint i = 0; i < count; ++i) listed[i] = all[i].ip;
  EXPECT_EQ(listed.back() >> 24, 127u) << "loopback comes last";
  // Each is the machine's own: a socket binds to it.
  for (uint32_t ip : listed) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(ip);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof(own)), 0) << std::hex << ip;
    close(fd);
  }
  // A datagram socket connected outward (which sends nothing) names the
  // address the machine sends from; without a route there is none to find.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in outside{};
  outside.sin_family = AF_INET;
  outside.sin_port = htons(9);
  outside.sin_addr.s_addr = htonl(0xC6336401);  // 198.51.100.1, a documentation address
  sockaddr_in from{};
  socklen_t size = sizeof(from);
  if (connect(fd, reinterpret_cast<sockaddr*>(&outside), sizeof(outside)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&from), &size) == 0) {
    const uint32_t sender = ntohl(from.sin_addr.s_addr);
    EXPECT_NE(std::find(listed.begin(), listed.end(), sender), listed.end()) << std::hex << sender;
  }
  close(fd);
}

// A lookup with a time limit gives the resolver's answer while it comes in
// time, and otherwise gives up without waiting for it; the late answer lands
// nowhere.
TEST_F(NetLib, NameLookupWithinATimeLimit) {
  struct Resolver {
    std::mutex lock;
    std::condition_variable changed;
    bool release = false;
    bool answered = false;
  };
  auto resolver = std::make_shared<Resolver>();
  struct Case {
    const char* what;
    NetlibResolver resolve;  // empty: the system's
    const char* name;
    NLint timeout;
    bool found;
    NLenum error;
    uint32_t ip;
  };
  const Case cases[] = {
      {"the system's, by name", {}, "localhost", kGenerousWaitMs, true, NL_NO_ERROR, 0x7F000001},
      {"the system's, an address", {}, "127.0.0.1", kGenerousWaitMs, true, NL_NO_ERROR, 0x7F000001},
      {"an empty name", {}, "", kGenerousWaitMs, false, NL_BAD_ADDR, 0},
      {"a resolver that knows the name", [](const char*, uint32_t* ip) { return *ip = 0x7F000002, true; }, "a.test",
       kGenerousWaitMs, true, NL_NO_ERROR, 0x7F000002},
      {"a resolver that does not", [](const char*, uint32_t*) { return false; }, "a.test", kGenerousWaitMs, false,
       NL_BAD_ADDR, 0},
      {"a resolver that answers too late",
       [resolver](const char*, uint32_t* ip) {
         std::unique_lock<std::mutex> hold(resolver->lock);
         resolver->changed.wait(hold, [&] { return resolver->release; });
         resolver->answered = true;
         resolver->changed.notify_all();
         return *ip = 0x7F000003, true;
       },
       "late.test", 20, false, NL_SYSTEM_ERROR, 0},
  };
  HangGuard guard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetlibSetResolver(c.resolve);
    auto address = std::make_unique<NLaddress>();
    address->valid = NL_TRUE;
    guard.Step(c.what);
    EXPECT_EQ(nlGetAddrFromNameWithin(c.name, address.get(), c.timeout), c.found ? NL_TRUE : NL_FALSE);
    EXPECT_EQ(address->valid, c.found ? NL_TRUE : NL_FALSE);
    if (c.found) {
      EXPECT_EQ(address->ip, c.ip);
    } else {
      EXPECT_EQ(nlGetError(), c.error);
    }
  }
  NetlibSetResolver({});
  // The late answer arrives after the caller's address is gone.
  std::unique_lock<std::mutex> hold(resolver->lock);
  resolver->release = true;
  resolver->changed.notify_all();
  guard.Step("the late answer");
  resolver->changed.wait(hold, [&] { return resolver->answered; });
}

TEST(NetLibThreads, MutexIsErrorCheckingAndThreadsRun) {
  NLmutex mutex = nullptr;
  ASSERT_TRUE(nlMutexInit(&mutex));
  ASSERT_TRUE(nlMutexLock(&mutex));
  EXPECT_FALSE(nlMutexLock(&mutex)) << "relocking from the owner must be refused";
  ASSERT_TRUE(nlMutexUnlock(&mutex));
  ASSERT_TRUE(nlMutexDestroy(&mutex));
  EXPECT_EQ(mutex, nullptr);

  static std::atomic<int> ran{0};
  static int seven = 7;
  const NLthreadID thread = nlThreadCreate([](void* data) -> void* {
    ran = *static_cast<int*>(data);
    return nullptr;
  }, &seven, NL_FALSE);
  EXPECT_NE(thread, NL_INVALID);
  EXPECT_TRUE(WaitUntil([] { return ran == 7; }));
  EXPECT_EQ(nlThreadCreate([](void*) -> void* { return nullptr; }, nullptr, NL_TRUE), NL_INVALID);
}

}  // namespace
