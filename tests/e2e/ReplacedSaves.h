// Downloads and a copy over files the game holds as a line file or as its
// INI file, as a game that fetches its levels and settings plays them on
// either platform: each read after a replace gives what the replace wrote,
// and no change made before it is written over it later. Four servers, one
// per download, on the ports from the one given up; the game writes what
// each command answered to the error log, and the program tests of both
// platforms expect the same log and files.
#pragma once

#include <string>
#include <utility>
#include <vector>

// The game's part, in the folder it works in; it ends the program.
void PlayReplacedSaves(double firstPort);

// What each server sends, in the order the game downloads.
inline const std::vector<std::string> kReplacedSavesResponses = {
    "HTTP/1.0 200 OK\r\n\r\nFIRST\r\n",
    "HTTP/1.0 200 OK\r\n\r\nSECOND\r\n",
    "HTTP/1.0 200 OK\r\n\r\ndownloaded\r\n",
    "HTTP/1.0 200 OK\r\n\r\n[net]\r\nvalue=server\r\n",
};

// What the game finds in its folder.
inline const std::vector<std::pair<std::string, std::string>> kReplacedSavesFiles = {
    {"third.txt", "THIRD\r\n"},
    {"kept.txt", "old\r\n"},
    {"game.ini", "[net]\r\nvalue=old\r\n"},
};

// The log the game leaves, in order.
inline const std::vector<std::string> kReplacedSavesLog = {
    "download 1: 1", "lvl.txt: FIRST",   "download 2: 1",  "lvl.txt: SECOND",  "copy: 0",
    "lvl.txt: THIRD", "download 3: 1",   "download 4: 1",  "value: server",    "value again: server",
    "error: 0",
};

// Every file the game leaves: the put before the third download and the INI
// change before the fourth are not written over what was downloaded.
inline const std::vector<std::pair<std::string, std::string>> kReplacedSavesResults = {
    {"third.txt", "THIRD\r\n"},
    {"lvl.txt", "THIRD\r\n"},
    {"kept.txt", "downloaded\r\n"},
    {"game.ini", "[net]\r\nvalue=server\r\nother=2\r\n"},
};
