// The state-dump sections "Global" and "GlobalValue": every field of the two classes under its
// own name, read when the dump is built; the two object lists of Global as their entry counts.
#pragma once

#include <nlohmann/json_fwd.hpp>

nlohmann::json dumpGlobal();
nlohmann::json dumpGlobalValue();
