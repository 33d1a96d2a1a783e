/*
 * Runs one network game session: the sockets to the host, a background thread on NetThreadMain,
 * and the lists it shares with the command side under the session mutex (local players with their
 * text queues, answers, incoming messages and peers). Host and Join end any running session, clear
 * the lists, open the sockets and start the thread. RegisterPlayer and Request then write to the
 * host and poll those lists for what the thread fills in. hostEnd records why the link to the host
 * ended, and HostGone turns that into one error-log line per session. CreateNetSession and
 * StopNetSession make and destroy the single global session.
 */
#include "netgame/NetSession.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "netgame/HostLookup.h"
#include "netgame/NetThread.h"
#include "runtime/core/ErrorLog.h"

NetSession* gNetSession = nullptr;

namespace {
// Registration and requests wait 250 polls 20 ms apart, about 5 seconds.
constexpr int kAnswerPolls = 250;
constexpr NLint kAnswerPollMs = 20;
constexpr NLint kStopPollMs = 100;
// A write that moves nothing is retried this often before the send fails.
constexpr int kStalledWriteLimit = 100;
// Address listing stops when less than this would remain after an address.
constexpr size_t kAddressReserve = 32;
}  // namespace

// Stamps the tag, encodes, and writes until every byte has gone, resuming after partial writes.
// Zero-byte writes are counted over the whole message, each followed by a 1 ms sleep; the 101st
// one fails the send, as does any negative result.
bool SendWholeMessage(NLsocket socket, NetMessage& message) {
  memcpy(message.tag, kNetTag, 4);
  uint8_t bytes[kNetMessageSize];
  const size_t total = EncodeNetMessage(message, bytes, sizeof(bytes));
  if (total == 0) return false;
  size_t sent = 0;
  int stalled = 0;
  while (sent < total) {
    const NLint wrote = nlWrite(socket, bytes + sent, static_cast<NLint>(total - sent));
    if (wrote < 0) return false;
    if (wrote == 0) {
      if (++stalled > kStalledWriteLimit) return false;
      nlThreadSleep(1);
    }
    sent += static_cast<size_t>(wrote);
  }
  return true;
}

NetSession::NetSession() { nlMutexInit(&mutex); }

NetSession::~NetSession() {
  nlMutexDestroy(&mutex);
  answers.Clear();
  incoming.Clear();
  peers.Clear();
  localPlayers.Clear();
}

// Sets the flag under the lock, then polls threadRunning every 100 ms until it is false; it
// returns at once when no thread is running.
void NetSession::StopThread() {
  Lock();
  stopRequest = true;
  Unlock();
  while (threadRunning) nlThreadSleep(kStopPollMs);
}

// Resetting the sockets to NL_INVALID makes a second call do nothing.
void NetSession::CloseSockets() {
  if (listenSocket != NL_INVALID) nlClose(listenSocket);
  if (connectionSocket != NL_INVALID) nlClose(connectionSocket);
  listenSocket = NL_INVALID;
  connectionSocket = NL_INVALID;
}

// The thread is stopped before its sockets close, and only then are the peers cleared, under the
// lock.
void NetSession::EndRunningSession() {
  StopThread();
  CloseSockets();
  SessionLock lock(*this);
  peers.Clear();
}

HostEnd HostEndOf(NLenum error) {
  switch (error) {
    case NL_MESSAGE_END:
      return HostEnd::kClosed;
    case NL_CON_REFUSED:
      return HostEnd::kRefused;
    case NL_SOCK_DISCONNECT:
    case NL_INVALID_SOCKET:
      return HostEnd::kLost;
    default:
      return HostEnd::kNone;
  }
}

void NetSession::StartAfresh() {
  SessionLock lock(*this);
  localPlayers.Clear();
  answers.Clear();
  incoming.Clear();
  hostEnd = HostEnd::kNone;
  hostEndLogged_ = false;
}

// compare_exchange keeps the first recorded reason; later host-ending errors still return true but
// do not overwrite it.
bool NetSession::NoteHostEnd(NLenum error) {
  const HostEnd end = HostEndOf(error);
  if (end == HostEnd::kNone) return false;
  HostEnd none = HostEnd::kNone;
  hostEnd.compare_exchange_strong(none, end);
  return true;
}

// Logs the reason only on the first call that sees it; StartAfresh resets the flag for the next
// session.
bool NetSession::HostGone() {
  const HostEnd end = hostEnd;
  if (end == HostEnd::kNone) return false;
  if (!hostEndLogged_) {
    hostEndLogged_ = true;
    const char* how = end == HostEnd::kClosed ? "closed" : end == HostEnd::kRefused ? "refused" : "lost";
    char address[kNlAddressTextSize];
    nlAddrToString(&hostAddress_, address);
    WriteErrorLog((std::string("# host gone, connection ") + how + ": " + address).c_str());
  }
  return true;
}

void NetSession::Setup() {
  // Only a call made while ready is false ends the running session and resets the socket types;
  // Host and Join clear ready again.
  if (!ready) {
    EndRunningSession();
    ready = true;
    networkType = NL_IP;
    socketType = NL_UNRELIABLE;
  }
  // Also when ready: a download shuts the library down when it is done.
  if (nlInit()) nlSelectNetwork(NL_IP);
}

