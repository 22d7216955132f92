/*
 * Answers two questions from the system: whether a host is this machine or on its local network,
 * and which kind of connection the interfaces give. A host is judged first as a literal address,
 * then as a localhost name, and only then through getaddrinfo. listNetworkInterfaces merges the
 * per-address entries from getifaddrs into one record per interface, and networkStatusOfInterfaces
 * reduces those records to a status. The process-wide Reachability is a function-local shared
 * pointer guarded by a function-local mutex. standard() creates it as an InterfaceReachability
 * when it is empty, either on first use or after setStandard(nullptr).
 */
#include "host/net/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>

#include "host/system/Log.h"

namespace host {

namespace {

bool isCellularName(const std::string& name)
{
    // Matches only at the start, because rfind from position 0 cannot find a later occurrence. So
    // "wwan0" and "ppp1" count as cellular, but "eth-wwan" does not.
    for (const char* prefix : {"wwan", "wwp", "ppp", "rmnet"}) {
        if (name.rfind(prefix, 0) == 0)
            return true;
    }
    return false;
}

bool isRoutable(const sockaddr* address)
{
    if (!address)
        return false;
    if (address->sa_family == AF_INET)
        return true;
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

// An IPv4 address (in network byte order) in the loopback, private or link-local ranges.
bool isLocalIPv4(const in_addr& address)
{
    const uint32_t a = ntohl(address.s_addr);
    return (a >> 24) == 127 || (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1u) || (a >> 16) == ((192u << 8) | 168u) ||
           (a >> 16) == ((169u << 8) | 254u);
}

bool isLocalIPv6(const in6_addr& address)
{
    // An IPv4-mapped address carries the IPv4 address in its last 4 bytes, already in network byte
    // order. They are copied as they are and judged by the IPv4 rules.
    if (IN6_IS_ADDR_V4MAPPED(&address)) {
        in_addr v4;
        std::memcpy(&v4.s_addr, address.s6_addr + 12, 4);
        return isLocalIPv4(v4);
    }
    // fc00::/7 holds the unique local addresses.
    return IN6_IS_ADDR_LOOPBACK(&address) || IN6_IS_ADDR_LINKLOCAL(&address) || (address.s6_addr[0] & 0xfe) == 0xfc;
}

bool isLocalAddress(const sockaddr* address)
{
    if (address && address->sa_family == AF_INET)
        return isLocalIPv4(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
    if (address && address->sa_family == AF_INET6)
        return isLocalIPv6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return false;
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::mutex& standardMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<Reachability>& standardReachability()
{
    static std::shared_ptr<Reachability> reachability;
    return reachability;
}

} // namespace

bool isLocalNetworkHost(const std::string& host)
{
    if (host.empty())
        return false;
    in_addr v4;
    // Literal addresses are judged without any lookup; only names reach getaddrinfo below.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return isLocalIPv4(v4);
    in6_addr v6;
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return isLocalIPv6(v6);
    // "localhost" and the names under it are this machine, whatever a resolver says.
    const std::string name = lowerCase(host);
    const std::string suffix = ".localhost";
    // The name was lowercased first, so "LOCALHOST" and "api.localhost" match. The length test
    // keeps ".localhost" on its own from matching.
    if (name == "localhost" || (name.size() > suffix.size() &&
                                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0))
        return true;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // A name that cannot be resolved counts as not local. Otherwise the host is local when any of
    // its resolved addresses is, and the loop stops at the first such address.
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0)
        return false;
    bool local = false;
    for (addrinfo* entry = found; entry && !local; entry = entry->ai_next)
        local = isLocalAddress(entry->ai_addr);
    freeaddrinfo(found);
    return local;
}

NetworkStatus networkStatusOfInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces)
{
    bool cellular = false;
    for (const NetworkInterfaceInfo& info : interfaces) {
        // An interface counts only when it is up, running, not loopback and has a routable
        // address.
        if (!info.up || !info.running || info.loopback || !info.hasRoutableAddress)
            continue;
        // The first counting interface that is not cellular answers Wi-Fi at once, so eth0
        // together with wwan0 gives Wi-Fi. Only cellular interfaces give WWAN, and no counting
        // interface gives notReachable.
        if (!isCellularName(info.name))
            return NetworkStatus::reachableViaWiFi;
        cellular = true;
    }
    return cellular ? NetworkStatus::reachableViaWWAN : NetworkStatus::notReachable;
}

std::vector<NetworkInterfaceInfo> listNetworkInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        platformLog("[Reachability] cannot list the network interfaces: %s", std::strerror(errno));
        return {};
    }
    // getifaddrs gives one entry per address: merge them by interface name.
    std::map<std::string, NetworkInterfaceInfo> byName;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name)
            continue;
        // operator[] makes a default record the first time a name appears. The flags are ORed over
        // all entries of that name, so one routable address among several makes the whole
        // interface routable.
        NetworkInterfaceInfo& info = byName[entry->ifa_name];
        info.name = entry->ifa_name;
        info.up = info.up || (entry->ifa_flags & IFF_UP);
        info.running = info.running || (entry->ifa_flags & IFF_RUNNING);
        info.loopback = info.loopback || (entry->ifa_flags & IFF_LOOPBACK);
        info.hasRoutableAddress = info.hasRoutableAddress || isRoutable(entry->ifa_addr);
    }
    freeifaddrs(list);
    std::vector<NetworkInterfaceInfo> interfaces;
    // std::map keeps its keys sorted, so the list comes out in name order.
    for (auto& [name, info] : byName)
        interfaces.push_back(std::move(info));
    return interfaces;
}

NetworkStatus InterfaceReachability::currentReachabilityStatus()
{
    return networkStatusOfInterfaces(listNetworkInterfaces());
}

std::shared_ptr<Reachability> Reachability::standard()
{
    // The same mutex guards setStandard, so a replacement cannot interleave with the lazy
    // creation. Each caller holds its own shared_ptr, so a replaced object lives on until its
    // holders drop it.
    std::lock_guard<std::mutex> lock(standardMutex());
    if (!standardReachability())
        standardReachability() = std::make_shared<InterfaceReachability>();
    return standardReachability();
}

void Reachability::setStandard(std::shared_ptr<Reachability> reachability)
{
    std::lock_guard<std::mutex> lock(standardMutex());
    standardReachability() = std::move(reachability);
}

} // namespace host
