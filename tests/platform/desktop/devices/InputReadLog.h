// Every key and mouse read the running game makes, written one line each to
// a file, so that a test driving the real keyboard and mouse can hold an
// input until the game's reads have seen it instead of for a fixed time.
//
//   keys <frame> <SDL key>...         the keys held at a key read
//   mouse <frame> <buttons> <dx> <dy>  SDL's button bits and motion at a mouse read
//   frame                             written by the game after a present call
//
// <frame> is the start time of the frame the read belongs to (the present
// call's stamp, in milliseconds): a read with a later stamp comes after
// every read of the frames before it.
#pragma once

// Replaces the input device by one over the same SDL calls that logs each
// read to `path`; nothing has read the device yet, so nothing is lost.
void LogInputReads(const char* path);

// Marks the start of a frame: the next mouse read is the one that takes the
// frame's motion. Stamps cannot tell this, since a late frame may start in
// the same millisecond as the one before it.
void LogFrameStart();
