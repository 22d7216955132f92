#include "host/net/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

#include "host/system/Log.h"

namespace host {

namespace {

bool isCellularName(const std::string& name)
{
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

NetworkStatus networkStatusOfInterfaces(const std::vector<NetworkInterfaceInfo>& interfaces)
{
    bool cellular = false;
    for (const NetworkInterfaceInfo& info : interfaces) {
        if (!info.up || !info.running || info.loopback || !info.hasRoutableAddress)
            continue;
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
        NetworkInterfaceInfo& info = byName[entry->ifa_name];
        info.name = entry->ifa_name;
        info.up = info.up || (entry->ifa_flags & IFF_UP);
        info.running = info.running || (entry->ifa_flags & IFF_RUNNING);
        info.loopback = info.loopback || (entry->ifa_flags & IFF_LOOPBACK);
        info.hasRoutableAddress = info.hasRoutableAddress || isRoutable(entry->ifa_addr);
    }
    freeifaddrs(list);
    std::vector<NetworkInterfaceInfo> interfaces;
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
