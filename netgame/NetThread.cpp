#include "netgame/NetThread.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr NLint kPassSleepMs = 10;
}

void* NetThreadMain(void* argument) {
  NetSession& session = *static_cast<NetSession*>(argument);
  {
    NetThreadState state(session);
    while (state.RunPass()) nlThreadSleep(kPassSleepMs);
  }
  session.Lock();
  session.stopRequest = true;
  session.Unlock();
  // The last touch of the session: once the stopper sees this it may free it.
  session.threadRunning = false;
  return nullptr;
}

NetThreadState::NetThreadState(NetSession& session) : session_(session), group_(nlGroupCreate()) {
  memcpy(reply_.tag, kNetTag, 4);
}

NetThreadState::~NetThreadState() {
  for (NLsocket socket : accepted_) nlClose(socket);
  nlGroupDestroy(group_);
}

bool NetThreadState::RunPass() {
  {
    SessionLock lock(session_);
    if (session_.stopRequest) return false;
  }
  AnnounceLocalPlayers();
  const bool connected = ReadConnection();
  if (session_.listenSocket != NL_INVALID && !ServePlayers()) {
    SessionLock lock(session_);
    session_.stopRequest = true;
    session_.ready = false;
    return false;
  }
  // What the host sent before its end is still delivered.
  ProcessIncoming();
  return connected;
}

void NetThreadState::SendUnlocked(NLsocket socket, NetMessage& message) {
  session_.Unlock();
  SendWholeMessage(socket, message);
  session_.Lock();
}

void NetThreadState::AnnounceLocalPlayers() {
  SessionLock lock(session_);
  for (PlayerList::Node* node = session_.localPlayers.Head(); node != nullptr;) {
    PlayerList::Node* next = node->next;
    PlayerRecord& player = node->value;
    if (player.id == kPlayerWithdrawn) {
      session_.localPlayers.Remove(node);  // its leave went with the removal
    } else if (player.id == kPlayerTimedOut) {
      NetMessage leave;
      leave.type = kNetLeave;
      leave.from = kPlayerTimedOut;
      SendWholeMessage(session_.connectionSocket, leave);
      session_.localPlayers.Remove(node);
    } else if (player.id == kPlayerNotAnnounced) {
      NetMessage join;
      join.type = kNetJoin;
      join.length = static_cast<int32_t>(kPlayerRecordWireSize);
      EncodePlayerRecord(player, reinterpret_cast<uint8_t*>(join.payload));
      // Only this thread removes local players, so the node outlives the send.
      SendUnlocked(session_.connectionSocket, join);
      player.id = kPlayerJoinSent;
    }
    node = next;
  }
}

bool NetThreadState::Receive(const uint8_t* bytes, size_t count, NLsocket arrival) {
  if (!DecodeNetMessage(bytes, count, received_)) return false;
  if (arrival == NL_INVALID) heardFromHost_ = true;
  received_.arrival = arrival;
  SessionLock lock(session_);
  return session_.incoming.PushWithin(received_, kIncomingLimit);
}

bool NetThreadState::ReadConnection() {
  for (;;) {
    const NLint got = nlRead(session_.connectionSocket, buffer_, sizeof(buffer_));
    // Until the host has answered, a join that finds nobody just goes
    // unanswered; after that, the connection's end is the game's.
    if (got < 0 && heardFromHost_ && session_.NoteHostEnd(nlGetError())) return false;
    if (got < static_cast<NLint>(kNetHeaderSize)) return true;
    if (!Receive(buffer_, static_cast<size_t>(got), NL_INVALID)) return true;
  }
}

