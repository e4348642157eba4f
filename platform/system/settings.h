// Settings: every identifier, address, store id and tunable of the services, in one record.
//
// Values come from `assets/settings.json` (the shipped defaults) and then, key by key, from the
// file given with `--settings FILE`: a key the override file leaves out keeps its value from the
// assets file, and a key neither file names keeps the default declared below. No identifier,
// key or address is written in code: every one of them is empty here and in the shipped file,
// and the services pass empty text on when a value is not configured.
//
// Both files are read strictly: text that is not JSON, an unknown key (a misspelling), a value of
// the wrong type or out of range stops start-up with a SettingsError naming the file and the key
// ("my.json: field 'web.totalTimeout': must be above 0, got -1").
//
// `Settings::current()` is what the services read: the built-in defaults until the runner loads
// the files at start-up. Main thread only; a service that hands work to another thread copies the
// values it needs first.
#pragma once

#include "platform/net/json_record.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace tw {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How often a network of the local ad network has an ad to give.
struct AdFill {
  enum class Mode { Always, Never, Probability };
  Mode mode = Mode::Always;
  double probability = 1.0;  // for Mode::Probability, 0..1

  static AdFill always() { return {}; }
  static AdFill never() { return {Mode::Never, 0.0}; }
  static AdFill withProbability(double p) { return {Mode::Probability, p}; }
  bool operator==(const AdFill&) const = default;
};

// Written "always", "never" or a number from 0 to 1 (the chance that one load fills).
template <>
struct FieldCodec<AdFill> {
  static void load(AdFill& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const AdFill& value, const SaveContext&);
};

struct WebSettings {
  static constexpr double kMostConnectSeconds = 300.0;
  static constexpr double kMostTotalSeconds = 3600.0;
  static constexpr int kMostReplyBytes = 256 * 1024 * 1024;

  // Seconds allowed to connect (name lookup, TCP and TLS handshakes); above 0, at most 300.
  float connectTimeout = 10.0f;
  // Seconds allowed for a whole request, connection included; above 0, at most 3600. Reaching it
  // is an error.
  float totalTimeout = 30.0f;
  // A reply body larger than this many bytes ends the request with an error; 1 to 256 MiB.
  int maxReplyBytes = 4 * 1024 * 1024;
  // A PEM file of the certificate authorities to trust instead of the system's (a private test
  // authority); empty: the system's. Verification of the peer and of its name stays on either way.
  std::string caFile;
  // The proxy for https requests ("http://HOST:PORT", or https://, socks5://, socks5h://); empty:
  // none. The proxy variables of the environment (http_proxy, https_proxy, all_proxy) are never
  // used, and plain http (loopback only) never goes through a proxy.
  std::string proxy;
  // Full address of the remote configuration file (an https address ending in tmrConfig.json).
  std::string remoteConfigUrl;
  // Full address of the prize registration endpoint (an https address ending in
  // /InsertUser.php).
  std::string registrationUrl;

  static void describe(JsonFields<WebSettings>& f);
};

// Store page identifiers (package names) for the rate and share links, and the host of the
// store's web pages ("https://HOST/store/apps/details?id=ID"). Ids are package names (letters,
// digits, '_' and '.'); the host is a bare host name with an optional port, no scheme or path.
struct StoreSettings {
  std::string gameId = "com.tarnwick.game";                 // this game
  std::string slingshotId = "com.tarnwick.slingshot";       // the Slingshot game
  std::string slingshotProId = "com.tarnwick.slingshot.pro";  // its paid edition
  std::string webStoreHost = "play.google.com";             // host of the web store pages

  static void describe(JsonFields<StoreSettings>& f);
};

// Application ids, ad units, the placement and the application key of the three ad networks,
// one per place in the game that asks for an ad.
struct AdIdSettings {
  std::string primaryAppId;             // primary network: application id
  std::string gibbetLevelInterstitial;  // the Gibbet level manager's interstitial
  std::string gibbetLevelRewarded;      // the Gibbet level manager's rewarded video
  std::string slingshotInterstitial;    // Slingshot levels: primary interstitial
  std::string slingshotInterstitial2;   // Slingshot levels: secondary interstitial
  std::string slingshotBanner;          // Slingshot levels: banner
  std::string slingshotRewarded;        // Slingshot levels: rewarded video
  std::string gibbetInterstitial;       // the Gibbet ad controller's interstitial
  std::string gibbetBanner;             // the Gibbet ad controller's banner
  std::string gibbetRewarded;           // the Gibbet ad controller's rewarded video
  std::string launchInterstitial;       // the launch interstitial of the splash screen
  std::string entryInterstitial;        // the interstitial shown when a screen opens
  std::string exitInterstitial;         // the interstitial before the exit panel
  std::string persistentBanner;         // the banner kept across scenes
  std::string testAppId;                // the counter-based interstitial: application id
  std::string testInterstitial;         //   and its ad unit
  std::string gkqAppId;                 // the second counter-based interstitial: application id
  std::string gkqInterstitial;          //   and its ad unit
  std::string secondNetworkPlacement;   // second network: interstitial placement
  std::string mediationAppKey;          // mediation: application key

  static void describe(JsonFields<AdIdSettings>& f);
};

// One network of the local ad network.
struct LocalAdNetworkSettings {
  static constexpr double kMostRewardAmount = 1'000'000.0;

  AdFill fill;  // whether a load gets an ad
  // Seconds of real time from a load request to its outcome; 0 to 3600.
  float loadDelay = 1.0f;
  // The reward a finished rewarded video grants (networks with rewarded videos); 0 to 1,000,000.
  double rewardAmount = 1.0;
  std::string rewardType = "reward";

  static void describe(JsonFields<LocalAdNetworkSettings>& f);
};

// The local ad network that stands in for the ad vendors' services.
struct LocalAdSettings {
  // The longest time any of the local ad network's delays may be set to.
  static constexpr double kMostSeconds = 3600.0;

  LocalAdNetworkSettings primary;
  LocalAdNetworkSettings second;
  LocalAdNetworkSettings mediation;
  // Seconds an interstitial shows before its close button appears; 0 to 3600.
  float interstitialCloseDelay = 2.0f;
  // Seconds a rewarded video counts down before it grants its reward; above 0, at most 3600.
  float rewardedLength = 5.0f;
  // Seed of the draws of probability fills (any integer): the same seed and the same requests
  // give the same fills, run after run.
  int seed = 1;

  static void describe(JsonFields<LocalAdSettings>& f);
};

struct Settings {
  WebSettings web;
  StoreSettings store;
  AdIdSettings adIds;
  LocalAdSettings localAds;

  static void describe(JsonFields<Settings>& f);

  // The settings in force (the built-in defaults until setCurrent).
  static const Settings& current();
  static void setCurrent(Settings settings);

  // The defaults, then `defaultsFile` when it exists (an asset folder may leave it out), then
  // `overrideFile` key by key when one is given (it must exist). Throws SettingsError.
  static Settings load(const std::filesystem::path& defaultsFile,
                       const std::filesystem::path& overrideFile = {});

  // Reads one settings text over `into`, key by key. Throws SettingsError naming `source`.
  static void apply(Settings& into, std::string_view text, std::string_view source);

  // Throws SettingsError for a value out of its range; `source` names where it came from.
  void validate(std::string_view source) const;
};

}  // namespace tw
