// The program's start: one clock per session, its window, the message loop.
#pragma once

// Runs the clock on the installed host with the application object made;
// returns the program's exit code, 0.
int MorvaneMain();
