#include "host/net/Reachability.h"

#include <gtest/gtest.h>

using host::NetworkInterfaceInfo;
using host::NetworkStatus;

namespace {

NetworkInterfaceInfo interface(const char* name, bool up, bool running, bool loopback, bool routable)
{
    NetworkInterfaceInfo info;
    info.name = name;
    info.up = up;
    info.running = running;
    info.loopback = loopback;
    info.hasRoutableAddress = routable;
    return info;
}

TEST(ReachabilityTest, StatusFromTheInterfaces)
{
    struct Case {
        const char* name;
        std::vector<NetworkInterfaceInfo> interfaces;
        NetworkStatus status;
    } cases[] = {
        {"nothing", {}, NetworkStatus::notReachable},
        {"loopback only", {interface("lo", true, true, true, true)}, NetworkStatus::notReachable},
        {"cable unplugged", {interface("eth0", true, false, false, true)}, NetworkStatus::notReachable},
        {"down", {interface("eth0", false, false, false, true)}, NetworkStatus::notReachable},
        {"link-local only", {interface("eth0", true, true, false, false)}, NetworkStatus::notReachable},
        {"wired", {interface("lo", true, true, true, true), interface("eth0", true, true, false, true)},
         NetworkStatus::reachableViaWiFi},
        {"wireless", {interface("wlan0", true, true, false, true)}, NetworkStatus::reachableViaWiFi},
        {"modem only", {interface("wwan0", true, true, false, true)}, NetworkStatus::reachableViaWWAN},
        {"modem and wireless",
         {interface("wwan0", true, true, false, true), interface("wlp2s0", true, true, false, true)},
         NetworkStatus::reachableViaWiFi},
        {"point to point", {interface("ppp0", true, true, false, true)}, NetworkStatus::reachableViaWWAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(host::networkStatusOfInterfaces(c.interfaces), c.status);
    }
}

// Servers reachable without the internet: this machine and its local network, by address or by
// the names that stand for this machine. No name here needs a resolver.
TEST(ReachabilityTest, LoopbackPrivateAndLinkLocalHostsAreLocal)
{
    struct Case {
        const char* host;
        bool local;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.201.3.4", true},
        {"10.0.0.7", true},
        {"172.16.0.1", true},
        {"172.31.255.254", true},
        {"172.32.0.1", false},
        {"172.15.255.255", false},
        {"192.168.1.20", true},
        {"192.169.1.20", false},
        {"169.254.10.1", true},
        {"100.64.0.1", false},
        {"8.8.8.8", false},
        {"::1", true},
        {"fe80::1", true},
        {"fd12:3456::9", true},
        {"fc00::1", true},
        {"2001:db8::1", false},
        {"::ffff:192.168.0.4", true},
        {"::ffff:8.8.4.4", false},
        {"localhost", true},
        {"LocalHost", true},
        {"game.localhost", true},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(host::isLocalNetworkHost(c.host), c.local);
    }
}

TEST(ReachabilityTest, TheMachinesInterfacesAreListedAndTheLoopbackIsFlagged)
{
    std::vector<NetworkInterfaceInfo> interfaces = host::listNetworkInterfaces();
    for (const NetworkInterfaceInfo& info : interfaces) {
        if (info.name == "lo") {
            EXPECT_TRUE(info.loopback);
        }
    }
    // The real test answers like the list it is made from.
    host::InterfaceReachability reachability;
    EXPECT_EQ(reachability.currentReachabilityStatus(), host::networkStatusOfInterfaces(interfaces));
}

TEST(ReachabilityTest, TheProcessWideTestCanBeReplaced)
{
    host::Reachability::setStandard(std::make_shared<host::FixedReachability>(NetworkStatus::reachableViaWWAN));
    EXPECT_EQ(host::Reachability::standard()->currentReachabilityStatus(), NetworkStatus::reachableViaWWAN);
    host::Reachability::setStandard(nullptr);
    EXPECT_NE(dynamic_cast<host::InterfaceReachability*>(host::Reachability::standard().get()), nullptr);
}

} // namespace
