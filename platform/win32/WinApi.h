// The system's headers, for the files of the Win32 host. The class library's
// headers come first: they define the message numbers, styles and value
// types as constants, which the system's headers then define again as
// macros of the same values. Two of the program's own system calls,
// GetDesktopWindow and GetLastError, have the same names and parameters as
// the system's; this host calls the system's, so the program's are declared
// under other names here and never used.
#pragma once

#define GetDesktopWindow ProgramGetDesktopWindow
#define GetLastError ProgramGetLastError
#include "platform/library/Forms.h"
#include "platform/library/Menus.h"
#include "platform/seam/Host.h"
#include "platform/seam/KeyStore.h"
#include "platform/seam/SystemApi.h"
#undef GetDesktopWindow
#undef GetLastError

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

// The host's own methods carry these names; the system's wide functions are
// called by their full names.
#undef CreateMutex
#undef CreateWindow
#undef DefWindowProc
#undef FindResource
#undef FindWindow
#undef MessageBox
#undef SendMessage
#undef Shell_NotifyIcon
