#pragma once
// The analytics calls the puzzle makes, reduced to a log line and a record of what was sent until
// the full facade over the analytics service replaces it.

#include <string>
#include <vector>

class VextAnalytics {
public:
    /// Every event sent in this run, oldest first ("Levels.Start 0 7", "Ad.Interstitial.Show win").
    static std::vector<std::string>& Sent() { return _sent; }

    class Levels {
    public:
        /// Progression start of `level` in `season`.
        static void Start(int season, int level);
        /// Progression completion of `level` in `season` with `score`.
        static void Complete(int season, int level, int score);
    };
    class Ad {
    public:
        class Interstitial {
        public:
            /// An interstitial was shown (or tried) at `placement`.
            static void Show(const std::string& placement);
        };
    };

private:
    static void Send(std::string event);
    static inline std::vector<std::string> _sent;
};
