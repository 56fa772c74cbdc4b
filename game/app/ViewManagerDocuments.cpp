// The documents the screens are made of, and where each widget the screen manager holds sits in
// its document. Adding a widget is one row here; binding and copying read the same rows.

#include "game/app/SceneBuilder.h"
#include "game/app/ViewManager.h"

#include "engine/log/Log.h"

namespace Manager {

// The table is built on the first call and shared by all later ones, so the returned reference
// stays valid for the rest of the run.
const std::vector<ViewManager::Document>& ViewManager::Documents() {
    using V = ViewManager;
    // Each row pairs a path inside the document with the member that receives the widget. Slashes
    // descend the tree: "Reward/ClaimAd/Caption" is the Caption inside ClaimAd inside Reward, so
    // renaming or moving a widget in a document means changing its row. The members wof,
    // spongeMenu and challenginLevelsMenu have no row; OnCloned remaps them by hand.
    static const std::vector<Document> documents{
        {SceneBuilder::kMainViewDocument,
         {{"", &V::mainViewObject},
          {"Play", &V::playBtn},
          {"ComingSoon", &V::comingSoon},
          {"Shop/Exclamation", &V::exclamationMarkOverToolsButton}}},
        {SceneBuilder::kHudDocument,
         {{"LevelText", &V::levelText},
          {"GemCounter/Count", &V::gemCount},
          {"GemCounter/Icon", &V::gemCounterIcon},
          {"BuildingType", &V::buildingTypeImage},
          {"BuildingType/Text", &V::buildingTypeText},
          {"Tutorial", &V::tutorial},
          {"SkipSide", &V::skipSideButton}}},
        {SceneBuilder::kWinPanelDocument,
         {{"", &V::winObject},
          {"Reward", &V::rewardObject},
          {"Reward/Amount", &V::levelReward},
          {"Reward/LoadingClaim", &V::winLoadingClaimButton},
          {"Reward/Claim", &V::winClaimButton},
          {"Reward/ClaimAd", &V::winAdButton},
          {"Reward/ClaimAd/Caption", &V::multiplierText},
          {"Reward/NoThanks", &V::noThanksButton},
          {"Par", &V::parText}}},
        {SceneBuilder::kExtraMovementsDocument, {{"", &V::extraMovementsPanel}, {"Fill", &V::extraMovementsFillImage}}},
        {SceneBuilder::kYouLoseDocument, {{"", &V::youLosePanel}}},
        {SceneBuilder::kSettingsDocument, {{"", &V::setting}}},
        {SceneBuilder::kEscapeWarningDocument, {{"", &V::EscapeWarning}}},
        {SceneBuilder::kBurstsDocument, {{"Gem", &V::gemParticle}, {"Praise", &V::praiseParticle}}},
        {SceneBuilder::kRewardedVideoLoadingDocument,
         {{"", &V::rewardedVideoLoadingPanel},
          {"Window/NoAd", &V::thereIsNoAdText},
          {"Window/Cancel", &V::rewardedVideoRequestCancellationButton}}},
        {SceneBuilder::kSplashDocument, {{"", &V::splashObject}}},
        {SceneBuilder::kTransitionDocument, {{"", &V::transition}}},
    };
    return documents;
}

// Handles one document per call, so it has to be called once for each document whose widgets are
// needed.
void ViewManager::Bind(const engine::WidgetFinder& find) {
    // The first table with the same path does the binding and returns, which skips the error
    // below.
    for (const Document& document : Documents())
        if (document.path == find.Document()) return document.widgets.Bind(*this, find);
    // Reached only when no path matched; the fields then keep the values they had.
    engine::Log::Error("ViewManager: no widget table for the document '{}'", find.Document());
}

}  // namespace Manager
