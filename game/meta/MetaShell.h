#pragma once
// What the meta-game asks of the application controller above it (game/app/ApplicationManager):
// starting the prepared level, the screen state the shop and the challenging menu change, and
// the balance on display as gems are credited and spent.

#include "game/base/Connected.h"

#include <cstdint>

namespace Manager {

class MetaShell : public Connected<MetaShell> {
public:
    virtual ~MetaShell() = default;

    /// Starts the level the play controller has prepared.
    virtual void StartLevelRequest() = 0;
    /// Hides the challenging-levels menu.
    virtual void CloseChallengingLevelsMenu() = 0;
    /// The screen state is the shop while it is `shown`, the main screen once it closes.
    virtual void ShopShown(bool shown) = 0;
    /// The application has been to the background during this run.
    virtual bool Interrupted() const = 0;
    /// Gem balance on display.
    virtual std::int32_t Gem() const = 0;
    /// Sets the balance on display (the record holds it plus what is still counting in).
    virtual void SetGem(std::int32_t value) = 0;
    /// Puts `amount` into the record at once and leaves it to the count-in to show.
    virtual void CreditUnshown(std::int32_t amount) = 0;
    /// Brings up to `amount` of what is counting in onto the counter.
    virtual void ShowCredited(std::int32_t amount) = 0;
    /// The counter shows the record's balance.
    virtual void ShowAllCredited() = 0;
};

}  // namespace Manager
