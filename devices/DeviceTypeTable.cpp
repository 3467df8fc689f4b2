// The instruments Kalvex knows, by USB identity, and the device interface
// classes under which each product is searched.

#include "DeviceTypes.h"

namespace {

constexpr int ombrix = 0x0971;

const Guid tavioClass{0x00873FDF, 0x61A8, 0x11D1, {0xAA, 0x5E, 0x00, 0xC0, 0x4F, 0xB1, 0x72, 0x8B}};
const Guid tavioSecondClass{0x989D6515, 0xE122, 0x4442, {0xA3, 0x57, 0x75, 0x14, 0x57, 0xF1, 0x02, 0xA5}};
const Guid gantroClass{0xBAA97E70, 0xAFF9, 0x483F, {0xB4, 0x25, 0x67, 0x90, 0xB6, 0x2C, 0x7F, 0x5A}};
const Guid dialtoClass{0xDAA6D921, 0xDB2E, 0x4219, {0x8A, 0x4C, 0xA6, 0x2D, 0x2F, 0x40, 0xE6, 0x07}};
const Guid rolvoClass{0x79CC2267, 0x9663, 0x4170, {0x9E, 0x24, 0x38, 0x6E, 0xCD, 0x2F, 0xBE, 0xCB}};

const DeviceTypeRegistrar tavio(DeviceTypes::Tavio, ombrix, 0x2000);
const DeviceTypeRegistrar vistro(DeviceTypes::Vistro, ombrix, 0x2001);
const DeviceTypeRegistrar gantro(DeviceTypes::Gantro, ombrix, 0x2004);
const DeviceTypeRegistrar dialto(DeviceTypes::Dialto, ombrix, 0x2007);
const DeviceTypeRegistrar rolvo(DeviceTypes::Rolvo, ombrix, 0x2006);
const DeviceTypeRegistrar lumeno(DeviceTypes::Lumeno, ombrix, 0x2003);

const InterfaceGuidRegistrar tavioFirst(ombrix, 0x2000, tavioClass);
const InterfaceGuidRegistrar tavioSecond(ombrix, 0x2000, tavioSecondClass);
const InterfaceGuidRegistrar vistroFirst(ombrix, 0x2001, tavioClass);
const InterfaceGuidRegistrar vistroSecond(ombrix, 0x2001, tavioSecondClass);
const InterfaceGuidRegistrar gantroOnly(ombrix, 0x2004, gantroClass);
const InterfaceGuidRegistrar dialtoOnly(ombrix, 0x2007, dialtoClass);
const InterfaceGuidRegistrar rolvoOnly(ombrix, 0x2006, rolvoClass);
// The colorimeter has no class of its own: it is found as a plain USB device.

} // namespace
