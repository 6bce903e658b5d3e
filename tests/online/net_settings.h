// The host address and port named before a connection exists (the online
// module's SetHostIP/SetHostPort) are kept for the next connection the
// process makes, and the online role for the next online game: a case that
// set them would hand them to whichever case runs next.
#pragma once

#include "engine/NetworkCommand.h"
#include "libs/golfsim/net/LobbyService.h"
#include "online/Automation.h"

namespace online_test {

// Clears what the earlier cases of this process chose for the next connection.
inline void ForgetNextConnectionSettings() {
    NetworkCommand cmd;
    // A new connection takes the kept address and port; it is dropped at once.
    if (cmd.CreateConnection(NETSERVICE(net::kServiceDirectIP))) cmd.DestroyConnection();
    automation::ResetOnlineRole();
}

}  // namespace online_test
