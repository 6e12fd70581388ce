#include "net/net_transport.h"

#include "os/os_clock.h"
#include "os/os_net.h"

namespace {

// The session's times are real ones even on the virtual clock: peers on one
// machine run at their own speeds, and a silence is a silence in real time.
const NetTransport kSessionTransport = {OsNetSendTo, OsNetPendingCount, OsNetReceive, OsGetRealTickCount,
                                        OsSleepReal};
const NetTransport* sTransport = &kSessionTransport;

}  // namespace

void SetNetTransport(const NetTransport* transport) {
  sTransport = transport != nullptr ? transport : &kSessionTransport;
}

const NetTransport& GetNetTransport() { return *sTransport; }

uint32_t NetNow() { return sTransport->clock != nullptr ? sTransport->clock() : OsGetTickCount(); }
