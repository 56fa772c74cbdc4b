#pragma once
// The store-page utility: opens the game's review page in the store. A page is installed per
// process: the desktop's hands the configured store address to the system's URL handler
// (engine::Application::OpenURL, which takes only http and https); the recording one, the
// default, only notes what it was asked to open, so headless runs and tests never start a
// browser.

#include <memory>
#include <string>
#include <vector>

namespace store {

class StorePage {
public:
    virtual ~StorePage() = default;
    /// Opens the review page of the game in the store; false (logged) when it could not be opened.
    virtual bool OpenReviewPage() = 0;

    /// The store address of an application identifier ("https://play.google.com/store/apps/details?id=<id>").
    static std::string AddressFor(const std::string& identifier);

    /// Makes `page` the one in force; null restores a fresh recording page.
    static void Install(std::unique_ptr<StorePage> page);
    /// The page in force.
    static StorePage& Current();
    /// Opens the review page through the page in force.
    static bool Open();
};

/// The desktop's page: the configured address opened with the system's URL handler.
class SystemStorePage final : public StorePage {
public:
    /// A page at `address`; empty: the address of the application's identifier.
    explicit SystemStorePage(std::string address = {});
    bool OpenReviewPage() override;
    /// The address it opens.
    const std::string& Address() const { return _address; }

private:
    std::string _address;
};

/// Records each opening instead of opening anything.
class RecordingStorePage final : public StorePage {
public:
    bool OpenReviewPage() override {
        ++openings;
        return true;
    }
    /// How many times the review page was asked for.
    int openings = 0;
};

}  // namespace store
