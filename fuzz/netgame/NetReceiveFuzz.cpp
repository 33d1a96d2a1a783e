// Feeds datagrams to a host session's passes. Each record of the input is
// one datagram: a byte choosing where it comes from, a 16-bit length, the
// bytes. Those from the host's own connection go straight to the receive
// path; those from the two remote machines are raw library datagrams (a
// kind byte, then the message) handed to the listening socket, so they go
// through the library's channels, accepts, group polls and reads. Every few
// datagrams a whole pass runs. Answers go to loopback addresses where
// nobody listens.
#include <cstddef>
#include <cstdint>

#include "compat/netlib/NetLibTestHooks.h"
#include "netgame/NetThread.h"

namespace {

constexpr int kRecordsPerPass = 4;

// Remote machines on loopback addresses with no listener behind them.
constexpr NLaddress kMachines[] = {{0x7F000002, 1, NL_TRUE}, {0x7F000003, 1, NL_TRUE}};

void AddLocalPlayer(PlayerList& list, int32_t id, const char* name) {
  PlayerRecord record;
  record.id = id;
  record.SetName(name);
  list.Push(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = nlInit();
  (void)started;
  NetSession session;
  session.listenSocket = nlOpen(0, NL_UNRELIABLE);
  if (session.listenSocket == NL_INVALID || !nlListen(session.listenSocket)) {
    session.CloseSockets();
    return 0;
  }
  session.stopRequest = false;
  AddLocalPlayer(session.localPlayers, 101, "Ann");
  AddLocalPlayer(session.localPlayers, kPlayerJoinSent, "Bob");
  {
    NetThreadState state(session);
    int fed = 0;
    while (size >= 3) {
      const uint8_t source = data[0] % 3;
      size_t length = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
      data += 3;
      size -= 3;
      if (length > size) length = size;
      if (source == 0)
        state.Receive(data, length, NL_INVALID);
      else
        NetlibInjectDatagram(session.listenSocket, kMachines[source - 1], data, length);
      data += length;
      size -= length;
      if (++fed % kRecordsPerPass == 0) state.RunPass();
    }
    state.RunPass();
  }
  session.CloseSockets();
  return 0;
}
