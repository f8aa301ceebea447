#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>

namespace kyt::platform {

// Whether the computer is connected to a network, as the system's network information reports it. These
// computers have no dial-up connection to bring up: UseModem is always false and Dial does nothing.
// Needs a QCoreApplication.
class WinInetConnection {
public:
    WinInetConnection();

    // Reads the connection state again. Without a network information backend the computer counts as connected:
    // the send that follows then tells the truth itself.
    void Refresh();
    bool IsConnected() const;
    bool UseModem() const;
    // False: there is no dial-up connection to dial.
    bool Dial(quintptr parentWindow, const QString& connectionName, int32_t options, bool showOfflineButton);

private:
    bool m_connected = true;
};

}  // namespace kyt::platform