bool NetSession::StartThread() {
  // Set before the thread exists, so a stop right after the start waits.
  stopRequest = false;
  threadRunning = true;
  if (nlThreadCreate(NetThreadMain, this, NL_FALSE) != NL_INVALID) return true;
  // On failure the flags are put back, so StopThread does not wait for a thread that never ran.
  threadRunning = false;
  stopRequest = true;
  return false;
}

bool NetSession::Host(NLushort port) {
  EndRunningSession();
  StartAfresh();
  ready = false;
  listenSocket = nlOpen(port, socketType);
  if (listenSocket == NL_INVALID) {
    WriteErrorLog(("# host port refused: " + std::to_string(port)).c_str());
    return false;
  }
  NLaddress own;
  // The listen socket takes the port; the connection socket takes any port and connects to this
  // machine's own address on the listen port.
  connectionSocket = nlListen(listenSocket) ? nlOpen(0, socketType) : NL_INVALID;
  // The host is a player of its own game through its own connection.
  if (connectionSocket == NL_INVALID || !nlGetLocalAddr(connectionSocket, &own) || !nlSetAddrPort(&own, port) ||
      !nlConnect(connectionSocket, &own) || !StartThread()) {
    WriteErrorLog(("# host failed: " + std::to_string(port)).c_str());
    CloseSockets();
    return false;
  }
  // Kept for the host-gone log line.
  hostAddress_ = own;
  isHost = true;
  return true;
}

bool NetSession::Join(NLushort port, const char* hostName) {
  EndRunningSession();
  StartAfresh();
  ready = false;
  connectionSocket = nlOpen(0, socketType);
  if (connectionSocket == NL_INVALID) {
    WriteErrorLog(("# join socket failed: " + HostLogName(hostName)).c_str());
    return false;
  }
  NLaddress host;
  // A null or empty name uses the connection socket's own address, which joins a host on this
  // machine.
  const bool found = hostName != nullptr && hostName[0] != '\0' ? LookUpByName(hostName, host)
                                                                 : nlGetLocalAddr(connectionSocket, &host);
  isHost = false;
  // A failed lookup was already logged by LookUpByName; a failed local address leaves no log line.
  if (!found) {
    CloseSockets();
    return false;
  }
  if (!nlSetAddrPort(&host, port) || !nlConnect(connectionSocket, &host) || !StartThread()) {
    LogJoinFailure("# join connection failed: ", host);
    CloseSockets();
    return false;
  }
  hostAddress_ = host;
  // A nameless player checks that the host answers, then withdraws.
  const int32_t checkId = RegisterPlayer(nullptr);
  NetMessage check;
  check.type = kNetConnectionCheck;
  const bool answered = checkId >= 0 && Request(check);
  RemovePlayer(checkId);
  if (answered) return true;
  LogJoinFailure("# join not answered: ", host);
  // The thread is running by now, so it is stopped before the sockets close.
  StopThread();
  ready = false;
  CloseSockets();
  return false;
}

void NetSession::LogJoinFailure(const char* what, const NLaddress& host) {
  char address[kNlAddressTextSize];
  nlAddrToString(&host, address);
  WriteErrorLog((std::string(what) + address).c_str());
}

bool NetSession::LookUpByName(const char* hostName, NLaddress& address) {
  const char* why = nullptr;
  switch (LookUpHost(hostName, address, QuietSpell())) {
    case HostLookup::kFound:
      return true;
    case HostLookup::kUnknown:
      why = "# join lookup failed: ";
      break;
    case HostLookup::kStalled:
      why = "# join lookup stalled: ";
      break;
  }
  WriteErrorLog((why + HostLogName(hostName)).c_str());
  return false;
}

// RegisterPlayer reads the newest record, the one it just appended, until its id becomes
// non-negative.
bool NetSession::LastLocalId(int32_t& id) {
  SessionLock lock(*this);
  const PlayerList::Node* last = localPlayers.Tail();
  if (last == nullptr) return false;
  id = last->value.id;
  return true;
}

bool NetSession::AskerId(int32_t& id) {
  SessionLock lock(*this);
  // Requests go out as the newest local player with a non-negative id, walking from the tail past
  // negative ids such as withdrawn or timed-out records.
  for (const PlayerList::Node* player = localPlayers.Tail(); player != nullptr; player = player->previous) {
    if (player->value.id >= 0) {
      id = player->value.id;
      return true;
    }
  }
  return false;
}

int32_t NetSession::RegisterPlayer(const char* name) {
  if (HostGone()) return -1;
  {
    SessionLock lock(*this);
    PlayerRecord& player = localPlayers.Append()->value;
    // Marks the nameless check player that Join registers.
    player.temporary = name == nullptr ? 1 : 0;
    player.SetName(name);
  }
  for (int poll = 0; poll < kAnswerPolls && !HostGone(); ++poll) {
    int32_t id = kPlayerNotAnnounced;
    if (LastLocalId(id) && id >= 0) return id;
    nlThreadSleep(kAnswerPollMs);
  }
  SessionLock lock(*this);
  // The thread withdraws and drops the player.
  if (localPlayers.Tail() != nullptr) localPlayers.Tail()->value.id = kPlayerTimedOut;
  return -1;
}