bool NetThreadState::ServePlayers() {
  const NLsocket fresh = nlAcceptConnection(session_.listenSocket);
  if (fresh != NL_INVALID && accepted_.size() >= kConnectionLimit) {
    nlClose(fresh);
  } else if (fresh != NL_INVALID) {
    accepted_.push_back(fresh);
    nlGroupAddSocket(group_, fresh);
  } else {
    const NLenum error = nlGetError();
    if (error == NL_SYSTEM_ERROR || error == NL_NOT_LISTEN) return false;
  }

  const NLint readyCount = nlPollGroup(group_, NL_READ_STATUS, ready_, kPollLimit, 0);
  for (NLint i = 0; i < readyCount; ++i) {
    const NLsocket socket = ready_[i];
    // A full poll may have left ready sockets behind: the served ones go to
    // the back of the group, so the next poll starts with those that waited.
    if (ServeConnection(socket) && readyCount == kPollLimit) {
      nlGroupDeleteSocket(group_, socket);
      nlGroupAddSocket(group_, socket);
    }
  }
  return true;
}

bool NetThreadState::ServeConnection(NLsocket socket) {
  const NLint got = nlRead(socket, buffer_, sizeof(buffer_));
  if (got > 0) {
    Receive(buffer_, static_cast<size_t>(got), socket);
  } else if (got < 0) {
    const NLenum error = nlGetError();
    if (error == NL_MESSAGE_END || error == NL_SOCK_DISCONNECT) {
      DropConnection(socket);
      return false;
    }
  }
  return true;
}

void NetThreadState::DropConnection(NLsocket socket) {
  nlGroupDeleteSocket(group_, socket);
  nlClose(socket);
  accepted_.erase(std::remove(accepted_.begin(), accepted_.end(), socket), accepted_.end());
  // Every player of that machine goes, so none keeps a dead socket.
  SessionLock lock(session_);
  session_.peers.RemoveIf([socket](const PlayerRecord& peer) { return peer.socket == socket; });
}

void NetThreadState::ProcessIncoming() {
  SessionLock lock(session_);
  DeliverTexts();
  if (session_.listenSocket != NL_INVALID) ServeHostMessages();
  TakeHostAnswers();
  session_.incoming.Clear();
}

// Texts the host sent to players of this machine.
void NetThreadState::DeliverTexts() {
  PlayerList& players = session_.localPlayers;
  session_.incoming.RemoveIf([&players](const NetMessage& message) {
    if (message.arrival != NL_INVALID || message.type != kNetText) return false;
    if (message.to == kNetEverybody) {
      for (PlayerList::Node* node = players.Head(); node != nullptr; node = node->next) {
        const PlayerRecord& player = node->value;
        if (player.id >= 0 && player.temporary == 0 && player.id != message.from)
          node->value.queue.PushWithin(message, kPlayerQueueLimit);
      }
      return true;
    }
    PlayerList::Node* player = players.FindInGame(message.to);
    if (player == nullptr) return false;
    player->value.queue.PushWithin(message, kPlayerQueueLimit);
    return true;
  });
}

PlayerList::Node* NetThreadState::PeerOf(int32_t id, NLsocket socket) const {
  return session_.peers.FindFirst(
      [id, socket](const PlayerRecord& peer) { return peer.id == id && peer.socket == socket; });
}

void NetThreadState::ServeHostMessages() {
  for (MessageQueue::Node* node = session_.incoming.Head(); node != nullptr;) {
    MessageQueue::Node* next = node->next;
    NetMessage& message = node->value;
    bool handled = true;
    if (message.arrival == NL_INVALID) {
      handled = false;  // sent by the host itself: never served again
    } else if (message.type == kNetText) {
      RelayText(message);
    } else if (message.to != 0) {
      handled = false;
    } else if (message.type == kNetJoin) {
      AnswerJoin(message);
    } else if (message.type == kNetLeave) {
      const NLsocket socket = message.arrival;
      const int32_t id = message.from;
      session_.peers.RemoveIf([id, socket](const PlayerRecord& peer) { return peer.id == id && peer.socket == socket; });
    } else if (message.type >= kNetPlayerCount && message.type <= kNetConnectionCheck) {
      PlayerList::Node* asker = PeerOf(message.from, message.arrival);
      if (asker != nullptr && BuildAnswer(message)) SendUnlocked(asker->value.socket, reply_);
    } else {
      handled = false;
    }
    // Incoming is this thread's own, so the walk survives the unlocked sends.
    if (handled) session_.incoming.Remove(node);
    node = next;
  }
}

