// Commands that use the default port 27013; CTest runs these one at a time.
#include <gtest/gtest.h>
#include <net/if.h>
#include <sys/socket.h>

#include "compat/netlib/NetLibTestHooks.h"
#include "netgame/HttpDownload.h"
#include "netgame/NetCommands.h"
#include "tests/netgame/NetTestSupport.h"

namespace {

// Each test gets a loopback-only interface list and a new session. TearDown stops the session and
// drops both overrides before the next test runs.
class DefaultPort : public ::testing::Test {
 protected:
  // A machine with loopback only, whatever this one has.
  void SetUp() override {
    // 0x7F000001 is 127.0.0.1.
    NetlibSetInterfaces(std::vector<NetlibInterfaceAddress>{{AF_INET, 0x7F000001, IFF_UP | IFF_LOOPBACK}});
    CreateNetSession();
  }
  void TearDown() override {
    StopNetSession();
    NetlibSetLocalAddresses({});
    NetlibSetInterfaces(std::nullopt);
  }
};

// The port the session's listening socket is bound to; a failed lookup is reported but does not
// stop the test.
NLushort ListenPort() {
  NLaddress address;
  EXPECT_TRUE(nlGetLocalAddr(gNetSession->listenSocket, &address));
  return address.port;
}

TEST_F(DefaultPort, PortTextsThatAreNoPortHostOn27013) {
  // A zero port, text that is not a number and a negative port all end up listening on 27013.
  for (const char* port : {"0", "abc", "-4"}) {
    SCOPED_TRACE(port);
    ASSERT_EQ(NetHostCommand("", "", "", "", port), 1);
    EXPECT_EQ(ListenPort(), 27013);
  }
  ASSERT_EQ(NetHostCommand("", "", "", "", StringValue(static_cast<int32_t>(TestPort(90)))), 1);
  EXPECT_EQ(ListenPort(), TestPort(90));
}

TEST_F(DefaultPort, LocalAddressesAreJoinedByBars) {
  EXPECT_STREQ(NetLocalAddressesCommand().CStr(), "127.0.0.1");
  // Two overridden addresses are listed in order, separated by one bar.
  NetlibSetLocalAddresses({NLaddress{0x7F000001, 0, NL_TRUE}, NLaddress{0x7F000002, 0, NL_TRUE}});
  EXPECT_STREQ(NetLocalAddressesCommand().CStr(), "127.0.0.1|127.0.0.2");

  // Listing stops before an address that would leave less than 32 bytes.
  char text[64];
  // 32 spare bytes plus 9 for the first address, 1 for the bar and 9 for the second is 51, so both
  // fit; at 50 the second is left out.
  EXPECT_EQ(gNetSession->LocalAddresses(text, 32 + 9 + 1 + 9), 2);
  EXPECT_STREQ(text, "127.0.0.1|127.0.0.2");
  EXPECT_EQ(gNetSession->LocalAddresses(text, 32 + 9 + 1 + 8), 2);
  EXPECT_STREQ(text, "127.0.0.1");
}

TEST_F(DefaultPort, ListingAddressesEndsARunningGame) {
  // Host, then register, so that a game is running when the addresses are listed.
  ASSERT_EQ(NetHostCommand("", "", "", "", ""), 1);
  EXPECT_STREQ(NetRegisterPlayerCommand("Hana").CStr(), "101");
  EXPECT_STREQ(NetLocalAddressesCommand().CStr(), "127.0.0.1");
  EXPECT_FALSE(gNetSession->threadRunning);
  EXPECT_EQ(gNetSession->listenSocket, NL_INVALID);
}

TEST_F(DefaultPort, HostingAfterADownloadWorksAtOnce) {
  EXPECT_STREQ(NetLocalAddressesCommand().CStr(), "127.0.0.1");
  // Nobody listens there: the download fails, and shuts the library down.
  EXPECT_EQ(HttpGetCommand("127.0.0.1", "/", TestPort(91), "unused.txt"), 0);
  EXPECT_EQ(NetHostCommand("", "", "", "", StringValue(static_cast<int32_t>(TestPort(92)))), 1);
  EXPECT_STREQ(NetRegisterPlayerCommand("Hana").CStr(), "101");
}

}  // namespace
