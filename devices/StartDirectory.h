#pragma once

#include <QString>

// The current folder as it was when this library was loaded, which for the
// program is when it started: start-up then moves to the program's own
// folder, so names given relative to where the person started it (such as
// a bench file) are resolved against this one.
QString StartDirectory();