void NetThreadState::RelayText(NetMessage& message) {
  // Only a player of the machine it came from may send a text: any other
  // sender would reach the target as someone who did not send it.
  if (PeerOf(message.from, message.arrival) == nullptr) return;
  if (message.to != kNetEverybody) {
    PlayerList::Node* target = session_.peers.FindId(message.to);
    if (target != nullptr && target->value.socket != NL_INVALID) SendUnlocked(target->value.socket, message);
    return;
  }
  // Once to every machine, however many players it has.
  machines_.clear();
  for (PlayerList::Node* peer = session_.peers.Head(); peer != nullptr; peer = peer->next) {
    const NLsocket socket = peer->value.socket;
    if (socket != NL_INVALID && std::find(machines_.begin(), machines_.end(), socket) == machines_.end())
      machines_.push_back(socket);
  }
  for (NLsocket socket : machines_) SendUnlocked(socket, message);
}

void NetThreadState::AnswerJoin(const NetMessage& message) {
  PlayerRecord record;
  if (!DecodePlayerRecord(reinterpret_cast<const uint8_t*>(message.payload), static_cast<size_t>(message.length),
                          record))
    return;
  const NLsocket arrival = message.arrival;
  int32_t seated = 0;
  for (const PlayerList::Node* peer = session_.peers.Head(); peer != nullptr; peer = peer->next)
    seated += peer->value.socket == arrival;
  if (seated >= kPlayersPerConnection) return;
  record.socket = arrival;
  record.id = nextId_++;
  session_.peers.Push(record);
  reply_.type = kNetJoinAnswer;
  reply_.to = record.id;
  reply_.from = 0;
  reply_.length = 0;
  SendUnlocked(record.socket, reply_);
}

bool NetThreadState::BuildAnswer(const NetMessage& request) {
  const PlayerList& peers = session_.peers;
  reply_.type = request.type;
  reply_.to = request.from;
  reply_.from = 0;
  switch (request.type) {
    case kNetPlayerCount: {
      int32_t named = 0;
      for (auto* peer = peers.Head(); peer != nullptr; peer = peer->next) named += peer->value.temporary == 0;
      SetPayloadInt(reply_, named);
      return true;
    }
    case kNetPlayerId: {
      if (request.length < 4) return false;
      // The index counts only players without the temporary flag.
      int32_t remaining = PayloadInt(request);
      int32_t id = 0;
      for (auto* peer = peers.Head(); peer != nullptr && remaining >= 0; peer = peer->next) {
        if (peer->value.temporary != 0) continue;
        if (remaining-- == 0) id = peer->value.id;
      }
      SetPayloadInt(reply_, id);
      return true;
    }
    case kNetPlayerName: {
      if (request.length < 4) return false;
      const PlayerList::Node* named = peers.FindId(PayloadInt(request));
      SetPayloadText(reply_, named != nullptr ? named->value.name : "");
      return true;
    }
    case kNetConnectionCheck:
      SetPayloadInt(reply_, 1);
      return true;
    default:
      return false;
  }
}

// Join answers and request answers that the host sent to this machine.
void NetThreadState::TakeHostAnswers() {
  NetSession& session = session_;
  session_.incoming.RemoveIf([&session](const NetMessage& message) {
    if (message.arrival != NL_INVALID || message.from != 0) return false;
    if (message.type > 99) {
      // Only the answer a waiting request asked for; any other is dropped.
      if (message.type == session.awaitedAnswer) session.answers.PushWithin(message, kAnswerQueueLimit);
      return true;
    }
    if (message.type != kNetJoinAnswer) return false;
    PlayerList::Node* waiting = session.localPlayers.FindId(kPlayerJoinSent);
    if (waiting != nullptr) waiting->value.id = message.to;
    return true;
  });
}
