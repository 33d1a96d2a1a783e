// The test's side of ReplacedSaves.h on either platform: the files the game
// finds in its folder, and one server per download listening on loopback
// from the first port up.
#pragma once

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/ReplacedSaves.h"
#include "tests/netgame/TinyHttpServer.h"

class ReplacedSavesPeers {
 public:
  ReplacedSavesPeers(const std::string& folder, int firstPort) {
    for (const auto& [name, bytes] : kReplacedSavesFiles)
      std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    for (size_t i = 0; i < kReplacedSavesResponses.size(); ++i)
      servers_.push_back(
          std::make_unique<TinyServer>(static_cast<NLushort>(firstPort + i), std::vector{kReplacedSavesResponses[i]}));
  }
  bool Listening() const {
    for (const auto& server : servers_)
      if (!server->Listening()) return false;
    return true;
  }
  // Waits for each server to be done with its download.
  void Finish() {
    for (auto& server : servers_) server->Finish();
  }

 private:
  std::vector<std::unique_ptr<TinyServer>> servers_;
};
