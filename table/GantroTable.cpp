/*
 * Halts the table carriage by sending a stop block through the private table call; handle 0 is
 * ignored.
 */
#include "GantroTable.h"

#include "UloLibrary.h"

namespace Gantro {

void StopMovement(ULO_Handle handle)
{
    if (handle == 0)
        return;
    ULOT_StopBlock block{sizeof(ULOT_StopBlock)};
    Ombrix::DeviceDriver::Ulo::UloLibrary::Instance().TablePrivate(handle, ULOT_PRIVATE_STOP_MOVEMENT, &block);
}

} // namespace Gantro
