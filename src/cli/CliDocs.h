#pragma once

#include <QString>

// Documents made from the command table and the settings table at build
// time, so that they cannot tell of a command, option or setting the
// program does not have.

// The manual page lumafold(1), in man(7) markup.
QString ManPage();

// Shell completion: command names, options and their values, setting names
// after set, get and settings, value names after NAME=, project files and
// folders where a command takes them, colour template names.
QString BashCompletion();
QString ZshCompletion();
QString FishCompletion();
