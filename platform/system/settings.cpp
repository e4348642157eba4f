/*
 * Reads the settings from JSON, checks them and holds the set in use. load() starts from the
 * built-in values and lays the defaults file and then the override file over them, each through
 * apply(), which fills a copy, validates it and only then replaces the target. The describe()
 * functions tie each JSON key to its member, and validate() spells the same key paths in its
 * messages, so a renamed key has to change in both places. The result of load() takes effect only
 * when it is handed to setCurrent().
 */
#include "platform/system/settings.h"

#include "platform/system/log.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace tw {

// Accepts two words or a number. Any other string, a number outside 0 to 1 and any other JSON type
// all reach the one ctx.fail at the end, with `out` not yet written.
void FieldCodec<AdFill>::load(AdFill& out, const nlohmann::json& in, LoadContext& ctx) {
  if (in.is_string()) {
    const auto& s = in.get_ref<const std::string&>();
    if (s == "always") {
      out = AdFill::always();
      return;
    }
    if (s == "never") {
      out = AdFill::never();
      return;
    }
  } else if (in.is_number()) {
    const double p = in.get<double>();
    if (p >= 0.0 && p <= 1.0) {
      out = AdFill::withProbability(p);
      return;
    }
  }
  ctx.fail("expected \"always\", \"never\" or a probability from 0 to 1, got " +
           detail::describeJson(in));
}

// Writes the forms that load() accepts, so a saved value can be read back: a word for the two
// fixed modes, the bare number for a probability.
nlohmann::json FieldCodec<AdFill>::save(const AdFill& value, const SaveContext&) {
  switch (value.mode) {
    case AdFill::Mode::Always:
      return "always";
    case AdFill::Mode::Never:
      return "never";
    case AdFill::Mode::Probability:
      break;
  }
  return value.probability;
}

void WebSettings::describe(JsonFields<WebSettings>& f) {
  f.field("connectTimeout", &WebSettings::connectTimeout)
      .field("totalTimeout", &WebSettings::totalTimeout)
      .field("maxReplyBytes", &WebSettings::maxReplyBytes)
      .field("caFile", &WebSettings::caFile)
      .field("proxy", &WebSettings::proxy)
      .field("remoteConfigUrl", &WebSettings::remoteConfigUrl)
      .field("registrationUrl", &WebSettings::registrationUrl);
}

void StoreSettings::describe(JsonFields<StoreSettings>& f) {
  f.field("gameId", &StoreSettings::gameId)
      .field("slingshotId", &StoreSettings::slingshotId)
      .field("slingshotProId", &StoreSettings::slingshotProId)
      .field("webStoreHost", &StoreSettings::webStoreHost);
}

void AdIdSettings::describe(JsonFields<AdIdSettings>& f) {
  using S = AdIdSettings;
  f.field("primaryAppId", &S::primaryAppId)
      .field("gibbetLevelInterstitial", &S::gibbetLevelInterstitial)
      .field("gibbetLevelRewarded", &S::gibbetLevelRewarded)
      .field("slingshotInterstitial", &S::slingshotInterstitial)
      .field("slingshotInterstitial2", &S::slingshotInterstitial2)
      .field("slingshotBanner", &S::slingshotBanner)
      .field("slingshotRewarded", &S::slingshotRewarded)
      .field("gibbetInterstitial", &S::gibbetInterstitial)
      .field("gibbetBanner", &S::gibbetBanner)
      .field("gibbetRewarded", &S::gibbetRewarded)
      .field("launchInterstitial", &S::launchInterstitial)
      .field("entryInterstitial", &S::entryInterstitial)
      .field("exitInterstitial", &S::exitInterstitial)
      .field("persistentBanner", &S::persistentBanner)
      .field("testAppId", &S::testAppId)
      .field("testInterstitial", &S::testInterstitial)
      .field("gkqAppId", &S::gkqAppId)
      .field("gkqInterstitial", &S::gkqInterstitial)
      .field("secondNetworkPlacement", &S::secondNetworkPlacement)
      .field("mediationAppKey", &S::mediationAppKey);
}

