/*
 * Walks the system's interface list until one entry is up, running, not loopback and has an IPv4
 * or IPv6 address. Any such entry is reported as a local network; a list that cannot be read
 * counts as no connection.
 */
#include "engine/app/Reachability.h"

#include "engine/log/Log.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

namespace engine {

NetworkReachability InterfaceReachability::Probe() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        Log::Warning("Application: cannot list network interfaces: {}", std::strerror(errno));
        return NetworkReachability::NotReachable;
    }
    bool up = false;
    for (const ifaddrs* i = list; i != nullptr && !up; i = i->ifa_next) {
        // Entries may come without an address, and the family is read through that pointer.
        if (i->ifa_addr == nullptr) continue;
        const int family = i->ifa_addr->sa_family;
        const unsigned flags = i->ifa_flags;
        up = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
             !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace engine
