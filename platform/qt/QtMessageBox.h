// The message boxes of the Qt host: a modal QMessageBox with the icon its
// flags name and an OK button, made as wide as its caption needs in the
// title bar that the window manager draws around it.
#pragma once

#include <string>

class QIcon;

// Shows the box until it is closed; windowIcon is the icon of its window.
// A box kept on top stands above the windows kept on top before it, as a
// box of a clock shown on top must.
void RunMessageBox(const std::string& text, const std::string& caption, unsigned flags,
                   const QIcon& windowIcon, bool onTop);
