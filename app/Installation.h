#pragma once

#include <QString>

// Where the program's files are: in a build tree everything sits beside the
// program; installed, the data lives in share/kalvex and the internal
// libraries in lib/kalvex.
namespace Kalvex::Installation {

// The folder holding Images/, Translations/ and Help/: the program's own
// folder when it has Images/ (a build tree), else the installed data folder.
QString DataDirectory();

// The folder of the program's internal libraries (the one this code is in).
QString LibraryDirectory();

} // namespace Kalvex::Installation
