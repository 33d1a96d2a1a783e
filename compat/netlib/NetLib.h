// The network library the runtime's network game and HTTP download call:
// start-up and shut-down, datagram ("unreliable") and stream ("reliable")
// sockets over IPv4, socket groups with polling, local addresses, name
// lookup (also with a time limit), address text, threads, sleep and
// mutexes.
//
// Datagram sockets are connected, listened on and accepted like streams: a
// listening datagram socket hands out one accepted socket per remote peer
// address, and one read returns one message. Closing a connected datagram
// socket tells the other side, whose reads then report NL_MESSAGE_END.
//
// The last error is kept per thread. Every call is safe to make from any
// thread; sockets opened after nlEnable(NL_BLOCKING_IO) block in connect and
// read (accepted datagram sockets never block). A stream socket that does not
// block returns from nlConnect while the connection is still being made:
// until it is, its reads and writes give 0, and a connection that fails
// shows as the error of the next read or write.
#pragma once

#include <cstdint>

using NLint = int32_t;
using NLuint = uint32_t;
using NLushort = uint16_t;
using NLboolean = uint8_t;
using NLenum = int32_t;
using NLsocket = NLint;
using NLthreadID = NLint;

inline constexpr NLboolean NL_FALSE = 0;
inline constexpr NLboolean NL_TRUE = 1;
inline constexpr NLint NL_INVALID = -1;

// Network drivers.
inline constexpr NLenum NL_IP = 3;
// Socket types.
inline constexpr NLenum NL_RELIABLE = 16;
inline constexpr NLenum NL_UNRELIABLE = 17;
// Switches for nlEnable / nlDisable.
inline constexpr NLenum NL_BLOCKING_IO = 0x40;
inline constexpr NLenum NL_SOCKET_STATS = 0x41;
// Poll kinds.
inline constexpr NLenum NL_READ_STATUS = 0x50;
inline constexpr NLenum NL_WRITE_STATUS = 0x51;

// Errors reported by nlGetError.
inline constexpr NLenum NL_NO_ERROR = 0;
inline constexpr NLenum NL_NO_NETWORK = 256;
inline constexpr NLenum NL_INVALID_ENUM = 258;
inline constexpr NLenum NL_INVALID_SOCKET = 259;
inline constexpr NLenum NL_CON_REFUSED = 260;
inline constexpr NLenum NL_NULL_POINTER = 261;
inline constexpr NLenum NL_SYSTEM_ERROR = 262;
inline constexpr NLenum NL_SOCK_DISCONNECT = 263;
inline constexpr NLenum NL_NOT_LISTEN = 264;
inline constexpr NLenum NL_NO_PENDING = 265;
inline constexpr NLenum NL_BAD_ADDR = 266;
inline constexpr NLenum NL_WRONG_TYPE = 267;
inline constexpr NLenum NL_MESSAGE_END = 268;
inline constexpr NLenum NL_INVALID_GROUP = 269;

// An IPv4 address and port, both in host byte order.
struct NLaddress {
  uint32_t ip = 0;
  NLushort port = 0;
  NLboolean valid = NL_FALSE;
};

// nlAddrToString writes at most this many bytes, the NUL included.
inline constexpr int kNlAddressTextSize = 32;

using NLThreadFunc = void* (*)(void* data);
struct NLmutexRecord;
using NLmutex = NLmutexRecord*;

NLboolean nlInit();
void nlShutdown();
NLboolean nlSelectNetwork(NLenum network);
NLboolean nlEnable(NLenum name);
NLboolean nlDisable(NLenum name);
NLenum nlGetError();

NLsocket nlOpen(NLushort port, NLenum type);
NLboolean nlListen(NLsocket socket);
NLsocket nlAcceptConnection(NLsocket socket);
NLboolean nlConnect(NLsocket socket, const NLaddress* address);
NLboolean nlClose(NLsocket socket);
// Bytes read, 0 when nothing is waiting (non-blocking), NL_INVALID on error.
NLint nlRead(NLsocket socket, void* buffer, NLint nbytes);
// Bytes written, NL_INVALID on error.
NLint nlWrite(NLsocket socket, const void* buffer, NLint nbytes);

NLint nlGroupCreate();
NLboolean nlGroupDestroy(NLint group);
NLboolean nlGroupAddSocket(NLint group, NLsocket socket);
NLboolean nlGroupDeleteSocket(NLint group, NLsocket socket);
// Writes up to number sockets of the group that are ready for the kind of
// status asked (something to read; room to write, which a stream socket
// still connecting lacks); returns their count, or NL_INVALID. timeout in
// ms (0: none).
NLint nlPollGroup(NLint group, NLenum name, NLsocket* sockets, NLint number, NLint timeout);

NLboolean nlGetLocalAddr(NLsocket socket, NLaddress* address);
// The machine's addresses; the array stays valid until the next call.
const NLaddress* nlGetAllLocalAddr(NLint* count);
NLboolean nlGetAddrFromName(const char* name, NLaddress* address);
// nlGetAddrFromName that gives up after timeout ms (NL_SYSTEM_ERROR) when
// the resolver has not answered; the lookup then finishes on its own
// thread and its answer is dropped. A timeout of 0 or less waits for the
// answer.
NLboolean nlGetAddrFromNameWithin(const char* name, NLaddress* address, NLint timeout);
NLboolean nlSetAddrPort(NLaddress* address, NLushort port);
// "a.b.c.d:port" ("a.b.c.d" when the port is 0) into string, which holds
// at least kNlAddressTextSize bytes; returns string.
char* nlAddrToString(const NLaddress* address, char* string);

// Starts func(data) on a new thread; only detached (not joinable) threads.
NLthreadID nlThreadCreate(NLThreadFunc func, void* data, NLboolean joinable);
void nlThreadSleep(NLint milliseconds);
// Error-checking mutexes.
NLboolean nlMutexInit(NLmutex* mutex);
NLboolean nlMutexLock(NLmutex* mutex);
NLboolean nlMutexUnlock(NLmutex* mutex);
NLboolean nlMutexDestroy(NLmutex* mutex);
