/*
 * Keeps a snapshot of the network state: the constructor takes it through Refresh, and IsConnected
 * repeats it until Refresh is called again.
 */
#include "platform/net/WinInetConnection.h"

#include <QNetworkInformation>

namespace kyt::platform {

WinInetConnection::WinInetConnection() {
    Refresh();
}

void WinInetConnection::Refresh() {
    if (!QNetworkInformation::instance()) QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation* information = QNetworkInformation::instance();
    // Only a reported Disconnected counts as offline; an unknown or merely local reachability
    // still counts as connected.
    m_connected = !information || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

bool WinInetConnection::IsConnected() const {
    return m_connected;
}

bool WinInetConnection::UseModem() const {
    return false;
}

bool WinInetConnection::Dial(quintptr, const QString&, int32_t, bool) {
    return false;
}

}  // namespace kyt::platform
