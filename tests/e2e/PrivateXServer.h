// An Xvfb of the test's own that lets in only clients showing its cookie,
// as a display started with -auth does, and authority files that show it
// (or nothing) for the display numbers a test names.
#pragma once

#include <string>
#include <vector>

class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  // -1 when the server did not start.
  int Number() const { return number_; }
  std::string Name() const { return ":" + std::to_string(number_); }
  std::string SocketPath() const { return "/tmp/.X11-unix/X" + std::to_string(number_); }
  // Writes an authority file at `path` holding the server's cookie for
  // each of the display numbers, for XAUTHORITY; none: an empty one.
  void WriteAuthority(const std::string& path, const std::vector<int>& numbers) const;
  // Adds the server's cookie for the display `name` (say 127.0.0.2:n) to the
  // authority file at `path` with xauth, as a user does: stored for the
  // address as xauth and Xlib name it. False when xauth failed.
  bool AddAuthority(const std::string& path, const std::string& name) const;

 private:
  std::string folder_;
  std::string cookie_;
  int pid_ = -1;
  int number_ = -1;
};
