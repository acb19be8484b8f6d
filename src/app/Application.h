#pragma once

#include <QString>

// The desktop application: makes the application object, opens the main
// window (with projectFile when it is not empty) and runs until the window
// closes. Returns the exit status.
int RunWindow(int &argc, char **argv, const QString &projectFile);

// Sets the names the desktop and the per-user settings know the program by.
void SetApplicationNames();