// One description serves three networks: LocalAdSettings nests it under "primary", "second" and
// "mediation".
void LocalAdNetworkSettings::describe(JsonFields<LocalAdNetworkSettings>& f) {
  f.field("fill", &LocalAdNetworkSettings::fill)
      .field("loadDelay", &LocalAdNetworkSettings::loadDelay)
      .field("rewardAmount", &LocalAdNetworkSettings::rewardAmount)
      .field("rewardType", &LocalAdNetworkSettings::rewardType);
}

void LocalAdSettings::describe(JsonFields<LocalAdSettings>& f) {
  f.field("primary", &LocalAdSettings::primary)
      .field("second", &LocalAdSettings::second)
      .field("mediation", &LocalAdSettings::mediation)
      .field("interstitialCloseDelay", &LocalAdSettings::interstitialCloseDelay)
      .field("rewardedLength", &LocalAdSettings::rewardedLength)
      .field("seed", &LocalAdSettings::seed);
}

void Settings::describe(JsonFields<Settings>& f) {
  f.field("web", &Settings::web)
      .field("store", &Settings::store)
      .field("adIds", &Settings::adIds)
      .field("localAds", &Settings::localAds);
}

namespace {

// The single instance behind current() and setCurrent(), built with the built-in values at the
// first call, so current() has an answer before any file is loaded.
Settings& currentSettings() {
  static Settings settings;
  return settings;
}

// Reads in binary mode, so the parser gets the bytes as they are on disk. An empty file is no
// error here and gives an empty string.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingsError(file.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw SettingsError(file.string() + ": cannot be read");
  return text.str();
}

