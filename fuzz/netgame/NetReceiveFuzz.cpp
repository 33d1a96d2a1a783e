// Feeds datagrams to a host session's receive path: each record of the
// input is one datagram (a byte choosing the socket it came on, a 16-bit
// length, the bytes), and every few datagrams a pass processes what came.
// Answers go to sockets that do not exist, so sends fail quietly.
#include <cstddef>
#include <cstdint>

#include "netgame/NetThread.h"

namespace {

constexpr NLsocket kMachineA = 1001;
constexpr NLsocket kMachineB = 1002;

void AddPlayer(PlayerList& list, NLsocket socket, int32_t id, uint8_t temporary, const char* name) {
  PlayerRecord record;
  record.socket = socket;
  record.id = id;
  record.temporary = temporary;
  record.SetName(name);
  list.Push(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = nlInit();
  (void)started;
  NetSession session;
  session.listenSocket = 999;  // a host: relays, answers and joins are served
  AddPlayer(session.localPlayers, NL_INVALID, 101, 0, "Ann");
  AddPlayer(session.localPlayers, NL_INVALID, kPlayerJoinSent, 0, "Bob");
  AddPlayer(session.peers, kMachineA, 101, 0, "Ann");
  AddPlayer(session.peers, kMachineA, 102, 1, "");
  AddPlayer(session.peers, kMachineB, 103, 0, "Cy");
  {
    NetThreadState state(session);
    const NLsocket sources[] = {NL_INVALID, kMachineA, kMachineB};
    int fed = 0;
    while (size >= 3) {
      const NLsocket source = sources[data[0] % 3];
      size_t length = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
      data += 3;
      size -= 3;
      if (length > size) length = size;
      state.Receive(data, length, source);
      data += length;
      size -= length;
      if (++fed % 4 == 0) state.ProcessIncoming();
    }
    state.ProcessIncoming();
  }
  session.CloseSockets();
  return 0;
}
