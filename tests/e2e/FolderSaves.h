// A save-slot screen over a folder, as a game plays it on either platform:
// it changes a line file and an INI file in its own folder, moves into
// `data` and back, and every write-back that follows (another file named,
// a flush, the program's end) must reach the files it named, in the folder
// it named them in. Then copies that fail, and a line file whose
// write-back passes the process's file-size limit. The game writes what
// each command answered to the error log; the program tests of both
// platforms arrange the same folder and expect the same log and files.
#pragma once

#include <string>
#include <vector>

// The game's part, once start-up is over, in the folder the game works in;
// it ends the program.
void PlayFolderSaves();

// What the game finds in its folder.
inline const std::vector<std::pair<std::string, std::string>> kFolderSavesFiles = {
    {"probe.txt", "old\r\n"},   {"probe.ini", "[s]\r\nk=old\r\n"}, {"other.txt", "other\r\n"},
    {"t.txt", "t"},             {"data/b.txt", "data b\r\n"},      {"data/slot1.sav", "slot"},
};

// Above everything the game writes but the big line file (256 lines of 1000
// bytes).
inline constexpr long kFolderSavesFileSizeLimit = 64 * 1024;

// The log the game leaves, in order (the handheld's start-up lines before
// it, its end line after it).
inline const std::vector<std::string> kFolderSavesLog = {
    "into data: 1",
    "b.txt: data b",
    "slots: 1",
    "into missing: 0",
    "back: 1",
    "# load failed: gone.txt",
    "copy from gone.txt: -1",
    "# write failed: T.TXT",
    "copy onto itself: -1",
    "# write failed: big.txt",
    "other.txt: other",
    "into data again: 1",
};

// Every file the game leaves in its folder and in `data`, whole: none of
// its saves went into `data`.
inline const std::vector<std::pair<std::string, std::string>> kFolderSavesResults = {
    {"probe.txt", "changed\r\n"}, {"probe.ini", "[s]\r\nk=new\r\n"}, {"other.txt", "other\r\n"},
    {"t.txt", "t"},               {"new.txt", "new\r\n"},            {"saved.ini", "[g]\r\nslot=1\r\n"},
    {"data/b.txt", "data b\r\n"}, {"data/slot1.sav", "slot"},
};
