// What the commands take from the program's start-up and present call.
#pragma once

class HandheldApp;

// Made by the start-up; null before it.
extern HandheldApp* gHandheldApp;

// Ends the frame: shows the back buffer and starts the next one from the
// background.
void PresentFrame();
