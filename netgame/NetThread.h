// The network thread: in passes about 10 ms apart it announces and
// withdraws local players, receives everything, and on the host accepts
// players, answers requests and relays texts.
//
// Messages that reach a host through an accepted socket are treated as
// sent to the host; those on the connection socket as sent by the host.
// So a host never relays what it relayed itself, answers and join answers
// are only taken from the host, and a leave, a request or a text counts
// only for ids that belong to the socket it came on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "netgame/NetSession.h"

// Thread entry; the argument is the NetSession. Returns null.
void* NetThreadMain(void* session);

// What one run of the thread keeps between passes.
class NetThreadState {
 public:
  // The poll result holds this many sockets, so at most this many
  // connections are served in one pass.
  static constexpr int kPollLimit = 100;
  // Messages received in one pass: more than a socket's kernel buffer holds
  // plus one read per served connection, so only a live flood reaches it;
  // the connection socket's reading stops there until the next pass.
  static constexpr int32_t kIncomingLimit = 512;
  // Players one connection may register: more than one machine seats, and a
  // socket cannot fill the host's player list; later joins get no answer.
  static constexpr int32_t kPlayersPerConnection = 32;
  // Connections the host keeps open at once: far more machines than a game
  // seats, and a flood of new sources cannot make the host hold a channel
  // for each. Connections beyond it are closed as they are accepted.
  static constexpr size_t kConnectionLimit = 256;

  explicit NetThreadState(NetSession& session);
  // Closes the accepted sockets and the group.
  ~NetThreadState();
  NetThreadState(const NetThreadState&) = delete;
  NetThreadState& operator=(const NetThreadState&) = delete;

  // One pass without its sleep; false when the thread is to end: when
  // asked to, on a fatal accept error, or when the connection to the host
  // ended (recorded in the session's hostEnd).
  bool RunPass();

  // The receive path: one datagram from the connection socket (arrival -1)
  // or from an accepted socket. A good message is queued as incoming;
  // false when it was dropped (malformed, or incoming is full).
  bool Receive(const uint8_t* bytes, size_t count, NLsocket arrival);
  // Delivers, answers, relays and drops what was received in this pass.
  void ProcessIncoming();

 private:
  // Announces new local players, withdraws timed-out ones and drops those
  // the game removed.
  void AnnounceLocalPlayers();
  // Reads the connection until it is empty; false when the host's end
  // arrived on it.
  bool ReadConnection();
  // Accepts, polls and reads the accepted sockets; false on a fatal error.
  bool ServePlayers();
  // One read of a ready accepted socket; false when its stream ended and
  // the connection was dropped.
  bool ServeConnection(NLsocket socket);
  void DropConnection(NLsocket socket);
  void DeliverTexts();
  void ServeHostMessages();
  void RelayText(NetMessage& message);
  void AnswerJoin(const NetMessage& message);
  bool BuildAnswer(const NetMessage& request);
  void TakeHostAnswers();
  // The peer that the id names, when it belongs to that socket.
  PlayerList::Node* PeerOf(int32_t id, NLsocket socket) const;
  // Sends with the mutex released; the caller holds it.
  void SendUnlocked(NLsocket socket, NetMessage& message);

  NetSession& session_;
  int32_t nextId_ = kFirstPlayerId;
  bool heardFromHost_ = false;  // a message came on the connection
  NLint group_;
  std::vector<NLsocket> accepted_;
  std::vector<NLsocket> machines_;  // sockets a broadcast goes to
  NLsocket ready_[kPollLimit] = {};
  NetMessage reply_;
  NetMessage received_;
  uint8_t buffer_[kNetMessageSize] = {};
};
