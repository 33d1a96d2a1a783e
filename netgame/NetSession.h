// The one network game session of a run: whether this machine hosts, its
// listen and connection sockets, the local players and (host) the peers,
// the queues the network thread fills, and the mutex they share with the
// commands. Socket reads and writes are made without the mutex.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "compat/netlib/NetLib.h"
#include "netgame/MessageQueue.h"
#include "netgame/PlayerList.h"

inline constexpr NLushort kDefaultNetPort = 27013;
// One request waits at a time, and it takes one answer.
inline constexpr int32_t kAnswerQueueLimit = 1;

// How the connection to the host ended while the game ran.
enum class HostEnd : uint8_t {
  kNone,     // it runs
  kClosed,   // the host closed it
  kRefused,  // nothing takes messages at the host's port any more
  kLost,     // the connection is gone (reset, or the socket itself closed)
};
// The end that a read or write error of the connection means; kNone for an
// error that does not end it.
HostEnd HostEndOf(NLenum error);

class NetSession {
 public:
  // Initial values: not host, not ready, no sockets, empty lists and
  // queues, stop requested, no thread; the mutex is made here.
  NetSession();
  // Destroys the mutex and empties lists and queues. The thread must have
  // stopped; sockets are the caller's to close.
  ~NetSession();
  NetSession(const NetSession&) = delete;
  NetSession& operator=(const NetSession&) = delete;

  // The set-up of the host, join and address commands: when not ready,
  // ends a running session (its thread stopped, its sockets closed, its
  // peers cleared); then makes sure the library is started.
  void Setup();
  bool Host(NLushort port);
  // An empty host name joins a game on this machine.
  bool Join(NLushort port, const char* hostName);
  // The id the host gives the player, or -1 when no answer came in time
  // (at once once the host is gone). No name (null) registers the
  // temporary player of a join.
  int32_t RegisterPlayer(const char* name);
  // Withdraws a player from the game: a leave for the id goes to the host,
  // and the local player with that id no longer asks, sends or receives.
  void RemovePlayer(int32_t id);
  // Sends a request in the name of the last local player still in the game
  // and waits for the answer, which replaces the message. False at once
  // without such a player or once the host is gone, else without an answer.
  bool Request(NetMessage& message);
  // Sends a text from a local player still in the game; false when the
  // sender is none, the host is gone or the write failed.
  bool SendText(NetMessage& message);
  // Takes the oldest text waiting for the local player with that id.
  bool FetchMessage(int32_t playerId, NetMessage& message);
  // Records the end of the connection to the host that error means, unless
  // an end is recorded already; true when the error means one.
  bool NoteHostEnd(NLenum error);
  // The machine's addresses as texts joined by "|", in a buffer of size
  // bytes; returns how many addresses the library reported.
  int32_t LocalAddresses(char* text, size_t size);

  // Asks the network thread to end and waits for it, 100 ms per poll.
  void StopThread();
  // Closes the listen and connection sockets (the thread must be stopped).
  void CloseSockets();
  // A leave for every local player, as the program end sends them.
  void SendLeaves();
  // Writes a message on the connection socket without the mutex.
  bool SendToHost(NetMessage& message);

  void Lock() { nlMutexLock(&mutex); }
  void Unlock() { nlMutexUnlock(&mutex); }

  bool isHost = false;
  std::atomic<bool> ready{false};
  NLsocket listenSocket = NL_INVALID;
  NLsocket connectionSocket = NL_INVALID;
  PlayerList localPlayers;
  PlayerList peers;
  NLenum networkType = 0;
  NLenum socketType = 0;
  // The network thread's flags: written before it starts and by it, read
  // by the stoppers without the mutex.
  std::atomic<bool> stopRequest{true};
  std::atomic<bool> threadRunning{false};
  NLmutex mutex = nullptr;
  MessageQueue incoming;
  MessageQueue answers;
  // The type of the request waiting for its answer, 0 when none: only an
  // answer of that type is taken into answers.
  uint8_t awaitedAnswer = 0;
  // Set by the thread or a failed send, cleared when a game starts.
  std::atomic<HostEnd> hostEnd{HostEnd::kNone};

 private:
  // Stops the thread, closes the sockets and forgets the peers.
  void EndRunningSession();
  // A new game's start: no local players, texts, answers or end of the
  // last one.
  void StartAfresh();
  bool StartThread();
  // The host's address within the quiet spell, so that a resolver that does
  // not answer cannot hold the join; a failure is logged.
  bool LookUpByName(const char* hostName, NLaddress& address);
  // A join that failed past the lookup: what, then the host's address.
  void LogJoinFailure(const char* what, const NLaddress& host);
  // Id of the last local player under the mutex; false when there is none.
  bool LastLocalId(int32_t& id);
  // Id of the last local player still in the game; false when there is none.
  bool AskerId(int32_t& id);
  // Whether the connection to the host has ended; the first command that
  // meets the end writes it to the error log.
  bool HostGone();

  // The main thread's own: the address the game runs through, and whether
  // the host's end has been logged.
  NLaddress hostAddress_;
  bool hostEndLogged_ = false;
  // Moves the first answer into message and ends the wait; false when none.
  bool TakeAnswer(NetMessage& message);
  void StopAwaiting();
};

// Scoped hold of the session mutex.
class SessionLock {
 public:
  explicit SessionLock(NetSession& session) : session_(session) { session_.Lock(); }
  ~SessionLock() { session_.Unlock(); }
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

 private:
  NetSession& session_;
};

// Writes the tag and then the header and length payload bytes, repeating
// after a partial write; false as soon as a write fails.
bool SendWholeMessage(NLsocket socket, NetMessage& message);

// The run's session, made by the start-up and released by the end.
extern NetSession* gNetSession;
// Start-up step: the session with its initial values and mutex.
void CreateNetSession();
// End step: thread stopped, leaves sent for the local players, mutex
// destroyed, library shut down, session deleted. Nothing without a session.
void StopNetSession();
