#pragma once
// The application's services to the game: quit, open a URL with the system, internet
// reachability, identifier and product name. The opener and the probe are interfaces so that a
// platform (or a test) can serve them differently.

#include "engine/app/Reachability.h"
#include "engine/app/UrlOpener.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Application {
public:
    inline static const char* const kDefaultIdentifier = "com.facadia.game";
    inline static const char* const kDefaultProductName = "Facadia";

    /// Asks the current world to quit (its quit callbacks run, the store is saved).
    static void Quit();
    /// Whether the platform lets the player quit from the game (a browser tab is closed by the
    /// browser: there the game offers no Quit).
    static bool CanQuit();
    /// Says whether the game may offer Quit (the platform's start).
    static void SetCanQuit(bool canQuit);
    /// Opens an http or https URL with the system; anything else is refused (logged). True when
    /// the URL was handed over.
    static bool OpenURL(std::string_view url);
    /// The current internet reachability.
    static NetworkReachability InternetReachability();

    /// The application's identifier ("com.facadia.game" unless set).
    static const std::string& Identifier();
    /// The product name shown to the player ("Facadia" unless set).
    static const std::string& ProductName();
    /// Sets the identifier and product name (from the build's settings).
    static void SetIdentity(std::string identifier, std::string productName);

    /// Replaces the URL opener; null restores the system's.
    static void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
    /// Replaces the reachability probe; null restores the desktop's.
    static void SetReachabilityProbe(std::unique_ptr<ReachabilityProbe> probe);
};

}  // namespace engine
