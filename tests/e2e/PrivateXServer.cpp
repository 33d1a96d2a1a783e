/*
 * Runs a private Xvfb and writes X authority entries for it. The constructor makes a temporary
 * folder, draws a 16-byte cookie, writes the server's own authority file, then starts Xvfb. Xvfb
 * reports the display number it picked through a pipe, and the constructor reads it into number_.
 * WriteAuthority and AddAuthority both hand out that same cookie, so a client is let in only
 * through a file one of them made. The destructor stops and reaps the server and removes the
 * folder.
 */
#include "PrivateXServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

constexpr uint16_t kFamilyLocal = 256;

// Puts a two-byte big-endian length before the bytes, so "0" becomes 0x00, 0x01, '0'.
std::string Counted(const std::string& bytes) {
  return std::string{static_cast<char>(bytes.size() >> 8), static_cast<char>(bytes.size() & 0xFF)} + bytes;
}

// One entry of an authority file: family, then the local host's name, the
// display number, the protocol and the cookie, each with its length, all
// big-endian.
std::string Entry(const std::string& number, const std::string& cookie) {
  char host[HOST_NAME_MAX + 1] = {};
  // The size is one less than the buffer and the buffer starts zeroed, so the name stays
  // terminated even when it is cut short.
  gethostname(host, sizeof host - 1);
  return std::string{static_cast<char>(kFamilyLocal >> 8), static_cast<char>(kFamilyLocal & 0xFF)} + Counted(host) +
         Counted(number) + Counted("MIT-MAGIC-COOKIE-1") + Counted(cookie);
}

}  // namespace

PrivateXServer::PrivateXServer() {
  char folder[] = "/tmp/private-x-XXXXXX";
  if (mkdtemp(folder) == nullptr) return;
  folder_ = folder;
  std::random_device random;
  for (int i = 0; i < 16; ++i) cookie_ += static_cast<char>(random() & 0xFF);
  const std::string serverAuthority = folder_ + "/server";
  // Written before the fork, so the file is complete when Xvfb reads it through -auth.
  std::ofstream(serverAuthority, std::ios::binary) << Entry("0", cookie_);

  int numberPipe[2];
  if (pipe(numberPipe) != 0) return;
  // -displayfd makes Xvfb write its chosen number, ending in a newline, to the pipe. -nolisten tcp
  // leaves only the local socket. If exec fails, the child exits 127 without writing anything.
  pid_ = fork();
  if (pid_ == 0) {
    close(numberPipe[0]);
    const std::string fd = std::to_string(numberPipe[1]);
    freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-auth", serverAuthority.c_str(), "-nolisten", "tcp", "-screen",
           "0", "640x480x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent closes its write end so that the read below meets end-of-file once the child has
  // gone. Nothing read leaves number_ at -1.
  close(numberPipe[1]);
  std::string digits;
  char c;
  while (read(numberPipe[0], &c, 1) == 1 && c != '\n') digits += c;
  close(numberPipe[0]);
  if (!digits.empty()) number_ = std::atoi(digits.c_str());
}

PrivateXServer::~PrivateXServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  // Only the "server" file is removed before rmdir.
  if (!folder_.empty()) {
    std::remove((folder_ + "/server").c_str());
    rmdir(folder_.c_str());
  }
}

void PrivateXServer::WriteAuthority(const std::string& path, const std::vector<int>& numbers) const {
  // Opening the stream truncates the file, so an empty list leaves an empty authority file.
  std::ofstream out(path, std::ios::binary);
  for (const int number : numbers) out << Entry(std::to_string(number), cookie_);
}

bool PrivateXServer::AddAuthority(const std::string& path, const std::string& name) const {
  std::string hex;
  for (const char c : cookie_) {
    static const char kDigits[] = "0123456789abcdef";
    // Each byte becomes two lowercase hex digits, high nibble first: 0xA3 gives "a3".
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[c & 0xF];
  }
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stderr);
    execlp("xauth", "xauth", "-q", "-f", path.c_str(), "add", name.c_str(), "MIT-MAGIC-COOKIE-1", hex.c_str(),
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // True only if the fork worked, the child was reaped, and it exited with 0. A failed exec gives
  // 127 and so false.
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
