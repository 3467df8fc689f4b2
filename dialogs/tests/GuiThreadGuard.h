#pragma once

#include <QStringList>

// Catches widgets built off the GUI thread and Qt's own reports of cross-
// thread misuse (its "... thread" warnings), so that a test fails on them.
//
// Widget construction is watched through the object-creation hook that
// QtCore offers to debugging tools: every QObject constructor calls it, and
// a widget is already marked as one at that point. Qt's own checks are
// release-build warnings, caught with a message handler. Both stay in place
// from Install() until Uninstall(); Take() hands over what was seen.
namespace GuiThreadGuard {

// False (and nothing installed) when QtCore's hook table is not the one
// this guard knows.
bool Install();
void Uninstall();
QStringList Take();

} // namespace GuiThreadGuard
