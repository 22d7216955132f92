#pragma once
// Whether the internet can be reached, the stand-in for the phone's reachability test. The answer
// comes from the machine's network interfaces: one that is up and running, is not the loopback
// and has an address means a connection; a cellular modem's interface alone (wwan, ppp, rmnet)
// counts as a cellular connection, anything else as Wi-Fi. Tests inject their own answer.
#include <memory>
#include <string>
#include <vector>

namespace host {

// The phone's status codes: 0 no connection, 1 Wi-Fi, 2 cellular.
enum class NetworkStatus { notReachable = 0, reachableViaWiFi = 1, reachableViaWWAN = 2 };

struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    // An IPv4 address, or an IPv6 address that is not link-local.
    bool hasRoutableAddress = false;
};

// Whether a host is this machine or on its local network, reachable without the internet: a
// loopback, private or link-local address (IPv4 127/8, 10/8, 172.16/12, 192.168/16, 169.254/16;
// IPv6 ::1, fc00::/7, fe80::/10, and those IPv4 ones mapped), "localhost" and names under it, or a
// name that the system resolves (its hosts file, its resolver) to such an address. The status of
// the interfaces says nothing about such a host. May block while a name is resolved: background
// threads only.
bool isLocalNetworkHost(const std::string& host);

// The status that a list of interfaces gives.
NetworkStatus networkStatusOfInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces);

// The machine's interfaces now (getifaddrs); empty when they cannot be listed (logged).
std::vector<NetworkInterfaceInfo> listNetworkInterfaces();

class Reachability {
public:
    virtual ~Reachability() = default;
    // Any thread.
    virtual NetworkStatus currentReachabilityStatus() = 0;

    // The process's reachability test (the network interfaces), unless replaced.
    static std::shared_ptr<Reachability> standard();
    // Replaces it; null returns to the network interfaces.
    static void setStandard(std::shared_ptr<Reachability> reachability);
};

// Answers from the network interfaces.
class InterfaceReachability : public Reachability {
public:
    NetworkStatus currentReachabilityStatus() override;
};

// Always gives the status it was made with.
class FixedReachability : public Reachability {
public:
    explicit FixedReachability(NetworkStatus status) : m_status(status) {}
    NetworkStatus currentReachabilityStatus() override { return m_status; }

private:
    NetworkStatus m_status;
};

} // namespace host
