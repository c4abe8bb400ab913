#pragma once
// GameAnalytics: the game's calls to the GameAnalytics service — progression,
// ad and error events — written to its sink as named events with their fields
// as parameters, in the order the service defines them.

#include <string>

namespace roadcrew {

enum class GAProgressionStatus { Start, Complete, Fail };
enum class GAAdAction { Clicked, Show, FailedShow, RewardReceived };
enum class GAAdType { Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class GAErrorSeverity { Debug, Info, Warning, Error, Critical };

class GameAnalytics {
 public:
  static void Initialize();
  static bool IsInitialized();
  static void NewProgressionEvent(GAProgressionStatus status, const std::string& progression);
  static void NewAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                         const std::string& placement);
  static void NewErrorEvent(GAErrorSeverity severity, const std::string& message);

  static const char* Name(GAProgressionStatus status);
  static const char* Name(GAAdAction action);
  static const char* Name(GAAdType type);
  static const char* Name(GAErrorSeverity severity);
};

}  // namespace roadcrew
