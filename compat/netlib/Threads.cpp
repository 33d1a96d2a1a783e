// Threads, sleeping and error-checking mutexes over POSIX threads.
#include <pthread.h>
#include <time.h>

#include <atomic>

#include "compat/netlib/LibraryState.h"

using namespace netlib;

struct NLmutexRecord {
  pthread_mutex_t mutex;
};

namespace {

struct ThreadStart {
  NLThreadFunc func;
  void* data;
};

void* RunThread(void* argument) {
  // The start record is copied and freed before func runs, so it is freed even when func never
  // returns.
  const ThreadStart start = *static_cast<ThreadStart*>(argument);
  delete static_cast<ThreadStart*>(argument);
  return start.func(start.data);
}

// Ids come from this counter alone, not from the thread; they only count successful creations and
// never come back to any call.
std::atomic<NLthreadID> gNextThread{1};

}  // namespace

NLthreadID nlThreadCreate(NLThreadFunc func, void* data, NLboolean joinable) {
  if (func == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_INVALID;
  }
  if (joinable) {
    SetError(NL_INVALID_ENUM);
    return NL_INVALID;
  }
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  auto* start = new ThreadStart{func, data};
  pthread_t thread;
  const int result = pthread_create(&thread, &attributes, RunThread, start);
  pthread_attr_destroy(&attributes);
  if (result != 0) {
    delete start;
    SetError(NL_SYSTEM_ERROR);
    return NL_INVALID;
  }
  return gNextThread++;
}

void nlThreadSleep(NLint milliseconds) {
  if (milliseconds <= 0) return;
  // 1500 ms becomes 1 s and 500000000 ns.
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  // nanosleep writes the time still left into wait, so an interrupted sleep goes on for the rest
  // only.
  while (nanosleep(&wait, &wait) != 0) {
  }
}

NLboolean nlMutexInit(NLmutex* mutex) {
  if (mutex == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  auto* record = new NLmutexRecord;
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // An error-checking mutex makes a second lock by its owner, or an unlock by another thread,
  // fail, which Checked reports as NL_SYSTEM_ERROR.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_ERRORCHECK);
  const int result = pthread_mutex_init(&record->mutex, &attributes);
  pthread_mutexattr_destroy(&attributes);
  if (result != 0) {
    delete record;
    *mutex = nullptr;
    SetError(NL_SYSTEM_ERROR);
    return NL_FALSE;
  }
  *mutex = record;
  return NL_TRUE;
}

static NLboolean Checked(int result) {
  if (result == 0) return NL_TRUE;
  SetError(NL_SYSTEM_ERROR);
  return NL_FALSE;
}

NLboolean nlMutexLock(NLmutex* mutex) {
  if (mutex == nullptr || *mutex == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  return Checked(pthread_mutex_lock(&(*mutex)->mutex));
}

NLboolean nlMutexUnlock(NLmutex* mutex) {
  if (mutex == nullptr || *mutex == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  return Checked(pthread_mutex_unlock(&(*mutex)->mutex));
}

NLboolean nlMutexDestroy(NLmutex* mutex) {
  if (mutex == nullptr || *mutex == nullptr) {
    SetError(NL_NULL_POINTER);
    return NL_FALSE;
  }
  const int result = pthread_mutex_destroy(&(*mutex)->mutex);
  // A destroy that fails leaves the record and *mutex as they were.
  if (result != 0) return Checked(result);
  delete *mutex;
  *mutex = nullptr;
  return NL_TRUE;
}
