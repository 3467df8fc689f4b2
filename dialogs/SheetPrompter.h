#pragma once

#include "UserPrompter.h"

// Asks the person through OmMessageBoxSheet: the box opens on the GUI thread
// while the calling worker waits for the answer. Installed at load time.
class SheetPrompter : public Kalvex::UserPrompter
{
public:
    int ShowOk(QObject* fallbackParent, const QString& title, const QString& text) override;
    int ShowQuestion(QObject* fallbackParent, const QString& title, const QString& text,
                     const QString& yesText, const QString& noText) override;
    int ShowYesNo(QObject* fallbackParent, const QString& title, const QString& text) override;
};
