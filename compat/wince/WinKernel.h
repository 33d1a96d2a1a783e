// Kernel calls of the emulated handheld: libraries and the module path,
// clocks and sleeping, threads, events, critical sections, system texts and
// local time.
#pragma once

#include "compat/wince/WinTypes.h"

// Libraries. Names are matched without regard to case; entry points are
// found by their exact wide names.
HMODULE LoadLibraryW(LPCWSTR name);
FARPROC GetProcAddressW(HMODULE module, LPCWSTR name);
BOOL FreeLibrary(HMODULE module);
// The program's own file, as a device path. It is also the program's pack.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// Entry points of coredll.dll, reached only through GetProcAddressW.
using UnregisterFunc1Proc = BOOL (*)(UINT modifiers, UINT virtualKey);
using KernelIoControlProc = BOOL (*)(DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                                     LPDWORD returned);
inline constexpr DWORD IOCTL_HAL_GET_DEVICEID = 0x01010054;

// Clocks.
DWORD GetTickCount();
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
void Sleep(DWORD milliseconds);
void GetLocalTime(SYSTEMTIME* time);
inline constexpr DWORD INFINITE = 0xFFFFFFFF;

// Threads.
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID argument);
struct SECURITY_ATTRIBUTES;
HANDLE CreateThread(SECURITY_ATTRIBUTES* security, DWORD stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID argument, DWORD flags, LPDWORD threadId);
DWORD ResumeThread(HANDLE thread);
DWORD SuspendThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
DWORD GetCurrentThreadId();
inline constexpr DWORD CREATE_SUSPENDED = 4;
inline constexpr int THREAD_PRIORITY_HIGHEST = 1;  // the handheld's value

// Events and waiting.
HANDLE CreateEventW(SECURITY_ATTRIBUTES* security, BOOL manualReset, BOOL initialState, LPCWSTR name);
BOOL SetEvent(HANDLE event);
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL CloseHandle(HANDLE object);
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 0x102;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

// Critical sections are recursive. The record only holds the device's lock.
struct CRITICAL_SECTION {
  void* lock;
};
void InitializeCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);

// System texts.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID buffer, UINT winIni);
inline constexpr UINT SPI_GETPLATFORMTYPE = 257;
inline constexpr UINT SPI_GETOEMINFO = 258;
