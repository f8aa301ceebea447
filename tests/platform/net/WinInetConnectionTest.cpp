#include "platform/net/WinInetConnection.h"

#include <gtest/gtest.h>

namespace kyt::platform {
namespace {

// A computer whose system does not say it is offline (no network manager here, or a state it cannot tell)
// counts as connected: the send itself then reports what fails, instead of a refusal that nothing could lift.
TEST(WinInetConnectionTest, ANetworkStateThatIsNotKnownOfflineCountsAsConnected) {
    WinInetConnection connection;
    EXPECT_TRUE(connection.IsConnected());
    EXPECT_FALSE(connection.UseModem());
    EXPECT_FALSE(connection.Dial(0, QString(), 1, false));
}

}  // namespace
}  // namespace kyt::platform
