/*
 * Keeps one process-wide page in a function-local static and sends Open to whichever page is
 * installed. The slot starts with a recording page and Install replaces null with a fresh one, so
 * Current can dereference it without a check.
 */
#include "sdk/store/StorePage.h"

#include "engine/app/Application.h"
#include "engine/log/Log.h"

namespace store {

namespace {

std::unique_ptr<StorePage>& Slot() {
    static std::unique_ptr<StorePage> page = std::make_unique<RecordingStorePage>();
    return page;
}

}  // namespace

std::string StorePage::AddressFor(const std::string& identifier) {
    return "https://play.google.com/store/apps/details?id=" + identifier;
}

// The previous page is destroyed here, so a reference taken from Current earlier is no longer
// valid.
void StorePage::Install(std::unique_ptr<StorePage> page) {
    Slot() = page ? std::move(page) : std::make_unique<RecordingStorePage>();
}

StorePage& StorePage::Current() { return *Slot(); }

bool StorePage::Open() { return Current().OpenReviewPage(); }

SystemStorePage::SystemStorePage(std::string address)
    : _address(address.empty() ? AddressFor(engine::Application::Identifier()) : std::move(address)) {}

bool SystemStorePage::OpenReviewPage() {
    // Application::OpenURL refuses anything but http(s), so a configured address cannot start
    // another program.
    if (engine::Application::OpenURL(_address)) return true;
    engine::Log::Error("StorePage: the review page '{}' could not be opened", _address);
    return false;
}

}  // namespace store
