#include "engine/app/Reachability.h"

// A page cannot list the device's network interfaces. The browser build's start installs the
// page's own probe (navigator.onLine); until then the network is taken to be there, and a request
// that finds none fails as any other would.
namespace engine {

NetworkReachability InterfaceReachability::Probe() { return NetworkReachability::ReachableViaLocalAreaNetwork; }

}  // namespace engine