// The shortest text that reads back as `v` ("3600", "2.5", "1e+16").
template <typename Number>
std::string number(Number v) {
  // The shortest form of a double takes at most 24 characters and a 64-bit integer at most 20, so
  // 32 are enough.
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

const Settings& Settings::current() {
  return currentSettings();
}

// Assigns into the existing object, so a reference obtained earlier from current() stays valid and
// shows the new values. No check is made here; apply() has made them for settings read from a
// file.
void Settings::setCurrent(Settings settings) {
  currentSettings() = std::move(settings);
}

// Stops at the first bad field by throwing, so a message names one field even when several are
// wrong. `source` only labels the message.
void Settings::validate(std::string_view source) const {
  auto fail = [&](const std::string& key, const std::string& what) {
    throw SettingsError(std::string(source) + ": field '" + key + "': " + what);
  };
  // Every number has an upper bound too: the services turn seconds into milliseconds and
  // amounts into integers, where a huge value would wrap around.
  auto above0 = [&](const std::string& key, auto v, double most) {
    // Written as a negated range so that NaN is refused as well: each comparison with NaN is
    // false. Zero fails here but passes atLeast0, which is why a timeout uses this check and a
    // load delay the other.
    if (!(v > 0.0 && v <= most)) {
      fail(key, "must be above 0 and at most " + number(most) + ", got " + number(v));
    }
  };
  auto atLeast0 = [&](const std::string& key, auto v, double most) {
    if (!(v >= 0.0 && v <= most)) {
      fail(key, "must be 0 or more and at most " + number(most) + ", got " + number(v));
    }
  };
  above0("web.connectTimeout", web.connectTimeout, WebSettings::kMostConnectSeconds);
  above0("web.totalTimeout", web.totalTimeout, WebSettings::kMostTotalSeconds);
  above0("web.maxReplyBytes", web.maxReplyBytes, WebSettings::kMostReplyBytes);
  // The names become part of the reported key, as in "localAds.second.loadDelay", so they must
  // match the keys in LocalAdSettings::describe.
  const std::pair<const char*, const LocalAdNetworkSettings*> networks[] = {
      {"primary", &localAds.primary},
      {"second", &localAds.second},
      {"mediation", &localAds.mediation}};
  for (const auto& [name, n] : networks) {
    atLeast0(std::string("localAds.") + name + ".loadDelay", n->loadDelay,
             LocalAdSettings::kMostSeconds);
    atLeast0(std::string("localAds.") + name + ".rewardAmount", n->rewardAmount,
             LocalAdNetworkSettings::kMostRewardAmount);
  }
  atLeast0("localAds.interstitialCloseDelay", localAds.interstitialCloseDelay,
           LocalAdSettings::kMostSeconds);
  above0("localAds.rewardedLength", localAds.rewardedLength, LocalAdSettings::kMostSeconds);
  // A proxy is named by its address; the scheme says how it is spoken to.
  if (!web.proxy.empty()) {
    const std::string_view p = web.proxy;
    bool known = false;
    for (std::string_view scheme : {"http://", "https://", "socks5://", "socks5h://"}) {
      known = known || (p.substr(0, scheme.size()) == scheme && p.size() > scheme.size());
    }
    bool plain = true;
    // Refuses spaces and control characters anywhere in the address, such as a line break pasted
    // at its end.
    for (char c : p) plain = plain && std::isgraph(static_cast<unsigned char>(c));
    if (!known || !plain) {
      fail("web.proxy", "must be empty or a proxy address (http://, https://, socks5:// or "
                        "socks5h:// with a host), got \"" + web.proxy + "\"");
    }
  }
  // Store ids and the host go into addresses as they are, so a stray '&', '/' or space (or a
  // scheme pasted into the host) must not reach them.
  auto packageName = [&](const std::string& key, const std::string& v) {
    // An empty id has no character to refuse and passes. "my.game_2" passes too, while "my-game"
    // fails at the '-'.
    for (char c : v) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') {
        fail(key, "must be a package name (letters, digits, '_' and '.'), got \"" + v + "\"");
      }
    }
  };
  packageName("store.gameId", store.gameId);
  packageName("store.slingshotId", store.slingshotId);
  packageName("store.slingshotProId", store.slingshotProId);
  for (char c : store.webStoreHost) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != ':') {
      fail("store.webStoreHost",
           "must be a host name without scheme or path, got \"" + store.webStoreHost + "\"");
    }
  }
}

void Settings::apply(Settings& into, std::string_view text, std::string_view source) {
  // All work is done on a copy, so a text that fails to parse or validate leaves `into` as it was.
  Settings next = into;
  try {
    JsonRecords::fill(next, text, source, JsonReadOptions{UnknownKeys::Refuse});
  } catch (const JsonRecordError& e) {
    // Turned into SettingsError so that callers meet the same type for a malformed file as for a
    // value out of range.
    throw SettingsError(e.what());
  }
  // Checks the merged settings, not just the fields this text names.
  next.validate(source);
  into = std::move(next);
}

// The two files differ in how absence is treated: a missing defaults file is logged and skipped,
// while a missing override file is an error. An empty path skips its step, and with both empty the
// built-in values are returned without a call to validate().
Settings Settings::load(const std::filesystem::path& defaultsFile,
                        const std::filesystem::path& overrideFile) {
  Settings s;
  if (!defaultsFile.empty()) {
    std::error_code ec;
    // The overload with `ec` reports failure as false instead of throwing, so a path that cannot
    // be examined counts as absent.
    if (std::filesystem::exists(defaultsFile, ec)) {
      apply(s, readFile(defaultsFile), defaultsFile.string());
    } else {
      log::info("settings: {} is not there; the built-in defaults hold", defaultsFile.string());
    }
  }
  if (!overrideFile.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(overrideFile, ec)) {
      throw SettingsError(overrideFile.string() + ": no such settings file");
    }
    // Applied last, so its values win over those of the defaults file.
    apply(s, readFile(overrideFile), overrideFile.string());
  }
  return s;
}

}  // namespace tw
