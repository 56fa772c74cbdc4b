/*
 * Maps the event enums to the fixed lower-case words that EventLogAnalytics writes into its log
 * lines, so changing a word changes the log's format.
 */
#include "AnalyticsService.h"

namespace analytics {

const char* ToString(ResourceFlow flow) { return flow == ResourceFlow::Source ? "source" : "sink"; }

const char* ToString(ProgressionStatus status) { return status == ProgressionStatus::Start ? "start" : "complete"; }

const char* ToString(AdAction action) {
    switch (action) {
        case AdAction::Request: return "request";
        case AdAction::Show: return "show";
        case AdAction::FailedShow: return "failed_show";
        case AdAction::RewardReceived: return "reward_received";
    }
    // Reached only when the value matches none of the enumerators above.
    return "unknown";
}

const char* ToString(AdType type) { return type == AdType::RewardedVideo ? "rewarded_video" : "interstitial"; }

}  // namespace analytics