bool NetSession::Request(NetMessage& message) {
  int32_t asker = 0;
  if (HostGone() || !AskerId(asker)) return false;
  {
    SessionLock lock(*this);
    message.from = asker;
    message.to = 0;
    // Drops answers left over from an earlier request; TakeAnswer later copies the first answer
    // over message, replacing the request.
    answers.Clear();
    awaitedAnswer = message.type;
  }
  if (SendToHost(message)) {
    for (int poll = 0; poll < kAnswerPolls && !HostGone(); ++poll) {
      if (TakeAnswer(message)) return true;
      nlThreadSleep(kAnswerPollMs);
    }
  } else if (NoteHostEnd(nlGetError())) {
    HostGone();
  }
  // Every failure path clears awaitedAnswer back to 0.
  StopAwaiting();
  return false;
}

void NetSession::RemovePlayer(int32_t id) {
  NetMessage leave;
  leave.type = kNetLeave;
  leave.from = id;
  // The leave goes to the host even when no local record has this id.
  SendToHost(leave);
  SessionLock lock(*this);
  PlayerList::Node* player = localPlayers.FindInGame(id);
  if (player == nullptr) return;
  // The thread drops the record; its unread texts go with it.
  player->value.id = kPlayerWithdrawn;
  player->value.queue.Clear();
}

bool NetSession::SendText(NetMessage& message) {
  if (HostGone()) return false;
  {
    SessionLock lock(*this);
    // The host relays a text only from a player of the machine it came from.
    if (localPlayers.FindInGame(message.from) == nullptr) return false;
  }
  if (SendToHost(message)) return true;
  if (NoteHostEnd(nlGetError())) HostGone();
  return false;
}

bool NetSession::TakeAnswer(NetMessage& message) {
  SessionLock lock(*this);
  if (answers.Head() == nullptr) return false;
  message = answers.Head()->value;
  answers.PopFront();
  awaitedAnswer = 0;
  return true;
}

void NetSession::StopAwaiting() {
  SessionLock lock(*this);
  awaitedAnswer = 0;
}

bool NetSession::FetchMessage(int32_t playerId, NetMessage& message) {
  SessionLock lock(*this);
  PlayerList::Node* player = localPlayers.FindInGame(playerId);
  // Texts come out oldest first; false when FindInGame finds no player or the queue is empty.
  if (player == nullptr || player->value.queue.Head() == nullptr) return false;
  message = player->value.queue.Head()->value;
  player->value.queue.PopFront();
  return true;
}

int32_t NetSession::LocalAddresses(char* text, size_t size) {
  if (size > 0) text[0] = '\0';
  // Setup makes sure the library is initialised, and a probe socket is held open while the
  // addresses are listed.
  Setup();
  const NLsocket probe = nlOpen(kDefaultNetPort, NL_UNRELIABLE);
  if (probe == NL_INVALID) return 0;
  NLint count = 0;
  const NLaddress* addresses = nlGetAllLocalAddr(&count);
  nlClose(probe);
  size_t used = 0;
  for (NLint i = 0; i < count; ++i) {
    char address[kNlAddressTextSize];
    nlAddrToString(&addresses[i], address);
    const size_t separator = used > 0 ? 1 : 0;
    const size_t after = used + separator + strlen(address);
    // Writing stops when fewer than 32 bytes would remain. With size 64, a first address of 17
    // characters ends at 17, and 49 ≤ 64, so it is written. A second address of 17 ends at 35, and
    // 67 > 64, so listing stops there; the count returned still includes every address.
    if (after + kAddressReserve > size) break;
    snprintf(text + used, size - used, "%s%s", separator ? "|" : "", address);
    used = after;
  }
  return count;
}

bool NetSession::SendToHost(NetMessage& message) { return SendWholeMessage(connectionSocket, message); }

void NetSession::SendLeaves() {
  // Ids are copied under the lock and the leaves sent afterwards, so no socket write happens while
  // the mutex is held.
  std::vector<int32_t> ids;
  {
    SessionLock lock(*this);
    for (const PlayerList::Node* player = localPlayers.Head(); player != nullptr; player = player->next)
      ids.push_back(player->value.id);
  }
  for (int32_t id : ids) {
    NetMessage leave;
    leave.type = kNetLeave;
    leave.from = id;
    SendToHost(leave);
  }
}

void CreateNetSession() {
  if (gNetSession == nullptr) gNetSession = new NetSession;
}

void StopNetSession() {
  if (gNetSession == nullptr) return;
  // The thread stops first, ready is cleared, and the leaves go out on the still-open connection
  // socket. The library shuts down only after the session is deleted.
  gNetSession->StopThread();
  gNetSession->ready = false;
  gNetSession->SendLeaves();
  delete gNetSession;
  gNetSession = nullptr;
  nlShutdown();
}
