// The authorisation a client shows an X server when it connects: the entry
// of the user's authority file (XAUTHORITY, else ~/.Xauthority) for the
// server's address and display number, as Xlib picks it.
#pragma once

#include <sys/socket.h>

#include <string>

struct ServerAuthority {
  std::string name;  // the protocol, "MIT-MAGIC-COOKIE-1"; empty: none
  std::string data;  // its secret
};

// The entry for a server reached at `peer`. Only the cookie protocol is
// looked for: the other one Xlib knows needs the clock and an encryption
// this stand-in has no use for.
ServerAuthority AuthorityFor(const sockaddr* peer, int displayNumber);
