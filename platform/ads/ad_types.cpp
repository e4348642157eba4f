/*
 * Gives each ad network a short name for logs and notes, or "?" for other values.
 */
#include "platform/ads/ad_types.h"

namespace tw {

const char* adNetworkName(AdNetwork network) {
  switch (network) {
    case AdNetwork::Primary:
      return "primary";
    case AdNetwork::Second:
      return "second";
    case AdNetwork::Mediation:
      return "mediation";
  }
  return "?";
}

}  // namespace tw
