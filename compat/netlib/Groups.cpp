// Socket groups and polling them for sockets with something to read or
// room to write.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <set>

#include "compat/netlib/LibraryState.h"
#include "compat/netlib/NetLibTestHooks.h"

using namespace netlib;

namespace {

std::vector<NLsocket>* FindGroup(NLint group) {
  auto& groups = State().groups;
  const auto found = groups.find(group);
  if (found == groups.end()) {
    SetError(NL_INVALID_GROUP);
    return nullptr;
  }
  return &found->second;
}

// Whether poll reports any of the events (or an error or hang-up) now.
bool DescriptorReady(int fd, short events) {
  pollfd entry{fd, events, 0};
  return ::poll(&entry, 1, 0) > 0 && (entry.revents & (events | POLLERR | POLLHUP)) != 0;
}

// Whether a read of the socket would give something (data, an end or an
// error); listeners count as ready when a peer waits to be accepted.
bool IsReadable(Socket& socket) {
  if (socket.listening) {
    PumpListener(socket);
    return !socket.pending.empty();
  }
  if (socket.listener != nullptr) {
    PumpListener(*socket.listener);
    return !socket.channel->queue.empty() || socket.channel->peerClosed;
  }
  return socket.endSeen || DescriptorReady(socket.fd, POLLIN);
}

// Whether a write would take bytes or fail at once: a stream still
// connecting is not. Datagrams always go out through a descriptor of their
// own or their listener's.
bool IsWritable(const Socket& socket) {
  if (socket.listening) return false;
  if (socket.listener != nullptr) return true;
  return DescriptorReady(socket.fd, POLLOUT);
}

// Collects the ready members; call with the lock held.
NLint CollectReady(const std::vector<NLsocket>& members, NLenum name, NLsocket* sockets, NLint number) {
  NLint count = 0;
  for (NLsocket id : members) {
    if (count >= number) break;
    const auto found = State().sockets.find(id);
    if (found == State().sockets.end()) continue;
    Socket& socket = *found->second;
    if (name == NL_READ_STATUS ? IsReadable(socket) : IsWritable(socket)) sockets[count++] = id;
  }
  return count;
}

}  // namespace

NLint nlGroupCreate() {
  LibraryState& state = State();
  std::lock_guard<std::mutex> guard(state.lock);
  const NLint group = state.nextGroup++;
  state.groups.emplace(group, std::vector<NLsocket>());
  ++state.groupsNotDestroyed;
  return group;
}

NLboolean nlGroupDestroy(NLint group) {
  std::lock_guard<std::mutex> guard(State().lock);
  if (FindGroup(group) == nullptr) return NL_FALSE;
  State().groups.erase(group);
  --State().groupsNotDestroyed;
  return NL_TRUE;
}

NLboolean nlGroupAddSocket(NLint group, NLsocket socket) {
  std::lock_guard<std::mutex> guard(State().lock);
  std::vector<NLsocket>* members = FindGroup(group);
  if (members == nullptr || FindSocket(socket) == nullptr) return NL_FALSE;
  if (State().groupAddError != NL_NO_ERROR) {
    SetError(State().groupAddError);
    return NL_FALSE;
  }
  if (std::find(members->begin(), members->end(), socket) == members->end()) members->push_back(socket);
  return NL_TRUE;
}

NLboolean nlGroupDeleteSocket(NLint group, NLsocket socket) {
  std::lock_guard<std::mutex> guard(State().lock);
  std::vector<NLsocket>* members = FindGroup(group);
  if (members == nullptr) return NL_FALSE;
  members->erase(std::remove(members->begin(), members->end(), socket), members->end());
  return NL_TRUE;
}

NLint nlPollGroup(NLint group, NLenum name, NLsocket* sockets, NLint number, NLint timeout) {
  std::vector<pollfd> waitOn;
  std::vector<std::shared_ptr<Socket>> keepOpen;  // descriptors stay valid while waiting
  {
    std::lock_guard<std::mutex> guard(State().lock);
    const std::vector<NLsocket>* members = FindGroup(group);
    if (members == nullptr) return NL_INVALID;
    if (name != NL_READ_STATUS && name != NL_WRITE_STATUS) {
      SetError(NL_INVALID_ENUM);
      return NL_INVALID;
    }
    if (sockets == nullptr || number < 0) {
      SetError(NL_NULL_POINTER);
      return NL_INVALID;
    }
    if (State().pollError != NL_NO_ERROR) {
      SetError(State().pollError);
      return NL_INVALID;
    }
    const NLint ready = CollectReady(*members, name, sockets, number);
    if (ready > 0 || timeout <= 0) return ready;
    // Nothing yet: wait on the descriptors underneath, then look once more.
    std::set<int> descriptors;
    for (NLsocket id : *members) {
      const auto found = State().sockets.find(id);
      if (found == State().sockets.end()) continue;
      keepOpen.push_back(found->second);
      const Socket& socket = *found->second;
      descriptors.insert(socket.listener != nullptr ? socket.listener->fd : socket.fd);
    }
    const short events = name == NL_READ_STATUS ? POLLIN : POLLOUT;
    for (int fd : descriptors) waitOn.push_back({fd, events, 0});
  }
  // An interrupted wait is one that ended early; the look below tells.
  if (::poll(waitOn.data(), waitOn.size(), timeout) < 0 && errno != EINTR) {
    SetError(NL_SYSTEM_ERROR);
    return NL_INVALID;
  }
  std::lock_guard<std::mutex> guard(State().lock);
  const std::vector<NLsocket>* members = FindGroup(group);
  return members == nullptr ? NL_INVALID : CollectReady(*members, name, sockets, number);
}

void NetlibFailCalls(NetlibCall call, NLenum error) {
  std::lock_guard<std::mutex> guard(State().lock);
  (call == NetlibCall::kGroupAddSocket ? State().groupAddError : State().pollError) = error;
}

int NetlibGroupsNotDestroyed() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().groupsNotDestroyed;
}
