/*
 * Keeps the installed prompter in an atomic pointer, so any thread can replace or read it.
 */
#include "UserPrompter.h"

#include <atomic>

namespace Kalvex {

namespace {
std::atomic<UserPrompter*> installedPrompter{nullptr};
}

UserPrompter* CurrentUserPrompter()
{
    return installedPrompter.load();
}

void InstallUserPrompter(UserPrompter* prompter)
{
    installedPrompter.store(prompter);
}

} // namespace Kalvex
